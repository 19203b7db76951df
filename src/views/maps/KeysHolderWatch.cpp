/*
 * Filters the watched widget's events: each Show re-follows its window and reports a change.
 * Between shows, the followed window's focusObjectChanged signal reports changes.
 */
#include "KeysHolderWatch.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

TKeysHolderWatch::TKeysHolderWatch(QWidget& watched, std::function<void()> changed)
    : watched_(&watched), changed_(std::move(changed))
{
    watched.installEventFilter(this);
    WatchItsWindow();
}

bool TKeysHolderWatch::eventFilter(QObject* object, QEvent* event)
{
    if (object == watched_ && event->type() == QEvent::Show) {
        WatchItsWindow();
        changed_();
    }
    return QObject::eventFilter(object, event);
}

void TKeysHolderWatch::WatchItsWindow()
{
    QWindow* const window = watched_ ? watched_->window()->windowHandle() : nullptr;
    if (window == window_)
        return;
    // The old connection is dropped first, so a window left behind reports nothing more.
    disconnect(focusChanges_);
    window_ = window;
    if (window)
        focusChanges_ = connect(window, &QWindow::focusObjectChanged, this, [this] { changed_(); });
}
