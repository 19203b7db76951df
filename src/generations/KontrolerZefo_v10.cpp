/*
 * Extends generation 9's controller. After each base handler it applies this generation's LED
 * presets for gas-level sensor kinds and its injector presets. After the version-dependent update
 * it names the emergency-start error and offers or withdraws gas-level sensor kind 18. Both naming
 * steps read the definition afresh on each call and return quietly when the parameter they change
 * is missing.
 */
#include "KontrolerZefo_v10.h"

#include "GenerationNumbers.h"
#include "KontrolerMarkiZefo.h"
#include "ParameterNumbers.h"
#include "ParameterRules.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoParamWithString.h"
#include "Zefo_v2.h"

#include <cmath>

namespace {

using zefo::rules::DecodedValueOf;

using zefo::gen::kGasLevelKind;
constexpr unsigned kEmergencyStart = 1512;
// Raw code stored for sensor kind 18 when it is offered; kRochester is the decoded value it maps
// to.
constexpr std::uint8_t kRochesterCode = 122;
constexpr double kRochester = 18.0;
constexpr std::uint8_t kFirstLaterHardwareType = 9;

constexpr TKontrolerZefo_v5::TLedPreset kV10LedPresets[] = {
    {14, {2.78, 2.08, 0.72, 0.2}}, {15, {1.7, 2.0, 2.4, 2.7}},   {16, {3.0, 1.5, 0.75, 0.5}},
    {17, {3.0, 1.5, 0.75, 0.45}},  {18, {2.4, 1.8, 1.2, 0.6}},
};

// 12 replaces what an earlier generation sets for it; 43 is in no list.
constexpr TKontrolerZefo_v5::TInjectorPreset kV10InjectorPresets[] = {
    {12, {0.0, 2.8, 40.0, 1.0}}, {35, {0.0, 4.0, 50.0, 2.0}}, {36, {0.0, 4.5, 40.0, 2.0}},
    {37, {0.0, 4.5, 40.0, 2.0}}, {38, {0.2, 4.8, 40.0, 2.0}}, {39, {0.5, 3.5, 50.0, 1.0}},
    {40, {0.2, 3.5, 50.0, 1.0}}, {41, {0.0, 4.8, 35.0, 2.0}}, {42, {0.0, 4.5, 30.0, 2.0}},
    {43, {0.5, 3.5, 40.0, 2.0}},
};

} // namespace

void TKontrolerZefo_v10::OnGasLevelSensorKindChanged()
{
    TKontrolerZefo_v9::OnGasLevelSensorKindChanged();
    // Runs after generation 9's handler, so these presets are applied last.
    ApplyLedPreset(kV10LedPresets);
}

void TKontrolerZefo_v10::OnInjectorTypeChanged()
{
    TKontrolerZefo_v9::OnInjectorTypeChanged();
    // Runs after generation 9's handler, so the entry for type 12 is applied after the one set
    // earlier.
    ApplyInjectorPreset(kV10InjectorPresets);
}

void TKontrolerZefo_v10::UpdateVersionDependentParameters()
{
    TKontrolerZefo_v9::UpdateVersionDependentParameters();
    TZefo_v2* const definition = GetDefinition();
    if (!definition)
        return;
    NameEmergencyStart(*definition);
    OfferSensorKind18(*definition);
}

void TKontrolerZefo_v10::NameEmergencyStart(TZefo_v2& definition) const
{
    auto* const error = definition.FindParameter<TVirtualZefoParamWithString>(kEmergencyStart);
    if (!error)
        return;
    // The controller type is truncated before the test: a decoded 1.4 counts as type 1 and gets
    // key Par1512_V2, while 0 or 2 gets Par1512_V1.
    const bool type1 = std::trunc(DecodedValueOf(definition, zefo::par::InfoOBootloader_TypSterownika)) == 1.0;
    // Cleared first so the error keeps exactly one name, whatever an earlier call set.
    error->ClearValueNames();
    error->AddValueNameKey(1.0, type1 ? QStringLiteral("Par1512_V2") : QStringLiteral("Par1512_V1"));
}

void TKontrolerZefo_v10::OfferSensorKind18(TZefo_v2& definition) const
{
    auto* const kinds = definition.FindParameter<TVZPar_CzujnikPoziomuGazu_Rodzaj>(kGasLevelKind);
    if (!kinds)
        return;
    // Hardware types 0, 5 and 9 on offer it only from board version 1 on.
    const std::uint8_t type = GetHardwareType();
    const bool laterType = type == 0 || type == 5 || type >= kFirstLaterHardwareType;
    const bool board0 = std::trunc(DecodedValueOf(definition, zefo::par::InfoOBootloader_WersjaPlytki)) == 0.0;
    // For example, type 9 on board 0 loses kind 18, while type 3 on board 0 or type 9 on board 1
    // gets it.
    if (laterType && board0) {
        kinds->RemoveValue(kRochester);
        kinds->RemoveValueName(kRochester);
        return;
    }
    kinds->AddValue(kRochesterCode, kRochester);
    kinds->AddValueName(kRochester, QStringLiteral("ROCHESTER"));
}
