#pragma once

#include "TColor.h"

#include <array>
#include <cstdint>

namespace zefo {

// Hue, lightness and saturation on the 0 to 240 scale the chart colours are chosen on
// (QColor's HSL uses other scales and roundings, so it is not used here).
struct HlsColour {
    std::uint16_t hue = 0;
    std::uint16_t lightness = 0;
    std::uint16_t saturation = 0;
};

inline constexpr std::uint16_t kHlsMax = 240;
inline constexpr std::size_t kCylinderCount = 8;

HlsColour ColorToHLS(TColor colour);
TColor HLSToColor(const HlsColour& hls);

std::uint16_t GetLightness(TColor colour);
// The colour rebuilt from its own hue and saturation with the given lightness.
TColor WithLightness(TColor colour, std::uint16_t lightness);

// One colour per cylinder: cylinder 1 keeps the colour, each further one is a step lighter, the
// step being a ninth of the way to white.
std::array<TColor, kCylinderCount> CylinderShades(TColor colour);

} // namespace zefo
