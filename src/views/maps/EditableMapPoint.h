#pragma once

#include "NotifyEventList.h"

#include <cstdint>

class TEditableMap;

// One point of an editable grid map: its place in the grid, its X and Z
// coordinates and its value Y, kept within the map's value range. Points are
// created and owned by their map (TEditableMap::CreatePoint) and live as long
// as it does.
class TEditableMapPoint {
public:
    virtual ~TEditableMapPoint();
    TEditableMapPoint(const TEditableMapPoint&) = delete;
    TEditableMapPoint& operator=(const TEditableMapPoint&) = delete;

    std::int32_t GetIndex() const { return index; }
    std::int32_t GetColumn() const { return column; }
    std::int32_t GetRow() const { return row; }
    void GetColumnRow(std::int32_t& outColumn, std::int32_t& outRow) const;

    double GetX() const { return x; }
    double GetY() const { return y; }
    double GetZ() const { return z; }
    void SetX(double value);
    void SetZ(double value);
    // Clamps to the value range, then stores values closer to zero than
    // 0.501 as 0.0. Fires nothing: the caller fires the map's events.
    void SetY(double value);

    // A point the map holds is never selected.
    void Select();
    void Deselect() { selected = false; }
    bool IsSelected() const { return selected; }

    TEditableMap& GetMap() const { return map; }

    TNotifyEventList OnXChanged;
    TNotifyEventList OnZChanged;

private:
    friend class TEditableMap;
    TEditableMapPoint(TEditableMap& owner, std::int32_t pointIndex);

    TEditableMap& map;
    const std::int32_t index;
    const std::int32_t column;
    const std::int32_t row;
    bool selected = false;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    const double maxY;
    const double minY;
};
