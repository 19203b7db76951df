// Generations 3 and 4 against their simulated controllers over a
// pseudo-terminal: the settings image, the live data with the OBD values,
// the generation-4 writes and the OBD adapter behind the controller.

#include "DefinitionOnWireTestSupport.h"

#include "Gen3Controller.h"
#include "Gen4Controller.h"
#include "ObdAdapter.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v3.h"
#include "Zefo_v4.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

using Gen3Wire = gentest::OnWire<TZefo_v3, zefo::Gen3Controller>;
using Gen4Wire = gentest::OnWire<TZefo_v4, zefo::Gen4Controller>;

TEST_F(Gen3Wire, ReadsItsControllersImage)
{
    controller_.StartThread();
    EXPECT_TRUE(zefo_.ReadSettingsImageAndWait());
    ASSERT_TRUE(zefo_.Packet({0xF0, 0x0C, 0x00}).WasSuccessful());
    EXPECT_DOUBLE_EQ(Value(41), 3);
    EXPECT_DOUBLE_EQ(Value(42), 1);
    EXPECT_DOUBLE_EQ(Value(1), 3);
}

TEST_F(Gen4Wire, TheSettingsImageAndTheLiveDataLandInTheGeneration4Values)
{
    zefo::ObdLiveData obd;
    obd.faultCodes = 5;
    obd.lamp = true;
    obd.obdTrims = {160, 144, 128, 128};
    obd.controllerTrims = {1, 2, 3, 4};
    controller_.SetObd(obd);
    controller_.StartThread();

    EXPECT_TRUE(zefo_.ReadSettingsImageAndWait());
    ASSERT_TRUE(zefo_.Packet({0xF0, 0x0C, 0x00}).WasSuccessful());
    const struct {
        unsigned number;
        double value;
    } values[] = {{41, 4}, {42, 2}, {700, 1.0}, {701, 100 - 115 * 0.7812}, {710, 90}, {715, 1}, {720, 1}, {725, 0},
                  {2013, 1}, {2014, 1}, {2012, 0}, {721, 1500}};
    for (const auto& expected : values)
        EXPECT_NEAR(Value(expected.number), expected.value, 1e-9) << expected.number;
    for (const unsigned i : {0u, 9u, 10u, 255u})
        EXPECT_DOUBLE_EQ(Param(705).GetValueAt(i), std::min(i / 10, 25u)) << i;
    // Entry i of the speed table stands for i x 100 rpm: a segment every 500 rpm.
    for (const unsigned i : {0u, 4u, 5u, 59u, 60u})
        EXPECT_NEAR(Param(706).GetValueAt(i), i / 5, 1e-9) << i;

    ASSERT_TRUE(zefo_.RequestLiveData());
    ASSERT_TRUE(RunUntil([this] { return Param(680).GetRawBit(0) == 1 && Param(651).GetValue() == 5; }));
    EXPECT_DOUBLE_EQ(Value(650), 1);
    EXPECT_EQ(Param(665).GetRawByte(0), 180);
    EXPECT_EQ(Param(804).GetRawByte(0), 4);
}

TEST_F(Gen4Wire, TheSecondImageReadIsDecodedAndItsStartCodeWatched)
{
    controller_.SetImageByte(297, 0x21);
    controller_.StartThread();
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x0C, 0x01})));
    zefo_.Process();
    EXPECT_DOUBLE_EQ(Value(41), 4);
    EXPECT_DOUBLE_EQ(Value(21), 0x21);
    EXPECT_DOUBLE_EQ(Value(710), 90);

    // A controller restarted under the open link answers with another code.
    gentest::EventCounter lost;
    zefo_.GetKontrolerZefo()->DisconnectedEvent.Add(&lost, &gentest::EventCounter::Count);
    controller_.SetImageByte(297, 0x22);
    ASSERT_TRUE(zefo_.RequestLiveData());
    EXPECT_TRUE(RunUntil([&lost] { return lost.count > 0; }));
    zefo_.GetKontrolerZefo()->DisconnectedEvent.Remove(&lost, &gentest::EventCounter::Count);
}

TEST_F(Gen4Wire, Generation4WritesReachTheController)
{
    controller_.StartThread();
    Param(700).SetValue(2.5);
    Param(721).SetValue(100000);
    Param(2018).SetValue(1);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(controller_.Setting(700), 25);
    EXPECT_EQ(controller_.Setting(721, 0), 0x10);
    EXPECT_EQ(controller_.Setting(721, 1), 0x27);
    EXPECT_TRUE(controller_.SettingBit(2018));

    // The whole settings block in one write.
    Param(702).SetValue(0);
    zefo_.GetQueue().LockAsSuccess();
    Param(723).SetValue(0);
    zefo_.GetQueue().Unlock();
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x1A})));
    EXPECT_EQ(controller_.Setting(723), 128);
    EXPECT_EQ(controller_.Setting(702), 128);

    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x4F})));
    EXPECT_EQ(controller_.AdaptationClears(), 1);
}

// With the link up the rules of the step write what they correct and nothing
// else: the injection-time table with its first entry put back to 0 and the
// adaptation of an uncalibrated controller switched off. The bank bits that
// hardware without the OBD adapter holds at 1 go back only with a write that
// carries them, and neither of these does.
TEST_F(Gen4Wire, TheStepsRulesWriteWhatTheyCorrectAndNothingElse)
{
    controller_.SetSetting(705, 3);
    controller_.SetSettingBit(174, false);
    controller_.SetSettingBit(2011, false);
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    for (int step = 0; step < 5; ++step)
        RunOnce();
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_EQ(RequestHeads(0, 3), (std::vector<Bytes>{{0xF0, 0x0C, 0x00}, {0xF0, 0x48, 0x00}, {0xF0, 0x4D, 0x00}}));
    EXPECT_EQ(controller_.Setting(705), 0);
    EXPECT_EQ(controller_.Setting(705, 10), 1);
    EXPECT_FALSE(controller_.SettingBit(720));
    EXPECT_FALSE(controller_.SettingBit(2011));
}

TEST_F(Gen4Wire, AdapterVersionReachesItsParameters)
{
    controller_.StartThread();
    controller_.Adapter().SetVersion(2, 15, 3);
    ASSERT_TRUE(Exchange(*zefo_.GetAdapterInfoPacket()));
    zefo_.Process();
    EXPECT_EQ((std::array{Value(2110), Value(2111), Value(2112)}), (std::array{2.0, 15.0, 3.0}));
}

// Time runs as the program reads the clock, so that every send's time-out
// passes at once. One fault a test: the failed request ends the link.
class Gen4WireAdapterFault : protected gentest::ClockHolder<gentest::SteppingClock>,
                             public Gen4Wire,
                             public ::testing::WithParamInterface<zefo::ObdAdapter::Fault> {};

TEST_P(Gen4WireAdapterFault, AnAdapterThatAnswersNoVersionClearsIt)
{
    controller_.StartThread();
    for (const unsigned number : {2110u, 2111u, 2112u})
        Param(number).SetRawByte(0, 9);
    controller_.Adapter().InjectFault(0x7D, GetParam(), zefo::ObdAdapter::kAlways);
    EXPECT_FALSE(Exchange(*zefo_.GetAdapterInfoPacket()));
    zefo_.Process();
    EXPECT_EQ((std::array{Value(2110), Value(2111), Value(2112)}), (std::array{0.0, 0.0, 0.0}));
}

INSTANTIATE_TEST_SUITE_P(Faults, Gen4WireAdapterFault,
                         ::testing::Values(zefo::ObdAdapter::Fault::Error81, zefo::ObdAdapter::Fault::Error83,
                                           zefo::ObdAdapter::Fault::Refuse, zefo::ObdAdapter::Fault::Silent));

TEST_F(Gen4Wire, UpdateRunOpensSelectsAndStartsTheAdapterUpdate)
{
    controller_.StartThread();
    TOrganised1WireTransmission& run = *zefo_.GetOrganised1WireTransmission();
    gentest::EventCounter succeeded;
    run.OnSucceeded.Add(&succeeded, &gentest::EventCounter::Count);
    run.Start();
    ASSERT_TRUE(RunUntil([&run] { return !run.IsRunning(); }));
    run.OnSucceeded.Remove(&succeeded, &gentest::EventCounter::Count);
    EXPECT_EQ(succeeded.count, 1);
    EXPECT_EQ(controller_.Adapter().SubCommands(), (std::vector<std::uint8_t>{0x40, 0x7E, 0x7E, 0x7F}));
    EXPECT_TRUE(controller_.Adapter().IsUpdating());
    EXPECT_EQ(zefo_.GetUpdateStartPacket()->GetReplyData(), (Bytes{3}));
}

} // namespace
