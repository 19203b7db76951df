// The gas-only mode on hardware without it, against the simulated
// generation-11 controller over a pseudo-terminal: a mode the controller
// reports switched on is written back off.

#include "DefinitionOnWireTestSupport.h"

#include "Gen11Controller.h"
#include "Gen2SettingsImage.h"
#include "KontrolerZefo_v11.h"
#include "WireRequests.h"
#include "Zefo_v11.h"

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kBootloaderControllerType = 10;

using GasOnlyOnWire = gentest::OnWire<TZefo_v11, zefo::Gen11Controller>;

TEST_F(GasOnlyOnWire, AModeReportedOnIsWrittenBackOffByTheNextWriteThatCarriesIt)
{
    // Controller type 2 in the boot loader's identification.
    controller_.SetImageByte(zefo::Gen2SettingsImage::kBootloaderInfo + kBootloaderControllerType, 2);
    controller_.SetSettingBit(2206, true);
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    RunOnce();
    ASSERT_EQ(Value(46), 2.0);
    zefo_.GetKontrolerZefo()->UpdateVersionDependentParameters();
    EXPECT_FALSE(zefo_.HasParameter(2206));
    EXPECT_EQ(Value(2206), 1.0) << "shown as reported until a write carries it";

    ASSERT_TRUE(Exchange(zefo_.Packet(zefo::request::SettingsWrite)));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(controller_.SettingBit(2206));
    EXPECT_EQ(Value(2206), 0.0);
}

} // namespace
