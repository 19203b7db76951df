/*
 * Adds generation 8's behaviour on top of generation 7's. Attach relays the outcome of the
 * LED-threshold read as the class's own events. It reads the thresholds again when the fast
 * gas-level reading changes, and Process reads them whenever ignition turns on. Unknown injector
 * codes are routed to OnInjectorTypeSelected. Once the controller is identified, the gas
 * injection-time limit write is rebuilt for the firmware version. UpdateVersionDependentParameters
 * activates or holds parameters by firmware version, brand hooks and hardware type, and the
 * release pressure's lower limit follows the working pressure.
 */
#include "KontrolerZefo_v8.h"

#include "GenerationNumbers.h"
#include "HardwareFeatures.h"
#include "KontrolerMarkiZefo.h"
#include "ParameterNumbers.h"
#include "ParameterRules.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "VirtualZefoHardParameter.h"
#include "WireRequests.h"
#include "Zefo_v8.h"

#include <algorithm>
#include <cmath>

// What of generation 8 the connected controller offers, and the rules that
// follow its values.

namespace {

using zefo::rules::SetParameterActive;

constexpr unsigned kWorkingPressure = 106;
using zefo::gen::kLambdaProbeKind;
using zefo::gen::kInjectorType;
constexpr unsigned kInjectorControlMode = 223;
constexpr unsigned kFastGasLevelReading = 1091;
using zefo::gen::kIgnition;
using zefo::gen::kPressureRelease;
constexpr unsigned kReleaseIntensity = 1330;
constexpr unsigned kValveOffWhenPetrolQuiet = 2205;
constexpr unsigned kGasInjectionLimits[] = {2200, 2201, 2202};

constexpr double kReleasePerWorkingPressure = 1.25;
constexpr double kLowestRelease = 1.6;
constexpr double kHighestRelease = 2.5;

using zefo::rules::ValueOf;

// Adds two more probe kinds, the entries (128, 3) and (3, 4), each with a name key. It is called
// only for hardware types in the full probe list.
void OfferWideBandProbes(TZefo_v2& definition)
{
    auto* const kinds = definition.FindParameter<TVZPar_template1ByteCustomStringParam>(kLambdaProbeKind);
    if (!kinds)
        return;
    kinds->AddValue(128, 3.0);
    kinds->AddValueNameKey(3.0, QStringLiteral("Par120_V4"));
    kinds->AddValue(3, 4.0);
    kinds->AddValueNameKey(4.0, QStringLiteral("Par120_V5"));
}

// Rebuilds the list every time. When the brand does not offer the mode, the parameter is made
// inactive and only value 0 is left. When it is offered, value 1 is added and both name keys are
// set afresh.
void SetInjectorControlModes(TZefo_v2& definition, bool offered)
{
    SetParameterActive(definition, kInjectorControlMode, offered);
    auto* const modes = definition.FindParameter<TVZPar_template1ByteCustomStringParam>(kInjectorControlMode);
    if (!modes)
        return;
    modes->ClearValues();
    modes->AddValue(0, 0.0);
    if (!offered)
        return;
    modes->AddValue(1, 1.0);
    modes->ClearValueNames();
    modes->AddValueNameKey(0.0, QStringLiteral("Par223_V1"));
    modes->AddValueNameKey(1.0, QStringLiteral("Par223_V2"));
}

} // namespace

// Null when there is no definition or it is not a TZefo_v8.
TZefo_v8* TKontrolerZefo_v8::GetDefinitionV8() const { return dynamic_cast<TZefo_v8*>(GetDefinition()); }

void TKontrolerZefo_v8::Attach(TZefo_v2* definition, zefo::DefinitionFactory* recogniser)
{
    TKontrolerZefo_v7::Attach(definition, recogniser);
    // The send and both outcomes are relayed, so a listener gets one Done event for each read,
    // whether it succeeded or failed.
    if (TVZTransmissionCombinedPacket_v2* const led = definition->FindPacket(zefo::request::ReadLedThresholds)) {
        Hook(led->SentEvent, static_cast<THandler>(&TKontrolerZefo_v8::OnLedThresholdsSent));
        Hook(led->SuccessEvent, static_cast<THandler>(&TKontrolerZefo_v8::OnLedThresholdsDone));
        Hook(led->FailureEvent, static_cast<THandler>(&TKontrolerZefo_v8::OnLedThresholdsDone));
    }
    HookParameter(kFastGasLevelReading, true, static_cast<THandler>(&TKontrolerZefo_v8::RequestLedThresholds));
    // Injector codes that the type list does not hold arrive through UnknownCodeEvent.
    if (auto* const types = definition->FindParameter<TVZPar_template1ByteCustomParam>(kInjectorType))
        Hook(types->UnknownCodeEvent, static_cast<THandler>(&TKontrolerZefo_v8::OnInjectorTypeSelected));
}

void TKontrolerZefo_v8::OnLedThresholdsSent() { LedThresholdsRequestSentEvent.Fire(); }

void TKontrolerZefo_v8::OnLedThresholdsDone() { LedThresholdsRequestDoneEvent.Fire(); }

void TKontrolerZefo_v8::RequestLedThresholds() { SendIfPresent(zefo::request::ReadLedThresholds); }

void TKontrolerZefo_v8::Process()
{
    TKontrolerZefo_v7::Process();
    TZefo_v2* const definition = GetDefinition();
    if (!definition)
        return;
    const auto* const ignition = definition->FindParameter<TVirtualZefoScalarParam>(kIgnition);
    // Acts only on the change to 1, so the read goes out once per ignition-on; SendIfNotQueued is
    // used rather than Send.
    if (ignition && ignition->IsChanged() && ignition->GetValue() == 1.0) {
        if (TVZTransmissionCombinedPacket_v2* const led = definition->FindPacket(zefo::request::ReadLedThresholds))
            led->SendIfNotQueued();
    }
    const auto* const working = definition->FindParameter<TVirtualZefoScalarParam>(kWorkingPressure);
    if (working && working->IsChanged())
        FollowWorkingPressure();
}

void TKontrolerZefo_v8::FollowWorkingPressure()
{
    const double working = ValueOf(*GetDefinition(), kWorkingPressure);
    // Held within the maximum: a working pressure above 2.0 bar would give a
    // minimum above the maximum.
    const double minimum = std::clamp(kReleasePerWorkingPressure * working, kLowestRelease, kHighestRelease);
    // Example: a working pressure of 1.6 bar gives 1.25 × 1.6 = 2.0, so the release pressure may
    // range from 2.0 to 2.5. A working pressure of 1.0 bar gives 1.25, which is raised to 1.6.
    SetLimitsOf(kPressureRelease, minimum, kHighestRelease);
    // Set to itself so that the new limits hold it, and sent; a release
    // switched off ignores the set.
    if (auto* const release = GetDefinition()->FindParameter<TVirtualZefoScalarParam>(kPressureRelease))
        release->SetValue(release->GetValue());
}

void TKontrolerZefo_v8::OnControllerIdentified()
{
    TKontrolerZefo_v7::OnControllerIdentified();
    // Runs after generation 7's handling, so the firmware version parameters are read as they
    // stand at that point.
    LayOutGasInjectionLimit();
}

int TKontrolerZefo_v8::FirmwareMajor() const
{
    // The raw data is decoded first, so the value read below comes from the current raw bytes; the
    // fractional part is dropped.
    auto* const major = GetDefinition()->FindParameter<TVirtualZefoHardParameter>(zefo::par::InfoOFirmware_MajorFirmwareVersion);
    if (major)
        major->DecodeRawData();
    return static_cast<int>(std::trunc(ValueOf(*GetDefinition(), zefo::par::InfoOFirmware_MajorFirmwareVersion)));
}

int TKontrolerZefo_v8::FirmwareMinor() const
{
    auto* const minor = GetDefinition()->FindParameter<TVirtualZefoHardParameter>(zefo::par::InfoOFirmware_MinorFirmwareVersion);
    if (minor)
        minor->DecodeRawData();
    return static_cast<int>(std::trunc(ValueOf(*GetDefinition(), zefo::par::InfoOFirmware_MinorFirmwareVersion)));
}

bool TKontrolerZefo_v8::IsFirmwareAtLeast(int major, int minor) const
{
    return zefo::hw::FirmwareAtLeast(FirmwareMajor(), FirmwareMinor(), {major, minor});
}

void TKontrolerZefo_v8::LayOutGasInjectionLimit()
{
    TZefo_v2* const definition = GetDefinition();
    TVZTransmissionCombinedPacket_v2* const write = definition ? definition->FindPacket(zefo::request::GasInjectionLimitWrite) : nullptr;
    if (!write)
        return;
    // The third-value firmware carries three limit values and the earlier limit firmware carries
    // two. Example: firmware at or above the first version but below the second gives 2, so only
    // 2200 and 2201 are added.
    const std::size_t carried = IsFirmwareAtLeast(zefo::hw::kGasInjectionLimitThirdValueFirmware) ? 3
                                : IsFirmwareAtLeast(zefo::hw::kGasInjectionLimitFirmware)         ? 2
                                                                                                   : 0;
    // Earlier firmware keeps the layout it has.
    if (carried == 0)
        return;
    // The payload is rebuilt from nothing: the request's own bytes, then all bytes of each carried
    // limit parameter in order, then Finish.
    write->ClearPayload();
    for (const std::uint8_t byte : zefo::request::GasInjectionLimitWrite)
        write->AddByte(byte);
    for (std::size_t i = 0; i < carried; ++i)
        write->AssignAllBytes(definition->FindParameter<TVirtualZefoHardParameter>(kGasInjectionLimits[i]));
    write->Finish();
}

bool TKontrolerZefo_v8::HasVlm2() const
{
    const TZefo_v2* const definition = GetDefinition();
    // Both this method and HasPressureCorrection return false when there is no definition or the
    // brand hooks are not of the expected generation.
    const auto* const hooks = definition ? dynamic_cast<const TKontrolerMarkiZefo_v7*>(definition->GetMarki()) : nullptr;
    return hooks && hooks->HasVlm2();
}

bool TKontrolerZefo_v8::HasPressureCorrection()
{
    const TZefo_v2* const definition = GetDefinition();
    const auto* const hooks = definition ? dynamic_cast<const TKontrolerMarkiZefo_v8*>(definition->GetMarki()) : nullptr;
    return hooks && hooks->HasPressureCorrection();
}

void TKontrolerZefo_v8::UpdateVersionDependentParameters()
{
    TKontrolerZefo_v7::UpdateVersionDependentParameters();
    TZefo_v2* const definition = GetDefinition();
    const auto* const hooks = definition ? dynamic_cast<const TKontrolerMarkiZefo_v8*>(definition->GetMarki()) : nullptr;
    // Without generation-8 brand hooks, none of the parameters below is touched.
    if (!hooks)
        return;
    const bool vlm2 = hooks->HasVlm2();
    // These three parameters are active only when the brand offers VLM2.
    for (const unsigned number : {821u, 823u, 827u})
        SetParameterActive(*definition, number, vlm2);
    if (zefo::hw::kFullLambdaProbeListTypes.Contains(GetHardwareType()))
        OfferWideBandProbes(*definition);
    SetInjectorControlModes(*definition, hooks->HasInjectorControlMode());

    // From 8.5, the release intensity takes values from 1 to 50 with precision 1.
    if (IsFirmwareAtLeast(8, 5)) {
        SetLimitsOf(kReleaseIntensity, 1, 50);
        if (auto* const intensity = definition->FindParameter<TVZPar_template1ByteFunkcjaOdwroconaParam>(kReleaseIntensity))
            intensity->SetPrecision(1.0);
    }
    const bool limitWithTemperature = IsFirmwareAtLeast(zefo::hw::kGasInjectionLimitFirmware);
    // 2200 and 2201 need the limit firmware; 2202 needs the third-value firmware, matching the
    // count used by LayOutGasInjectionLimit.
    SetParameterActive(*definition, 2200, limitWithTemperature);
    SetParameterActive(*definition, 2201, limitWithTemperature);
    SetParameterActive(*definition, 2202, IsFirmwareAtLeast(zefo::hw::kGasInjectionLimitThirdValueFirmware));

    // A controller without VLM2 has the valve switch-off held off, since
    // nothing here offers it.
    const bool valveSwitch = IsFirmwareAtLeast(zefo::hw::kValveOffWhenPetrolQuietFirmware);
    // Three outcomes: on firmware too old, the switch is inactive and not held; with VLM2, it is
    // active and free; without VLM2, it is inactive and held at zero.
    SetParameterActive(*definition, kValveOffWhenPetrolQuiet, valveSwitch && vlm2);
    HoldAtZero(kValveOffWhenPetrolQuiet, valveSwitch && !vlm2);
}

bool TKontrolerZefo_v8::RawBitOf(unsigned number, int bit) const
{
    const TZefo_v2* const definition = GetDefinition();
    const auto* const bitmap = definition ? definition->FindParameter<TVirtualZefoHardParameter>(number) : nullptr;
    // Returns false when the definition or the bitmap is missing.
    return bitmap && bitmap->GetRawBit(static_cast<unsigned>(bit)) != 0;
}

bool TKontrolerZefo_v8::IsInjectorCurveAvailable(int index) const
{
    // Codes 0..39 are spread over five bitmaps starting at 2101, eight codes each. Example: code
    // 19 is bit 3 of 2103, since 19 / 8 = 2 and 19 % 8 = 3.
    constexpr unsigned kFirstBitmap = 2101;
    constexpr int kIndexes = 40;
    if (index < 0 || index >= kIndexes)
        return false;
    return RawBitOf(kFirstBitmap + static_cast<unsigned>(index / 8), index % 8);
}
