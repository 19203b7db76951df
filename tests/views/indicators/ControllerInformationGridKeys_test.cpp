#include "FormInfoOSter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Tab in the history grid moves the focus on, as it does from every other
// control of the dialog, instead of walking from cell to cell.
TEST(ControllerInformationGrid, TabDoesNotWalkTheCells)
{
    TFormInfoOSter form(nullptr);
    form.show();
    QTableWidget& grid = *form.StringGrid1;
    grid.setCurrentCell(2, 1);
    for (const int key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(&grid, &press);
        EXPECT_EQ(grid.currentRow(), 2) << key;
        EXPECT_EQ(grid.currentColumn(), 1) << key;
    }
}

} // namespace
