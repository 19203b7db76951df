/*
 * Applies the settings that generation 7 changes on the user's behalf: its injector presets, its
 * defaults, zeroing the lock map whenever the RPM correction map is cleared, and setting the
 * emergency start count to zero. Overridden steps run generation 6's version first. Each step then
 * finds its parameters by number and skips any that the definition does not hold.
 */
#include "KontrolerZefo_v7.h"

#include "GenerationNumbers.h"
#include "ParameterRules.h"
#include "VZParDisable.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v2.h"

// Settings generation 7 sets on the user's behalf: the injector presets, the
// defaults, the lock map cleared with the RPM correction map and the emergency
// start count reset.

namespace {

constexpr unsigned kLockMap = 1230;
using zefo::gen::kPressureRelease;
constexpr unsigned kEmergencyStartLimit = 1355;
constexpr unsigned kEmergencyStartCount = 1356;

// Applied by OnInjectorTypeChanged only after generation 6's handler has run.
constexpr TKontrolerZefo_v5::TInjectorPreset kV7InjectorPresets[] = {
    {21, {0.0, 4.8, 30, 2.0}},
    {22, {0.8, 3.8, 35, 1.0}},
};

// The release intensity's 0.1 lands on its lowest setting.
constexpr zefo::rules::Default kV7Defaults[] = {
    {kLockMap, 0, true}, {kPressureRelease, 1.6}, {1330, 0.1}, {1232, 0},
};

// Disables a setting that has a disable option; a number that is not found is skipped.
void SwitchOff(TZefo_v2& definition, unsigned number)
{
    if (auto* const setting = definition.FindParameter<TVZPar_template1OffsetByteWithDisable>(number))
        setting->SetParamEnabled(0);
}

// Zeroes every value of one parameter through a one-entry default with its third field true, the
// same form as the lock map's entry in kV7Defaults.
void ZeroEveryValue(TZefo_v2& definition, unsigned number)
{
    const zefo::rules::Default zero[] = {{number, 0, true}};
    zefo::rules::ApplyDefaults(definition, zero);
}

} // namespace

void TKontrolerZefo_v7::OnInjectorTypeChanged()
{
    TKontrolerZefo_v6::OnInjectorTypeChanged();
    ApplyInjectorPreset(kV7InjectorPresets);
}

void TKontrolerZefo_v7::SetDefaults()
{
    TKontrolerZefo_v6::SetDefaults();
    TZefo_v2* const definition = GetDefinition();
    if (!definition)
        return;
    // The guard is held on the definition's queue for the rest of the method, so it covers the
    // defaults and both switch-offs.
    const zefo::rules::QueueAcceptingAsSuccess accepting(definition->GetQueue());
    zefo::rules::ApplyDefaults(*definition, kV7Defaults);
    // Both are switched off only after ApplyDefaults has given the release pressure its 1.6.
    SwitchOff(*definition, kPressureRelease);
    SwitchOff(*definition, kEmergencyStartLimit);
}

void TKontrolerZefo_v7::ClearRpmCorrectionMap()
{
    TKontrolerZefo_v6::ClearRpmCorrectionMap();
    // Runs only after generation 6 has cleared the RPM correction map, and only while a definition
    // is attached.
    if (TZefo_v2* const definition = GetDefinition())
        ZeroEveryValue(*definition, kLockMap);
}

void TKontrolerZefo_v7::ResetEmergencyStartCount()
{
    TZefo_v2* const definition = GetDefinition();
    // Without a definition or the count parameter, nothing changes.
    if (auto* const count = definition ? definition->FindParameter<TVirtualZefoScalarParam>(kEmergencyStartCount) : nullptr)
        count->SetValue(0);
}
