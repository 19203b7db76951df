// What a controller offers, told from its identity alone with the brand's
// hooks: the board, hardware type and generation of the lambda emulation, the
// firmware that keeps the adaptation threshold, the controller type of the
// gas-only mode, the brand's OBD adapter and VLM2 by hardware type.

#include "KontrolerMarkiZefo.h"
#include "OfferedSettings.h"

#include <gtest/gtest.h>

namespace offered_settings_test {

using zefo::offer::EFeature;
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
// board does not keep the emulation's settings there.
TEST(OfferedSettings, TheFirstRowHoldsCorrectionsExactlyWhereTheBoardDoesNotEmulate)
{
    const TKontrolerMarkiZefo_v11 hooks;
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const OfferedSettings offered(c.kind, &hooks);
        EXPECT_NE(offered.Offers(EFeature::RpmCorrectionFirstRow), offered.Offers(EFeature::LambdaEmulation));
    }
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
