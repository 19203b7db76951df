#include "ChannelColours.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using zefo::TColor;

namespace {
constexpr TColor Rgb(int red, int green, int blue)
{
    return TColor(red) | (TColor(green) << 8) | (TColor(blue) << 16);
}

std::vector<int> LightnessesOf(const std::array<TColor, zefo::kCylinderCount>& shades)
{
    std::vector<int> lightnesses;
    for (const TColor shade : shades)
        lightnesses.push_back(zefo::GetLightness(shade));
    return lightnesses;
}
} // namespace

TEST(ChannelColours, LightnessOnTheZeroTo240ScaleRoundsHalvesToEven)
{
    struct Case {
        TColor colour;
        int lightness;
    };
    for (const Case c : {Case{Rgb(255, 255, 255), 240}, Case{Rgb(0, 0, 0), 0}, Case{Rgb(0, 0, 255), 120},
                         Case{Rgb(0, 128, 0), 61}, Case{Rgb(17, 0, 0), 8}, Case{Rgb(3, 0, 0), 2},
                         Case{Rgb(200, 100, 50), 118}})
        EXPECT_EQ(zefo::GetLightness(c.colour), c.lightness) << std::hex << c.colour;
}

TEST(ChannelColours, WayBackRebuildsPureColoursAndKeepsHueAndSaturationOfOthers)
{
    for (const TColor pure : {Rgb(0, 0, 255), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(255, 255, 0), Rgb(0, 255, 255)})
        EXPECT_EQ(zefo::HLSToColor(zefo::ColorToHLS(pure)), pure) << std::hex << pure;
    // Both directions round, so other colours come back within one step of the scale.
    for (const TColor colour : {Rgb(0, 128, 0), Rgb(200, 100, 50), Rgb(89, 230, 173)}) {
        const zefo::HlsColour hls = zefo::ColorToHLS(colour);
        const zefo::HlsColour again = zefo::ColorToHLS(zefo::HLSToColor(hls));
        EXPECT_NEAR(again.hue, hls.hue, 1) << std::hex << colour;
        EXPECT_NEAR(again.lightness, hls.lightness, 1) << std::hex << colour;
        EXPECT_NEAR(again.saturation, hls.saturation, 2) << std::hex << colour;
    }
}

TEST(ChannelColours, CylinderShadesStepANinthOfTheWayToWhite)
{
    // Green keeps hue 80 and saturation 240, so lightness L gives green 2L and, above 120, red and
    // blue 2L - 240 (on the 0..240 scale, here already scaled to 0..255).
    EXPECT_EQ(zefo::CylinderShades(Rgb(0, 128, 0)),
              (std::array<TColor, 8>{Rgb(0, 128, 0), Rgb(0, 170, 0), Rgb(0, 210, 0), Rgb(0, 251, 0),
                                     Rgb(36, 255, 36), Rgb(76, 255, 76), Rgb(117, 255, 117), Rgb(157, 255, 157)}));
    EXPECT_THAT(LightnessesOf(zefo::CylinderShades(Rgb(0, 0, 255))),
                testing::Pointwise(testing::FloatNear(1.0f), std::vector<int>{120, 133, 146, 159, 172, 185, 198, 211}));
}

TEST(ChannelColours, BlackSpreadsIntoGreysAndWhiteStaysWhite)
{
    // Lightnesses 0, 26, ..., 182 as greys: each channel is the lightness scaled to 0..255.
    EXPECT_EQ(zefo::CylinderShades(Rgb(0, 0, 0)),
              (std::array<TColor, 8>{Rgb(0, 0, 0), Rgb(28, 28, 28), Rgb(55, 55, 55), Rgb(83, 83, 83),
                                     Rgb(110, 110, 110), Rgb(138, 138, 138), Rgb(166, 166, 166), Rgb(193, 193, 193)}));
    const auto whites = zefo::CylinderShades(Rgb(255, 255, 255));
    for (const TColor shade : whites)
        EXPECT_EQ(shade, Rgb(255, 255, 255));
    // Lightness 232 or more leaves no step: every cylinder gets the colour's own lightness.
    EXPECT_EQ(LightnessesOf(zefo::CylinderShades(Rgb(255, 237, 237))), std::vector<int>(8, 232));
}
