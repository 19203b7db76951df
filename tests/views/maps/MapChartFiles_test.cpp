/*
 * Tests how the map chart frame shows maps loaded from oscilloscope recordings. ShowLivePoint
 * seeds one live petrol point, and each test then passes a recording to MapsFromOscFile and checks
 * the frame's state. The first recording is read back from an older header, which the first test's
 * name says has no maps. The other is a version 14 recording with filled map arrays. The checks
 * cover the file mode flag, the 2D lock, which series are drawn, the saved maps, and how the
 * deviation view sets the right axis.
 */
#include "MapViewTestSupport.h"

#include "../../recordings/RecordingsTestSupport.h"
#include "MapKeyCatcher.h"
#include "QMZefoBitBtn.h"
#include "StrukturaPlikuOscyloskopu_v1.h"

#include <QImage>

#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace {

using MapChartFiles = maptest::MapFrame;

// The live petrol map holds one point, drawn.
void ShowLivePoint(TGuiWykresMap& gui)
{
    // Cell 40 gets 3.4 ms at 40.0; MapPoints(0.0) then yields one point, so later checks can tell
    // whether a recording replaced or kept it.
    gui.petrolCurve.times[40] = 3.4;
    gui.petrolCurve.pressures[40] = 40.0;
    gui.DrawMapPoints(gui.WykresMapaBenz, gui.petrolCurve.MapPoints(0.0));
}

} // namespace

TEST_F(MapChartFiles, ARecordingWithoutMapsShowsTheLiveMapsInFileMode)
{
    ShowLivePoint(gui());
    // With this recording loaded, the live curve and its single drawn point must stay, while the
    // cursor series and map keyboard are disabled.
    const auto older = rectest::ReadBack<TStrukturaPlikuOscyloskopu_v1_11>(rectest::HeaderStart("Z417Osc", 11, 9));
    gui().MapsFromOscFile(*older);
    EXPECT_TRUE(gui().fileMode);
    EXPECT_TRUE(view().IsLockedTo2D());
    EXPECT_DOUBLE_EQ(gui().petrolCurve.times[40], 3.4);
    ASSERT_EQ(gui().WykresMapaBenz->Count(), 1);
    EXPECT_FALSE(gui().WykresWskaznik->Active());
    EXPECT_FALSE(gui().KlawiaturaWykresuMapa->isEnabled());
}

// The live multiplier line and its anchors have nothing to do with a
// recording's maps: with a recording open the flat chart shows none of
// their pixels.
TEST_F(MapChartFiles, ARecordingOpenShowsNeitherTheLiveMultiplierLineNorItsAnchors)
{
    gui().controller = std::make_shared<FakeController>();
    gui().BindMultiplier();
    // 256 values at 1.2 give the flat chart a multiplier line and anchors whose colours can be
    // counted.
    gui().multiplierEditor.Line().SetValues(std::vector<double>(256, 1.2));
    const QColor line = zefo::ToQColor(gui().WykresMnoznik->LinePen().colour);
    const QColor anchor = zefo::ToQColor(gui().WykresPunktyMnoznika->SeriesColor());
    // Converting to RGB32 makes pixelColor compare exact colours, so only pixels drawn in exactly
    // the series colour count.
    const auto pixelsOf = [this](QColor colour) {
        chart().Repaint();
        const QImage picture = chart().grab().toImage().convertToFormat(QImage::Format_RGB32);
        int found = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                found += picture.pixelColor(x, y) == colour ? 1 : 0;
        return found;
    };
    // Both colours must show before loading, or a zero count afterwards would prove nothing.
    ASSERT_GT(pixelsOf(line), 0);
    ASSERT_GT(pixelsOf(anchor), 0);

    const auto older = rectest::ReadBack<TStrukturaPlikuOscyloskopu_v1_11>(rectest::HeaderStart("Z417Osc", 11, 9));
    gui().MapsFromOscFile(*older);
    EXPECT_EQ(pixelsOf(line), 0);
    EXPECT_EQ(pixelsOf(anchor), 0);
}

TEST_F(MapChartFiles, ARecordingsMapsAreShownWithBothCurvesAndSavedAgainAsShown)
{
    ShowLivePoint(gui());
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 recording;
    // Indices 30..89 fill 60 cells, and the first petrol X is 0.1 * 30 = 3.0, as checked below.
    for (int p = 30; p < 90; ++p) {
        const auto k = static_cast<std::size_t>(p);
        recording.PetrolMapX[k] = 0.1 * p;
        recording.PetrolMapY[k] = p;
        recording.GasMapX[k] = 0.09 * p;
        recording.GasMapY[k] = p;
    }
    gui().MapsFromOscFile(recording);
    EXPECT_EQ(gui().WykresMapaBenz->Count(), 60);
    EXPECT_DOUBLE_EQ(gui().WykresMapaBenz->XValue(0), 3.0);
    EXPECT_TRUE(gui().WykresMapaGazAproksymacja->Active()) << "the gas curve is shown with the petrol curve";
    EXPECT_GT(gui().WykresMapaGazAproksymacja->Count(), 0);
    EXPECT_GT(gui().WykresMapaBenzAproksymacja->Count(), 0);
    EXPECT_GT(gui().WykresOdchylka->Count(), 0);

    // Saving takes the maps the chart shows.
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 saved;
    // Saving takes the shown maps, so PetrolMapX must match the loaded recording array for array.
    gui().MapsToOscFile(saved);
    EXPECT_EQ(saved.PetrolMapX, recording.PetrolMapX);
}

TEST_F(MapChartFiles, TheDeviationViewNeedsBothCurvesAndDrawsItsZeroLineOnce)
{
    // With only the petrol approximation filled, ShowDeviationView returns false and the petrol
    // map stays active.
    gui().WykresMapaBenzAproksymacja->AddXYZ(2.0, 30.0, 0.0);
    EXPECT_FALSE(gui().ShowDeviationView());
    EXPECT_FALSE(gui().WykresOdchylka->Active());
    EXPECT_TRUE(gui().WykresMapaBenz->Active());

    gui().WykresMapaGazAproksymacja->AddXYZ(2.0, 31.0, 0.0);
    // A second pass checks that showing the view again keeps two points on the zero line and the
    // ±30 range.
    for (int shown = 0; shown < 2; ++shown) {
        ASSERT_TRUE(gui().ShowDeviationView());
        EXPECT_DOUBLE_EQ(chart().RightAxis().Minimum, -30.0);
        EXPECT_DOUBLE_EQ(chart().RightAxis().Maximum, 30.0);
        EXPECT_EQ(gui().WykresOsOdchylki->Count(), 2);
        EXPECT_TRUE(gui().WykresOdchylka->Active());
        EXPECT_FALSE(gui().WykresMapaBenz->Active());
        EXPECT_FALSE(gui().Button3DView->isHidden());
    }
}

// The deviation curve is drawn against the right axis: the flat plot shows
// that axis' labels and title there, and the maps view goes back to the
// pressure scale with its own labels and title.
TEST_F(MapChartFiles, TheDeviationViewShowsTheAxisItsCurveIsDrawnAgainst)
{
    gui().WykresMapaBenzAproksymacja->AddXYZ(2.0, 30.0, 0.0);
    gui().WykresMapaGazAproksymacja->AddXYZ(2.0, 31.0, 0.0);
    const QCPAxis& right = *chart().Plot2D()->yAxis2;
    const QCPAxis& left = *chart().Plot2D()->yAxis;

    ASSERT_TRUE(gui().ShowDeviationView());
    EXPECT_TRUE(right.visible());
    EXPECT_TRUE(right.tickLabels());
    EXPECT_EQ(right.range(), QCPRange(-30.0, 30.0));
    EXPECT_EQ(right.label().toStdString(), chart().RightAxis().Title.toStdString());
    EXPECT_FALSE(right.label().isEmpty());
    // The left axis keeps the multiplier's 0..2.55 range while the right axis shows the deviation.
    EXPECT_EQ(left.range(), QCPRange(0.0, 2.55)) << "the multiplier keeps its axis";

    // After a repaint the right axis goes back to the pressure scale starting at 0, with tick
    // labels kept and its own title.
    gui().ShowMapsView();
    chart().Repaint();
    EXPECT_TRUE(right.tickLabels());
    EXPECT_EQ(right.range().lower, 0.0);
    EXPECT_EQ(right.label().toStdString(), chart().RightAxis().Title.toStdString());
}
