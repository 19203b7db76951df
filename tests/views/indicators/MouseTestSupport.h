#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// A press and release of a mouse button in the widget's corner, delivered as
// the window system would.
inline void Press(QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

inline void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
{
    Press(widget, button);
    const QPointF at(2, 2);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}
