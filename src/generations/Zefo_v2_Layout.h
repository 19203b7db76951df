#pragma once

#include "WireLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The generation-2 wire layouts as data: the payload of the settings and
// information-area writes and the positions of the settings image, the
// live-data frame and the boot-loader information reply, each naming
// parameters by number. TZefo_v2 serves them through its virtual table
// accessors; a later generation starts from them.
namespace zefo::gen2 {

using layout::PayloadSize;
using layout::TBitRef;
using layout::TDecodeRow;
using layout::TPayloadItem;
using layout::TRef;
using layout::Counter;
using layout::Par;
using layout::All;
using layout::Byte;
using layout::Flags;
using layout::LowBit;
using layout::RawBits;
using layout::RowsOfPayload;

// Request bytes 2..683 of the settings write 0xF0 0x1A; the settings section
// of the image holds the same bytes.
const std::vector<TPayloadItem>& SettingsBlock();
// Request bytes 2..144 of the information-area write 0xF0 0x3B; the image's
// information area begins with the same bytes.
const std::vector<TPayloadItem>& InformationBlock();

constexpr std::size_t kSettingsImageSize = 1021;
constexpr std::size_t kLiveDataSize = 68;
constexpr std::size_t kBootloaderInfoSize = 15;

// Section sizes of the settings image, in order: firmware information,
// boot-loader information, serial number, information area, start
// connection code, resets since the last connection, stored error list,
// settings.
constexpr std::array<std::int32_t, 8> kImageSectionSizes{12, 14, 16, 255, 1, 1, 40, 682};

inline layout::SettingsImageLayout ImageLayout() { return {kImageSectionSizes}; }

// The settings-image rows of generation 2 for any section layout: the
// identification blocks, serial number, `information` in the information
// area, the single bytes, the stored errors and `settings` in the settings
// section, where only the two low bits of the level-sensor kind 160 are
// taken and its other bits read as cleared.
layout::DecodeRows SettingsImageRowsFor(const layout::SettingsImageLayout& layout,
                                        const std::vector<TPayloadItem>& information,
                                        const std::vector<TPayloadItem>& settings);

const std::vector<TDecodeRow>& SettingsImageRows();
const std::vector<TDecodeRow>& LiveDataRows();
const std::vector<TDecodeRow>& BootloaderInfoRows();

} // namespace zefo::gen2
