#pragma once

#include "WholeProgram.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

// The program as the input tests bring it up, and what the fitter's keys and
// mouse send to one of its controls.
namespace whole {

inline ProgramSetup ConnectedInEnglish(int generation)
{
    ProgramSetup setup;
    setup.generation = generation;
    setup.language = QStringLiteral("English");
    setup.programFolder = QStringLiteral(ZEFO_PROGRAM_DIR);
    return setup;
}

// A key pressed and let go.
inline void PressKey(QWidget& target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &release);
}

// A button pressed and let go at `at`, with the modifier keys held.
inline void ClickAt(QWidget& target, QPoint at, Qt::MouseButton button,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF local = at;
    QMouseEvent press(QEvent::MouseButtonPress, local, target.mapToGlobal(local), button, button, modifiers);
    QApplication::sendEvent(&target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, target.mapToGlobal(local), button, Qt::NoButton,
                        modifiers);
    QApplication::sendEvent(&target, &release);
}

} // namespace whole
