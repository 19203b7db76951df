/*
 * Implements a grid point: the constructor derives column and row from the index and the owner's
 * column count and copies the owner's value range once, so a range set later does not reach
 * existing points. SetX and SetZ fire their own event; SetY only clamps and snaps.
 */
#include "EditableMapPoint.h"

#include "EditableMap.h"

namespace {

// Values this close to zero are shown and stored as zero.
constexpr double ZeroSnap = 0.501;

} // namespace

// Row-major: with 8 columns, index 19 is column 19 % 8 = 3 and row 19 / 8 = 2; the owner's column
// count must be above 0 here.
TEditableMapPoint::TEditableMapPoint(TEditableMap& owner, std::int32_t pointIndex)
    : map(owner), index(pointIndex), column(pointIndex % owner.GetColumnCount()),
      row(pointIndex / owner.GetColumnCount()), maxY(owner.GetMaxY()), minY(owner.GetMinY())
{
}

TEditableMapPoint::~TEditableMapPoint() = default;

void TEditableMapPoint::GetColumnRow(std::int32_t& outColumn, std::int32_t& outRow) const
{
    outColumn = column;
    outRow = row;
}

void TEditableMapPoint::Select()
{
    if (!map.IsHeld(*this))
        selected = true;
}

void TEditableMapPoint::SetX(double value)
{
    x = value;
    OnXChanged.Fire(nullptr);
}

void TEditableMapPoint::SetZ(double value)
{
    z = value;
    OnZChanged.Fire(nullptr);
}

void TEditableMapPoint::SetY(double value)
{
    if (value >= maxY)
        value = maxY;
    if (value <= minY)
        value = minY;
    y = value;
    // Snapping comes after clamping: 0.5 is stored as 0.0, while -0.6 stays -0.6.
    if (y > -ZeroSnap && y < ZeroSnap)
        y = 0.0;
}
