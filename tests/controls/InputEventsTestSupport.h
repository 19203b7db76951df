#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QString>
#include <QWidget>

namespace controls_test {

// What the mouse sends for one click of `button` at `at`: a press and a
// release, or the press, release, double click and release of a double click.
inline void Click(QWidget& target, QPoint at = QPoint(1, 1), Qt::MouseButton button = Qt::LeftButton,
                  bool twice = false, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF local = at;
    const QPointF global = target.mapToGlobal(local);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent event(type, local, global, button, held, modifiers);
        QApplication::sendEvent(&target, &event);
    };
    send(QEvent::MouseButtonPress, button);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (twice) {
        send(QEvent::MouseButtonDblClick, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
}

// A key press, with `modifiers` held, that types `text`.
inline void PressKey(QWidget& target, int key, const QString& text = {},
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&target, &press);
}

} // namespace controls_test
