#include "FrameKorekcjaOdObrotow.h"
#include "InputEvents.h"
#include "RpmCorrectionGridView.h"

#include <QTableView>

#include <gtest/gtest.h>

#include <optional>

namespace {

using zefo::maps::TFrameKorekcjaOdObrotow;
using zefo::maps::TGridSelection;

// The RPM correction table of a frame without a controller: no breakpoint
// can be edited there and no adaptation menu opens, so every press reaches
// the grid.
class RpmGridPicking : public testing::Test {
protected:
    void SetUp() override
    {
        frame.resize(599, 393);
        ASSERT_TRUE(testinput::ShowActive(frame));
    }

    QTableView& Grid() { return *frame.StringGrid(); }

    void Click(int row, int column, Qt::MouseButton button) { testinput::ClickCell(Grid(), column, row, button); }

    // A press on one cell, the mouse moved with the button held to another,
    // and the release there.
    void Drag(std::pair<int, int> from, std::pair<int, int> to)
    {
        QWidget& viewport = *Grid().viewport();
        const auto centre = [this](std::pair<int, int> cell) -> QPointF {
            return Grid().visualRect(Grid().model()->index(cell.first, cell.second)).center();
        };
        testinput::Drag(viewport, centre(from), centre(to), Qt::LeftButton, 1);
    }

    void Key(int key) { testinput::PressKey(Grid(), key); }

    // The one cell selected, as (row, column); nothing when no single cell is.
    std::optional<std::pair<int, int>> SelectedCell()
    {
        const std::optional<TGridSelection> cells = zefo::maps::SelectedCells(Grid());
        if (!cells || cells->left != cells->right || cells->top != cells->bottom)
            return std::nullopt;
        return std::pair{cells->top, cells->left};
    }

    TFrameKorekcjaOdObrotow frame;
};

TEST_F(RpmGridPicking, OnlyTheLeftButtonOnADataCellSelects)
{
    Click(5, 5, Qt::LeftButton);
    ASSERT_EQ(SelectedCell(), std::pair(5, 5));

    struct Press {
        int row;
        int column;
        Qt::MouseButton button;
    };
    const Press ignored[] = {
        {8, 8, Qt::RightButton},  // no adaptation locks to open a menu for
        {9, 9, Qt::MiddleButton},
        {1, 0, Qt::LeftButton},   // the heading of a row
        {0, 3, Qt::LeftButton},   // the heading of a column
        {0, 0, Qt::LeftButton},   // the corner
        {13, 0, Qt::RightButton},
    };
    for (const Press& press : ignored) {
        Click(press.row, press.column, press.button);
        EXPECT_EQ(SelectedCell(), std::pair(5, 5)) << "press at " << press.row << "," << press.column;
        EXPECT_EQ(Grid().currentIndex().row(), 5);
        EXPECT_EQ(Grid().currentIndex().column(), 5);
    }

    Click(7, 20, Qt::LeftButton);
    EXPECT_EQ(SelectedCell(), std::pair(7, 20));
}

TEST_F(RpmGridPicking, OnlyADragFromADataCellSelectsABlock)
{
    Click(3, 3, Qt::LeftButton);
    Click(10, 10, Qt::LeftButton);
    Drag({6, 0}, {8, 5});
    EXPECT_EQ(SelectedCell(), std::pair(10, 10)) << "a drag from a row heading";
    Drag({0, 4}, {2, 6});
    EXPECT_EQ(SelectedCell(), std::pair(10, 10)) << "a drag from a column heading";

    Drag({4, 4}, {5, 6});
    const std::optional<TGridSelection> block = zefo::maps::SelectedCells(Grid());
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->left, 4);
    EXPECT_EQ(block->top, 4);
    EXPECT_EQ(block->right, 6);
    EXPECT_EQ(block->bottom, 5);
}

TEST_F(RpmGridPicking, KeysKeepTheCursorAmongTheDataCells)
{
    struct Edge {
        int row;
        int column;
        int key;
    };
    const Edge edges[] = {
        {13, 1, Qt::Key_Left}, {13, 1, Qt::Key_Down}, {1, 26, Qt::Key_Up}, {1, 26, Qt::Key_Right},
        {1, 1, Qt::Key_Up},    {1, 1, Qt::Key_Left},  {1, 1, Qt::Key_PageUp},
    };
    for (const Edge& edge : edges) {
        Click(edge.row, edge.column, Qt::LeftButton);
        Key(edge.key);
        EXPECT_EQ(SelectedCell(), std::pair(edge.row, edge.column)) << "key " << edge.key << " at " << edge.row << ","
                                                                   << edge.column;
    }
    Click(4, 4, Qt::LeftButton);
    Key(Qt::Key_Left);
    EXPECT_EQ(SelectedCell(), std::pair(4, 3));
}

TEST_F(RpmGridPicking, TabLeavesTheCellsAsTheyAre)
{
    Click(6, 6, Qt::LeftButton);
    Key(Qt::Key_Tab);
    EXPECT_EQ(SelectedCell(), std::pair(6, 6));
    EXPECT_EQ(Grid().currentIndex().column(), 6);
}

} // namespace
