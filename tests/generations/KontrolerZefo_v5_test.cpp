// The generation-5 application side on the full generation-5 definition
// without a port: what the firmware and the brand offer, presets and
// defaults.

#include "KontrolerZefo_v56TestSupport.h"

#include "VZParByte.h"
#include "VirtualZefoTransmissionQueue.h"

#include <gtest/gtest.h>

namespace {

using gen56test::IsOffered;

// Parameters that an injector type presets, in the same order as the preset columns below.
constexpr unsigned kInjectorPresetNumbers[] = {111, 116, 119, 226};

// Fixture on a generation-5 definition without a port; K() reaches its application side and
// Value() reads a parameter's decoded value.
class KontrolerV5 : public ::testing::Test {
protected:
    TKontrolerZefo_v5& K() { return *zefo.kontroler; }
    double Value(unsigned number) { return zefo.Param(number).GetValue(); }

    gen56test::Zefo_v5ForTests zefo;
};

// Firmware 5.3 and 6.0 offer parameter 730, while 5.4 to 5.9 offer 731 instead; OBD support gates
// both of them and 686. Setting 730 to 20 then shows its top: 15 when it is offered, 0 when it is
// not.
TEST_F(KontrolerV5, TheThresholdOrItsStandInIsOfferedByFirmwareAndObdSupport)
{
    const struct {
        bool obd;
        std::uint8_t major, minor;
        bool threshold, standIn;
        double highest;
    } cases[] = {
        {true, 5, 3, true, false, 15},
        {true, 5, 4, false, true, 15},
        {true, 5, 9, false, true, 15},
        {true, 6, 0, true, false, 15},
        {false, 5, 3, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.obd << " " << int(c.major) << "." << int(c.minor));
        zefo.marki->obd = c.obd;
        // The version arrives as controller replies on 41 and 42; what is offered is recomputed by
        // the call after them.
        zefo.Receive(41, {c.major});
        zefo.Receive(42, {c.minor});
        K().UpdateVersionDependentParameters();
        EXPECT_EQ(IsOffered(zefo, 730), c.threshold);
        EXPECT_EQ(IsOffered(zefo, 731), c.standIn);
        EXPECT_EQ(IsOffered(zefo, 686), c.obd);
        zefo.Param(730).SetValue(20);
        EXPECT_NEAR(Value(730), c.highest, 1e-9);
    }
}

TEST_F(KontrolerV5, InjectorTypesPresetOnlyOnALocalChoiceAndSensorKindsSetTheLeds)
{
    // A type received from the controller must not overwrite the 111 set here beforehand.
    zefo.Param(111).SetValue(0.1);
    zefo.Receive(112, {16});
    K().OnInjectorTypeChanged();
    EXPECT_NEAR(Value(111), 0.1, 1e-6) << "a controller's reading presets nothing";

    const struct {
        double type;
        double presets[4];
    } types[] = {{15, {0.4, 3.0, 30, 2.0}}, {16, {0.5, 4.0, 35, 2.4}}};
    // Local choices of types 15 and 16 preset all four parameters of kInjectorPresetNumbers.
    for (const auto& t : types) {
        zefo.Param(112).SetValue(t.type);
        K().OnInjectorTypeChanged();
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_NEAR(Value(kInjectorPresetNumbers[i]), t.presets[i], 0.05) << t.type;
    }

    const struct {
        double kind;
        double thresholds[4];
    } kinds[] = {{10, {3.2, 1.7, 0.9, 0.4}}, {11, {2.8, 1.4, 0.85, 0.4}}};
    // Gas-level sensor kinds 10 and 11 set the four thresholds 150 to 153.
    for (const auto& k : kinds) {
        zefo.Param(160).SetValue(k.kind);
        K().OnGasLevelSensorKindChanged();
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_NEAR(Value(150 + i), k.thresholds[i], 0.05) << k.kind;
    }
}

TEST_F(KontrolerV5, TheThresholdDefaultIsSetWithinItsLimitsAndNotSent)
{
    // SetDefaults must queue nothing and leave the queue unlocked; the default comes out as 5 with
    // OBD and 0 without, where 0 is also 730's top.
    for (const auto& [obd, expected] : {std::pair{true, 5.0}, std::pair{false, 0.0}}) {
        zefo.marki->obd = obd;
        K().UpdateVersionDependentParameters();
        const std::size_t pending = zefo.GetQueue().GetPendingCount();
        K().SetDefaults();
        EXPECT_EQ(zefo.GetQueue().GetPendingCount(), pending);
        EXPECT_FALSE(zefo.GetQueue().IsLocked());
        EXPECT_NEAR(Value(730), expected, 0.4) << obd;
    }
}

} // namespace
