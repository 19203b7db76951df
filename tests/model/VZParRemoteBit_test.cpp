#include "ModelTestSupport.h"
#include "VZParRemoteBit.h"
#include "Zefo_v2TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The gas valve bit with its packet, registered and attached as a definition does it.
class RemoteBit : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.bucket.RegisterParameter(&valve, 1310, "Par_ZaworLPG_Otwarty");
        owner.Attach();
        valve.ChangeEvent.Add(TVirtualZefoClosure(this, 1, [this] { ++changes; }));
        owner.Cycle();
        changes = 0;
    }
    void Report(std::uint8_t bit) { valve.SetRawBitValue(0, bit); }

    RecordingPacket packet;
    TVZPar_template1BitParamWithRemoteSetValue valve{&packet, 0};
    TestZefo_v2 owner;
    int changes = 0;
};

} // namespace

TEST_F(RemoteBit, ShowsTheControllersStateWhileTheRequestTravels)
{
    valve.SetValue(1.0);
    EXPECT_EQ(packet.sends, 1);
    EXPECT_EQ(valve.GetRawBit(0), 1);
    EXPECT_EQ(valve.GetValue(), 0.0);

    owner.Cycle();
    EXPECT_TRUE(valve.IsChanged()); // the local write
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(valve.GetValue(), 0.0);

    packet.SuccessEvent.Fire();
    Report(0); // the controller has not switched yet
    owner.Cycle();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(valve.GetValue(), 0.0);

    Report(1);
    owner.Cycle();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(valve.IsChanged());
    EXPECT_EQ(valve.GetValue(), 1.0);

    Report(1); // the same report again
    owner.Cycle();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(valve.IsChanged());
}

TEST_F(RemoteBit, AReportDuringAnOpenEditDecodesTheLocalBit)
{
    valve.SetValue(1.0);
    Report(0);
    Report(1); // the controller's data changed, the ordinary bit is held
    owner.Cycle();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(valve.GetValue(), 1.0);

    // A failed write restores the bit; the controller's next change shows it.
    packet.FailureEvent.Fire();
    EXPECT_EQ(valve.GetRawBit(0), 0);
    Report(0);
    owner.Cycle();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(valve.GetValue(), 0.0);
}

TEST_F(RemoteBit, WithoutAControllerShowsTheOrdinaryValue)
{
    owner.portOpen = false;
    valve.SetValue(1.0);
    EXPECT_EQ(valve.GetValue(), 1.0);
    owner.Cycle();
    EXPECT_EQ(changes, 1);

    // The remote value followed the decode: connecting shows the same.
    owner.portOpen = true;
    EXPECT_EQ(valve.GetValue(), 1.0);
}

TEST_F(RemoteBit, AttachingTakesTheRemoteValueAgain)
{
    owner.Cycle();
    EXPECT_EQ(changes, 0);
    owner.Attach();
    owner.Cycle();
    EXPECT_EQ(changes, 1);
}

TEST(RemoteBitAlone, NoOwnerCountsAsNotConnectedAndThereAreNoRawBytes)
{
    TVZPar_template1BitParamWithRemoteSetValue ignition(nullptr, 0);
    ignition.SetValue(1.0); // no packet: committed at once
    EXPECT_EQ(ignition.GetValue(), 1.0);
    EXPECT_THROW(ignition.SetRawByte(0, 1), std::out_of_range);
    EXPECT_THROW(ignition.SetRawBit(1, 1, 1), std::out_of_range);
    EXPECT_THROW(ignition.GetValueAt(1), std::out_of_range);
}
