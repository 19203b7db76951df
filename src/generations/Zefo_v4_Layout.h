#pragma once

#include "Zefo_v2_Layout.h"

#include <cstdint>
#include <vector>

// The generation-4 wire layouts as data, derived from generation 2's.
namespace zefo::gen4 {

using gen2::TDecodeRow;
using gen2::TPayloadItem;

// Request bytes 2..1008 of the settings write 0xF0 0x1A: the generation-2
// block with the three flags 725, 720 and 715 in the bit group of byte 293,
// then the generation-4 settings. The settings section of the image holds
// the same bytes.
const std::vector<TPayloadItem>& SettingsBlock();

// One write packet of a generation-4 setting: its command and payload.
struct TWritePacket {
    std::uint8_t command;
    std::vector<TPayloadItem> payload;
};
// The writes 0x46 to 0x51 and 0x53, the adaptation clear 0x4F excepted.
const std::vector<TWritePacket>& WritePackets();

// Data bytes 68 and 69 of the live-data frame (engine load, OBD link state)
// and 77 to 80 (the controller's own trims).
const std::vector<TDecodeRow>& LiveDataRows();
// Bytes 70 to 76, read only while the OBD reading is active: the
// malfunction lamp, the fault count and the OBD trims and engine speed.
const std::vector<TDecodeRow>& ActiveObdRows();

} // namespace zefo::gen4
