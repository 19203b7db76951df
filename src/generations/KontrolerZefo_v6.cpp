/*
 * Builds on generation 5 with rules that Process reruns every tick and rules applied when the
 * version changes. Each tick, for both banks it recomputes the accepted correction range around
 * the demanded correction whenever that correction or the adaptation threshold changes, and it
 * picks the decoding step of the second lambda-probe voltage. On a version change it either offers
 * the lambda emulation and its threshold or holds them off, according to
 * IsLambdaEmulationAvailable. It also adds injector presets, LED presets, zeroed defaults and an
 * eight-item settings-file group.
 */
#include "KontrolerZefo_v6.h"

#include "GenerationNumbers.h"
#include "ParameterRules.h"
#include "RawRounding.h"
#include "VZParBits.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v2.h"

namespace {

using zefo::rules::SetParameterActive;

using zefo::gen::kAdaptationThreshold;
using zefo::gen::kLambdaEmulationOn;
using zefo::gen::kLambdaEmulationThreshold;
using zefo::gen::kLambdaProbeKind;
// Parameter number of the second probe voltage, whose step UpdateSecondProbeScale sets.
constexpr unsigned kSecondProbeVoltage = 1041;
using zefo::gen::kGasValveOpen;
// Step used for the voltage whenever the rules below do not force 0.
constexpr double kSecondProbeStep = 0.0196;
// Upper limit of the emulation threshold while the emulation is offered; when held off it becomes
// 0.
constexpr double kEmulationThresholdMaximum = 1.25;
// Hardware without a second lambda probe.
constexpr std::uint8_t kSingleProbeHardware = 5;
constexpr std::uint8_t kGenerationV6 = 6;

// A bank's demanded correction and the ends of its accepted range.
struct TBank {
    // Parameter numbers: the bank's demanded correction, and the two parameters that receive the
    // lower and upper end of its range.
    unsigned demanded;
    unsigned lowest;
    unsigned highest;
};
// Both banks share the single adaptation threshold as the spread.
constexpr TBank kBanks[] = {{910, 914, 915}, {911, 916, 917}};

// Applied after generation 5's presets in OnInjectorTypeChanged.
constexpr TKontrolerZefo_v5::TInjectorPreset kV6InjectorPresets[] = {
    {17, {0.6, 4.5, 40, 1.0}},
    {18, {0.9, 4.8, 50, 2.0}},
    {19, {1.0, 5.0, 40, 2.0}},
    {20, {1.0, 5.0, 40, 2.0}},
};

// Kind 12 is not in generation 6's own code table; the preset serves a later
// definition that offers it.
constexpr TKontrolerZefo_v5::TLedPreset kV6LedPresets[] = {
    {12, {1.3, 2.1, 2.9, 3.7}},
};

// Applied after generation 5's defaults, setting emulation and bank parameters to 0.
constexpr zefo::rules::Default kV6Defaults[] = {
    {687, 0}, {900, 0}, {901, 0}, {910, 0}, {911, 0}, {914, 0}, {915, 0}, {916, 0}, {917, 0},
};

// File order: the emulation flag as bit 0, the emulation threshold, the four range ends, then the
// two demanded corrections.
constexpr TKontrolerZefo_v5::TFileItem kV6FileItems[] = {
    {kLambdaEmulationOn, true}, {kLambdaEmulationThreshold}, {914}, {915}, {916}, {917}, {910}, {911},
};

} // namespace

std::pair<double, double> TKontrolerZefo_v6::AcceptedRange(double demandedCorrection, double threshold)
{
    const double demanded = zefo::raw::RoundHalfEven(demandedCorrection);
    const double spread = zefo::raw::RoundHalfEven(threshold);
    // The range is symmetric: with a rounded demanded correction of 10 and a rounded threshold of
    // 3 it is 7 to 13.
    return {demanded - spread, demanded + spread};
}

void TKontrolerZefo_v6::Process()
{
    TKontrolerZefo_v5::Process();
    // The generation-6 rules need a definition; the parent's Process has already run.
    if (!GetDefinition())
        return;
    UpdateAcceptedRanges();
    UpdateSecondProbeScale();
}

bool TKontrolerZefo_v6::IsChangedByProcess(unsigned number) const
{
    // Reports the numbers that Process writes itself: the second probe voltage and each bank's two
    // range ends; everything else is answered by the parent.
    if (number == kSecondProbeVoltage)
        return true;
    for (const TBank& bank : kBanks)
        if (number == bank.lowest || number == bank.highest)
            return true;
    return TKontrolerZefo_v5::IsChangedByProcess(number);
}

void TKontrolerZefo_v6::UpdateAcceptedRanges()
{
    TZefo_v2& definition = *GetDefinition();
    const auto* const threshold = definition.FindParameter<TVirtualZefoScalarParam>(kAdaptationThreshold);
    // Without the threshold no bank range is updated.
    if (!threshold)
        return;
    for (const TBank& bank : kBanks) {
        const auto* const demanded = definition.FindParameter<TVirtualZefoScalarParam>(bank.demanded);
        auto* const lowest = definition.FindParameter<TVirtualZefoScalarParam>(bank.lowest);
        auto* const highest = definition.FindParameter<TVirtualZefoScalarParam>(bank.highest);
        // A range is recomputed only when its inputs changed, so an unchanged tick leaves both
        // ends alone; a bank with any parameter missing is skipped.
        if (!demanded || !lowest || !highest || !(demanded->IsChanged() || threshold->IsChanged()))
            continue;
        const auto [low, high] = AcceptedRange(demanded->GetValue(), threshold->GetValue());
        lowest->SetValue(low);
        highest->SetValue(high);
    }
}

void TKontrolerZefo_v6::UpdateSecondProbeScale()
{
    TZefo_v2& definition = *GetDefinition();
    auto* const voltage = definition.FindParameter<TVZPar_template1ByteParam>(kSecondProbeVoltage);
    if (!voltage)
        return;
    double step = kSecondProbeStep;
    TVirtualZefoInternalParam* found = nullptr;
    // When the emulation flag is registered, its state decides the step and the hardware type is
    // not consulted.
    if (definition.GetRegistry().FindByNumber(kLambdaEmulationOn, found)) {
        const auto* const emulation = definition.FindParameter<TVirtualZefoScalarParam>(kLambdaEmulationOn);
        const auto* const valve = definition.FindParameter<TVirtualZefoScalarParam>(kGasValveOpen);
        // If neither the flag nor the valve changed, the current step is kept.
        if (!emulation || !valve || !(emulation->IsChanged() || valve->IsChanged()))
            return;
        // The step stays non-zero only while both the emulation and the gas valve read exactly 1.
        step = emulation->GetValue() == 1.0 && valve->GetValue() == 1.0 ? kSecondProbeStep : 0.0;
    } else if (GetHardwareType() == kSingleProbeHardware) {
        // Hardware without a second probe gets step 0; other hardware keeps the default step.
        step = 0.0;
    }
    // A new step decodes the voltage again; the same step leaves it alone,
    // so its views hear of a change only when there is one.
    if (voltage->GetStep() != step)
        voltage->SetStep(step);
}

void TKontrolerZefo_v6::UpdateVersionDependentParameters()
{
    TKontrolerZefo_v5::UpdateVersionDependentParameters();
    if (!GetDefinition())
        return;
    // IsLambdaEmulationAvailable returns false here, so this class always holds the emulation off
    // unless a subclass overrides it.
    if (IsLambdaEmulationAvailable())
        OfferLambdaEmulation();
    else
        HoldLambdaEmulationOff();
}

void TKontrolerZefo_v6::OfferLambdaEmulation()
{
    TZefo_v2& definition = *GetDefinition();
    if (auto* const emulation = definition.FindParameter<TVZPar_template1BitParam>(kLambdaEmulationOn))
        emulation->EnableForcedValue(0);
    SetParameterActive(definition, kLambdaEmulationOn, true);
    if (auto* const threshold = definition.FindParameter<zefo::ByteCodedParam>(kLambdaEmulationThreshold))
        threshold->SetLimits(0.0, kEmulationThresholdMaximum);
    SetParameterActive(definition, kLambdaEmulationThreshold, true);
    // With the emulation the only probe kind is kind 0; any other the
    // controller reports is written back as 0.
    if (auto* const kind = definition.FindParameter<TVZPar_template1ByteCustomStringParam>(kLambdaProbeKind)) {
        // The probe kind is reduced to the single value 0; with an unknown value the controller is
        // sent the default.
        kind->SetDefaultValue(0.0);
        kind->SetWriteDefaultOnUnknown(1);
        kind->ClearValues();
        kind->ClearValueNames();
        kind->AddValue(0, 0.0);
        // The list of values and names is cleared before the one entry is added, so repeated calls
        // do not build up duplicates.
        kind->AddValueNameKey(0.0, QStringLiteral("Par120_V1"));
    }
}

void TKontrolerZefo_v6::HoldLambdaEmulationOff()
{
    TZefo_v2& definition = *GetDefinition();
    // The controller must not emulate a probe this program does not offer:
    // a switched-on emulation it reports is written back off.
    zefo::rules::HoldBit(definition, kLambdaEmulationOn, 0, true);
    // The flag and the threshold are also deactivated, and the threshold's limits collapse to
    // 0..0.
    SetParameterActive(definition, kLambdaEmulationOn, false);
    if (auto* const threshold = definition.FindParameter<zefo::ByteCodedParam>(kLambdaEmulationThreshold))
        threshold->SetLimits(0.0, 0.0);
    SetParameterActive(definition, kLambdaEmulationThreshold, false);
}

void TKontrolerZefo_v6::OnInjectorTypeChanged()
{
    TKontrolerZefo_v5::OnInjectorTypeChanged();
    // Generation 5's presets and then generation 4's run first through the parent.
    ApplyInjectorPreset(kV6InjectorPresets);
}

void TKontrolerZefo_v6::OnGasLevelSensorKindChanged()
{
    TKontrolerZefo_v5::OnGasLevelSensorKindChanged();
    // The parent applies generation 5's LED presets before this list.
    ApplyLedPreset(kV6LedPresets);
}

void TKontrolerZefo_v6::SetDefaults()
{
    TKontrolerZefo_v5::SetDefaults();
    TZefo_v2* const definition = GetDefinition();
    if (!definition)
        return;
    // Runs after generation 5's SetDefaults, so its own values override any shared numbers.
    zefo::rules::ApplyDefaultsLocally(*definition, kV6Defaults);
}

std::vector<TKontrolerZefo_v5::TFileItemGroup> TKontrolerZefo_v6::FileItemGroups() const
{
    std::vector<TFileItemGroup> groups = TKontrolerZefo_v5::FileItemGroups();
    // Appended after generation 5's group so the file keeps generation order.
    groups.push_back({kGenerationV6, kV6FileItems});
    return groups;
}
