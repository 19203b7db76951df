#pragma once

#include "EditableMapPoint.h"
#include "NotifyEventList.h"

#include <cstdint>
#include <memory>
#include <vector>

// The grid-shaped map a user edits by hand: columnCount x rowCount points in
// row-major order, each with X (across the columns), Z (across the rows) and
// a value Y, a selection, and a feathered raise and lower that spreads a
// decreasing share of a change into the cells around the selection. It draws
// nothing; views listen to its events.
//
// Use: set the three resolutions (X with a column count above 0), create all
// points, give each its X, Z and Y, then call NotifyAll. Once the first point
// exists the resolutions are fixed and points are only added.
class TEditableMap {
public:
    using PointList = std::vector<TEditableMapPoint*>;

    TEditableMap();
    virtual ~TEditableMap();
    TEditableMap(const TEditableMap&) = delete;
    TEditableMap& operator=(const TEditableMap&) = delete;

    virtual void SetResolutionX(double min, double max, std::int32_t count);
    virtual void SetResolutionZ(double min, double max, std::int32_t count);
    virtual void SetResolutionY(double min, double max);

    // Creates the next point of the grid; refused while no column count is set.
    TEditableMapPoint& CreatePoint();

    std::int32_t GetColumnCount() const { return columnCount; }
    std::int32_t GetRowCount() const { return rowCount; }
    double GetMinY() const { return minY; }
    double GetMaxY() const { return maxY; }

    PointList GetPoints() const;
    PointList GetSelectedPoints() const;
    // Null outside the grid.
    TEditableMapPoint* GetPoint(std::int32_t column, std::int32_t row) const;
    // The first point within 0.001 of (x, z) on both axes, or null.
    TEditableMapPoint* FindPointAt(double x, double z) const;
    // The grid point nearest (x, z); a position off the grid gets the nearest
    // point on its edge. Throws std::out_of_range on a map without points.
    TEditableMapPoint& GetNearestPoint(double x, double z) const;
    double GetYAt(double x, double z) const;
    double GetPointY(std::int32_t index) const;
    // The square of cells within `radius` columns and rows of the point at
    // (x, z), cut off at the grid's edges; empty when no point lies there.
    PointList GetNeighbours(double x, double z, std::int32_t radius) const;

    double GetMaxX() const;
    double GetMaxZ() const;
    // The distinct X and Z values of all points, ascending.
    const std::vector<double>& GetAxisX() const;
    const std::vector<double>& GetAxisZ() const;

    // The first `rows` rows hold what the controller keeps there, not values
    // of this map: nothing selects their points or changes them, and a
    // feathered change passes them by; only a load (SetY on the point) sets
    // them. A selection that reached into them gives them up.
    virtual void HoldFirstRows(std::int32_t rows);
    std::int32_t GetHeldRows() const { return heldRows; }
    bool IsHeld(const TEditableMapPoint& point) const { return point.GetRow() < heldRows; }

    // Selects the points of the range that are not held.
    void SelectRange(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn, std::int32_t toRow);
    void ClearSelection();
    void SetSelectedY(double value);
    void AddToSelected(double step);
    void SubtractFromSelected(double step);
    virtual void IncreaseSelected(double step);
    virtual void DecreaseSelected(double step);

    // The selected points on the edges of the selection's bounding rectangle.
    PointList GetSelectionBorder() const;
    // The border as a chain of nearest neighbours, for drawing.
    PointList GetSelectionOutline() const;

    void NotifyAll();

    // A point moved: the extents and the axes are worked out again when next
    // asked for.
    void MarkCoordinatesChanged();

    TNotifyEventList OnSelectionChanged;
    TNotifyEventList OnValuesChanged;
    TNotifyEventList OnChanged;

protected:
    virtual std::int32_t AddPoint(std::unique_ptr<TEditableMapPoint> point);
    const TEditableMapPoint& PointAt(std::int32_t index) const;
    std::int32_t PointCount() const { return static_cast<std::int32_t>(points.size()); }

private:
    void RefuseWhilePopulated(const char* operation) const;
    void RecomputeExtents() const;
    void RebuildAxes() const;
    void AddToEverySelected(double signedStep);
    void FeatherAroundSelection(double signedStep);
    PointList NeighboursOf(const TEditableMapPoint& centre, std::int32_t radius) const;

    double minX = 0.0;
    double maxX = 999999.0;
    double minZ = 0.0;
    double maxZ = 999999.0;
    double minY = 0.0;
    double maxY = 999999.0;
    std::int32_t columnCount = 0;
    std::int32_t rowCount = 0;
    std::int32_t heldRows = 0;
    std::vector<std::unique_ptr<TEditableMapPoint>> points;
    mutable double largestX = 0.0;
    mutable double largestZ = 0.0;
    mutable bool extentsDirty = true;
    // Setting a whole map moves every point once: the axes are rebuilt on
    // the next read, not on every move.
    mutable std::vector<double> axisX;
    mutable std::vector<double> axisZ;
    mutable bool axesDirty = false;
};
