#pragma once

#include "WireLayout.h"

#include <cstdint>
#include <vector>

// The generation-4 wire layouts as data, added to generation 3's.
namespace zefo::gen4 {

// The settings generation 4 appends to the settings block (the settings
// write 0xF0 0x1A and the settings section of the image).
const layout::Items& AddedSettings();

// One write packet of a generation-4 setting: its command and payload.
struct TWritePacket {
    std::uint8_t command;
    layout::Items payload;
};
// The writes 0x46 to 0x51 and 0x53, the adaptation clear 0x4F excepted.
const std::vector<TWritePacket>& WritePackets();

// Data bytes 68 and 69 of the live-data frame (engine load, OBD link state)
// and 77 to 80 (the controller's own trims).
const layout::DecodeRows& LiveDataRows();
// Bytes 70 to 76, read only while the OBD reading is active: the
// malfunction lamp, the fault count and the OBD trims and engine speed.
const layout::DecodeRows& ActiveObdRows();

// A combined fuel trim (665, 666) and the short- and long-term OBD trims it
// is worked out from.
struct TCombinedTrim {
    unsigned result;
    unsigned shortTerm;
    unsigned longTerm;
};
inline constexpr TCombinedTrim kCombinedTrims[] = {{665, 653, 654}, {666, 660, 661}};

} // namespace zefo::gen4
