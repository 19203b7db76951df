#pragma once

#include "EditableMap.h"

#include <cstdint>

namespace maptest {

// The RPM correction map's shape: 26 columns of distinct X, 13 rows of distinct Z.
constexpr std::int32_t Columns = 26;
constexpr std::int32_t Rows = 13;

inline double XOf(std::int32_t column) { return 10.0 + 2.0 * column; }
inline double ZOf(std::int32_t row) { return 500.0 + 500.0 * row; }

// Sets the map up in the order its users do and fills every value with 0.
inline void BuildGrid(TEditableMap& map, double minY = -50.0, double maxY = 50.0)
{
    map.SetResolutionX(XOf(0), XOf(Columns - 1), Columns);
    map.SetResolutionZ(ZOf(0), ZOf(Rows - 1), Rows);
    map.SetResolutionY(minY, maxY);
    for (std::int32_t i = 0; i < Columns * Rows; ++i) {
        TEditableMapPoint& point = map.CreatePoint();
        point.SetX(XOf(point.GetColumn()));
        point.SetZ(ZOf(point.GetRow()));
        point.SetY(0.0);
    }
    map.NotifyAll();
}

// Counts the firings of one event.
class FiringCounter {
public:
    explicit FiringCounter(TNotifyEventList& event) { event.Add(this, &FiringCounter::Count); }
    void Count() { ++count; }
    int count = 0;
};

// Point i of a 26-column map (row by row from the bottom) takes the value,
// and the map tells its views.
inline void SetPointAndNotify(TEditableMap& map, int i, double value)
{
    map.GetPoint(i % 26, i / 26)->SetY(value);
    map.NotifyAll();
}

} // namespace maptest
