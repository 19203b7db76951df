/*
 * Checks free functions of zefo::maps: the held-to-limits deviation of a cell, whether a quad has
 * all four corners filled, and which collection envelope, if any, marks a cell.
 */
#include "MapSurfaces.h"

#include <gtest/gtest.h>

#include <set>

using namespace zefo::maps;

TEST(MapSurfaces, DeviationOfACellInPercentOfTheGasTimeHeldToItsLimits)
{
    struct Case {
        double petrol;
        double gas;
        double deviation;
    };
    // The deviation is (gas - petrol) / gas in percent, held to -50..50. 12 against 10 gives -20,
    // 9 gives 10, 0 gives 100 held to 50, and 30 gives -200 held to -50. A gas time of 0 yields
    // the upper limit, 50.
    const Case cases[] = {{12.0, 10.0, -20.0}, {9.0, 10.0, 10.0}, {0.0, 10.0, 50.0}, {10.0, 0.0, 50.0},
                          {30.0, 10.0, -50.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CellDeviation(c.petrol, c.gas, -50.0, 50.0), c.deviation) << c.petrol << " " << c.gas;
}

TEST(MapSurfaces, AQuadNeedsAllFourCornersFilled)
{
    const std::set<int> filled {20, 21, 1, 2, 22};
    const auto isFilled = [&filled](int i) { return filled.count(i) > 0; };
    // With a row width of 19, the cell of 20 needs 20 and 21 plus 1 and 2 one row down, all
    // present.
    EXPECT_TRUE(CornersFilled(20, 19, isFilled));
    EXPECT_FALSE(CornersFilled(21, 19, isFilled)); // cell 3 one row lower is empty
}

TEST(MapSurfaces, TheCollectionStateMarksUnfilledCellsOfTheRowsPressureWindowSplitAtTheFillRow)
{
    struct Case {
        const char* name;
        bool filled;
        double x;
        int row;
        double minimum;
        double maximum;
        EEnvelope mark;
    };
    const Case cases[] = {
        {"inside the window, row at the fill row", false, 40.0, 3, 30.0, 60.0, EEnvelope::Lower},
        {"inside the window, above the fill row", false, 40.0, 4, 30.0, 60.0, EEnvelope::Upper},
        {"filled cells are never marked", true, 40.0, 3, 30.0, 60.0, EEnvelope::None},
        {"a row whose maximum is 0", false, 40.0, 3, 0.0, 0.0, EEnvelope::None},
        {"outside the window", false, 70.0, 3, 30.0, 60.0, EEnvelope::None},
        {"the window's minimum inside the cell", false, 25.0, 2, 27.0, 28.0, EEnvelope::Lower},
        {"minimum above maximum", false, 40.0, 3, 61.0, 60.0, EEnvelope::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnvelopeOf(c.filled, c.x, 5.0, c.row, c.minimum, c.maximum, 3.0), c.mark) << c.name;
}
