#pragma once

// What the fitter's mouse and keys send, delivered as the window system
// delivers it: to the top-level window, at the window position of a point
// given in a widget's coordinates. Qt then picks the widget under the
// pointer, moves the keyboard focus by the focus policies and hands keys to
// the focus widget, so a test sees what a click or a key really does. The
// window has to be shown and active first (ShowActive): a hidden window gets
// no input, and an inactive one gives no focus events.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPoint>
#include <QRadioButton>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace testinput {

// Shows the window that holds `widget` and makes it the active window, as the
// window a fitter works in is; false when it did not become active.
[[nodiscard]] inline bool ShowActive(QWidget& widget)
{
    QWidget* window = widget.window();
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The window that holds `widget` dragged by the fitter to `size`. The window
// system resizes it and tells Qt afterwards; on a desktop that news comes in
// its own time, so this waits for it. False when the window did not take that
// size.
[[nodiscard]] inline bool ResizeWindow(QWidget& widget, QSize size)
{
    QWidget& window = *widget.window();
    window.windowHandle()->resize(size);
    return QTest::qWaitFor([&window, size] { return window.size() == size; });
}

namespace detail {

// The window system's window that holds `widget`, or null with a failure
// when it is not on the screen. The event loop runs first, as it does
// between two moves of the fitter's hand, so that what is due to show shows.
inline QWindow* ShownWindowOf(const QWidget& widget)
{
    QApplication::processEvents();
    QWindow* handle = widget.window()->windowHandle();
    if (handle == nullptr || !widget.isVisible()) {
        ADD_FAILURE() << "input to " << widget.objectName().toStdString()
                      << ", which is not on the screen: show its window first";
        return nullptr;
    }
    return handle;
}

inline QPoint InWindow(const QWidget& widget, QPointF at) { return widget.mapTo(widget.window(), at.toPoint()); }

enum class Mouse { Press, Release, Click, DoubleClick, Move };

inline void SendMouse(Mouse action, QWidget& over, QPointF at, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers)
{
    QWindow* window = ShownWindowOf(over);
    if (window == nullptr)
        return;
    const QPoint point = InWindow(over, at);
    // QTest takes the window's top left corner for "no position given".
    if (point.isNull()) {
        ADD_FAILURE() << "mouse input at the window's very corner is not sent";
        return;
    }
    switch (action) {
    case Mouse::Press:
        QTest::mousePress(window, button, modifiers, point);
        break;
    case Mouse::Release:
        QTest::mouseRelease(window, button, modifiers, point);
        break;
    case Mouse::Click:
        QTest::mouseClick(window, button, modifiers, point);
        break;
    case Mouse::DoubleClick:
        QTest::mouseDClick(window, button, modifiers, point);
        break;
    case Mouse::Move:
        QTest::mouseMove(window, point);
        break;
    }
    QApplication::processEvents();
}

// A key of the keyboard, to whatever has the focus in `inWindow`'s window.
inline void SendKey(QTest::KeyAction action, QWidget& inWindow, int key, const QString& text,
                    Qt::KeyboardModifiers modifiers)
{
    if (QWindow* window = ShownWindowOf(inWindow)) {
        QTest::sendKeyEvent(action, window, static_cast<Qt::Key>(key), text, modifiers);
        QApplication::processEvents();
    }
}

// The keys a test means for `focused` reach it only when it has the focus.
inline bool HasTheKeys(const QWidget& focused)
{
    if (focused.hasFocus())
        return true;
    const QWidget* holder = QApplication::focusWidget();
    ADD_FAILURE() << "a key meant for " << focused.objectName().toStdString() << " would go to "
                  << (holder != nullptr ? holder->objectName().toStdString() + " (" + holder->metaObject()->className() + ")"
                                        : std::string("nothing"))
                  << ": the keyboard focus is elsewhere";
    return false;
}

} // namespace detail

// A press of `button` at `at`, a point of `over`, with `modifiers` held; the
// widget on top at that point takes it.
inline void PressButton(QWidget& over, QPointF at, Qt::MouseButton button = Qt::LeftButton,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    detail::SendMouse(detail::Mouse::Press, over, at, button, modifiers);
}

// The release of `button` at `at`, with `modifiers` held; it goes to the
// widget that took the press.
inline void ReleaseButton(QWidget& over, QPointF at, Qt::MouseButton button = Qt::LeftButton,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    detail::SendMouse(detail::Mouse::Release, over, at, button, modifiers);
}

// A press and release of `button` at `at`.
inline void Click(QWidget& over, QPointF at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    detail::SendMouse(detail::Mouse::Click, over, at, button, modifiers);
}

// Just inside the top left corner of a widget.
inline constexpr QPointF kCorner(2, 2);

// A click in the middle of a widget, where a fitter clicks a button or a box.
inline void Click(QWidget& over, Qt::MouseButton button = Qt::LeftButton)
{
    Click(over, QPointF(over.rect().center()), button);
}

// What a double click sends: press, release, double click and release.
inline void DoubleClick(QWidget& over, QPointF at, Qt::MouseButton button = Qt::LeftButton,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    detail::SendMouse(detail::Mouse::DoubleClick, over, at, button, modifiers);
}

// The pointer moved to `at`, with the buttons still held that were pressed
// and not let go.
inline void MoveTo(QWidget& over, QPointF at)
{
    detail::SendMouse(detail::Mouse::Move, over, at, Qt::NoButton, Qt::NoModifier);
}

// `button` pressed at `from`, the pointer dragged to `to` in `steps` even
// moves, and let go there.
inline void Drag(QWidget& over, QPointF from, QPointF to, Qt::MouseButton button = Qt::LeftButton, int steps = 4)
{
    PressButton(over, from, button);
    for (int step = 1; step <= steps; ++step)
        MoveTo(over, from + (to - from) * step / steps);
    ReleaseButton(over, to, button);
}

// A click of `button` in the middle of a grid cell.
inline void ClickCell(QTableView& grid, int column, int row, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Click(*grid.viewport(), grid.visualRect(grid.model()->index(row, column)).center(), button, modifiers);
}

// The cells from (left, top) to (right, bottom) selected as the fitter
// selects them: a click on the first and a Shift+click on the last.
inline void SelectCells(QTableView& grid, int left, int top, int right, int bottom)
{
    ClickCell(grid, left, top);
    ClickCell(grid, right, bottom, Qt::LeftButton, Qt::ShiftModifier);
}

// A check box or a radio button clicked on its box, where it takes a click
// whatever its width.
inline void ClickBox(QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    const QStyle::SubElement box = qobject_cast<QRadioButton*>(&button) != nullptr ? QStyle::SE_RadioButtonIndicator
                                                                                   : QStyle::SE_CheckBoxIndicator;
    Click(button, QPointF(button.style()->subElementRect(box, &option, &button).center()));
}

// The middle of a spin box's up arrow, where the fitter clicks to step it up.
inline QPointF UpArrowOf(const QAbstractSpinBox& box)
{
    QStyleOptionSpinBox option;
    option.initFrom(&box);
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = box.buttonSymbols();
    return QPointF(box.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, &box).center());
}

// The item with `text` picked from a drop-down list: a click on its arrow
// opens the list, a click on the item picks it. The test fails when the list has no such
// item.
inline void PickItem(QComboBox& box, const QString& text)
{
    const int index = box.findText(text);
    if (index < 0) {
        ADD_FAILURE() << "no item " << text.toStdString() << " in " << box.objectName().toStdString();
        return;
    }
    // An editable box opens its list from its arrow; the rest of it is an
    // edit to type in.
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.subControls = QStyle::SC_All;
    Click(box, QPointF(box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &box).center()));
    QAbstractItemView& list = *box.view();
    if (!list.isVisible()) {
        ADD_FAILURE() << "the list of " << box.objectName().toStdString() << " did not open";
        return;
    }
    const QModelIndex item = list.model()->index(index, box.modelColumn(), list.rootIndex());
    list.scrollTo(item);
    Click(*list.viewport(), QPointF(list.visualRect(item).center()));
}

// An entry of an open menu clicked.
inline void ChooseFromMenu(QMenu& menu, QAction& entry)
{
    Click(menu, QPointF(menu.actionGeometry(&entry).center()));
}

// One notch of the wheel, `delta` eighths of a degree, at `at` of `over`: to
// the widget under the pointer, which hands it to its parents when it does
// not take it, and which takes the focus when it takes the focus by the
// wheel. Qt's test library has no wheel through the window, so it is sent as
// the window sends it, marked as the window system's own, with `modifiers`
// held. True when a widget took it.
inline bool Notch(QWidget& over, QPointF at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (detail::ShownWindowOf(over) == nullptr)
        return false;
    QWidget& window = *over.window();
    const QPoint inWindow = detail::InWindow(over, at);
    QWidget* under = window.childAt(inWindow);
    QWidget& receiver = under != nullptr ? *under : window;
    const QPointF local = receiver.mapFrom(&window, inWindow);
    QWheelEvent notch(local, receiver.mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&notch);
    QApplication::instance()->notify(&receiver, &notch);
    QApplication::processEvents();
    return notch.isAccepted();
}

// One notch over the middle of the widget.
inline bool Notch(QWidget& over, int delta) { return Notch(over, QPointF(over.rect().center()), delta); }

// A key pressed, with `modifiers` held, that types `text`; it is not let go.
// It goes where the keyboard focus is, and the test fails unless that is
// `focused`.
inline void PressKey(QWidget& focused, int key, const QString& text = {},
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (detail::HasTheKeys(focused))
        detail::SendKey(QTest::Press, focused, key, text, modifiers);
}

// A key pressed and let go, typing `text`, on the focused `focused`.
inline void TypeKey(QWidget& focused, int key, const QString& text = {},
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (detail::HasTheKeys(focused))
        detail::SendKey(QTest::Click, focused, key, text, modifiers);
}

// Types `text` a key at a time into the focused `focused`.
inline void TypeText(QWidget& focused, const QString& text)
{
    for (const QChar c : text)
        TypeKey(focused, c.toUpper().unicode(), QString(c));
}

// Keys to the window of `inWindow`, wherever its focus is: for keys a test
// expects to land somewhere else or nowhere, or that count wherever they land.
inline void PressKeyInWindow(QWidget& inWindow, int key, const QString& text = {},
                             Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    if (!autoRepeat) {
        detail::SendKey(QTest::Press, inWindow, key, text, modifiers);
        return;
    }
    // A key held down: the keyboard repeats its press alone.
    if (QWindow* window = detail::ShownWindowOf(inWindow))
        QTest::simulateEvent(window, true, key, modifiers, text, true);
}

inline void ReleaseKeyInWindow(QWidget& inWindow, int key, const QString& text = {},
                               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    detail::SendKey(QTest::Release, inWindow, key, text, modifiers);
}

inline void TypeKeyInWindow(QWidget& inWindow, int key, const QString& text = {},
                            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    detail::SendKey(QTest::Click, inWindow, key, text, modifiers);
}

// The list of a drop-down box opened with F4, as the fitter may, and
// `button` clicked over its item `row`. A pick closes the list; the test
// closes a list that stays open.
inline void ClickListItem(QComboBox& box, int row, Qt::MouseButton button)
{
    box.setFocus();
    TypeKey(box, Qt::Key_F4);
    QAbstractItemView& list = *box.view();
    if (!list.isVisible()) {
        ADD_FAILURE() << "the list of " << box.objectName().toStdString() << " did not open";
        return;
    }
    // An item may be wider than a narrow list shows it.
    const QRect shown = list.visualRect(list.model()->index(row, 0)).intersected(list.viewport()->rect());
    Click(*list.viewport(), QPointF(shown.center()), button);
}

} // namespace testinput
