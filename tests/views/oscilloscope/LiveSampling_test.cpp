/*
 * Tests live sampling on a bound oscilloscope view. Each AddSample reads the fake controller's
 * parameters, appends one point to every channel keeper's series and appends one record to the
 * in-memory recording stream. The Live fixture binds a FakeController that holds only parameters
 * 1030 and 1340, kept as rpm and release so a test can set them between samples. The tests check
 * four things: how the 201-point window slides, that a stopped view does neither job, how raw
 * values are held when written to a record, and that channel changes made while nothing refreshes
 * the chart still reach it.
 */
#include "FrameOscyloskop.h"

#include "ChannelColours.h"
#include "ChartSeries.h"
#include "FakeController.h"
#include "GuiOscyloskop.h"
#include "LiveRecordingSizes.h"
#include "OscilloscopeChart.h"
#include "OscilloscopeInput.h"
#include "SeriesColours.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"

#include <gtest/gtest.h>

namespace {

using osctest::kBlue;
using osctest::kGreen;
using osctest::kHeaderBytes;
using osctest::kRecordBytes;

struct Live {
    Live()
    {
        // Add returns a reference into the controller, kept here as a pointer. Both parameters
        // exist before the view is bound; the gap test below binds again after adding one.
        rpm = &controller->Add(1030, 0.0);
        release = &controller->Add(1340, 0.0);
        frame.Gui().SetVirtualZefo(controller);
    }
    TGuiOscyloskop& View() { return frame.Gui(); }
    // Grows by one record per sample, after a header the first sample writes, so sizes below are
    // checked as kHeaderBytes + n * kRecordBytes.
    std::int64_t RecordedBytes() { return View().Recording.Stream.GetSize(); }
    // A shown chart holding 50 samples, and nothing that refreshes it by itself.
    void ShownAndStoppedAfterFiftySamples()
    {
        // The frame is given a size and shown so that the chart has a drawing area; Press needs
        // the window shown and active.
        frame.resize(800, 400);
        frame.show();
        for (int step = 0; step < 50; ++step) {
            rpm->Set(1000.0 + step);
            View().AddSample();
        }
        // Stop is clicked through the window; Press first clicks the chart when the button is
        // still hidden.
        osctest::Press(frame, frame.ButtonStop);
    }

    // Shared with the view by SetVirtualZefo, so the view and the fixture see the same parameters.
    std::shared_ptr<FakeController> controller = std::make_shared<FakeController>();
    FakeScalarParam* rpm = nullptr;
    FakeScalarParam* release = nullptr;
    // Declared last, so it is destroyed before the controller that rpm and release point into.
    TFrameOscyloskop frame;
};

} // namespace

TEST(LiveSampling, WindowFillsTo201PointsThenDropsTheOldestSample)
{
    Live live;
    // 201 samples fill the window exactly, at x 0 to 200.
    for (int step = 0; step < 201; ++step) {
        live.rpm->Set(step * 10.0);
        live.View().AddSample();
    }
    // Every keeper receives a point per sample, including channels that this controller gives no
    // parameter.
    for (TOpiekunWykresu* keeper : live.View().Keepers) {
        ASSERT_EQ(keeper->Series->Count(), 201);
        EXPECT_EQ(keeper->Series->XValue(0), 0.0);
        EXPECT_EQ(keeper->Series->XValue(200), 200.0);
    }
    live.rpm->Set(5000.0);
    // The 202nd sample drops the oldest point. The window keeps 201 points and still ends at x
    // 200.
    live.View().AddSample();
    const zefo::ChartSeries& rpm = *live.View().Keeper(EKanal::RPM).Series;
    ASSERT_EQ(rpm.Count(), 201);
    EXPECT_EQ(rpm.XValue(200), 200.0);
    // The oldest point left is step 1, 10 rpm; at the RPM scale seen here (5000 drawn as 5.0, so
    // 0.001) it is drawn as 0.01.
    EXPECT_DOUBLE_EQ(rpm.YValue(0), 0.01);
    EXPECT_DOUBLE_EQ(rpm.YValue(200), 5.0);
    // The recording is not windowed: all 202 samples stay in it.
    EXPECT_EQ(live.RecordedBytes(), kHeaderBytes + 202 * kRecordBytes);
}

TEST(LiveSampling, StoppedViewNeitherDrawsNorRecords)
{
    Live live;
    live.View().AddSample();
    const std::int64_t recorded = live.RecordedBytes();
    live.View().Running = false;
    live.View().AddSample();
    EXPECT_EQ(live.View().Keeper(EKanal::RPM).Series->Count(), 1);
    EXPECT_EQ(live.RecordedBytes(), recorded);
    // The one running sample wrote both the header and its record.
    EXPECT_EQ(recorded, kHeaderBytes + kRecordBytes);
}

TEST(LiveSampling, RecordsRawValuesAndByteChannelsAsTheirChannelByte)
{
    Live live;
    // Chosen to hit truncation and both ends of a byte: 1.9 and 0.5 become 1 and 0, -1.0 is held
    // to 0 and 256.0 is held to 255.
    const std::vector<double> releases{1.9, 0.5, -1.0, 256.0};
    for (const double value : releases) {
        live.release->Set(value);
        live.rpm->Set(value * 1000.0);
        live.View().AddSample();
    }
    // Writing leaves the stream at its end, so it is rewound before the file structure reads it
    // back.
    live.View().Recording.Stream.SetPosition(0);
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 readBack;
    readBack.Read(live.View().Recording.Stream);
    EXPECT_EQ(readBack.OproznianieWlaczone.ToBytes(), (std::vector<std::uint8_t>{1, 0, 0, 255}));
    // Raw values, held to the range of the record's engine-speed field.
    EXPECT_EQ(readBack.RPM.ToVector(), (std::vector<double>{1900.0, 500.0, 0.0, 65535.0}));
    // A channel with no bound parameter is recorded as zero bytes.
    EXPECT_EQ(readBack.Adaptacja3D.ToBytes(), std::vector<std::uint8_t>(4, 0));
}

TEST(LiveSampling, ValueThatCannotBeShownInTheGuiUnitIsAGapAndTheSampleIsStillRecorded)
{
    Live live;
    // A parameter with a default TValueUnits has no conversion into the GUI unit.
    live.controller->Add(1050, 1.0, TValueUnits());
    // Binding again lets the CisnGazu keeper find the parameter added after the fixture's binding.
    live.View().SetVirtualZefo(live.controller);
    live.View().AddSample();
    EXPECT_TRUE(live.View().Keeper(EKanal::CisnGazu).Series->IsNull(0));
    EXPECT_EQ(live.View().Keeper(EKanal::RPM).Series->Count(), 1);
    EXPECT_EQ(live.RecordedBytes(), kHeaderBytes + kRecordBytes);
}

// While sampling is stopped nothing refreshes the chart by itself: what the indicator panel shows,
// hides or recolours is drawn at once.
TEST(LiveSampling, AChannelShownHiddenOrRecolouredWhileStoppedIsOnTheChartAtOnce)
{
    Live live;
    live.ShownAndStoppedAfterFiftySamples();
    zefo::OscilloscopeChart& chart = *live.View().ChartOscyloskop;
    // Graphs are indexed by the EKanal value of their channel.
    const QCPGraph& rpm = *chart.Graph(static_cast<int>(EKanal::RPM));
    ASSERT_TRUE(rpm.visible());

    live.View().SetRPMSeries(false, kBlue);
    EXPECT_FALSE(rpm.visible());
    live.View().SetRPMSeries(true, kGreen);
    EXPECT_TRUE(rpm.visible());
    EXPECT_EQ(rpm.pen().color(), zefo::ToQColor(kGreen));
    // Showing the graph again keeps the 50 sampled points on it.
    EXPECT_GE(rpm.data()->size(), 50);

    // Cylinders 0, 2, 4 and 6 are shown. Each cylinder is drawn in its own shade of the one colour
    // passed in, indexed by cylinder number.
    live.View().SetCzasGazSeries({true, false, true, false, true, false, true, false}, kBlue);
    const auto shades = zefo::CylinderShades(kBlue);
    for (int cylinder = 0; cylinder < 8; ++cylinder) {
        const QCPGraph& gas = *chart.Graph(static_cast<int>(EKanal::CzasGaz1) + cylinder);
        EXPECT_EQ(gas.visible(), cylinder % 2 == 0) << cylinder;
        EXPECT_EQ(gas.pen().color(), zefo::ToQColor(shades[static_cast<std::size_t>(cylinder)])) << cylinder;
    }
}

// The indicator panel sets all its channels in one go: the chart draws them once, when the
// outermost change is over, not channel by channel.
TEST(LiveSampling, ChannelsChangedTogetherAreDrawnWhenTheOutermostChangeEnds)
{
    Live live;
    live.ShownAndStoppedAfterFiftySamples();
    const QCPGraph& rpm = *live.View().ChartOscyloskop->Graph(static_cast<int>(EKanal::RPM));
    const QCPGraph& gas1 = *live.View().ChartOscyloskop->Graph(static_cast<int>(EKanal::CzasGaz1));
    {
        // ChannelChanges objects nest. The chart is updated only when the outermost one is
        // destroyed, not when the inner one ends.
        const TGuiOscyloskop::ChannelChanges outer(live.View());
        {
            const TGuiOscyloskop::ChannelChanges inner(live.View());
            live.View().SetRPMSeries(false, kBlue);
        }
        live.View().SetCzasGazSeries(std::vector<bool>(8, false), kGreen);
        // Still drawn as before while the outer change is open, even though the inner one has
        // ended.
        EXPECT_TRUE(rpm.visible());
        EXPECT_TRUE(gas1.visible());
    }
    EXPECT_FALSE(rpm.visible());
    EXPECT_FALSE(gas1.visible());
    EXPECT_EQ(gas1.pen().color(), zefo::ToQColor(zefo::CylinderShades(kGreen)[0]));
}
