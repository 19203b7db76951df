#pragma once

#include <cmath>
#include <cstdint>

namespace zefo {

// Raw units of a value: floor((value - offset) / step + 0.5), the half-up rounding
// every byte-coded kind uses.
inline double RawUnits(double value, double step, double offset = 0.0)
{
    return std::floor((value - offset) / step + 0.5);
}

// The raw byte of a value, held to 0..255. Taking the low eight bits instead
// would turn a value just past the top of the range into a setting at the
// bottom of it (256 -> 0), which is a different, valid, wrong setting.
inline std::uint8_t SaturatedRawByte(double value, double step, double offset = 0.0)
{
    const double raw = RawUnits(value, step, offset);
    if (!(raw > 0.0)) // also NaN
        return 0;
    if (raw >= 255.0)
        return 255;
    return static_cast<std::uint8_t>(raw);
}

} // namespace zefo
