#pragma once

#include "TColor.h"

// Colours that several units of the map chart share.
namespace zefo::maps::shared {

inline constexpr TColor kBlack = 0x000000;
inline constexpr TColor kWhite = 0xFFFFFF;
inline constexpr TColor kYellow = 0x00FFFF;
inline constexpr TColor kRed = 0x0000FF;
inline constexpr TColor kGreen = 0x008000;
inline constexpr TColor kOrange = 0x0080FF;

} // namespace zefo::maps::shared
