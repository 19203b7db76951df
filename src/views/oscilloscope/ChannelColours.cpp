/*
 * Converts colours between RGB and hue, lightness and saturation on a 0–240 scale, rounding halves
 * to even at each change of scale. Per-cylinder shades keep a colour's hue and saturation and
 * raise its lightness in equal steps towards white's.
 */
#include "ChannelColours.h"

#include <algorithm>
#include <cmath>

namespace zefo {
namespace {

constexpr double kHls = kHlsMax;
constexpr double kRgbMax = 255.0;
// The hue given to greys, which have none.
constexpr std::uint16_t kUndefinedHue = kHlsMax * 2 / 3;

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Other fractions round normally.
double RoundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction == 0.5)
        return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    return std::round(value);
}

std::uint16_t ToScale(double value)
{
    return static_cast<std::uint16_t>(std::clamp(RoundHalfEven(value), 0.0, kHls));
}

struct Rgb {
    int red;
    int green;
    int blue;
};

Rgb ToRgb(TColor colour)
{
    const QColor resolved = ToQColor(colour);
    return {resolved.red(), resolved.green(), resolved.blue()};
}

// Maps 0–240 back to 0–255: 120 gives 127.5, which rounds half-even to 128.
int ToChannel(double value) { return static_cast<int>(std::clamp(RoundHalfEven(value * kRgbMax / kHls), 0.0, kRgbMax)); }

// The hue is wrapped into 0–240 once. The channel rises from low to high over the first sixth,
// stays high until half, falls back over the next sixth and stays low after that.
double HueToChannel(double low, double high, double hue)
{
    if (hue < 0.0)
        hue += kHls;
    if (hue > kHls)
        hue -= kHls;
    if (hue < kHls / 6.0)
        return low + (high - low) * hue / (kHls / 6.0);
    if (hue < kHls / 2.0)
        return high;
    if (hue < kHls * 2.0 / 3.0)
        return low + (high - low) * (kHls * 2.0 / 3.0 - hue) / (kHls / 6.0);
    return low;
}

} // namespace

HlsColour ColorToHLS(TColor colour)
{
    const Rgb rgb = ToRgb(colour);
    const int cMax = std::max({rgb.red, rgb.green, rgb.blue});
    const int cMin = std::min({rgb.red, rgb.green, rgb.blue});
    HlsColour hls;
    // Adding 255 before dividing by 510 rounds the result: white gives (510·240+255)/510 = 240.5,
    // which rounds half-even to 240.
    hls.lightness = ToScale(((cMax + cMin) * kHls + kRgbMax) / (2.0 * kRgbMax));
    // Greys keep saturation 0 and get the fixed undefined hue.
    if (cMax == cMin) {
        hls.hue = kUndefinedHue;
        return hls;
    }
    const double spread = cMax - cMin;
    const double sum = cMax + cMin;
    // Up to half lightness, saturation divides the spread by max+min; above it, by 510 minus that
    // sum.
    const double base = hls.lightness <= kHlsMax / 2 ? sum : 2.0 * kRgbMax - sum;
    hls.saturation = ToScale((spread * kHls + base / 2.0) / base);

    const auto delta = [&](int channel) { return ((cMax - channel) * (kHls / 6.0) + spread / 2.0) / spread; };
    double hue = 0.0;
    if (rgb.red == cMax)
        hue = delta(rgb.blue) - delta(rgb.green);
    else if (rgb.green == cMax)
        hue = kHls / 3.0 + delta(rgb.red) - delta(rgb.blue);
    else
        hue = kHls * 2.0 / 3.0 + delta(rgb.green) - delta(rgb.red);
    if (hue < 0.0)
        hue += kHls;
    // The modulo turns a hue that rounds to 240 into 0.
    hls.hue = static_cast<std::uint16_t>(static_cast<int>(RoundHalfEven(hue)) % kHlsMax);
    return hls;
}

TColor HLSToColor(const HlsColour& hls)
{
    const double lightness = hls.lightness;
    const double saturation = hls.saturation;
    if (hls.saturation == 0) {
        const int grey = ToChannel(lightness);
        return FromQColor(QColor(grey, grey, grey));
    }
    // The high and low channel levels between which HueToChannel interpolates.
    const double high = lightness <= kHls / 2.0 ? lightness * (kHls + saturation) / kHls
                                                : lightness + saturation - lightness * saturation / kHls;
    const double low = 2.0 * lightness - high;
    const double hue = hls.hue;
    // Red reads the hue a third of the scale (80) ahead and blue 80 behind.
    return FromQColor(QColor(ToChannel(HueToChannel(low, high, hue + kHls / 3.0)),
                             ToChannel(HueToChannel(low, high, hue)),
                             ToChannel(HueToChannel(low, high, hue - kHls / 3.0))));
}

std::uint16_t GetLightness(TColor colour) { return ColorToHLS(colour).lightness; }

TColor WithLightness(TColor colour, std::uint16_t lightness)
{
    HlsColour hls = ColorToHLS(colour);
    hls.lightness = lightness;
    return HLSToColor(hls);
}

std::array<TColor, kCylinderCount> CylinderShades(TColor colour)
{
    constexpr TColor white = 0x00FFFFFFu;
    const int base = GetLightness(colour);
    // Integer steps: a base of 120 gives (240−120)/9 = 13, so cylinders 2 to 8 get lightness 133,
    // 146, … up to 211.
    const int step = (GetLightness(white) - base) / 9;
    std::array<TColor, kCylinderCount> shades{};
    shades[0] = colour;
    for (std::size_t cylinder = 1; cylinder < kCylinderCount; ++cylinder)
        shades[cylinder] = WithLightness(colour, static_cast<std::uint16_t>(base + static_cast<int>(cylinder) * step));
    return shades;
}

} // namespace zefo
