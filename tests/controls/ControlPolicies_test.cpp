/*
 * Tests the input policies laid on standard Qt widgets: a page control that wheel notches over its
 * tabs never turn, lists and sliders that only the left mouse button moves, a dialog that Escape
 * keeps open, and item views that keep their picked row against every gesture but a plain left
 * click. Each test builds its widget and applies the policy. It then shows and activates the
 * widget through testinput::ShowActive, sends synthetic events with the testinput helpers and
 * checks the state afterwards. PickedRowView and the kViewKinds table let the read-only tests run
 * the same gestures over a row grid, a tree and a one-column cell grid.
 */
#include "DialogEnterKey.h"
#include "InputEvents.h"
#include "LeftButtonOnly.h"
#include "PageControl.h"
#include "ReadOnlyItemView.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSet>
#include <QSlider>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>


namespace {

using testinput::Click;
using testinput::DoubleClick;
using testinput::Notch;
using testinput::PressKey;

TEST(PageControlWheel, NotchOverTheTabsTurnsNoPageWhetherTheGateAllowsOrNot)
{
    // Both gate answers are tried, so a pass shows the tabs ignore notches on their own and not
    // merely because the gate refused the change.
    for (const bool allowed : {true, false}) {
        TPageControl pages;
        for (int page = 0; page < 3; ++page)
            pages.addTab(new QWidget, QStringLiteral("Page %1").arg(page));
        pages.SetChangeGate([allowed] { return allowed; });
        // Starting on the middle of three pages means a notch in either direction would show as a
        // move away from 1.
        pages.setCurrentIndex(1);
        ASSERT_TRUE(testinput::ShowActive(pages));
        // 120 is one standard wheel notch; both directions and a three-notch delta are sent to the
        // tab bar.
        for (const int delta : {120, -120, 120 * 3}) {
            Notch(*pages.tabBar(), delta);
            EXPECT_EQ(pages.currentIndex(), 1) << "gate " << allowed << ", delta " << delta;
        }
    }
}

// One parameter of the LeftButtonOnlyList suite: which non-left button is used and whether it
// double-clicks instead of clicking once.
struct PickCase {
    Qt::MouseButton button;
    bool twice;
};

std::string NameOf(const PickCase& pick)
{
    // Builds names such as RightDoubleClick; any button other than Right reads as Middle, which
    // covers the two buttons instantiated below.
    return std::string(pick.button == Qt::RightButton ? "Right" : "Middle") + (pick.twice ? "DoubleClick" : "Click");
}

// gtest calls PrintTo to show the parameter by name in failure messages instead of as raw bytes.
void PrintTo(const PickCase& pick, std::ostream* out) { *out << NameOf(pick); }

class LeftButtonOnlyList : public testing::TestWithParam<PickCase> {};

TEST_P(LeftButtonOnlyList, OtherButtonsPickNoItemAndTheLeftOneStillDoes)
{
    QListWidget list;
    list.addItems({QStringLiteral("Classic"), QStringLiteral("Grid"), QStringLiteral("Grey"), QStringLiteral("Black")});
    zefo::controls::TakeLeftButtonOnly(list);
    list.resize(200, 200);
    ASSERT_TRUE(testinput::ShowActive(list));
    // Row 0 is picked before the counter is connected, so this setup change is not counted.
    list.setCurrentRow(0);
    int changes = 0;
    QObject::connect(&list, &QListWidget::currentRowChanged, [&changes] { ++changes; });

    // The same point serves the non-left gesture and the closing left click, so the last check
    // proves the spot itself can be picked.
    const QPoint third = list.visualItemRect(list.item(2)).center();
    if (GetParam().twice)
        DoubleClick(*list.viewport(), third, GetParam().button);
    else
        Click(*list.viewport(), third, GetParam().button);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(changes, 0);

    // The left click shows the policy has not switched picking off altogether.
    Click(*list.viewport(), third, Qt::LeftButton);
    EXPECT_EQ(list.currentRow(), 2);
}

// The lambda names each instance from NameOf, giving test names ending in RightClick,
// RightDoubleClick, MiddleClick and MiddleDoubleClick.
INSTANTIATE_TEST_SUITE_P(Buttons, LeftButtonOnlyList,
                         testing::Values(PickCase{Qt::RightButton, false}, PickCase{Qt::RightButton, true},
                                         PickCase{Qt::MiddleButton, false}, PickCase{Qt::MiddleButton, true}),
                         [](const testing::TestParamInfo<PickCase>& info) { return NameOf(info.param); });

TEST(LeftButtonOnlySlider, MiddleClickDoesNotJumpTheKnob)
{
    QSlider slider(Qt::Horizontal);
    slider.setRange(1, 129);
    slider.setValue(65);
    zefo::controls::TakeLeftButtonOnly(slider);
    slider.resize(300, 30);
    ASSERT_TRUE(testinput::ShowActive(slider));
    int changes = 0;
    QObject::connect(&slider, &QSlider::valueChanged, [&changes] { ++changes; });

    // With 65 in the middle of 1..129, clicks near the left end, the centre and the right end of
    // the 300-pixel slider would each move the value if a middle click jumped the knob.
    for (const int x : {2, 150, 297})
        Click(slider, QPoint(x, 15), Qt::MiddleButton);
    EXPECT_EQ(slider.value(), 65);
    EXPECT_EQ(changes, 0);
}

// A dialog with a box to type in, shown.
struct TypingDialog {
    // The click on the box gives it the keyboard focus, so the key pressed later goes to the box
    // first.
    TypingDialog()
    {
        auto* column = new QVBoxLayout(&dialog);
        box = new QLineEdit(&dialog);
        column->addWidget(box);
        // EXPECT_TRUE is used because gtest's ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(testinput::ShowActive(dialog));
        Click(*box);
    }

    QDialog dialog;
    QLineEdit* box = nullptr;
};

TEST(DialogEscapeKey, KeepsTheDialogOpenWhereQtWouldCloseIt)
{
    TypingDialog plain;
    PressKey(*plain.box, Qt::Key_Escape);
    // The unchanged dialog checks that Qt itself still closes on Escape; without it, the second
    // check could pass with the policy doing nothing.
    ASSERT_FALSE(plain.dialog.isVisible()) << "Qt no longer closes a dialog on Escape; the rule is moot";

    TypingDialog kept;
    zefo::controls::KeepOpenOnEscape(kept.dialog);
    PressKey(*kept.box, Qt::Key_Escape);
    EXPECT_TRUE(kept.dialog.isVisible());
}

// A view of three rows with a box after it in the tab order, the middle row
// picked and the view holding the focus.
struct PickedRowView {
    // The layout takes the view into the window. The view is made read-only before it is shown,
    // and row 1 is made current after showing, so it starts both current and picked, as each test
    // asserts first.
    explicit PickedRowView(QAbstractItemView* shown) : view(shown)
    {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(view);
        next = new QLineEdit(&window);
        column->addWidget(next);
        zefo::controls::MakeReadOnlyItemView(*view);
        window.resize(300, 300);
        EXPECT_TRUE(testinput::ShowActive(window));
        view->setFocus();
        view->setCurrentIndex(view->model()->index(1, 0));
    }

    QPoint RowCentre(int row) const { return view->visualRect(view->model()->index(row, 0)).center(); }

    // Halfway down the blank area below the last row.
    QPoint BlankBelowRows() const
    {
        // The returned point lies halfway between the last row's bottom and the viewport's bottom,
        // in viewport coordinates: with the last row ending at y 90 and a viewport 250 high, it is
        // at y 170.
        const int lastBottom = view->visualRect(view->model()->index(view->model()->rowCount() - 1, 0)).bottom();
        return {view->viewport()->width() / 2, (lastBottom + view->viewport()->height()) / 2};
    }

    QSet<int> PickedRows() const
    {
        // A set of row numbers, so a row picked across both columns of the row grid counts once.
        QSet<int> rows;
        for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
            rows.insert(index.row());
        return rows;
    }

    // An editor opened over a cell.
    bool Editing() const
    {
        // Delegate editors are looked up as line edits under the viewport; only a visible one
        // counts as an open editor.
        const QList<QLineEdit*> editors = view->viewport()->findChildren<QLineEdit*>();
        return std::any_of(editors.begin(), editors.end(), [](const QLineEdit* editor) { return editor->isVisible(); });
    }

    QWidget window;
    QAbstractItemView* view;
    QLineEdit* next = nullptr;
};

// A row-picking grid as the lists of recordings and images have it, a tree as
// the error lists, and a grid of single cells as the freeze frame.
const struct ViewKind {
    const char* name;
    // make returns a new view with no parent, which PickedRowView's layout then takes into its
    // window.
    std::function<QAbstractItemView*()> make;
} kViewKinds[] = {
    {"row grid",
     [] {
         auto* grid = new QTableWidget(3, 2);
         grid->setSelectionBehavior(QAbstractItemView::SelectRows);
         grid->setSelectionMode(QAbstractItemView::SingleSelection);
         for (int row = 0; row < 3; ++row)
             for (int column = 0; column < 2; ++column)
                 grid->setItem(row, column, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(row).arg(column)));
         return grid;
     }},
    {"tree",
     [] {
         auto* tree = new QTreeWidget;
         for (const char* text : {"first", "second", "third"})
             new QTreeWidgetItem(tree, {QString::fromLatin1(text)});
         return tree;
     }},
    {"cell grid",
     [] {
         // One column with the default selection behaviour, so a pick is a single cell.
         auto* grid = new QTableWidget(3, 1);
         for (int row = 0; row < 3; ++row)
             grid->setItem(row, 0, new QTableWidgetItem(QStringLiteral("r%1").arg(row)));
         return grid;
     }},
};

TEST(ReadOnlyItemView, NoGestureButAPlainLeftClickChangesThePickedRowOrOpensAnEditor)
{
    // Each entry pairs the description used in the trace with the action applied to a fresh view.
    const struct {
        const char* gesture;
        std::function<void(PickedRowView&)> act;
    } gestures[] = {
        {"right click", [](PickedRowView& v) { Click(*v.view->viewport(), v.RowCentre(0), Qt::RightButton); }},
        {"middle double click",
         [](PickedRowView& v) { DoubleClick(*v.view->viewport(), v.RowCentre(2), Qt::MiddleButton); }},
        {"Ctrl+click on the picked row",
         [](PickedRowView& v) { Click(*v.view->viewport(), v.RowCentre(1), Qt::LeftButton, Qt::ControlModifier); }},
        {"Ctrl+Space", [](PickedRowView& v) { PressKey(*v.view, Qt::Key_Space, QStringLiteral(" "), Qt::ControlModifier); }},
        {"a click on the blank area below the rows", [](PickedRowView& v) { Click(*v.view->viewport(), v.BlankBelowRows()); }},
        {"Ctrl+click on the blank area",
         [](PickedRowView& v) { Click(*v.view->viewport(), v.BlankBelowRows(), Qt::LeftButton, Qt::ControlModifier); }},
        {"a drag across the blank area",
         [](PickedRowView& v) {
             testinput::Drag(*v.view->viewport(), v.BlankBelowRows(), v.BlankBelowRows() + QPoint(30, 20));
         }},
        {"F2", [](PickedRowView& v) { PressKey(*v.view, Qt::Key_F2); }},
        {"a typed letter", [](PickedRowView& v) { PressKey(*v.view, Qt::Key_X, QStringLiteral("x")); }},
    };
    for (const ViewKind& kind : kViewKinds) {
        for (const auto& gesture : gestures) {
            SCOPED_TRACE(std::string(kind.name) + ", " + gesture.gesture);
            // A fresh view for each gesture keeps one gesture's effects from carrying into the
            // next.
            PickedRowView view(kind.make());
            ASSERT_EQ(view.PickedRows(), QSet<int>{1});
            gesture.act(view);
            EXPECT_EQ(view.PickedRows(), QSet<int>{1});
            // Checking the current index as well as the selection catches a gesture that moves the
            // cursor without changing the pick.
            EXPECT_EQ(view.view->currentIndex().row(), 1);
            EXPECT_FALSE(view.Editing());
        }
    }
}

TEST(ReadOnlyItemView, AClickOnTheBlankAreaTakesTheFocusToTheViewAndKeepsItsRow)
{
    for (const ViewKind& kind : kViewKinds) {
        SCOPED_TRACE(kind.name);
        PickedRowView view(kind.make());
        // The focus is moved to the line edit first, so the click has to bring it back to the
        // view.
        view.next->setFocus();
        Click(*view.view->viewport(), view.BlankBelowRows());
        EXPECT_TRUE(view.view->hasFocus());
        EXPECT_EQ(view.PickedRows(), QSet<int>{1});
        // A press on a row and a drag off the rows picks that row.
        testinput::Drag(*view.view->viewport(), view.RowCentre(2), view.BlankBelowRows());
        EXPECT_EQ(view.PickedRows(), QSet<int>{2});
        EXPECT_EQ(view.view->currentIndex().row(), 2);
    }
}

TEST(ReadOnlyItemView, ACtrlClickElsewherePicksThatRowAloneAndTabMovesTheFocusOn)
{
    for (const ViewKind& kind : kViewKinds) {
        SCOPED_TRACE(kind.name);
        PickedRowView view(kind.make());
        // The pick must equal {2} alone, so row 1 was dropped and not kept alongside the new row.
        Click(*view.view->viewport(), view.RowCentre(2), Qt::LeftButton, Qt::ControlModifier);
        EXPECT_EQ(view.PickedRows(), QSet<int>{2});

        // Tab must reach the line edit after the view and leave the current row where the
        // Ctrl+click put it.
        PressKey(*view.view, Qt::Key_Tab);
        EXPECT_EQ(view.window.focusWidget(), view.next);
        EXPECT_EQ(view.view->currentIndex().row(), 2);
    }
}

} // namespace
