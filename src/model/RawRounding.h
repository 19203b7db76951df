#pragma once

#include <cmath>
#include <cstdint>

// The roundings by which parameter kinds turn values into raw controller
// numbers, and the saturation that keeps a raw number inside what its bytes
// hold: a number one past the top must not wrap onto the bottom of the range
// (256 in one byte would be written as 0, a different and valid setting).
namespace zefo::raw {

// floor(q + 0.5): an exact half goes up.
inline double RoundHalfUp(double q) { return std::floor(q + 0.5); }

// The nearest integer, an exact half going to the even neighbour.
inline double RoundHalfEven(double q)
{
    const double nearest = std::round(q); // halves away from zero
    if (std::fabs(q - std::trunc(q)) == 0.5)
        return 2.0 * std::round(q / 2.0);
    return nearest;
}

// trunc(q + 0.5): the "integer part of q + 0.5" of the controller's own code.
inline double TruncHalfUp(double q) { return std::trunc(q + 0.5); }

// A rounded raw number limited to [lowest, highest]; a quotient that is not a
// number (a zero step) gives 0 limited likewise.
inline std::int64_t Saturate(double n, std::int64_t lowest, std::int64_t highest)
{
    if (std::isnan(n))
        n = 0.0;
    if (n <= static_cast<double>(lowest))
        return lowest;
    if (n >= static_cast<double>(highest))
        return highest;
    return static_cast<std::int64_t>(n);
}

// The raw byte of a value: floor((value - offset) / step + 0.5) held to 0..255.
inline std::uint8_t SaturatedByte(double value, double step, double offset = 0.0)
{
    return static_cast<std::uint8_t>(Saturate(RoundHalfUp((value - offset) / step), 0, 255));
}

} // namespace zefo::raw
