#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

class QEvent;
class QWidget;
class QWindow;

// Tells whenever the control that keys typed in a widget's window reach may
// have changed: the window's focus widget, whether or not that window is the
// active one, and the widget coming on show. A control that takes the focus
// while another window is in front gets no focus event until its window is
// active again; its window tells of it at once.
class TKeysHolderWatch : public QObject {
    Q_OBJECT

public:
    TKeysHolderWatch(QWidget& watched, std::function<void()> changed);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Follows the window that holds the widget now: the widget may have been
    // shown in another one, or in a window made since.
    void WatchItsWindow();

    QPointer<QWidget> watched_;
    QPointer<QWindow> window_;
    QMetaObject::Connection focusChanges_;
    std::function<void()> changed_;
};
