/*
 * Checks TEditableMap_v2, which keeps the base map's grid, selection and feathering and adds a
 * step limited by the Y range, per-column reference values turned into corrected values, a cursor
 * that can extend a selection from an anchor, and held first rows that editing passes by. Each
 * test builds a fresh BuildGrid map and counts OnSelectionChanged or OnCorrectedValuesChanged with
 * FiringCounter. Reference lists must hold one entry per column of the last accepted X resolution.
 */
#include "EditableMap_v2.h"
#include "EditableMapTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace maptest;

namespace {

struct LimitedStepCase {
    double lowerIndexValue;
    double higherIndexValue;
    double step; // positive raises, negative lowers
    double lowerIndexResult;
    double higherIndexResult;
};

TEST(EditableMap_v2, StepShrinksToTheRoomOfTheFirstSelectedPointThatWouldOvershoot)
{
    // In the first case 45 has room 5 below the 50 maximum, so the whole step becomes 5 and 48 + 5
    // clamps at 50; in the second 48 has room 2, so 45 + 2 = 47.
    const LimitedStepCase cases[] = {
        {45.0, 48.0, 10.0, 50.0, 50.0}, // step 5, the second clamped
        {48.0, 45.0, 10.0, 50.0, 47.0}, // step 2
        {-45.0, -48.0, -10.0, -50.0, -50.0},
        {-48.0, -45.0, -10.0, -50.0, -47.0},
        {10.0, 20.0, 5.0, 15.0, 25.0}, // room enough: the step as asked
    };
    for (const LimitedStepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lowerIndexValue << ", " << c.higherIndexValue << " by " << c.step);
        TEditableMap_v2 map;
        BuildGrid(map);
        map.GetPoint(10, 6)->SetY(c.lowerIndexValue);
        map.GetPoint(11, 6)->SetY(c.higherIndexValue);
        map.SelectRange(10, 6, 11, 6);
        if (c.step > 0)
            map.IncreaseSelected(c.step);
        else
            map.DecreaseSelected(-c.step);
        EXPECT_EQ(map.GetPoint(10, 6)->GetY(), c.lowerIndexResult);
        EXPECT_EQ(map.GetPoint(11, 6)->GetY(), c.higherIndexResult);
        const double appliedStep = c.lowerIndexResult - c.lowerIndexValue;
        // (12,6) is one column from the selection and takes 7/8 of the step actually applied, for
        // example 5 × 7/8 = 4.375.
        EXPECT_EQ(map.GetPoint(12, 6)->GetY(), appliedStep * 7.0 / 8.0) << "the neighbourhood takes the shrunk step";
    }
}

TEST(EditableMap_v2, CorrectedValueIsTheReferenceScaledByThePointPercentage)
{
    TEditableMap_v2 map;
    BuildGrid(map);
    FiringCounter correctedEvents(map.OnCorrectedValuesChanged);
    // One reference per column, used in every row of that column.
    std::vector<double> references(Columns, 0.0);
    references[4] = 10.0;
    references[5] = 2.0;
    map.GetPoint(4, 3)->SetY(-20.0);
    map.GetPoint(5, 3)->SetY(50.0);
    map.SetReferencePoints(references);
    EXPECT_EQ(correctedEvents.count, 1);
    // The corrected value is reference × (1 + Y / 100): 10 × 0.8 = 8 at (4,3), 2 × 1.5 = 3 at
    // (5,3), and 10 × 1 in row 0 where Y is 0.
    EXPECT_DOUBLE_EQ(map.GetCorrectedY(3 * Columns + 4), 8.0);
    EXPECT_DOUBLE_EQ(map.GetCorrectedYAt(XOf(5), ZOf(3)), 3.0);
    EXPECT_DOUBLE_EQ(map.GetCorrectedYAt(XOf(4), ZOf(0)), 10.0);

    map.SelectRange(4, 3, 4, 3);
    map.SetSelectedY(-50.0); // every values event recomputes
    EXPECT_DOUBLE_EQ(map.GetCorrectedY(3 * Columns + 4), 5.0);
    EXPECT_EQ(correctedEvents.count, 2);
    // 338 is one past the last point.
    EXPECT_THROW(map.GetCorrectedY(Columns * Rows), std::out_of_range);
}

TEST(EditableMap_v2, ReferenceListOfTheWrongLengthIsRefusedAndChangesNothing)
{
    TEditableMap_v2 map;
    BuildGrid(map);
    map.SetReferencePoints(std::vector<double>(Columns, 4.0));
    FiringCounter correctedEvents(map.OnCorrectedValuesChanged);
    try {
        // A list one short of the column count throws, fires no event and keeps the earlier
        // references of 4.
        map.SetReferencePoints(std::vector<double>(Columns - 1, 10.0));
        FAIL() << "no refusal";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "error! TEditableMap_v2@SetReferencePoints");
    }
    EXPECT_EQ(correctedEvents.count, 0);
    EXPECT_EQ(map.GetCorrectedY(0), 4.0);
}

TEST(EditableMap_v2, RefusedResolutionLeavesTheReferenceListAlone)
{
    TEditableMap_v2 map;
    map.SetResolutionX(0.0, 1.0, 3);
    map.SetResolutionX(0.0, 1.0, 2); // cuts the list to two
    map.SetResolutionZ(0.0, 1.0, 1);
    map.CreatePoint();
    map.CreatePoint();
    // The refused X resolution must leave the list at the two entries of the last accepted one.
    EXPECT_THROW(map.SetResolutionX(0.0, 1.0, 5), std::runtime_error);
    EXPECT_NO_THROW(map.SetReferencePoints({1.0, 2.0}));
    EXPECT_THROW(map.SetReferencePoints({1.0, 2.0, 3.0}), std::runtime_error);
}

// Collects selected cells as (column, row) pairs in GetSelectedPoints' order, which the
// expectations give as ascending index.
std::vector<std::pair<std::int32_t, std::int32_t>> SelectedCells(const TEditableMap& map)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;
    for (const TEditableMapPoint* point : map.GetSelectedPoints())
        cells.emplace_back(point->GetColumn(), point->GetRow());
    return cells;
}

TEST(EditableMap_v2, CursorSelectsTheRangeToItsAnchorWhileExtending)
{
    TEditableMap_v2 map;
    BuildGrid(map);
    map.SetCursor(3, 2);
    // While extending, each move selects the rectangle from the anchor (3,2) to the cursor.
    map.BeginExtendSelection();
    map.CursorRight();
    map.CursorRight();
    map.CursorUp();
    EXPECT_EQ(SelectedCells(map),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 2}, {4, 2}, {5, 2}, {3, 3}, {4, 3}, {5, 3}}));
    map.EndExtendSelection();
    // After extension ends, a move selects only the cursor cell: (5,3) moves left to (4,3).
    map.CursorLeft();
    EXPECT_EQ(SelectedCells(map), (std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 3}}));
    EXPECT_EQ(map.GetCursorX(), XOf(4));
    EXPECT_EQ(map.GetCursorZ(), ZOf(3));
    map.CursorDown();
    EXPECT_EQ(SelectedCells(map), (std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 2}}));
}

TEST(EditableMap_v2, CursorAtAnEdgeStaysAndFiresNothing)
{
    TEditableMap_v2 map;
    BuildGrid(map);
    FiringCounter selectionEvents(map.OnSelectionChanged);
    // Each cursor placement fires twice; moves against an edge fire nothing, so only
    // SetCursor(0,0) brings the count to 4.
    map.SetCursor(Columns - 1, Rows - 1);
    EXPECT_EQ(selectionEvents.count, 2); // cleared, then the new range
    map.CursorRight();
    map.CursorUp();
    map.SetCursor(0, 0);
    map.CursorLeft();
    map.CursorDown();
    EXPECT_EQ(selectionEvents.count, 4);
    EXPECT_EQ(map.GetCursorColumn(), 0);
    EXPECT_EQ(map.GetCursorRow(), 0);
}

TEST(EditableMap_v2, CursorFollowsAPositionToItsNearestPoint)
{
    TEditableMap_v2 map;
    BuildGrid(map);
    // XOf(7) + 1.5 passes the midpoint into column 8, and ZOf(9) - 100 stays nearest row 9.
    map.SetCursorAt(XOf(7) + 1.5, ZOf(9) - 100.0);
    EXPECT_EQ(map.GetCursorColumn(), 8);
    EXPECT_EQ(map.GetCursorRow(), 9);
    EXPECT_EQ(SelectedCells(map), (std::vector<std::pair<std::int32_t, std::int32_t>>{{8, 9}}));
}

// A held first row (where the controller keeps other settings) is no cell to
// edit: selections, the cursor and a feathered raise pass it by, a
// selection that reached into it gives it up, and it stands on the reference
// line whatever value was loaded into it.
TEST(EditableMap_v2, AHeldRowIsNeitherSelectedNorChangedNorCorrected)
{
    TEditableMap_v2 map;
    BuildGrid(map);
    for (std::int32_t column = 0; column < Columns; ++column)
        map.GetPoint(column, 0)->SetY(-12.5);
    map.SetReferencePoints(std::vector<double>(Columns, 2.0));
    map.SetCursor(4, 0);
    map.BeginExtendSelection();
    map.CursorRight();
    ASSERT_EQ(map.GetSelectedPoints().size(), 2u);
    FiringCounter selectionEvents(map.OnSelectionChanged);
    FiringCounter correctedEvents(map.OnCorrectedValuesChanged);

    // Holding row 0 moves the cursor to row 1, leaves (4,1) and (5,1) selected and recomputes
    // corrected values once.
    map.HoldFirstRows(1);
    EXPECT_EQ(map.GetCursorRow(), 1) << "the cursor left the held row";
    EXPECT_EQ(SelectedCells(map), (std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 1}, {5, 1}}));
    EXPECT_GE(selectionEvents.count, 1);
    // GetCorrectedY(4) reads point (4,0), whose -12.5 is ignored while held, leaving the reference
    // 2.
    EXPECT_DOUBLE_EQ(map.GetCorrectedY(4), 2.0) << "no correction in the held row";
    EXPECT_EQ(correctedEvents.count, 1);
    map.HoldFirstRows(1);
    EXPECT_EQ(correctedEvents.count, 1) << "holding the same rows again changes nothing";

    map.EndExtendSelection();
    // Row 0 is held, so CursorDown stays in row 1.
    map.CursorDown();
    EXPECT_EQ(map.GetCursorRow(), 1);
    map.SetCursor(7, 0);
    EXPECT_EQ(SelectedCells(map), (std::vector<std::pair<std::int32_t, std::int32_t>>{{7, 1}}));
    map.ClearSelection();
    // A range over rows 0 and 1 selects only row 1's 26 cells, and Select on a held point leaves
    // it unselected.
    map.SelectRange(0, 0, Columns - 1, 1);
    EXPECT_EQ(map.GetSelectedPoints().size(), static_cast<std::size_t>(Columns));
    map.GetPoint(3, 0)->Select();
    EXPECT_FALSE(map.GetPoint(3, 0)->IsSelected());

    map.ClearSelection();
    map.SelectRange(6, 1, 6, 1);
    // The raise spreads upward from (6,1), yet every held point keeps -12.5, as SetSelectedY also
    // leaves it.
    map.IncreaseSelected(8.0);
    EXPECT_EQ(map.GetPoint(6, 1)->GetY(), 8.0);
    EXPECT_EQ(map.GetPoint(6, 2)->GetY(), 8.0 * 7.0 / 8.0) << "the spread goes on above";
    for (std::int32_t column = 0; column < Columns; ++column)
        EXPECT_EQ(map.GetPoint(column, 0)->GetY(), -12.5) << column;
    map.SetSelectedY(0.0);
    EXPECT_EQ(map.GetPoint(6, 0)->GetY(), -12.5);

    map.HoldFirstRows(0);
    // Releasing the hold brings back the loaded -12.5: 2 × (1 - 0.125) = 1.75, and row 0 can be
    // selected again.
    EXPECT_DOUBLE_EQ(map.GetCorrectedY(4), 2.0 * (1.0 - 0.125));
    map.SetCursor(7, 0);
    EXPECT_EQ(SelectedCells(map), (std::vector<std::pair<std::int32_t, std::int32_t>>{{7, 0}}));
}

} // namespace
