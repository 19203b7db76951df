/*
 * Checks TEditableMap and its points through gtest cases, each building a fresh map, most of them
 * with BuildGrid's 26 by 13 grid of zero values and a Y range of -50 to 50. Points are created row
 * by row, so index i sits at column i % 26 and row i / 26. The tests select cells, spread
 * feathered changes over a 5 by 5 window, query nearest points, axes and neighbours, and count
 * event firings with FiringCounter. Resolution setters must all run before the first CreatePoint,
 * and the refusal case pins down the exact error text.
 */
#include "EditableMap.h"
#include "EditableMapTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

using namespace maptest;

namespace {

// One SetY input and the value GetY must then return.
struct ValueCase {
    double set;
    double stored;
};

TEST(EditableMapPoint, SetYClampsToTheRangeThenSnapsNearZeroToZero)
{
    TEditableMap map;
    BuildGrid(map);
    TEditableMapPoint& point = *map.GetPoint(0, 0);
    // Magnitudes up to 0.5 snap to 0 while 0.501 survives; 80 and -70 are first clamped to
    // BuildGrid's range of -50 to 50.
    for (const ValueCase& c : {ValueCase{0.5, 0.0}, ValueCase{-0.5, 0.0}, ValueCase{0.501, 0.501},
                               ValueCase{-0.501, -0.501}, ValueCase{80.0, 50.0}, ValueCase{-70.0, -50.0}}) {
        point.SetY(c.set);
        EXPECT_EQ(point.GetY(), c.stored) << "set " << c.set;
    }
}

TEST(EditableMapPoint, ValueClampedIntoTheZeroBandBecomesZero)
{
    TEditableMap map;
    BuildGrid(map, 0.3, 10.0);
    TEditableMapPoint& point = *map.GetPoint(1, 1);
    // With a range of 0.3 to 10, -4 clamps up to 0.3, which lies inside the 0.5 band and so
    // becomes 0, showing that clamping runs before snapping.
    point.SetY(-4.0);
    EXPECT_EQ(point.GetY(), 0.0);
}

TEST(EditableMapPoint, PlaceInTheGridFollowsTheCreationOrder)
{
    TEditableMap map;
    BuildGrid(map);
    // Index 57 on 26 columns gives column 57 % 26 = 5 and row 57 / 26 = 2.
    const TEditableMapPoint& point = *map.GetPoints().at(57);
    std::int32_t column = -1;
    std::int32_t row = -1;
    point.GetColumnRow(column, row);
    EXPECT_EQ(point.GetIndex(), 57);
    EXPECT_EQ(column, 5);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(map.GetPoint(5, 2), &point);
    // Column 26 is one past the last, and GetPoint returns null rather than wrapping into the next
    // row; a negative row is likewise null.
    EXPECT_EQ(map.GetPoint(Columns, 0), nullptr);
    EXPECT_EQ(map.GetPoint(0, -1), nullptr);
}

TEST(EditableMap, ResolutionsAreRefusedOnceAPointExistsAndKeepTheirValues)
{
    TEditableMap map;
    map.SetResolutionX(0.0, 10.0, 4);
    // A repeated X resolution before any point replaces the first, so the column count later reads
    // 3, not 4.
    map.SetResolutionX(0.0, 10.0, 3); // repeated before any point
    map.SetResolutionY(-5.0, 5.0);
    // From this one point on, each resolution setter throws, and the values set before must
    // survive the refusal.
    map.CreatePoint();
    const auto refusal = [](const std::string& name) {
        return "error! TEditableMap@" + name + ". You have points on map - you can't change resolution now";
    };
    try {
        map.SetResolutionY(-50.0, 50.0);
        FAIL() << "no refusal";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), refusal("SetResolutionY"));
    }
    try {
        map.SetResolutionZ(0.0, 1.0, 9);
        FAIL() << "no refusal";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), refusal("SetResolutionZ"));
    }
    try {
        map.SetResolutionX(0.0, 1.0, 9);
        FAIL() << "no refusal";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), refusal("SetResolutionX"));
    }
    EXPECT_EQ(map.GetColumnCount(), 3);
    // Z was never set, so the row count stays 0.
    EXPECT_EQ(map.GetRowCount(), 0);
    EXPECT_EQ(map.GetMinY(), -5.0);
    EXPECT_EQ(map.GetMaxY(), 5.0);
}

TEST(EditableMap, PointBeforeAColumnCountIsRefusedInsteadOfDividingByZero)
{
    TEditableMap map;
    // Without SetResolutionX the column count is zero; CreatePoint throws and the point list stays
    // empty.
    EXPECT_THROW(map.CreatePoint(), std::logic_error);
    EXPECT_TRUE(map.GetPoints().empty());
}

TEST(EditableMap, SelectRangeAddsToTheSelectionAndClearSelectionEmptiesIt)
{
    TEditableMap map;
    BuildGrid(map);
    FiringCounter selectionEvents(map.OnSelectionChanged);
    // The selection accumulates: the single cell (20,10) plus columns 2 to 4 over rows 1 to 3, 9
    // cells, make 10. These two calls and ClearSelection give the three selection events.
    map.SelectRange(20, 10, 20, 10);
    map.SelectRange(2, 1, 4, 3);
    EXPECT_EQ(map.GetSelectedPoints().size(), 10U);
    EXPECT_TRUE(map.GetPoint(20, 10)->IsSelected());
    EXPECT_TRUE(map.GetPoint(4, 3)->IsSelected());
    EXPECT_FALSE(map.GetPoint(5, 3)->IsSelected());
    map.ClearSelection();
    EXPECT_TRUE(map.GetSelectedPoints().empty());
    EXPECT_EQ(selectionEvents.count, 3);
}

// Expected share of a feathered change of 8.0, by squared grid distance to
// the selected cell; any other cell keeps its value.
const std::map<std::int32_t, double> FeatherOfEight = {{0, 8.0}, {1, 7.0}, {2, 6.0}, {4, 4.0}, {5, 3.0}, {8, 0.0}};

// Checks every point against FeatherOfEight by its squared grid distance to the cell, limited to a
// 5 by 5 window; points outside it must stay 0. For example dc = 1, dr = 2 gives 5, so the
// expected value is 3.0 times the sign.
void ExpectFeatheredAround(const TEditableMap& map, std::int32_t column, std::int32_t row, double sign)
{
    for (const TEditableMapPoint* point : map.GetPoints()) {
        const std::int32_t dc = point->GetColumn() - column;
        const std::int32_t dr = point->GetRow() - row;
        const auto share = FeatherOfEight.find(dc * dc + dr * dr);
        const bool inWindow = dc >= -2 && dc <= 2 && dr >= -2 && dr <= 2;
        const double expected = inWindow && share != FeatherOfEight.end() ? sign * share->second : 0.0;
        EXPECT_EQ(point->GetY(), expected) << "column " << point->GetColumn() << " row " << point->GetRow();
    }
}

struct FeatherCase {
    std::int32_t column;
    std::int32_t row;
    double sign;
};

TEST(EditableMap, FeatheredChangeSpreadsADecreasingShareByDistance)
{
    // An inner cell, both corners where the window is cut off, and decreases; each case starts
    // from a fresh map.
    for (const FeatherCase& c : {FeatherCase{10, 6, 1.0}, FeatherCase{0, 0, 1.0}, FeatherCase{10, 6, -1.0},
                                 FeatherCase{25, 12, -1.0}}) {
        SCOPED_TRACE(testing::Message() << "cell " << c.column << "," << c.row << " sign " << c.sign);
        TEditableMap map;
        BuildGrid(map);
        map.SelectRange(c.column, c.row, c.column, c.row);
        FiringCounter valueEvents(map.OnValuesChanged);
        if (c.sign > 0)
            map.IncreaseSelected(8.0);
        else
            map.DecreaseSelected(8.0);
        ExpectFeatheredAround(map, c.column, c.row, c.sign);
        // Each feathered change is expected to fire OnValuesChanged twice.
        EXPECT_EQ(valueEvents.count, 2);
    }
}

TEST(EditableMap, FeatheredChangeTakesTheNearestBorderCellOfAWideSelection)
{
    TEditableMap map;
    BuildGrid(map);
    // Each cell outside the 5-cell row takes its share from the nearest selected cell: (10,6) is
    // diagonal to (9,5) at squared distance 2 and gets 6, (11,5) is two columns off at distance 4
    // and gets 4, and (12,5) at distance 9 lies outside the window.
    map.SelectRange(5, 5, 9, 5);
    map.IncreaseSelected(8.0);
    for (std::int32_t column = 5; column <= 9; ++column) {
        EXPECT_EQ(map.GetPoint(column, 5)->GetY(), 8.0);
        EXPECT_EQ(map.GetPoint(column, 6)->GetY(), 7.0) << column; // straight above, never the diagonal share
        EXPECT_EQ(map.GetPoint(column, 7)->GetY(), 4.0) << column;
    }
    EXPECT_EQ(map.GetPoint(10, 6)->GetY(), 6.0);
    EXPECT_EQ(map.GetPoint(11, 5)->GetY(), 4.0);
    EXPECT_EQ(map.GetPoint(12, 5)->GetY(), 0.0);
}

TEST(EditableMap, FeatheredChangeFollowsTheGridWhenCoordinatesRepeat)
{
    // Every point still at X = Z = 0: the spread follows the selected cell's
    // place in the grid, not the first point found at its coordinates.
    TEditableMap map;
    map.SetResolutionX(0.0, 1.0, Columns);
    map.SetResolutionZ(0.0, 1.0, Rows);
    map.SetResolutionY(-50.0, 50.0);
    for (std::int32_t i = 0; i < Columns * Rows; ++i)
        map.CreatePoint();
    // Selection goes by column and row, so this picks one cell even though all points share
    // coordinates.
    map.SelectRange(10, 6, 10, 6);
    map.IncreaseSelected(8.0);
    ExpectFeatheredAround(map, 10, 6, 1.0);
}

TEST(EditableMap, FeatheredChangeWithoutSelectionChangesNothingAndStillNotifies)
{
    TEditableMap map;
    BuildGrid(map);
    map.GetPoint(3, 3)->SetY(12.5);
    FiringCounter valueEvents(map.OnValuesChanged);
    // With nothing selected the raise leaves 12.5 at (3,3) untouched yet still fires two value
    // events.
    map.IncreaseSelected(8.0);
    EXPECT_EQ(map.GetPoint(3, 3)->GetY(), 12.5);
    EXPECT_EQ(valueEvents.count, 2);
}

TEST(EditableMap, SelectionBorderIsTheEdgeOfTheSelectionAndTheOutlineWalksIt)
{
    TEditableMap map;
    BuildGrid(map);
    map.SelectRange(3, 2, 6, 5); // 4 x 4: 12 on the edge, 4 inside
    const auto border = map.GetSelectionBorder();
    EXPECT_EQ(border.size(), 12U);
    // No border point may lie strictly inside, that is in columns 4 to 5 and rows 3 to 4.
    for (const TEditableMapPoint* point : border)
        EXPECT_FALSE(point->GetColumn() > 3 && point->GetColumn() < 6 && point->GetRow() > 2 && point->GetRow() < 5);

    const auto outline = map.GetSelectionOutline();
    ASSERT_EQ(outline.size(), border.size());
    // Consecutive outline points must be one grid step apart horizontally or vertically; the wrap
    // from last back to first is not checked.
    for (std::size_t i = 1; i < outline.size(); ++i) {
        const std::int32_t dc = outline[i]->GetColumn() - outline[i - 1]->GetColumn();
        const std::int32_t dr = outline[i]->GetRow() - outline[i - 1]->GetRow();
        EXPECT_EQ(dc * dc + dr * dr, 1) << "step " << i;
    }
    map.ClearSelection();
    EXPECT_TRUE(map.GetSelectionOutline().empty());
}

struct NearestCase {
    double x;
    double z;
    std::int32_t column;
    std::int32_t row;
};

TEST(EditableMap, NearestPointOnAndOffTheGrid)
{
    TEditableMap map;
    BuildGrid(map);
    // Cells are 2 wide in X and 500 tall in Z. An X offset of exactly 1.0 is the midpoint and
    // resolves to the lower column, 1.2 passes it to column 4, and Z + 300 passes the 250 midpoint
    // into row 5. Positions off the grid resolve to their nearest edge point.
    const NearestCase cases[] = {
        {XOf(3) + 1.0, ZOf(4), 3, 4},         // halfway: the lower column
        {XOf(3) + 1.2, ZOf(4) + 200.0, 4, 4}, // within the cell
        {XOf(3) + 0.2, ZOf(4) + 300.0, 3, 5},
        {XOf(0) - 5.0, ZOf(0) - 100.0, 0, 0}, // off the grid: its nearest edge point
        {XOf(0) - 5.0, ZOf(0), 0, 0},
        {XOf(5), ZOf(0) - 300.0, 5, 0},
        {XOf(0) - 5.0, ZOf(6) + 100.0, 0, 6},
        {XOf(25) + 1.0, ZOf(7), 25, 7},
        {XOf(25) + 50.0, ZOf(12) + 900.0, 25, 12},
    };
    for (const NearestCase& c : cases) {
        const TEditableMapPoint& point = map.GetNearestPoint(c.x, c.z);
        EXPECT_EQ(point.GetColumn(), c.column) << c.x << "," << c.z;
        EXPECT_EQ(point.GetRow(), c.row) << c.x << "," << c.z;
    }
    map.GetPoint(25, 12)->SetY(-9.0);
    // A position just beyond the far corner reads that corner's -9.
    EXPECT_EQ(map.GetYAt(XOf(25) + 3.0, ZOf(12) + 3.0), -9.0);
    // Index 337 = 26 × 13 - 1 is the last point; 338 throws out_of_range.
    EXPECT_EQ(map.GetPointY(Columns * Rows - 1), -9.0);
    EXPECT_THROW(map.GetPointY(Columns * Rows), std::out_of_range);
}

// A new axis moves every point after the grid was already read: the axes and
// the nearest point follow the points' new places, not the ones read before.
TEST(EditableMap, AxesAndNearestPointFollowANewAxisSetAfterAQuery)
{
    TEditableMap map;
    BuildGrid(map);
    // This query reads the grid before the X values change.
    ASSERT_EQ(map.GetNearestPoint(XOf(7), ZOf(2)).GetColumn(), 7);
    const auto stretched = [](std::int32_t column) { return 100.0 + 40.0 * column; };
    for (std::int32_t column = 0; column < Columns; ++column)
        for (std::int32_t row = 0; row < Rows; ++row)
            map.GetPoint(column, row)->SetX(stretched(column));
    EXPECT_EQ(map.GetAxisX().front(), stretched(0));
    EXPECT_EQ(map.GetAxisX().back(), stretched(Columns - 1));
    EXPECT_EQ(map.GetAxisX().size(), static_cast<std::size_t>(Columns));
    EXPECT_EQ(map.GetAxisZ().size(), static_cast<std::size_t>(Rows));
    // stretched(7) = 380, and 385 must still resolve to column 7 from the new X values; the old
    // spacing of 2 would put it far off the grid.
    const TEditableMapPoint& point = map.GetNearestPoint(stretched(7) + 5.0, ZOf(2));
    EXPECT_EQ(point.GetColumn(), 7);
    EXPECT_EQ(point.GetRow(), 2);
    EXPECT_EQ(map.GetMaxX(), stretched(Columns - 1));
}

TEST(EditableMap, NearestPointOfAMapWithoutPointsIsAnOutOfRangeError)
{
    TEditableMap map;
    map.SetResolutionX(0.0, 1.0, 2);
    // A column count but no point: GetNearestPoint throws out_of_range rather than returning a
    // reference.
    EXPECT_THROW(map.GetNearestPoint(0.0, 0.0), std::out_of_range);
}

TEST(EditableMap, CoordinatesWithinAThousandthAreOneGridLine)
{
    TEditableMap map;
    // Two points in one row; they keep their starting Z, which FindPointAt below matches within
    // 0.001.
    map.SetResolutionX(0.0, 10.0, 2);
    map.SetResolutionZ(0.0, 10.0, 1);
    TEditableMapPoint& first = map.CreatePoint();
    TEditableMapPoint& second = map.CreatePoint();
    first.SetX(4.0);
    // 4.0005 is within 0.001 of 4.0, so the X axis holds a single line.
    second.SetX(4.0005);
    EXPECT_EQ(map.GetAxisX().size(), 1U);
    second.SetX(3.0);
    EXPECT_EQ(map.GetAxisX(), (std::vector<double>{3.0, 4.0}));
    // 4.0009 and -0.001 fall within the tolerance of (4, 0); 4.0011 is just outside it.
    EXPECT_EQ(map.FindPointAt(4.0009, -0.001), &first);
    EXPECT_EQ(map.FindPointAt(4.0011, 0.0), nullptr);
    // GetMaxX follows the points' X, not the 10.0 given to SetResolutionX, and updates after the
    // points move.
    EXPECT_EQ(map.GetMaxX(), 4.0);
    first.SetX(7.5);
    second.SetZ(2.0);
    EXPECT_EQ(map.GetMaxX(), 7.5);
    EXPECT_EQ(map.GetMaxZ(), 2.0);
}

TEST(EditableMap, NeighboursAreCutOffAtTheEdgesAndNoneWithoutAPointThere)
{
    TEditableMap map;
    BuildGrid(map);
    // A radius of 2 around an inner cell gives 5 × 5 = 25 points; at the corner only 3 × 3 = 9
    // remain.
    EXPECT_EQ(map.GetNeighbours(XOf(10), ZOf(6), 2).size(), 25U);
    const auto corner = map.GetNeighbours(XOf(0), ZOf(0), 2);
    ASSERT_EQ(corner.size(), 9U);
    EXPECT_EQ(corner.front(), map.GetPoint(0, 0));
    EXPECT_EQ(corner[1], map.GetPoint(0, 1)); // column by column
    // Half a unit off any grid X matches no point, so no neighbours are returned.
    EXPECT_TRUE(map.GetNeighbours(XOf(0) + 0.5, ZOf(0), 2).empty());
}

TEST(EditableMap, NotifyAllFiresSelectionValuesAndChangedInThatOrder)
{
    TEditableMap map;
    BuildGrid(map);
    std::string order;
    // Each handler appends one letter, so the string records the order of firing.
    struct Recorder {
        std::string& order;
        void Selection() { order += 'S'; }
        void Values() { order += 'V'; }
        void Changed() { order += 'C'; }
    } recorder{order};
    map.OnSelectionChanged.Add(&recorder, &Recorder::Selection);
    map.OnValuesChanged.Add(&recorder, &Recorder::Values);
    map.OnChanged.Add(&recorder, &Recorder::Changed);
    map.NotifyAll();
    EXPECT_EQ(order, "SVC");
}

} // namespace
