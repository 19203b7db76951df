#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zefo {

// Writes the `count` low bytes of `value` into `bytes` from `offset` on,
// lowest first, as the controller keeps its multi-byte numbers.
inline void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

// The same, highest byte first, as a few values of the frames stand.
inline void PutBigEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * (count - 1 - i)));
}

} // namespace zefo
