/*
 * Converts the controller identification record to and from its 48-byte form. Both directions walk
 * the same table of member pointers, so the field order is defined only once.
 */
#include "InfoOFirmware.h"

#include "Buffer.h"

#include <array>
#include <string>

namespace {

// The fields in the order of the byte form.
constexpr std::array<std::int32_t TInfoOFirmware::*, 12> kFields = {
    &TInfoOFirmware::model,      &TInfoOFirmware::type,       &TInfoOFirmware::board,
    &TInfoOFirmware::cylinderVariant, &TInfoOFirmware::generation, &TInfoOFirmware::subVersion,
    &TInfoOFirmware::year,       &TInfoOFirmware::month,      &TInfoOFirmware::day,
    &TInfoOFirmware::hour,       &TInfoOFirmware::minute,     &TInfoOFirmware::second,
};
// Each field takes four bytes, so the table and kSize must change together.
static_assert(kFields.size() * 4 == TInfoOFirmware::kSize);

} // namespace

TInfoOFirmware TInfoOFirmware::FromBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != kSize)
        throw TBuffer::EZefo("TInfoOFirmware needs " + std::to_string(kSize) + " bytes, got "
                             + std::to_string(bytes.size()));
    TInfoOFirmware info;
    std::size_t at = 0;
    for (const auto field : kFields) {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(bytes[at + i]) << (8 * i);
        // The cast reinterprets the bits, so FF FF FF FF reads as -1.
        info.*field = static_cast<std::int32_t>(value);
        at += 4;
    }
    return info;
}

std::vector<std::uint8_t> TInfoOFirmware::ToBytes() const
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kSize);
    for (const auto field : kFields) {
        const auto value = static_cast<std::uint32_t>(this->*field);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    return bytes;
}
