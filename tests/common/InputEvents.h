#pragma once

// What the fitter's mouse and keys send to a widget, delivered straight to it
// as the program's own events.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QString>
#include <QTableView>
#include <QWheelEvent>
#include <QWidget>

namespace testinput {

// A press of `button` at `at`, with `modifiers` held.
inline void PressButton(QWidget& target, QPointF at, Qt::MouseButton button = Qt::LeftButton,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, target.mapToGlobal(at), button, button, modifiers);
    QApplication::sendEvent(&target, &press);
}

// The release of `button` at `at`, with `modifiers` held.
inline void ReleaseButton(QWidget& target, QPointF at, Qt::MouseButton button = Qt::LeftButton,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent release(QEvent::MouseButtonRelease, at, target.mapToGlobal(at), button, Qt::NoButton, modifiers);
    QApplication::sendEvent(&target, &release);
}

// A press and release of `button` at `at`.
inline void Click(QWidget& target, QPointF at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    PressButton(target, at, button, modifiers);
    ReleaseButton(target, at, button, modifiers);
}

// Where a click lands when no place matters: just inside the top left corner.
inline constexpr QPointF kCorner(2, 2);

inline void Click(QWidget& target, Qt::MouseButton button = Qt::LeftButton)
{
    Click(target, kCorner, button);
}

// What a double click sends: press, release, double click and release.
inline void DoubleClick(QWidget& target, QPointF at, Qt::MouseButton button = Qt::LeftButton,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Click(target, at, button, modifiers);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, target.mapToGlobal(at), button, button, modifiers);
    QApplication::sendEvent(&target, &twice);
    ReleaseButton(target, at, button, modifiers);
}

// A click of `button` in the middle of a grid cell.
inline void ClickCell(QTableView& grid, int column, int row, Qt::MouseButton button = Qt::LeftButton)
{
    Click(*grid.viewport(), grid.visualRect(grid.model()->index(row, column)).center(), button);
}

// One notch of the wheel, `delta` eighths of a degree, over the middle of the
// widget.
inline void Notch(QWidget& target, int delta)
{
    const QPointF centre = target.rect().center();
    QWheelEvent notch(centre, target.mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &notch);
}

// A key pressed, with `modifiers` held, that types `text`; it is not let go.
inline void PressKey(QWidget& target, int key, const QString& text = {},
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&target, &press);
}

// A key pressed and let go, typing `text`.
inline void TypeKey(QWidget& target, int key, const QString& text = {})
{
    PressKey(target, key, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &release);
}

// Types `text` a key at a time.
inline void TypeText(QWidget& target, const QString& text)
{
    for (const QChar c : text)
        TypeKey(target, c.toUpper().unicode(), QString(c));
}

} // namespace testinput
