/*
 * Converts a correction-map axis to its address table and back, using the shape's point count, end
 * point and entry scale.
 */
#include "CorrectionMapAxes.h"

#include "RawRounding.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zefo::axes {

std::vector<int> AddressTableFromAxis(std::vector<double> axis, const TAddressTableShape& shape,
                                      std::size_t entryCount)
{
    if (axis.size() < shape.points)
        throw std::out_of_range("vector");
    axis.resize(shape.points);
    axis.front() = 0.0;
    axis.back() = shape.lastPoint;

    std::vector<int> table(entryCount);
    std::size_t segment = 0;
    // With kRpm and an axis 0, 1000, ..., entries 0 to 9 hold segment 0; at entry 10, 1000 × 0.01
    // rounds to 10 and the table moves to segment 1.
    for (std::size_t i = 0; i < entryCount; ++i) {
        // At most one step per entry: equal neighbouring points still get
        // consecutive entries.
        if (segment + 1 < axis.size() &&
            raw::RoundHalfEven(axis[segment + 1] * shape.entriesPerUnit) <= static_cast<double>(i))
            ++segment;
        table[i] = static_cast<int>(segment);
    }
    return table;
}

std::vector<double> AxisFromAddressTable(const std::vector<double>& entries, const TAddressTableShape& shape)
{
    std::vector<std::size_t> positions;
    double previous = -1.0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double segment = std::trunc(entries[i]);
        // Entries 0, 0, 1, 1, 2 give positions 0, 2 and 4; a five-point shape adds 1 and 3 and
        // sorts them, and with kRpm's 100 per entry the axis reads 0, 100, 200, 300, 400.
        if (i == 0 || segment != previous)
            positions.push_back(i);
        previous = segment;
    }
    if (positions.size() < shape.points) {
        for (std::size_t candidate = 0; positions.size() < shape.points; ++candidate) {
            if (std::find(positions.begin(), positions.end(), candidate) == positions.end())
                positions.push_back(candidate);
        }
        std::sort(positions.begin(), positions.end());
    }
    positions.resize(shape.points);

    std::vector<double> axis;
    axis.reserve(shape.points);
    for (const std::size_t position : positions)
        axis.push_back(static_cast<double>(position) * shape.unitsPerEntry);
    return axis;
}

} // namespace zefo::axes
