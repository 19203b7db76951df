// A grid whose rows keep their design height scaled to the grid's width and
// to the screen's pixels per inch.

#include "ScaledRowHeight.h"

#include <QHeaderView>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

TEST(ScaledRowHeight, TheDesignHeightGrowsWithTheWidthAndThePixelsPerInch)
{
    // The history grid: 18 pixels at 439.
    const struct {
        int width;
        double dotsPerInch;
        int height;
    } cases[] = {
        {439, 96, 18}, {878, 96, 36}, {600, 96, 24}, // 18 x 600 / 439 = 24.6
        {439, 120, 22},                              // 18 x 1.25 = 22.5
        {878, 144, 54}, {300, 96, 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zefo::ScaledRowHeight::RowHeight(18, 439, c.width, c.dotsPerInch), c.height)
            << c.width << " at " << c.dotsPerInch;
}

TEST(ScaledRowHeight, RowsAddedLaterAndTheHeaderTakeTheHeightToo)
{
    QTableWidget grid;
    grid.resize(439, 300);
    new zefo::ScaledRowHeight(grid, 439, 18);
    grid.setColumnCount(2);
    grid.setRowCount(4);
    grid.show();
    grid.resize(878, 300);
    const int expected = static_cast<int>(36 * grid.logicalDpiY() / 96.0);
    for (int row = 0; row < grid.rowCount(); ++row)
        EXPECT_EQ(grid.rowHeight(row), expected) << row;
    EXPECT_EQ(grid.horizontalHeader()->height(), expected);
}

} // namespace
