#pragma once

#include <cstddef>
#include <vector>

// The correction map's axes are not stored in the controller: it keeps an
// address table per axis instead, whose entry i holds the number of the axis
// segment that the i-th step of the axis quantity falls into. These convert
// between an axis, as the views edit it, and its address table.
namespace zefo::axes {

struct TAddressTableShape {
    std::size_t points;     // points of the axis
    double lastPoint;       // the axis always ends here (and starts at 0)
    double entriesPerUnit;  // table entries per unit of the axis quantity
    double unitsPerEntry;   // the same, inverted, for reading an axis back
};

// Injection time: 26 points in ms, one entry per 0.1 ms.
inline constexpr TAddressTableShape kInjectionTime{26, 25.0, 10.0, 0.1};
// Engine speed: 13 points in rpm, one entry per 100 rpm.
inline constexpr TAddressTableShape kRpm{13, 6000.0, 0.01, 100.0};

// The `entryCount` entries of the table of `axis`. Its first and last points
// are taken as 0 and the shape's last point. Throws std::out_of_range
// ("vector") for an axis of fewer points than the shape's; points beyond the
// shape's count are not part of the axis and are ignored.
std::vector<int> AddressTableFromAxis(std::vector<double> axis, const TAddressTableShape& shape,
                                      std::size_t entryCount);

// The axis a table stands for: the entries where the segment number changes
// (entry 0 always), made up to the shape's point count with the lowest
// entries not yet taken, or cut to it.
std::vector<double> AxisFromAddressTable(const std::vector<double>& entries, const TAddressTableShape& shape);

} // namespace zefo::axes
