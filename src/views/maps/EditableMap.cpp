/*
 * Holds a grid of owned points, placed row-major by the column count. It offers lookups by
 * position, a selection that can be extended, stepped or set, and feathered edits that fade into
 * the cells around a selection. The resolutions must be set before the first point exists. Every
 * point reports its X and Z changes to the map, which only marks its cached extents and sorted
 * axes stale; they are rebuilt on the next read. Held first rows are dropped from the selection
 * when they become held and are skipped by feathering. Edits and selection changes are announced
 * through OnValuesChanged and OnSelectionChanged.
 */
#include "EditableMap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// Coordinates this close together are one grid line.
constexpr double CoordinateTolerance = 0.001;
// Cells within this many columns and rows of the selection share a feathered change.
constexpr std::int32_t FeatherRadius = 2;

// The test is inclusive: coordinates exactly 0.001 apart still count as one line.
bool Near(double a, double b) { return std::abs(a - b) <= CoordinateTolerance; }

void AddDistinct(std::vector<double>& axis, double value)
{
    // A value within tolerance of one already listed is dropped, so the first value met stands for
    // that line.
    if (std::none_of(axis.begin(), axis.end(), [value](double known) { return Near(known, value); }))
        axis.push_back(value);
}

// Position of the grid line at or below `value`: the first line above it, less one.
std::int32_t LineAtOrBelow(const std::vector<double>& axis, double value)
{
    // Compares exactly, with no tolerance. With axis {0, 1, 2}: a value of 1.5, or exactly 1,
    // gives 1; a value above 2 gives 2; a value below 0 gives -1.
    const auto above = std::upper_bound(axis.begin(), axis.end(), value);
    return static_cast<std::int32_t>(above - axis.begin()) - 1;
}

double SquaredDistance(double dx, double dz) { return dx * dx + dz * dz; }

std::int32_t SquaredGridDistance(const TEditableMapPoint& a, const TEditableMapPoint& b)
{
    const std::int32_t columns = a.GetColumn() - b.GetColumn();
    const std::int32_t rows = a.GetRow() - b.GetRow();
    // Measured in grid steps: a diagonal neighbour is at 2, and a cell two columns over is at 4.
    return columns * columns + rows * rows;
}

} // namespace

TEditableMap::TEditableMap() = default;

TEditableMap::~TEditableMap() = default;

void TEditableMap::RefuseWhilePopulated(const char* operation) const
{
    // Refuses any resolution change once a point exists.
    if (!points.empty())
        throw std::runtime_error(std::string("error! TEditableMap@") + operation +
                                 ". You have points on map - you can't change resolution now");
}

void TEditableMap::SetResolutionX(double min, double max, std::int32_t count)
{
    RefuseWhilePopulated("SetResolutionX");
    minX = min;
    maxX = max;
    columnCount = count;
}

void TEditableMap::SetResolutionZ(double min, double max, std::int32_t count)
{
    RefuseWhilePopulated("SetResolutionZ");
    minZ = min;
    maxZ = max;
    rowCount = count;
}

void TEditableMap::SetResolutionY(double min, double max)
{
    RefuseWhilePopulated("SetResolutionY");
    minY = min;
    maxY = max;
}

TEditableMapPoint& TEditableMap::CreatePoint()
{
    // A point's column and row are taken from its index by the column count.
    if (columnCount <= 0)
        throw std::logic_error("error! TEditableMap@CreatePoint. Set a column count above 0 before adding points");
    // The new point's index is the point count before it is added.
    auto point = std::unique_ptr<TEditableMapPoint>(new TEditableMapPoint(*this, PointCount()));
    TEditableMapPoint& created = *point;
    // The reference stays valid after the move, since the vector holds the pointer and regrowth
    // leaves the point where it is.
    AddPoint(std::move(point));
    return created;
}

std::int32_t TEditableMap::AddPoint(std::unique_ptr<TEditableMapPoint> point)
{
    // Any X or Z change of this point marks the caches stale; the point's Y is not watched.
    for (TNotifyEventList* coordinateEvent : {&point->OnXChanged, &point->OnZChanged})
        coordinateEvent->Add(this, &TEditableMap::MarkCoordinatesChanged);
    points.push_back(std::move(point));
    return PointCount() - 1;
}

const TEditableMapPoint& TEditableMap::PointAt(std::int32_t index) const
{
    // A negative index throws here, and an index past the end throws out_of_range from at.
    if (index < 0)
        throw std::out_of_range("TEditableMap: point index below 0");
    return *points.at(static_cast<std::size_t>(index));
}

TEditableMap::PointList TEditableMap::GetPoints() const
{
    PointList list;
    list.reserve(points.size());
    for (const auto& point : points)
        list.push_back(point.get());
    return list;
}

TEditableMap::PointList TEditableMap::GetSelectedPoints() const
{
    PointList list;
    for (const auto& point : points)
        if (point->IsSelected())
            list.push_back(point.get());
    return list;
}

TEditableMapPoint* TEditableMap::GetPoint(std::int32_t column, std::int32_t row) const
{
    // Off-grid positions give null instead of throwing, but an on-grid position whose point was
    // never created still throws from at.
    if (column < 0 || column >= columnCount || row < 0 || row >= rowCount)
        return nullptr;
    return points.at(static_cast<std::size_t>(row * columnCount + column)).get();
}

TEditableMapPoint* TEditableMap::FindPointAt(double x, double z) const
{
    // Searches linearly; the first point within tolerance on both axes wins.
    const auto found = std::find_if(points.begin(), points.end(), [x, z](const auto& point) {
        return Near(point->GetX(), x) && Near(point->GetZ(), z);
    });
    return found == points.end() ? nullptr : found->get();
}

TEditableMapPoint& TEditableMap::GetNearestPoint(double x, double z) const
{
    // A position left of the first column or below the first row (a mouse
    // off the grid) is taken from the first column or row, whose corners are
    // the nearest points there.
    const std::int32_t column = std::max(LineAtOrBelow(GetAxisX(), x), 0);
    // The position's cell is found from the sorted axes, and only that cell's four corners are
    // compared. With axes X {0, 1, 2} and Z {0, 10} and three columns, (1.8, 2) falls in the cell
    // with base 1. Point 2 at (2, 0) wins with a distance of 0.04 + 4 against the base's 0.64 + 4.
    const std::int32_t row = std::max(LineAtOrBelow(GetAxisZ(), z), 0);
    const std::int32_t base = row * columnCount + column;
    const TEditableMapPoint* nearest = &PointAt(base);
    double nearestDistance = SquaredDistance(nearest->GetX() - x, nearest->GetZ() - z);
    for (const std::int32_t candidate : {base + 1, base + columnCount, base + columnCount + 1}) {
        // Corners past the last point are skipped; an empty map still throws from PointAt.
        if (candidate >= PointCount())
            continue;
        const TEditableMapPoint& point = PointAt(candidate);
        const double distance = SquaredDistance(point.GetX() - x, point.GetZ() - z);
        if (distance < nearestDistance) {
            nearest = &point;
            nearestDistance = distance;
        }
    }
    // Looks the point up again by index to hand back a modifiable point from this const method.
    return *points[static_cast<std::size_t>(nearest->GetIndex())];
}

double TEditableMap::GetYAt(double x, double z) const { return GetNearestPoint(x, z).GetY(); }

double TEditableMap::GetPointY(std::int32_t index) const { return PointAt(index).GetY(); }

TEditableMap::PointList TEditableMap::NeighboursOf(const TEditableMapPoint& centre, std::int32_t radius) const
{
    PointList list;
    // Covers a square of side 2 x radius + 1, clipped to the grid and including the centre itself.
    for (std::int32_t column = centre.GetColumn() - radius; column <= centre.GetColumn() + radius; ++column)
        for (std::int32_t row = centre.GetRow() - radius; row <= centre.GetRow() + radius; ++row)
            if (TEditableMapPoint* point = GetPoint(column, row))
                list.push_back(point);
    return list;
}

TEditableMap::PointList TEditableMap::GetNeighbours(double x, double z, std::int32_t radius) const
{
    // Returns an empty list when no point sits on the position within tolerance.
    const TEditableMapPoint* centre = FindPointAt(x, z);
    return centre ? NeighboursOf(*centre, radius) : PointList{};
}

void TEditableMap::RecomputeExtents() const
{
    extentsDirty = false;
    // Extents start at 0, so an empty map, or one with only negative coordinates, reports 0.
    largestX = 0.0;
    largestZ = 0.0;
    for (const auto& point : points) {
        largestX = std::max(largestX, point->GetX());
        largestZ = std::max(largestZ, point->GetZ());
    }
}

double TEditableMap::GetMaxX() const
{
    if (extentsDirty)
        RecomputeExtents();
    return largestX;
}

double TEditableMap::GetMaxZ() const
{
    if (extentsDirty)
        RecomputeExtents();
    return largestZ;
}

void TEditableMap::MarkCoordinatesChanged()
{
    // Both caches go stale together because both are derived from every point's X and Z.
    extentsDirty = true;
    axesDirty = true;
}

const std::vector<double>& TEditableMap::GetAxisX() const
{
    if (axesDirty)
        RebuildAxes();
    return axisX;
}

const std::vector<double>& TEditableMap::GetAxisZ() const
{
    if (axesDirty)
        RebuildAxes();
    return axisZ;
}

void TEditableMap::RebuildAxes() const
{
    axesDirty = false;
    axisX.clear();
    axisZ.clear();
    for (const auto& point : points) {
        AddDistinct(axisX, point->GetX());
        AddDistinct(axisZ, point->GetZ());
    }
    // Points are met in index order, so the lines are sorted once all are gathered;
    // GetNearestPoint's upper_bound needs them in ascending order.
    std::sort(axisX.begin(), axisX.end());
    std::sort(axisZ.begin(), axisZ.end());
}

void TEditableMap::HoldFirstRows(std::int32_t rows)
{
    // A negative count holds nothing.
    heldRows = std::max(rows, 0);
    bool gaveUp = false;
    for (const auto& point : points) {
        // Held points leave the selection, and the event fires only when at least one did.
        if (point->IsSelected() && IsHeld(*point)) {
            point->Deselect();
            gaveUp = true;
        }
    }
    if (gaveUp)
        OnSelectionChanged.Fire(nullptr);
}

void TEditableMap::SelectRange(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn,
                               std::int32_t toRow)
{
    // Bounds are inclusive, and points in range are added to the current selection without
    // clearing it. The event fires even when nothing was in range.
    for (const auto& point : points)
        if (point->GetColumn() >= fromColumn && point->GetColumn() <= toColumn && point->GetRow() >= fromRow &&
            point->GetRow() <= toRow)
            point->Select();
    OnSelectionChanged.Fire(nullptr);
}

void TEditableMap::ClearSelection()
{
    for (const auto& point : points)
        point->Deselect();
    OnSelectionChanged.Fire(nullptr);
}

void TEditableMap::SetSelectedY(double value)
{
    for (const auto& point : points)
        if (point->IsSelected())
            point->SetY(value);
    // Fires even when nothing is selected.
    OnValuesChanged.Fire(nullptr);
}

// Subtracting a step is adding its negation: IEEE arithmetic is symmetric in
// sign, so both give the same bits.
void TEditableMap::AddToEverySelected(double signedStep)
{
    for (const auto& point : points)
        if (point->IsSelected())
            point->SetY(point->GetY() + signedStep);
    OnValuesChanged.Fire(nullptr);
}

void TEditableMap::AddToSelected(double step) { AddToEverySelected(step); }

void TEditableMap::SubtractFromSelected(double step) { AddToEverySelected(-step); }

void TEditableMap::FeatherAroundSelection(double signedStep)
{
    // Every unselected cell near the selection, in the order first met, with
    // its smallest squared distance to a border cell.
    struct Share {
        TEditableMapPoint* point;
        std::int32_t squaredDistance;
    };
    std::vector<Share> shares;
    // Searches the radius-2 window around each border cell; a cell met from several border cells
    // keeps its smallest distance.
    for (const TEditableMapPoint* border : GetSelectionBorder()) {
        for (TEditableMapPoint* neighbour : NeighboursOf(*border, FeatherRadius)) {
            if (neighbour->IsSelected() || IsHeld(*neighbour))
                continue;
            const std::int32_t distance = SquaredGridDistance(*border, *neighbour);
            const auto known = std::find_if(shares.begin(), shares.end(),
                                            [neighbour](const Share& share) { return share.point == neighbour; });
            if (known == shares.end())
                shares.push_back({neighbour, distance});
            else
                known->squaredDistance = std::min(known->squaredDistance, distance);
        }
    }
    // Each share is step x (1 - d / 8) for squared distance d: 7/8 of the step for a cell next
    // door (d = 1), 3/4 diagonally (d = 2), 1/2 two cells over (d = 4), and nothing two cells away
    // diagonally (d = 8).
    constexpr double Divisor = 2.0 * FeatherRadius * FeatherRadius;
    for (const Share& share : shares)
        share.point->SetY(share.point->GetY() + (signedStep - signedStep * share.squaredDistance / Divisor));
    OnValuesChanged.Fire(nullptr);
}

void TEditableMap::IncreaseSelected(double step)
{
    AddToSelected(step);
    // The selection takes the full step and then the cells around it take their fading shares, so
    // OnValuesChanged fires twice.
    FeatherAroundSelection(step);
}

void TEditableMap::DecreaseSelected(double step)
{
    SubtractFromSelected(step);
    FeatherAroundSelection(-step);
}

TEditableMap::PointList TEditableMap::GetSelectionBorder() const
{
    const PointList selected = GetSelectedPoints();
    // Builds the bounding box of the selection; with nothing selected, no point matches and the
    // border is empty.
    std::int32_t minColumn = columnCount;
    std::int32_t maxColumn = -1;
    std::int32_t minRow = rowCount;
    std::int32_t maxRow = -1;
    for (const TEditableMapPoint* point : selected) {
        minColumn = std::min(minColumn, point->GetColumn());
        maxColumn = std::max(maxColumn, point->GetColumn());
        minRow = std::min(minRow, point->GetRow());
        maxRow = std::max(maxRow, point->GetRow());
    }
    PointList border;
    // A selected point on any edge of that box belongs to the border, so for a non-rectangular
    // selection only its points on the box's edges are kept.
    std::copy_if(selected.begin(), selected.end(), std::back_inserter(border), [&](const TEditableMapPoint* point) {
        return point->GetColumn() == minColumn || point->GetColumn() == maxColumn || point->GetRow() == minRow ||
               point->GetRow() == maxRow;
    });
    return border;
}

TEditableMap::PointList TEditableMap::GetSelectionOutline() const
{
    PointList left = GetSelectionBorder();
    PointList outline;
    if (left.empty())
        return outline;
    // Builds a greedy chain: starting from the first border point, each step goes to the nearest
    // point not yet taken.
    TEditableMapPoint* current = left.front();
    while (!left.empty()) {
        outline.push_back(current);
        std::erase(left, current);
        const TEditableMapPoint* from = current;
        double best = 10000000.0;
        for (TEditableMapPoint* candidate : left) {
            // Among equal distances the last one wins, so the chain turns the
            // same way at every corner.
            const double distance = SquaredGridDistance(*candidate, *from);
            if (distance <= best) {
                best = distance;
                current = candidate;
            }
        }
    }
    return outline;
}

void TEditableMap::NotifyAll()
{
    // Fires all three events in order: selection, values, then the general change.
    OnSelectionChanged.Fire(nullptr);
    OnValuesChanged.Fire(nullptr);
    OnChanged.Fire(nullptr);
}
