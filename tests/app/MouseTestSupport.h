#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

namespace apptest {

// A press of `button` over the widget, released at `releasedAt` (over the
// widget when not given).
inline void Click(QWidget& widget, Qt::MouseButton button = Qt::LeftButton, QPointF releasedAt = QPointF(2, 2))
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), button, button, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, releasedAt, widget.mapToGlobal(releasedAt), button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QCoreApplication::sendEvent(&widget, &release);
}

} // namespace apptest
