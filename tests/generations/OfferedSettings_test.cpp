// What a controller offers, told from its identity alone with the brand's
// hooks: the board, hardware type and generation of the lambda emulation, the
// firmware that keeps the adaptation threshold, the controller type of the
// gas-only mode, the brand's OBD adapter and VLM2 by hardware type, each
// from the generation that brought it; and what a load therefore keeps.

#include "KontrolerMarkiZefo.h"
#include "OfferedSettings.h"

#include <gtest/gtest.h>

namespace offered_settings_test {

using zefo::offer::EFeature;
using zefo::offer::KeptFeatures;
using zefo::offer::OfferedSettings;
using zefo::offer::TControllerKind;

struct TCase {
    const char* name;
    TControllerKind kind;
    EFeature feature;
    bool offered;
};

// generation, hardware type, controller type, board, firmware major, minor
const TCase kCases[] = {
    {"emulation on board 2 of generation 11", {11, 3, 0, 2, 11, 0}, EFeature::LambdaEmulation, true},
    {"no emulation on board 4", {11, 3, 0, 4, 11, 0}, EFeature::LambdaEmulation, false},
    {"no emulation on hardware type 5", {11, 5, 0, 2, 11, 0}, EFeature::LambdaEmulation, false},
    {"no emulation before generation 11", {10, 3, 0, 2, 10, 0}, EFeature::LambdaEmulation, false},
    {"the OBD model has the adapter", {7, 7, 0, 4, 7, 0}, EFeature::ObdAdaptation, true},
    {"the Velmor has no adapter", {7, 3, 0, 4, 7, 0}, EFeature::ObdAdaptation, false},
    {"the threshold with the adapter", {6, 7, 0, 4, 6, 0}, EFeature::AdaptationThreshold, true},
    {"firmware 5.3 offers the threshold", {5, 7, 0, 4, 5, 3}, EFeature::AdaptationThreshold, true},
    {"firmware 5.4 keeps the threshold", {5, 7, 0, 4, 5, 4}, EFeature::AdaptationThreshold, false},
    {"no threshold without the adapter", {6, 3, 0, 4, 6, 0}, EFeature::AdaptationThreshold, false},
    {"the Velmor has VLM2", {7, 3, 0, 4, 7, 0}, EFeature::Vlm2Adaptation, true},
    {"the OBD model has no VLM2", {7, 7, 0, 4, 7, 0}, EFeature::Vlm2Adaptation, false},
    {"gas-only mode on controller type 1", {11, 0, 1, 2, 11, 0}, EFeature::GasOnlyMode, true},
    {"no gas-only mode on controller type 2", {11, 0, 2, 2, 11, 0}, EFeature::GasOnlyMode, false},
    {"no gas-only mode before generation 11", {10, 0, 1, 2, 10, 0}, EFeature::GasOnlyMode, false},
    {"positive line on hardware type 3", {7, 3, 0, 4, 7, 0}, EFeature::PositiveLineInjectors, true},
    {"no positive line on hardware type 5", {7, 5, 0, 4, 7, 0}, EFeature::PositiveLineInjectors, false},
    // The probe kind: a choice where the full list is shown, but not where
    // the board emulates the probe.
    {"the probe kind on board 4", {11, 3, 0, 4, 11, 0}, EFeature::LambdaProbeType, true},
    {"no probe kind on an emulating board", {11, 3, 0, 2, 11, 0}, EFeature::LambdaProbeType, false},
    {"the probe kind on board 2 before the emulation", {10, 3, 0, 2, 10, 0}, EFeature::LambdaProbeType, true},
    {"no probe kind on hardware type 5", {11, 5, 0, 2, 11, 0}, EFeature::LambdaProbeType, false},
    // Each feature from the generation that brought it.
    {"no adapter before generation 4", {3, 7, 0, 4, 3, 0}, EFeature::ObdAdaptation, false},
    {"no threshold before generation 5", {4, 7, 0, 4, 4, 0}, EFeature::AdaptationThreshold, false},
    {"no demanded corrections before generation 6", {5, 7, 0, 4, 5, 0}, EFeature::DemandedObdCorrections, false},
    {"the demanded corrections with the adapter", {6, 7, 0, 4, 6, 0}, EFeature::DemandedObdCorrections, true},
    {"no demanded corrections without the adapter", {6, 3, 0, 4, 6, 0}, EFeature::DemandedObdCorrections, false},
    {"no OBD correction reduction before generation 8", {7, 7, 0, 4, 7, 5}, EFeature::ObdCorrectionReduction, false},
    {"the OBD correction reduction with the adapter", {8, 7, 0, 4, 8, 7}, EFeature::ObdCorrectionReduction, true},
    {"no VLM2 before generation 7", {6, 3, 0, 4, 6, 1}, EFeature::Vlm2Adaptation, false},
    {"no VLM2 settings of generation 8 before it", {7, 3, 0, 4, 7, 5}, EFeature::Vlm2Settings, false},
    {"the Velmor's VLM2 settings", {8, 3, 0, 4, 8, 7}, EFeature::Vlm2Settings, true},
    {"no VLM2 settings on hardware type 5", {11, 5, 0, 2, 11, 2}, EFeature::Vlm2Settings, false},
    {"no pressure correction before generation 8", {7, 3, 0, 4, 7, 5}, EFeature::PressureCorrectionMap, false},
    {"no RPM correction tables before generation 4", {3, 3, 0, 4, 3, 1}, EFeature::RpmCorrectionAxes, false},
    {"no cut-off before generation 4", {3, 3, 0, 4, 3, 1}, EFeature::AdditionalInjectionCutOff, false},
    {"the Velmor's cut-off", {4, 3, 0, 4, 4, 2}, EFeature::AdditionalInjectionCutOff, true},
    {"no cut-off on the OBD model", {4, 7, 0, 4, 4, 2}, EFeature::AdditionalInjectionCutOff, false},
    {"no camshaft pulses before generation 7", {6, 3, 0, 4, 6, 1}, EFeature::CamshaftPulses, false},
    // The old format's controller: model 1, type 0, board 11 of generation 2.
    {"no injector control mode on hardware type 2", {2, 2, 0, 11, 0, 0}, EFeature::InjectorControlMode, false},
    {"no heater on hardware type 2", {2, 2, 0, 11, 0, 0}, EFeature::InjectorHeater, false},
    {"no strong RPM signal on hardware type 2", {2, 2, 0, 11, 0, 0}, EFeature::StrongRpmSignal, false},
    {"the RPM signal threshold on hardware type 2", {2, 2, 0, 11, 0, 0}, EFeature::RpmSignalDetectionThreshold,
     true},
    {"no strong RPM signal on hardware type 3", {4, 3, 0, 4, 4, 2}, EFeature::StrongRpmSignal, false},
    // The pressure sensors' kinds, the map lock and the assistant's LED.
    {"nothing held everywhere is offered", {11, 3, 0, 2, 11, 2}, EFeature::OfferedNowhere, false},
};

TEST(OfferedSettings, FollowsTheIdentity)
{
    const TKontrolerMarkiZefo_v11 hooks;
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OfferedSettings(c.kind, &hooks).Offers(c.feature), c.offered);
    }
}

// The RPM correction map's first row holds corrections exactly where the
// map is offered and the board does not keep the emulation's settings there.
TEST(OfferedSettings, TheFirstRowHoldsCorrectionsExactlyWhereTheMapIsOfferedAndTheBoardDoesNotEmulate)
{
    const TKontrolerMarkiZefo_v11 hooks;
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const OfferedSettings offered(c.kind, &hooks);
        EXPECT_EQ(offered.Offers(EFeature::RpmCorrectionFirstRow),
                  offered.Offers(EFeature::RpmCorrectionMap) && !offered.Offers(EFeature::LambdaEmulation));
    }
}

// A load keeps every feature the two controllers do not both offer, in
// either direction: the emulating board's file over a generation-7 board,
// a generation-4 file over the generation-7 board's VLM2.
TEST(KeptFeatures, AreThoseTheTwoControllersDoNotBothOffer)
{
    const TKontrolerMarkiZefo_v11 hooks;
    const OfferedSettings emulatingBoard({11, 3, 0, 2, 11, 2}, &hooks);
    const OfferedSettings generation7({7, 3, 0, 4, 7, 5}, &hooks);
    const OfferedSettings generation4({4, 3, 0, 4, 4, 2}, &hooks);
    const KeptFeatures overGeneration7(emulatingBoard, generation7);
    EXPECT_TRUE(overGeneration7.Keeps(EFeature::LambdaEmulation));
    EXPECT_FALSE(overGeneration7.Keeps(EFeature::Vlm2Adaptation));
    EXPECT_TRUE(overGeneration7.Keeps(EFeature::Vlm2Settings));
    // The emulating board's first row holds no corrections.
    EXPECT_TRUE(overGeneration7.Keeps(EFeature::RpmCorrectionFirstRow));
    EXPECT_FALSE(overGeneration7.Keeps(EFeature::RpmCorrectionMap));
    const KeptFeatures generation4File(generation4, generation7);
    EXPECT_TRUE(generation4File.Keeps(EFeature::Vlm2Adaptation));
    EXPECT_FALSE(generation4File.Keeps(EFeature::AdditionalInjectionCutOff));
    EXPECT_FALSE(KeptFeatures(generation7, generation7).Keeps(EFeature::Vlm2Adaptation));
    EXPECT_TRUE(KeptFeatures(generation7, generation7).Keeps(EFeature::OfferedNowhere));
}

// Hooks answer for the connected controller again once the question about
// another identity is over.
TEST(OfferedSettings, LeavesTheHooksAnsweringForTheConnectedController)
{
    const TKontrolerMarkiZefo_v11 hooks;
    const bool before = hooks.HasObdAdapter();
    (void)OfferedSettings({7, 7, 0, 4, 7, 0}, &hooks);
    EXPECT_EQ(hooks.HasObdAdapter(), before);
}

} // namespace offered_settings_test
