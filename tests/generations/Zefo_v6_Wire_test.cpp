// Generation 6 against its simulated controller over a pseudo-terminal: the
// longer image, the settings it adds written and read back, and the demanded
// corrections returned with the calibration values.

#include "DefinitionOnWireTestSupport.h"

#include "Gen56Controller.h"
#include "VZParByte.h"
#include "Zefo_v6.h"

#include <gtest/gtest.h>

namespace {

using Gen6Wire = gentest::OnWire<TZefo_v6, zefo::Gen6Controller>;

constexpr double kCorrectionStep = 0.7812;
constexpr double kCorrectionOffset = -99.9936;

TEST_F(Gen6Wire, ChangedThresholdAndCorrectionAreWrittenAndReadBackEqual)
{
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    EXPECT_DOUBLE_EQ(Value(41), 6);
    EXPECT_NEAR(Value(730), 6 * kCorrectionStep, 1e-9);
    EXPECT_NEAR(Value(901), 123 * 1.25 / 256, 1e-9);
    EXPECT_NEAR(Value(910), 0.0, 1e-9);

    // The range the application side gives it on OBD-capable hardware.
    zefo_.template FindParameter<zefo::ByteCodedParam>(730)->SetLimits(0, 15);
    Param(730).SetValue(10 * kCorrectionStep);
    Param(910).SetValue(-24.9984);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(controller_.Setting(730), 10);
    EXPECT_EQ(controller_.Setting(910), 96);
    EXPECT_EQ(controller_.Setting(911), 128) << "written together with 910";

    // Changed on the controller, read back in the image.
    controller_.SetSetting(730, 0);
    controller_.SetSetting(910, 0);
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    EXPECT_EQ(Param(730).GetRawByte(0), 0);

    // The whole settings block carries both.
    Param(730).SetValue(10 * kCorrectionStep);
    Param(910).SetValue(-24.9984);
    zefo_.GetQueue().Clear();
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x1A})));
    EXPECT_EQ(controller_.Setting(730), 10);
    EXPECT_EQ(controller_.Setting(910), 96);
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    EXPECT_NEAR(Value(730), 10 * kCorrectionStep, 1e-9);
    EXPECT_NEAR(Value(910), -24.9984, 1e-9);
}

TEST_F(Gen6Wire, CalibrationValuesBringBackTheDemandedCorrections)
{
    controller_.SetSetting(910, 0x60);
    controller_.SetSetting(911, 0xA0);
    controller_.StartThread();
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x02})));
    RunOnce();
    EXPECT_NEAR(Value(910), 0x60 * kCorrectionStep + kCorrectionOffset, 1e-9);
    EXPECT_NEAR(Value(910), -24.9984, 1e-9);
    EXPECT_NEAR(Value(911), 24.9984, 1e-9);
}

} // namespace
