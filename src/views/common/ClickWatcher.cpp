#include "ClickWatcher.h"

#include <QMouseEvent>
#include <QWidget>

void ClickWatcher::Watch(QObject* widget, Handler handler, ETrigger trigger)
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
    handlers_[widget] = Watched{std::move(handler), trigger};
}

bool ClickWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto found = handlers_.find(watched);
    if (found == handlers_.end() || !found->second.handler)
        return false;
    // A disabled widget takes no click: the press and release go on to Qt,
    // which passes them by it.
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && !widget->isEnabled())
        return false;
    // A press answers every mouse button, a click only the left one.
    if (mouse->button() != Qt::LeftButton && found->second.trigger != ETrigger::Press)
        return false;
    // A copy: the handler may watch again and replace itself.
    const Handler handler = found->second.handler;
    if (event->type() == QEvent::MouseButtonPress) {
        pressed_ = watched;
        if (found->second.trigger != ETrigger::Press)
            return false;
        handler(watched);
        // Taken here: a press on a print must not reach the button under it again.
        return true;
    }
    const bool wasPressed = pressed_ == watched;
    pressed_ = nullptr;
    const bool inside = widget == nullptr || widget->rect().contains(mouse->position().toPoint());
    if (found->second.trigger == ETrigger::Click && wasPressed && inside)
        handler(watched);
    return false;
}
