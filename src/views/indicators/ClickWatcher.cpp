/*
 * Turns a left-button press and release on the same watched object into a call of that object's
 * handler. Watch installs this object as the object's event filter once and forgets the object
 * when it is destroyed. eventFilter records the pressed object and, on release, fires the handler
 * only if the release ends that press inside the object's rect. Events are never consumed.
 */
#include "ClickWatcher.h"

#include <QMouseEvent>
#include <QWidget>

void ClickWatcher::Watch(QObject* widget, Handler handler)
{
    if (widget == nullptr)
        return;
    if (handlers_.find(widget) == handlers_.end()) {
        widget->installEventFilter(this);
        connect(widget, &QObject::destroyed, this, [this](QObject* gone) {
            handlers_.erase(gone);
            if (pressed_ == gone)
                pressed_ = nullptr;
        });
    }
    handlers_[widget] = std::move(handler);
}

bool ClickWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        pressed_ = watched;
        return false;
    }
    // Any release clears the press, so pressing on one object and releasing on another fires
    // nothing.
    const bool wasPressed = pressed_ == watched;
    pressed_ = nullptr;
    const auto* widget = qobject_cast<QWidget*>(watched);
    const bool inside = widget == nullptr || widget->rect().contains(mouse->position().toPoint());
    const auto found = handlers_.find(watched);
    if (wasPressed && inside && found != handlers_.end() && found->second) {
        const Handler handler = found->second; // the handler may re-watch and replace itself
        handler(watched);
    }
    return false;
}
