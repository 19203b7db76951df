// A grid whose columns keep their shares of its width: the last column takes
// what is left, so that the columns end at the grid's right edge.

#include "ColumnShares.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

TEST(ColumnShares, TheLastColumnEndsAtTheGridsRightEdgeWhateverItsWidth)
{
    // The history grid's shares; the grid learns its columns before or after the keeper.
    for (const bool columnsFirst : {true, false}) {
        for (const int width : {300, 439, 453, 900}) {
            SCOPED_TRACE(::testing::Message() << width << (columnsFirst ? " columns first" : " keeper first"));
            QTableWidget grid;
            grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            if (columnsFirst)
                grid.setColumnCount(4);
            new zefo::ColumnShares(grid, {0.46, 0.2, 0.16});
            if (!columnsFirst)
                grid.setColumnCount(4);
            grid.setRowCount(3);
            grid.resize(width, 200);
            grid.show();
            QApplication::processEvents();
            const QHeaderView& header = *grid.horizontalHeader();
            EXPECT_EQ(header.sectionViewportPosition(3) + header.sectionSize(3), grid.viewport()->width());
            EXPECT_EQ(header.sectionSize(0), static_cast<int>(width * 0.46 - 2));
        }
    }
}

} // namespace
