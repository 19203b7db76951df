#include "FormInfoOSter.h"

#include "InputEvents.h"

#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Tab in the history grid moves the focus on, as it does from every other
// control of the dialog, instead of walking from cell to cell.
TEST(ControllerInformationGrid, TabDoesNotWalkTheCells)
{
    TFormInfoOSter form(nullptr);
    ASSERT_TRUE(testinput::ShowActive(form));
    QTableWidget& grid = *form.StringGrid1;
    for (const int key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        testinput::ClickCell(grid, 1, 2);
        testinput::TypeKey(grid, key, {}, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(grid.currentRow(), 2) << key;
        EXPECT_EQ(grid.currentColumn(), 1) << key;
        EXPECT_FALSE(grid.hasFocus()) << key << ": the focus moved on";
    }
}

} // namespace
