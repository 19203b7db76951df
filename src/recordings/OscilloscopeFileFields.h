#pragma once

#include "SerializacjaDanych.h"

#include <cstdint>

// Fields that every oscilloscope file family stores the same way.
namespace zefo::osc {

// Width of the magic text that opens every oscilloscope file.
inline constexpr std::uint8_t kMagicWidth = 10;

// A 16-bit field as the files store it.
inline std::uint16_t ReadUInt16(TSerializacjaDanych& stream)
{
    std::uint16_t value = 0;
    stream.ReadBuffer(&value, sizeof value);
    return value;
}

} // namespace zefo::osc
