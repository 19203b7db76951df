#pragma once

#include <QColor>

#include <array>
#include <span>

namespace zefo::maps {

// The 27 fill colours of the correction grids, dark green through
// near-white (entry 13) to dark red.
const std::array<QColor, 27>& CorrectionGridColours();
// The fill colour of a value on the correction scale between the bounds.
QColor CorrectionGridColourOf(double value, double maximum, double minimum);

// The grid column (from 1) of the working point on an ascending axis of
// column breakpoints: the largest breakpoint not above the value by more than
// the tolerance, column 1 at least.
int MarkerColumnOf(std::span<const double> axis, double value);
// The grid row (from 1 at the top) of the working point on an ascending axis
// of row breakpoints shown bottom up in rows 1 .. axis size.
int MarkerRowOf(std::span<const double> axis, double value);

// The grid cell of a working point; (0, 0), no cell, while the injection
// time or the engine speed is 0 or less. Held to the last column and row.
struct TGridCell {
    int column = 0;
    int row = 0;
};
TGridCell WorkingPointCell(std::span<const double> timeAxis, std::span<const double> rpmAxis, double time, double rpm,
                           TGridCell last);

} // namespace zefo::maps
