// The generation-4 application side on the full generation-4 definition
// without a port: axes and address tables, the rules of every tick, the
// brand's features, presets and defaults.

#include "KontrolerZefo_v4TestSupport.h"

#include "VZParBits.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"
#include "VirtualZefoTransmissionQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

using gen4test::Zefo_v4ForTests;

// Returns `points` values 0, step, 2*step and so on. (26, 1.0) gives 0 to 25; (13, 500.0) gives 0
// to 6000.
std::vector<double> EvenAxis(int points, double step)
{
    std::vector<double> axis;
    for (int i = 0; i < points; ++i)
        axis.push_back(i * step);
    return axis;
}

// The full generation-4 definition with no port; Tick runs one step of it.
class KontrolerV4 : public ::testing::Test {
protected:
    TKontrolerZefo_v4& K() { return *zefo.kontroler; }
    double Value(unsigned number) { return zefo.Param(number).GetValue(); }
    // One step of the definition: change flags latched, replies decoded,
    // then the application side's tick.
    void Tick() { zefo.Process(); }

    Zefo_v4ForTests zefo;
};

TEST_F(KontrolerV4, DefaultsFillTheAddressTablesAndSendNothing)
{
    // SetDefaults must queue nothing, so the pending count before it is the one expected after.
    const std::size_t pending = zefo.GetQueue().GetPendingCount();
    K().SetDefaults();
    EXPECT_EQ(zefo.GetQueue().GetPendingCount(), pending);
    EXPECT_FALSE(zefo.GetQueue().IsLocked());
    // Entry i of table 705 is i/10 in integer division, capped at 25. Entry 100 is 10; entries 250
    // to 255 are 25.
    for (unsigned i = 0; i < 256; ++i)
        ASSERT_EQ(zefo.Param(705).GetValueAt(i), std::min(i / 10, 25u)) << i;
    // Entry i of table 706 is i/5, so entry 60 is 12.
    for (unsigned i = 0; i < 61; ++i)
        ASSERT_EQ(zefo.Param(706).GetValueAt(i), i / 5) << i;
    EXPECT_EQ(Value(710), 100);
    EXPECT_EQ(Value(740), 500);
    EXPECT_EQ(Value(741), 6000);
    EXPECT_EQ(Value(742), 500);
    EXPECT_EQ(Value(723), 100);
}

// Time points 0 to 25 and engine speeds 0 to 6000 must come back from the address tables
// unchanged.
TEST_F(KontrolerV4, AxesGoThroughTheAddressTablesAndBack)
{
    K().SetInjectionTimeAxisTable(EvenAxis(26, 1.0));
    K().SetRpmAxisTable(EvenAxis(13, 500.0));
    const std::vector<double> time = K().GetInjectionTimeAxis();
    const std::vector<double> rpm = K().GetRpmAxis();
    ASSERT_EQ(time.size(), 26u);
    ASSERT_EQ(rpm.size(), 13u);
    for (std::size_t k = 0; k < time.size(); ++k)
        EXPECT_NEAR(time[k], static_cast<double>(k), 1e-9);
    for (std::size_t k = 0; k < rpm.size(); ++k)
        EXPECT_NEAR(rpm[k], 500.0 * static_cast<double>(k), 1e-9);
}

TEST_F(KontrolerV4, AShortAxisRaisesVectorAndLeavesTheTable)
{
    K().SetInjectionTimeAxisTable(EvenAxis(26, 1.0));
    try {
        // A 25-point axis is one short of the 26 the table was set from. The expected out_of_range
        // carries the text "vector".
        K().SetInjectionTimeAxisTable(EvenAxis(25, 0.5));
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "vector");
    }
    // The table keeps what the 26-point axis gave.
    EXPECT_EQ(zefo.Param(705).GetValueAt(15), 1);
    EXPECT_EQ(zefo.Param(705).GetValueAt(255), 25);
}

// A reply's raw data decoded as a change in the step the application
// side's tick belongs to.
void Arrive(Zefo_v4ForTests& zefo, unsigned number)
{
    // Latches the change flags first, then decodes, then ticks. The reply thus counts as a change
    // in the same step the controller object's Process handles.
    zefo.GetRegistry().LatchChangeFlags();
    zefo.Param(number).ForceUpdate();
    zefo.Param(number).DecodeRawData();
    zefo.kontroler->Process();
}

TEST(KontrolerV4OnLink, AReceivedFirstTableEntryIsPutBackToZero)
{
    gen4test::LinkedZefo_v4 linked;
    Zefo_v4ForTests& zefo = *linked.zefo;
    // A received table whose first entry is 3. The tick must set that entry to 0, keep entry 2 at
    // 1 and queue a write to the controller.
    zefo.Receive(705, {3, 0, 1});
    Arrive(zefo, 705);
    EXPECT_EQ(zefo.Param(705).GetValueAt(0), 0);
    EXPECT_EQ(zefo.Param(705).GetValueAt(2), 1);
    EXPECT_TRUE(zefo.GetQueue().Contains(&zefo.Packet({0xF0, 0x48}))) << "written to the controller";
}

class AdaptationOnCalibration : public ::testing::TestWithParam<double> {};

TEST_P(AdaptationOnCalibration, StaysOnOnlyOnACalibratedController)
{
    const double calibrated = GetParam();
    gen4test::LinkedZefo_v4 linked;
    Zefo_v4ForTests& zefo = *linked.zefo;
    zefo.marki->obd = true;
    zefo.kontroler->UpdateVersionDependentParameters();
    // The calibration bit arrives before the adaptation bit, so parameter 720 is judged against a
    // known calibration.
    zefo.Param(174).SetRawBitValue(0, calibrated == 1.0 ? 1 : 0);
    zefo.ReceiveBit(720, 1);
    Arrive(zefo, 174);
    Arrive(zefo, 720);
    EXPECT_EQ(zefo.Param(720).GetValue(), calibrated);
    EXPECT_EQ(zefo.kontroler->IsAdaptationEnabled(), calibrated == 1.0);
}

INSTANTIATE_TEST_SUITE_P(Calibrated, AdaptationOnCalibration, ::testing::Values(0.0, 1.0));

// Without a link (a settings file worked on offline) the settings are
// corrected as on the link; a recording, which carries no settings and so
// reads as uncalibrated, is shown as it was recorded.
TEST(KontrolerV4WithoutALink, TheSettingsAreCorrectedButARecordingIsShownAsRecorded)
{
    // Runs the same sequence once as a settings file and once as a recording. Only the settings
    // case is corrected: entry 0 goes to 0 and the adaptation bit is cleared.
    for (const bool playback : {false, true}) {
        SCOPED_TRACE(playback ? "recording" : "settings");
        Zefo_v4ForTests zefo;
        if (playback)
            zefo.kontroler->MarkAsPlayback();
        zefo.Receive(705, {3, 0, 1});
        Arrive(zefo, 705);
        zefo.marki->obd = true;
        zefo.kontroler->UpdateVersionDependentParameters();
        zefo.ReceiveBit(720, 1);
        Arrive(zefo, 720);
        EXPECT_EQ(zefo.Param(705).GetValueAt(0), playback ? 3 : 0);
        EXPECT_EQ(zefo.Param(705).GetValueAt(2), 1);
        EXPECT_EQ(zefo.Param(720).GetValue(), playback ? 1.0 : 0.0);
    }
}

TEST_F(KontrolerV4, LocallySetTrimsGiveTheirProductHeldToOneByte)
{
    struct Case {
        std::uint8_t shortTerm, longTerm, combined;
    };
    // The 255 pair shows the result held at one byte's top. The 128 pair gives 128 unchanged.
    for (const Case c : {Case{150, 120, 140}, Case{255, 255, 255}, Case{128, 128, 128}}) {
        SCOPED_TRACE(int(c.shortTerm));
        // Odd numbers (653 and 661) get the short-term trim; even ones get the long-term trim.
        for (const unsigned number : {653u, 654u, 660u, 661u})
            zefo.Receive(number, {number % 2 == 1 ? c.shortTerm : c.longTerm});
        Tick();
        // A local write of one trim of each pair, its value unchanged.
        zefo.Param(653).SetValue(zefo.Param(653).GetValue());
        zefo.Param(661).SetValue(zefo.Param(661).GetValue());
        EXPECT_EQ(zefo.Param(665).GetRawByte(0), c.combined);
        EXPECT_EQ(zefo.Param(666).GetRawByte(0), c.combined);
    }
}

TEST_F(KontrolerV4, TrimsReceivedFromTheControllerAreNotCombined)
{
    // A received 665 must keep its 7; received trims never overwrite it.
    zefo.Receive(665, {7});
    zefo.Receive(653, {150});
    zefo.Receive(654, {120});
    Tick();
    EXPECT_EQ(zefo.Param(665).GetRawByte(0), 7);
}

// The held bits hold with or without a controller on the link.
TEST(KontrolerV4HeldBits, WithoutObdSupportTheObdParametersHideAndTheirBitsAreHeldWithOrWithoutALink)
{
    gen4test::LinkedZefo_v4 linked;
    Zefo_v4ForTests offline;
    // Numbers that the registry must find only when the brand has OBD.
    const unsigned sample[] = {650, 684, 720, 751, 2011, 2112};
    for (Zefo_v4ForTests* zefo : {linked.zefo.get(), &offline}) {
        for (const bool obd : {false, true}) {
            SCOPED_TRACE(testing::Message() << (zefo == &offline ? "offline" : "linked") << ", obd " << obd);
            zefo->marki->obd = obd;
            zefo->kontroler->UpdateVersionDependentParameters();
            TVirtualZefoInternalParam* found = nullptr;
            for (const unsigned number : sample)
                EXPECT_EQ(zefo->GetRegistry().FindByNumber(number, found), obd) << number;
            zefo->Param(720).SetValue(1);
            zefo->Param(2013).SetValue(0);
            // Without OBD, bit 720 is held at 0 and bit 2013 at 1, whatever is set.
            EXPECT_EQ(zefo->Param(720).GetRawBit(0), obd ? 1 : 0);
            EXPECT_EQ(zefo->Param(2013).GetRawBit(0), obd ? 0 : 1);
        }
    }
}

TEST_F(KontrolerV4, FeatureParametersFollowTheBrand)
{
    struct Case {
        unsigned number;
        // A pointer to the brand flag that switches the parameter on or off.
        bool gen4test::FeatureMarki::*feature;
        double asked;
        double whenOff;
    };
    const Case cases[] = {
        {710, &gen4test::FeatureMarki::engineLoadLimit, 50, 100},
        {700, &gen4test::FeatureMarki::injectionCutOff, 2.0, 0},
        {702, &gen4test::FeatureMarki::halfSequence, 20, 0},
    };
    for (const Case& c : cases) {
        for (const bool on : {true, false}) {
            SCOPED_TRACE(std::to_string(c.number) + (on ? " on" : " off"));
            zefo.marki->*c.feature = on;
            K().UpdateVersionDependentParameters();
            TVirtualZefoInternalParam* found = nullptr;
            EXPECT_EQ(zefo.GetRegistry().FindByNumber(c.number, found), on);
            zefo.Param(c.number).SetValue(c.asked);
            // When the feature is off, the parameter is hidden and its value stays at whenOff,
            // within 0.5.
            EXPECT_NEAR(Value(c.number), on ? c.asked : c.whenOff, 0.5);
        }
    }
}

// The value a bit-coded list decodes a code to.
double DecodedCode(TVirtualZefoScalarParam& param, std::uint8_t code)
{
    // Writes the code's bits least significant first. Code 11 (binary 1011) sets raw bits 0, 1 and
    // 3 and clears bit 2.
    for (int i = 0; i < param.GetRawBitCount(); ++i)
        param.SetRawBitValue(static_cast<unsigned>(i), static_cast<std::uint8_t>((code >> i) & 1));
    param.ForceUpdate();
    param.DecodeRawData();
    return param.GetValue();
}

TEST_F(KontrolerV4, BoardDependentGasLevelKindsFollowTheHardware)
{
    struct Kind {
        std::uint8_t code;
        double value;
        const char* name;
    };
    const Kind dependent[] = {{11, 4.0, "WPG1"}, {16, 5.0, "WPG2"}, {51, 9.0, "WPG 20K"}};
    auto& kinds = zefo.Param<TVZPar_CzujnikPoziomuGazu_Rodzaj>(160);
    zefo.Param(47).SetValue(0);
    // Hardware type 5 lacks the three board-dependent kinds; type 6 both decodes and names them.
    for (const std::uint8_t type : {5, 6}) {
        SCOPED_TRACE(int(type));
        zefo.kontroler->type = type;
        K().UpdateVersionDependentParameters();
        for (const Kind& kind : dependent) {
            EXPECT_EQ(DecodedCode(kinds, kind.code) == kind.value, type == 6) << kind.name;
            EXPECT_EQ(kinds.GetValueName(kind.value) == QString::fromUtf8(kind.name), type == 6) << kind.name;
        }
        EXPECT_EQ(DecodedCode(kinds, 33), 7.0) << "never removed";
    }
}

TEST_F(KontrolerV4, GasLevelKindsOfGeneration4PresetTheLedThresholds)
{
    struct Case {
        double kind;
        double thresholds[4];
    };
    // Each kind must preset thresholds 150 to 153. For kind 9 they fall rather than rise.
    for (const Case& c : {Case{7, {1.0, 2.0, 3.0, 4.0}}, Case{5, {0.6, 1.2, 1.8, 2.4}}, Case{9, {4.0, 3.0, 2.0, 1.0}}}) {
        SCOPED_TRACE(c.kind);
        zefo.Param(160).SetValue(c.kind);
        K().OnGasLevelSensorKindChanged();
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_NEAR(Value(150 + i), c.thresholds[i], 0.05) << 150 + i;
    }
}

TEST_F(KontrolerV4, InjectorType14PresetsOnlyOnALocalChoice)
{
    zefo.Param(111).SetValue(0.1);
    Tick();
    // A 14 received from the controller must leave parameter 111 at its earlier 0.1.
    zefo.Receive(112, {14});
    Tick();
    K().OnInjectorTypeChanged();
    EXPECT_NEAR(Value(111), 0.1, 1e-6) << "a controller's reading presets nothing";

    // Only a local choice of 14 presets parameters 111, 116, 119 and 226.
    zefo.Param(112).SetValue(14);
    K().OnInjectorTypeChanged();
    EXPECT_NEAR(Value(111), 0.9, 0.05);
    EXPECT_NEAR(Value(116), 4.5, 0.05);
    EXPECT_NEAR(Value(119), 50, 0.5);
    EXPECT_NEAR(Value(226), 2.0, 0.05);
}

} // namespace
