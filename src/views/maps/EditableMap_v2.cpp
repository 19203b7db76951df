/*
 * Extends the editable map with a cursor and anchor that drive the selection, one reference value
 * per column and one corrected value per point. The constructor subscribes
 * RecomputeCorrectedValues to OnValuesChanged, so each firing rebuilds correctedValues. AddPoint
 * grows that vector in step with the points, and SetResolutionX sizes referencePoints to the
 * column count. Every cursor move ends in UpdateCursorSelection, which replaces the selection with
 * the rectangle between cursor and anchor.
 */
#include "EditableMap_v2.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Upper bound on a step cut by StepWithinRange: room larger than this still gives 99999.
constexpr double UnlimitedStep = 99999.0;

// The step cut to the room left by the first selected point (in point order)
// that the step would carry past the range; later points are not looked at.
template <typename Overshoots, typename Room>
double StepWithinRange(const TEditableMap::PointList& selected, double step, Overshoots overshoots, Room room)
{
    // Example: maxY 100, selected Y values 95 then 98, step 10: the point at 95 is the first to
    // overshoot, so the step becomes 100 - 95 = 5.
    const auto first = std::find_if(selected.begin(), selected.end(),
                                    [&](const TEditableMapPoint* point) { return overshoots(*point); });
    return first == selected.end() ? step : std::min(UnlimitedStep, room(**first));
}

} // namespace

TEditableMap_v2::TEditableMap_v2() { OnValuesChanged.Add(this, &TEditableMap_v2::RecomputeCorrectedValues); }

TEditableMap_v2::~TEditableMap_v2() = default;

void TEditableMap_v2::SetResolutionX(double min, double max, std::int32_t count)
{
    TEditableMap::SetResolutionX(min, max, count);
    // Resized with zeros so RecomputeCorrectedValues can index every column; a negative count
    // gives an empty vector.
    referencePoints.resize(static_cast<std::size_t>(std::max(count, 0)), 0.0);
}

void TEditableMap_v2::HoldFirstRows(std::int32_t rows)
{
    // A request that would not change the held count, a negative one counting as zero, returns
    // early and leaves cursor and corrected values untouched.
    if (std::max(rows, 0) == GetHeldRows())
        return;
    TEditableMap::HoldFirstRows(rows);
    // The anchor is lifted out of the held rows; the cursor goes through SetCursor, which lifts
    // its row and reselects. The recompute follows because held rows now count as no correction.
    anchorRow = std::max(anchorRow, LowestFreeRow());
    if (cursorRow < LowestFreeRow())
        SetCursor(cursorColumn, cursorRow);
    RecomputeCorrectedValues();
}

std::int32_t TEditableMap_v2::LowestFreeRow() const
{
    // Example: 10 rows with 3 held gives 3; all 10 held gives 9, so the cursor always keeps a row;
    // an empty map gives 0.
    return std::min(GetHeldRows(), std::max(GetRowCount() - 1, 0));
}

std::int32_t TEditableMap_v2::AddPoint(std::unique_ptr<TEditableMapPoint> point)
{
    // One slot per point, pushed in point order, so correctedValues is indexed like the points.
    correctedValues.push_back(0.0);
    return TEditableMap::AddPoint(std::move(point));
}

void TEditableMap_v2::IncreaseSelected(double step)
{
    const double maxY = GetMaxY();
    // Both lambdas read the same maxY: a point overshoots when Y + step passes it, and its room is
    // the distance up to it.
    TEditableMap::IncreaseSelected(StepWithinRange(
        GetSelectedPoints(), step, [&](const TEditableMapPoint& point) { return point.GetY() + step > maxY; },
        [&](const TEditableMapPoint& point) { return maxY - point.GetY(); }));
}

void TEditableMap_v2::DecreaseSelected(double step)
{
    const double minY = GetMinY();
    // Mirror of IncreaseSelected: a point overshoots when Y - step falls below minY, and its room
    // is its distance down to minY.
    TEditableMap::DecreaseSelected(StepWithinRange(
        GetSelectedPoints(), step, [&](const TEditableMapPoint& point) { return point.GetY() - step < minY; },
        [&](const TEditableMapPoint& point) { return point.GetY() - minY; }));
}

void TEditableMap_v2::SetReferencePoints(const std::vector<double>& values)
{
    // Any other length throws and the old reference values stay.
    if (static_cast<std::int64_t>(values.size()) != GetColumnCount())
        throw std::runtime_error("error! TEditableMap_v2@SetReferencePoints");
    referencePoints = values;
    RecomputeCorrectedValues();
}

// Example: reference 200 and point Y 5 give 200 + 200 x 0.05 = 210; in a held row the result is
// 200. OnCorrectedValuesChanged fires once, after every point is done.
void TEditableMap_v2::RecomputeCorrectedValues()
{
    const std::int32_t columns = GetColumnCount();
    for (std::int32_t row = 0; row < GetRowCount(); ++row) {
        for (std::int32_t column = 0; column < columns; ++column) {
            const std::int32_t index = column + row * columns;
            const double reference = referencePoints.at(static_cast<std::size_t>(column));
            const double correction = row < GetHeldRows() ? 0.0 : PointAt(index).GetY();
            correctedValues.at(static_cast<std::size_t>(index)) = reference + reference * (correction * 0.01);
        }
    }
    OnCorrectedValuesChanged.Fire(nullptr);
}

double TEditableMap_v2::GetCorrectedY(std::int32_t index) const
{
    // Checked before the cast to size_t; indexes past the end throw std::out_of_range from at.
    if (index < 0)
        throw std::out_of_range("TEditableMap_v2: point index below 0");
    return correctedValues.at(static_cast<std::size_t>(index));
}

double TEditableMap_v2::GetCorrectedYAt(double x, double z) const
{
    // Reads the corrected value of the grid point nearest (x, z); on a map without points
    // GetNearestPoint throws.
    return GetCorrectedY(GetNearestPoint(x, z).GetIndex());
}

void TEditableMap_v2::SetCursor(std::int32_t column, std::int32_t row)
{
    cursorColumn = column;
    // Only the row is adjusted: a row inside the held rows is lifted to the lowest free row.
    cursorRow = std::max(row, LowestFreeRow());
    UpdateCursorSelection();
}

void TEditableMap_v2::SetCursorAt(double x, double z)
{
    const TEditableMapPoint& point = GetNearestPoint(x, z);
    SetCursor(point.GetColumn(), point.GetRow());
}

const TEditableMapPoint& TEditableMap_v2::CursorPoint() const
{
    // Row-major index: row x column count + column.
    return PointAt(cursorRow * GetColumnCount() + cursorColumn);
}

double TEditableMap_v2::GetCursorX() const { return CursorPoint().GetX(); }

double TEditableMap_v2::GetCursorZ() const { return CursorPoint().GetZ(); }

void TEditableMap_v2::CursorLeft()
{
    if (cursorColumn <= 0)
        return;
    --cursorColumn;
    UpdateCursorSelection();
}

void TEditableMap_v2::CursorRight()
{
    if (cursorColumn >= GetColumnCount() - 1)
        return;
    ++cursorColumn;
    UpdateCursorSelection();
}

void TEditableMap_v2::CursorUp()
{
    // Stops at the last row.
    if (cursorRow >= GetRowCount() - 1)
        return;
    ++cursorRow;
    UpdateCursorSelection();
}

void TEditableMap_v2::CursorDown()
{
    // Stops at the lowest free row, so the cursor never enters held rows.
    if (cursorRow <= LowestFreeRow())
        return;
    --cursorRow;
    UpdateCursorSelection();
}

void TEditableMap_v2::UpdateCursorSelection()
{
    // Without extension the anchor follows the cursor and the selection is the single cursor
    // point; with it the anchor stays put. Example: anchor at column 2, row 3 and cursor at column
    // 4, row 1 select columns 2 to 4 and rows 1 to 3.
    if (!extendSelection) {
        anchorColumn = cursorColumn;
        anchorRow = cursorRow;
    }
    // Cleared first so a smaller new rectangle does not leave the old one selected.
    ClearSelection();
    SelectRange(std::min(cursorColumn, anchorColumn), std::min(cursorRow, anchorRow),
                std::max(cursorColumn, anchorColumn), std::max(cursorRow, anchorRow));
}
