#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>

namespace maptest {

// A press and release of `button` at the middle of a grid cell.
inline void ClickCell(QTableView& grid, int column, int row, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* const viewport = grid.viewport();
    const QPoint at = grid.visualRect(grid.model()->index(row, column)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

// A press and release of one key, with the text it types.
inline void PressKey(QWidget& widget, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &release);
}

// Types `text` a key at a time.
inline void TypeText(QWidget& widget, const QString& text)
{
    for (const QChar c : text)
        PressKey(widget, c.toUpper().unicode(), QString(c));
}

} // namespace maptest
