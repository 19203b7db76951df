#pragma once

#include "TColor.h"

namespace osctest {

// Series colours as the program keeps them (0x00BBGGRR).
inline constexpr zefo::TColor kGreen = 0x00008000u;
inline constexpr zefo::TColor kBlue = 0x00FF0000u;

} // namespace osctest
