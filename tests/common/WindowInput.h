#pragma once

// What the fitter's mouse and keys send, delivered as the window system
// delivers them: to the top-level window (or the open popup) the widget
// stands in, which hands a click or a notch to the widget Qt finds under the
// pointer and a key to the widget with the focus. Where hit-testing, the
// focus or an open popup take part, these show what the fitter meets; the
// helpers of InputEvents.h send straight to one widget instead.
//
// A test folder that uses them links Qt6::Test.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QPoint>
#include <QString>
#include <QSpontaneKeyEvent>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace testinput::window {

// The window the widget stands in; it has one once it has been shown.
inline QWindow& WindowOf(QWidget& widget)
{
    QWindow* const handle = widget.window()->windowHandle();
    Q_ASSERT(handle != nullptr);
    return *handle;
}

// Where `at` in `widget` lies in its window.
inline QPoint InWindow(QWidget& widget, QPoint at)
{
    return widget.mapTo(widget.window(), at);
}

// A press and release of `button` over `at` in `widget`.
inline void Click(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(&WindowOf(widget), button, modifiers, InWindow(widget, at));
}

// A click in the middle of a grid cell.
inline void ClickCell(QTableView& grid, int column, int row, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Click(*grid.viewport(), grid.visualRect(grid.model()->index(row, column)).center(), button, modifiers);
}

// One notch of the wheel, `delta` eighths of a degree, over the middle of
// `widget`, with `modifiers` held. It comes from the window system, so that a
// notch the widget under the pointer leaves goes on to its parents.
inline void Notch(QWidget& widget, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at = InWindow(widget, widget.rect().center());
    QWheelEvent notch(at, widget.window()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // As QTest sends its spontaneous key events: sendEvent would mark it as the program's own.
    QSpontaneKeyEvent::setSpontaneous(&notch);
    QApplication::instance()->notify(&WindowOf(widget), &notch);
}

// A key pressed and let go in the window of `widget`, with `modifiers` held.
inline void TypeKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&WindowOf(widget), key, modifiers);
}

// Types `text` a key at a time into the window of `widget`.
inline void TypeText(QWidget& widget, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(&WindowOf(widget), c.toLatin1());
}

// Opens the list of a drop-down box with F4, as the fitter may, and clicks
// `button` over its item `row`. A pick closes the list; the test closes a
// list that stays open.
inline void ClickListItem(QComboBox& box, int row, Qt::MouseButton button)
{
    box.setFocus();
    TypeKey(box, Qt::Key_F4);
    // The list's window takes the size the box gave it before the pointer moves over it.
    QCoreApplication::processEvents();
    QAbstractItemView& list = *box.view();
    Q_ASSERT(list.isVisible());
    // An item may be wider than a narrow list shows it.
    const QRect shown = list.visualRect(list.model()->index(row, 0)).intersected(list.viewport()->rect());
    Click(*list.viewport(), shown.center(), button);
}

// Shows the top-level window of `widget` and makes it the active one, as a
// window the fitter works in is.
inline bool ShowActive(QWidget& widget)
{
    QWidget& top = *widget.window();
    top.show();
    QApplication::setActiveWindow(&top);
    return QTest::qWaitForWindowActive(&top);
}

} // namespace testinput::window
