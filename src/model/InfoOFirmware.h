#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Identification record of a controller, passed around by value. Its byte form
// is twelve little-endian signed 32-bit integers in the order of the fields.
struct TInfoOFirmware {
    static constexpr std::size_t kSize = 48;

    std::int32_t model = 0;
    std::int32_t type = 0;
    std::int32_t board = 0;
    std::int32_t cylinderVariant = 0;
    // Major firmware version, which is the controller's generation.
    std::int32_t generation = 0;
    // Minor firmware version within the generation.
    std::int32_t subVersion = 0;
    // When the firmware was compiled.
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;

    bool operator==(const TInfoOFirmware&) const = default;

    // Raises TBuffer::EZefo unless `bytes` holds exactly kSize bytes.
    static TInfoOFirmware FromBytes(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> ToBytes() const;
};
