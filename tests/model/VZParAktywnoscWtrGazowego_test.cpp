#include "ModelTestSupport.h"
#include "VZParAktywnoscWtrGazowego.h"
#include "Zefo_v2TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Injector 1's activity and the gas valve, registered in the generation-2
// order (the activity first) on the live-data packet they share.
class InjectorActivity : public ::testing::Test {
protected:
    void SetUp() override
    {
        zefo.Register(activity, 1061);
        zefo.Register(valve, 1310);
        zefo.Attach();
        activity.ChangeEvent.Add(TVirtualZefoClosure(this, 1, [this] { ++changes; }));
        zefo.Cycle();
        changes = 0;
    }
    void Report(std::uint8_t activityBit, std::uint8_t valveBit)
    {
        activity.SetRawBitValue(0, activityBit);
        valve.SetRawBitValue(0, valveBit);
        zefo.Cycle();
    }

    RecordingPacket packet;
    TVZPar_AktywnoscWtrGazowego activity{&packet, 0};
    TVZPar_template1BitParamWithRemoteSetValue valve{&packet, 0};
    TestZefo_v2 zefo;
    int changes = 0;
};

} // namespace

TEST_F(InjectorActivity, OnPetrolOnlyTheFirstReportedBitShows)
{
    Report(1, 0);
    EXPECT_EQ(activity.GetValue(), 1.0);
    EXPECT_EQ(changes, 1);

    Report(0, 0);
    Report(0, 0);
    EXPECT_EQ(activity.GetValue(), 1.0);
    EXPECT_EQ(changes, 1);
}

TEST_F(InjectorActivity, OnPetrolAWriteStaysLocalAndIsReportedTwice)
{
    Report(0, 0);
    changes = 0;
    activity.SetValue(1.0);
    EXPECT_EQ(packet.sends, 0);
    EXPECT_FALSE(activity.IsEditing());
    EXPECT_EQ(activity.GetValue(), 1.0);
    EXPECT_EQ(changes, 1);

    zefo.Cycle();
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(activity.IsChanged());
    zefo.Cycle();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(activity.GetValue(), 1.0);
}

TEST_F(InjectorActivity, BackOnGasTheValveChangeShowsTheControllersBitAgain)
{
    Report(0, 0);
    activity.SetValue(1.0);
    Report(0, 0); // the controller still has the injector off: held back
    EXPECT_EQ(activity.GetValue(), 1.0);

    Report(0, 1); // the valve opens; its change marks the activity for refreshing
    Report(0, 1);
    EXPECT_EQ(activity.GetValue(), 0.0);
}

TEST_F(InjectorActivity, OnGasOrWithoutLinkItIsTheOrdinaryRemoteSetBit)
{
    Report(0, 1);
    Report(1, 1);
    EXPECT_EQ(activity.GetValue(), 1.0);
    activity.SetValue(0.0);
    EXPECT_EQ(packet.sends, 1);
    EXPECT_EQ(activity.GetValue(), 1.0); // shows the controller's state until it reports the change
    packet.SuccessEvent.Fire();
    Report(0, 1);
    EXPECT_EQ(activity.GetValue(), 0.0);

    zefo.portOpen = false;
    Report(1, 0); // on petrol, but no link: nothing is held
    EXPECT_EQ(activity.GetValue(), 1.0);
    activity.SetValue(0.0);
    EXPECT_EQ(packet.sends, 2);
    EXPECT_EQ(activity.GetValue(), 0.0);
}

TEST_F(InjectorActivity, AttachingAgainSubscribesOnce)
{
    const int before = valve.ChangeEvent.GetCount();
    zefo.Attach();
    EXPECT_EQ(valve.ChangeEvent.GetCount(), before);
}
