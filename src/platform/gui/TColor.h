#pragma once

#include <QColor>

#include <cstdint>

namespace zefo {

// Colours as the settings and defaults store them: 0x00BBGGRR. Values with the
// top byte 0xFF name a system colour (its index in the low byte).
using TColor = std::uint32_t;

inline constexpr TColor clBtnFace = 0xFF00000Fu;

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

} // namespace zefo
