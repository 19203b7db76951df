/*
 * Tests a helper that swaps a chart series' colours for grey levels and puts them back. SetSeries
 * binds the series and records its colours, Grey overwrites them with grey versions, and Restore
 * writes the recorded ones back while IsRestored reports which state it is in. The point-colour
 * variant also greys each point's own colour and a palette handed in through SetExternalColors.
 * The cases cover greying twice, restoring without greying, a series type with no colours to grey,
 * an emptied series and points added while grey.
 */
#include "3DChartSeriesObiektSzarujacy.h"
#include "MapSeries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Red sits in the low byte, green in the next and blue in the third, so Rgb(0, 0, 255) is
// 16711680.
constexpr zefo::TColor Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r + g * 256 + b * 65536; }
constexpr zefo::TColor Grey(std::uint32_t level) { return Rgb(level, level, level); }

// The cases pin the weights at 0.3, 0.6 and 0.1: pure red gives 76.5, pure green 153 and pure blue
// 25.5, each truncated.
TEST(SeriesGreying, LevelIsTheTruncatedWeightedSumOfTheThreeLowBytes)
{
    const T3DChartSeriesObiektSzarujacy greying;
    const struct {
        zefo::TColor colour;
        std::uint32_t level;
    } cases[] = {
        {Rgb(255, 0, 0), 76},        // 76.5 truncated
        {Rgb(0, 0, 255), 25},        // 25.5 truncated
        {Rgb(0, 0, 0), 0},           //
        {Rgb(0, 255, 0), 153},       //
        {0xFF000000u | Rgb(255, 0, 0), 76}, // a system colour's top byte is ignored
    };
    for (const auto& c : cases)
        EXPECT_EQ(greying.GreyOf(c.colour), Grey(c.level)) << std::hex << c.colour;
}

// Rgb(255, 128, 0) greys to 0.3 * 255 + 0.6 * 128 = 153.3, so 153. The second Grey must keep the
// first snapshot, or Restore would bring back greys.
TEST(SeriesGreying, PointSeriesGreyedTwiceGetsItsFirstColoursBack)
{
    TPoint3DSeries line(QStringLiteral("WykresMnoznik"));
    line.SetSeriesColor(Rgb(255, 128, 0));
    line.SetLinePenColour(Rgb(255, 0, 0));
    T3DChartSeriesObiektSzarujacy greying;
    greying.SetSeries(&line);

    greying.Grey();
    EXPECT_FALSE(greying.IsRestored());
    EXPECT_EQ(line.SeriesColor(), Grey(153));
    EXPECT_EQ(line.LinePen().colour, Grey(76));
    greying.Grey();
    greying.Restore();

    EXPECT_TRUE(greying.IsRestored());
    EXPECT_EQ(line.SeriesColor(), Rgb(255, 128, 0));
    EXPECT_EQ(line.LinePen().colour, Rgb(255, 0, 0));
}

TEST(SeriesGreying, SurfacePaletteIsGreyedAndRestored)
{
    TSurfaceSeries surface(QStringLiteral("Wykres3DMapaKorekcji"));
    surface.SetStartColor(Rgb(255, 0, 0));
    surface.SetMidColor(Rgb(0, 255, 0));
    surface.SetEndColor(Rgb(0, 0, 255));
    T3DChartSeriesObiektSzarujacy greying;
    greying.SetSeries(&surface);

    greying.Grey();
    EXPECT_EQ(surface.StartColor(), Grey(76));
    EXPECT_EQ(surface.MidColor(), Grey(153));
    EXPECT_EQ(surface.EndColor(), Grey(25));
    greying.Restore();
    EXPECT_EQ(surface.MidColor(), Rgb(0, 255, 0));
}

// The snapshot is taken by SetSeries itself, so the later Rgb(1, 2, 3) is overwritten by the
// colour held at binding.
TEST(SeriesGreying, RestoreWithoutGreyWritesBackWhatSetSeriesCaught)
{
    TPoint3DSeries points(QStringLiteral("WykresPunktyMnoznika"));
    points.SetSeriesColor(Rgb(255, 255, 0));
    T3DChartSeriesObiektSzarujacy greying;
    greying.SetSeries(&points);
    points.SetSeriesColor(Rgb(1, 2, 3));

    greying.Restore();

    EXPECT_EQ(points.SeriesColor(), Rgb(255, 255, 0));
}

// A plain TChartSeries has its colours left as they are, yet Grey and Restore still switch
// IsRestored.
TEST(SeriesGreying, PlainSeriesKeepsItsColoursWhileTheFlagFollows)
{
    TChartSeries plain(QStringLiteral("plain"));
    plain.SetSeriesColor(Rgb(255, 0, 0));
    plain.AddXYZ(1, 1, 1, Rgb(0, 0, 255));
    T3DChartSeriesObiektSzarujacy greying;
    greying.SetSeries(&plain);

    greying.Grey();
    EXPECT_FALSE(greying.IsRestored());
    EXPECT_EQ(plain.SeriesColor(), Rgb(255, 0, 0));
    EXPECT_EQ(plain.GetValueColor(0), Rgb(0, 0, 255));
    greying.Restore();
    EXPECT_TRUE(greying.IsRestored());
}

// The palette belongs to the fixture and is declared before the greying object, so the pointer
// given to SetExternalColors stays valid for every test.
class PointColourGreying : public ::testing::Test {
protected:
    PointColourGreying()
    {
        surface.AddXYZ(0, 1, 0, Rgb(255, 0, 0));
        surface.AddXYZ(1, 1, 0, Rgb(0, 0, 255));
        greying.SetSeries(&surface);
        greying.SetExternalColors(&palette);
    }

    TSurfaceSeries surface{QStringLiteral("Wykres3DMapaKorekcji")};
    std::vector<zefo::TColor> palette{Rgb(0, 180, 0), Rgb(250, 250, 250), Rgb(180, 0, 0)};
    T3DChartSeriesObiektSzarujacyPrzezValueColor greying;
};

TEST_F(PointColourGreying, PointsAndPaletteGreyedTwiceComeBackAsBefore)
{
    const std::vector<zefo::TColor> before = palette;
    greying.Grey();
    EXPECT_EQ(surface.GetValueColor(0), Grey(76));
    EXPECT_EQ(surface.GetValueColor(1), Grey(25));
    // Rgb(0, 180, 0) weighs 0.6 * 180 = 108.
    EXPECT_EQ(palette[0], Grey(108));
    greying.Grey();
    greying.Restore();

    EXPECT_EQ(surface.GetValueColor(0), Rgb(255, 0, 0));
    EXPECT_EQ(surface.GetValueColor(1), Rgb(0, 0, 255));
    EXPECT_EQ(palette, before);
    EXPECT_TRUE(greying.IsRestored());
}

TEST_F(PointColourGreying, RestoreRightAfterBindingLeavesThePointsAlone)
{
    surface.SetValueColor(0, Rgb(9, 9, 9));
    greying.Restore();
    EXPECT_EQ(surface.GetValueColor(0), Rgb(9, 9, 9));
    EXPECT_TRUE(greying.IsRestored());
}

// A point added while grey changes the count. Restore then leaves the first points grey and only
// sets the flag, and the next Grey snapshots all three points.
TEST_F(PointColourGreying, PointsAddedWhileGreyedKeepTheirColoursAndTheNextGreyTakesAFreshSnapshot)
{
    greying.Grey();
    surface.AddXYZ(2, 1, 0, Rgb(0, 255, 0));
    greying.Restore();

    EXPECT_TRUE(greying.IsRestored());
    EXPECT_EQ(surface.GetValueColor(0), Grey(76));
    EXPECT_EQ(surface.GetValueColor(2), Rgb(0, 255, 0));

    greying.Grey();
    greying.Restore();
    EXPECT_EQ(surface.GetValueColor(2), Rgb(0, 255, 0));
}

TEST_F(PointColourGreying, EmptySeriesStillGreysAndRestoresThePalette)
{
    surface.Clear();
    const std::vector<zefo::TColor> before = palette;
    greying.Grey();
    // Rgb(180, 0, 0) weighs 0.3 * 180 = 54, so the palette is greyed even with no points.
    EXPECT_EQ(palette[2], Grey(54));
    greying.Restore();
    EXPECT_EQ(palette, before);
}

} // namespace
