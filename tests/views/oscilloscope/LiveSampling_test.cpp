#include "FrameOscyloskop.h"

#include "ChartSeries.h"
#include "FakeController.h"
#include "GuiOscyloskop.h"
#include "LiveRecordingSizes.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"

#include <gtest/gtest.h>

namespace {

using osctest::kHeaderBytes;
using osctest::kRecordBytes;

struct Live {
    Live()
    {
        rpm = &controller->Add(1030, 0.0);
        release = &controller->Add(1340, 0.0);
        frame.Gui().SetVirtualZefo(controller);
    }
    TGuiOscyloskop& View() { return frame.Gui(); }
    std::int64_t RecordedBytes() { return View().Recording.Stream.GetSize(); }

    std::shared_ptr<FakeController> controller = std::make_shared<FakeController>();
    FakeScalarParam* rpm = nullptr;
    FakeScalarParam* release = nullptr;
    TFrameOscyloskop frame;
};

} // namespace

TEST(LiveSampling, WindowFillsTo201PointsThenDropsTheOldestSample)
{
    Live live;
    for (int step = 0; step < 201; ++step) {
        live.rpm->Set(step * 10.0);
        live.View().AddSample();
    }
    for (TOpiekunWykresu* keeper : live.View().Keepers) {
        ASSERT_EQ(keeper->Series->Count(), 201);
        EXPECT_EQ(keeper->Series->XValue(0), 0.0);
        EXPECT_EQ(keeper->Series->XValue(200), 200.0);
    }
    live.rpm->Set(5000.0);
    live.View().AddSample();
    const zefo::ChartSeries& rpm = *live.View().Keeper(EKanal::RPM).Series;
    ASSERT_EQ(rpm.Count(), 201);
    EXPECT_EQ(rpm.XValue(200), 200.0);
    EXPECT_DOUBLE_EQ(rpm.YValue(0), 0.01);
    EXPECT_DOUBLE_EQ(rpm.YValue(200), 5.0);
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
    EXPECT_EQ(recorded, kHeaderBytes + kRecordBytes);
}

TEST(LiveSampling, RecordsRawValuesAndByteChannelsAsTheirChannelByte)
{
    Live live;
    const std::vector<double> releases{1.9, 0.5, -1.0, 256.0};
    for (const double value : releases) {
        live.release->Set(value);
        live.rpm->Set(value * 1000.0);
        live.View().AddSample();
    }
    live.View().Recording.Stream.SetPosition(0);
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 readBack;
    readBack.Read(live.View().Recording.Stream);
    EXPECT_EQ(readBack.OproznianieWlaczone.ToBytes(), (std::vector<std::uint8_t>{1, 0, 0, 255}));
    // Raw values, held to the range of the record's engine-speed field.
    EXPECT_EQ(readBack.RPM.ToVector(), (std::vector<double>{1900.0, 500.0, 0.0, 65535.0}));
    EXPECT_EQ(readBack.Adaptacja3D.ToBytes(), std::vector<std::uint8_t>(4, 0));
}

TEST(LiveSampling, ValueThatCannotBeShownInTheGuiUnitIsAGapAndTheSampleIsStillRecorded)
{
    Live live;
    live.controller->Add(1050, 1.0, TValueUnits());
    live.View().SetVirtualZefo(live.controller);
    live.View().AddSample();
    EXPECT_TRUE(live.View().Keeper(EKanal::CisnGazu).Series->IsNull(0));
    EXPECT_EQ(live.View().Keeper(EKanal::RPM).Series->Count(), 1);
    EXPECT_EQ(live.RecordedBytes(), kHeaderBytes + kRecordBytes);
}
