/*
 * Adds two things to generation 10's controller: error-list synchronisation and the lambda-probe
 * emulation's settings. On each Process tick the controller's request flag is checked and one read
 * of errors and freeze frame is sent. Its success or failure clears the pending mark, starts a
 * one-second hold-off and zeroes the flag locally. Emulation is offered only for brand hooks of
 * generation 6 or later on an emulating board. Once a setting is set, the settings are bound into
 * the RPM correction map's first row in two writes, and that row is held. Version updates also
 * gate gas-only mode and half-sequence enleanment.
 */
#include "KontrolerZefo_v11.h"

#include "DialogBox.h"
#include "GenerationNumbers.h"
#include "HardwareFeatures.h"
#include "KontrolerMarkiZefo.h"
#include "LambdaEmulationRow.h"
#include "ParameterRules.h"
#include "VZParByte.h"
#include "VZParBits.h"
#include "VZParDisable.h"
#include "VZParVector.h"
#include "VirtualZefoTransmissionPacket.h"
#include "WireRequests.h"
#include "Zefo_v11.h"

#include <cmath>

namespace {

using zefo::rules::DecodedValueOf;

constexpr unsigned kErrorSyncRequest = 2247;
constexpr unsigned kHardwareKind = 46;
using zefo::gen::kBoardVersion;
using zefo::gen::kGasOnly;
using zefo::gen::kHalfSequenceEnleanment;
using zefo::gen::kLambdaEmulationMap;
using zefo::gen::kFirstLambdaEmulationSetting;
using zefo::gen::kRpmCorrectionMap;
constexpr unsigned kMazdaPetrolTime = 1601;
constexpr unsigned kGeneralPetrolTime = 1010;
using zefo::gen::kAccelerationEnleanment;

constexpr double kHalfSequenceEnleanmentMaximum = 50.0;
constexpr double kAccelerationEnleanmentDefault = 5.0;

constexpr TKontrolerZefo_v5::TLedPreset kV11LedPresets[] = {{19, {0.96, 1.42, 1.88, 2.4}}};

// Lays the first row of the RPM correction map `map` into `write` from its
// entry `firstRowEntry` on: the lambda emulation's settings where `lambda`
// and the definition has them, else the row itself.
void LayOutLambdaSettingsAt(const TZefo_v2& definition, TVirtualZefoHardParameter& map,
                            TVZTransmissionCombinedPacket_v2* write, int firstRowEntry, bool lambda)
{
    // A missing packet or a negative entry leaves that write as it was.
    if (!write || firstRowEntry < 0)
        return;
    // Entry firstRowEntry + i of the write gets setting i's byte 0 or the map's byte i; with
    // firstRowEntry 3, setting 0 goes to entry 3.
    for (int i = 0; i < TZefo_v11::kLambdaEmulationSettings; ++i) {
        auto* const setting =
            definition.FindParameter<TVirtualZefoHardParameter>(kFirstLambdaEmulationSetting + static_cast<unsigned>(i));
        if (lambda && setting)
            write->AssignByteAt(firstRowEntry + i, setting, 0);
        else
            write->AssignByteAt(firstRowEntry + i, &map, i);
    }
}

} // namespace

// The hold-off interval is set once here and is started only in AcknowledgeErrorSync.
TKontrolerZefo_v11::TKontrolerZefo_v11() { errorSyncHoldOff_.SetInterval(kErrorSyncHoldOffSeconds); }

void TKontrolerZefo_v11::Attach(TZefo_v2* definition, zefo::DefinitionFactory* recogniser)
{
    TKontrolerZefo_v10::Attach(definition, recogniser);
    // Stays null for a definition that is not generation 11's, which makes
    // LayOutLambdaSettingsInWrites do nothing.
    definitionV11_ = dynamic_cast<TZefo_v11*>(definition);
    // Any read of errors and freeze frame, whoever asked for it, ends a
    // synchronisation; a failed one too, so that the next request of the
    // controller is served again after the pause instead of never.
    if (TVZTransmissionCombinedPacket_v2* const errors = definition->FindPacket(zefo::request::ReadErrorsAndFreezeFrame)) {
        Hook(errors->SuccessEvent, static_cast<THandler>(&TKontrolerZefo_v11::AcknowledgeErrorSync));
        Hook(errors->FailureEvent, static_cast<THandler>(&TKontrolerZefo_v11::AcknowledgeErrorSync));
    }
    // Hooked on value set, so setting any one of them marks the settings known; HookParameter
    // throws if a setting number is missing.
    for (int i = 0; i < TZefo_v11::kLambdaEmulationSettings; ++i)
        HookParameter(kFirstLambdaEmulationSetting + static_cast<unsigned>(i), true,
                      static_cast<THandler>(&TKontrolerZefo_v11::OnLambdaSettingSet));
}

void TKontrolerZefo_v11::Process()
{
    TKontrolerZefo_v10::Process();
    // Checked once per tick, after the base controller's work.
    RequestErrorSyncIfDue();
}

void TKontrolerZefo_v11::RequestErrorSyncIfDue()
{
    TZefo_v2* const definition = GetDefinition();
    auto* const request = definition ? definition->FindParameter<TVirtualZefoScalarParam>(kErrorSyncRequest) : nullptr;
    // A zero request, a read still in flight or a running hold-off each skip this tick; otherwise
    // one read is sent, and the pending mark blocks another until it ends.
    if (!request || request->GetValue() == 0.0 || errorSyncPending_ || errorSyncHoldOff_.IsRunning())
        return;
    if (TVZTransmissionCombinedPacket_v2* const errors = definition->FindPacket(zefo::request::ReadErrorsAndFreezeFrame)) {
        errorSyncPending_ = true;
        errors->Send();
    }
}

void TKontrolerZefo_v11::AcknowledgeErrorSync()
{
    // Clearing pending and starting the hold-off together allow at most one read per second, even
    // while the controller keeps its request set.
    errorSyncPending_ = false;
    errorSyncHoldOff_.Start();
    // No packet: only the program's copy, until the next live data.
    if (auto* const request = GetDefinition()->FindParameter<TVirtualZefoScalarParam>(kErrorSyncRequest))
        request->SetValue(0.0);
}

bool TKontrolerZefo_v11::IsLambdaEmulationAvailable()
{
    TZefo_v2* const definition = GetDefinition();
    const auto* const hooks = definition ? dynamic_cast<const TKontrolerMarkiZefo_v6*>(definition->GetMarki()) : nullptr;
    // Needs brand hooks of generation 6 or later (the cast fails for older ones) that allow
    // emulation, and a board that emulates for this hardware type and board version.
    return hooks && hooks->IsLambdaEmulationAllowed()
        && zefo::lambda::IsEmulatingBoard(GetHardwareType(), DecodedValueOf(*definition, kBoardVersion));
}

void TKontrolerZefo_v11::OnControllerIdentified()
{
    TKontrolerZefo_v10::OnControllerIdentified();
    // The identity may have changed, so the map's visibility and the held row follow the new
    // answer.
    if (TZefo_v2* const definition = GetDefinition())
        zefo::rules::SetParameterActive(*definition, kLambdaEmulationMap, IsLambdaEmulationAvailable());
    HoldLambdaSettingsRow();
}

void TKontrolerZefo_v11::UpdateVersionDependentParameters()
{
    TKontrolerZefo_v10::UpdateVersionDependentParameters();
    TZefo_v2* const definition = GetDefinition();
    if (!definition)
        return;
    // Only one hardware kind has the gas-only mode; elsewhere it is hidden
    // and held off on the controller.
    const bool gasOnly = zefo::hw::HasGasOnlyMode(DecodedValueOf(*definition, kHardwareKind));
    zefo::rules::SetParameterActive(*definition, kGasOnly, gasOnly);
    zefo::rules::HoldBit(*definition, kGasOnly, 0, !gasOnly);
    // Availability can change with the firmware info, so the held row and both writes' layout are
    // refreshed here.
    HoldLambdaSettingsRow();
    LayOutLambdaSettingsInWrites();
}

void TKontrolerZefo_v11::HoldLambdaSettingsRow()
{
    TZefo_v2* const definition = GetDefinition();
    if (auto* const map = definition ? definition->FindParameter<zefo::CellVectorParam>(kRpmCorrectionMap) : nullptr)
        map->HoldCells(0, IsLambdaEmulationAvailable() ? static_cast<unsigned>(TZefo_v11::kLambdaEmulationSettings) : 0u);
}

void TKontrolerZefo_v11::OnLambdaSettingSet()
{
    // Only the first set changes the layout; later sets return here.
    if (lambdaSettingsKnown_)
        return;
    lambdaSettingsKnown_ = true;
    LayOutLambdaSettingsInWrites();
}

void TKontrolerZefo_v11::LayOutLambdaSettingsInWrites()
{
    TZefo_v2* const definition = GetDefinition();
    if (!definition || !definitionV11_)
        return;
    auto* const map = definition->FindParameter<TVirtualZefoHardParameter>(kRpmCorrectionMap);
    if (!map)
        return;
    // Settings go in only when they are both known and available; otherwise the map's own
    // first-row bytes are laid back, so losing availability undoes an earlier layout.
    const bool lambda = lambdaSettingsKnown_ && IsLambdaEmulationAvailable();
    LayOutLambdaSettingsAt(*definition, *map, definition->FindPacket(zefo::request::SettingsWrite),
                           definitionV11_->SettingsWriteEntryOf(kRpmCorrectionMap), lambda);
    // The map's own write is the request bytes, then the whole map.
    LayOutLambdaSettingsAt(*definition, *map, definition->FindPacket(zefo::request::WriteRpmCorrectionMap),
                           static_cast<int>(zefo::request::WriteRpmCorrectionMap.size()), lambda);
}

unsigned TKontrolerZefo_v11::HalfSequenceEnleanmentNumber() const { return kHalfSequenceEnleanment; }

void TKontrolerZefo_v11::UpdateHalfSequenceEnleanment()
{
    TZefo_v2* const definition = GetDefinition();
    const auto* const hooks = definition ? dynamic_cast<const TKontrolerMarkiZefo_v4*>(definition->GetMarki()) : nullptr;
    if (!hooks)
        return;
    // The parameter's visibility and its upper limit both follow the brand's answer for the
    // current hardware type.
    const bool offered = hooks->HasHalfSequenceEnleanment();
    zefo::rules::SetParameterActive(*definition, kHalfSequenceEnleanment, offered);
    // Without it, switching it on writes 0 %.
    if (auto* const enleanment = definition->FindParameter<zefo::ByteCodedParam>(kHalfSequenceEnleanment))
        enleanment->SetLimits(0.0, offered ? kHalfSequenceEnleanmentMaximum : 0.0);
}

void TKontrolerZefo_v11::UpdateGeneralPetrolInjectionTime()
{
    TZefo_v2* const definition = GetDefinition();
    // Found by number: while the brand has it switched off it counts as
    // absent, however the controller holds it.
    TVirtualZefoScalarParam* enleanment = nullptr;
    if (definition)
        definition->GetRegistry().FindAs(kHalfSequenceEnleanment, enleanment);
    auto* const general = definition ? definition->FindParameter<TVirtualZefoScalarParam>(kGeneralPetrolTime) : nullptr;
    const auto* const mazda = definition ? definition->FindParameter<TVirtualZefoScalarParam>(kMazdaPetrolTime) : nullptr;
    // Only an exact 1.0 copies the Mazda-type petrol time into the general one; any other value,
    // or a missing parameter, falls back to generation 10's calculation.
    if (enleanment && general && mazda && enleanment->GetValue() == 1.0) {
        general->SetValue(mazda->GetValue());
        return;
    }
    TKontrolerZefo_v10::UpdateGeneralPetrolInjectionTime();
}

void TKontrolerZefo_v11::OnGasLevelSensorKindChanged()
{
    TKontrolerZefo_v10::OnGasLevelSensorKindChanged();
    // Kind 19's preset is applied after generation 10's.
    ApplyLedPreset(kV11LedPresets);
}

void TKontrolerZefo_v11::RequestGeneration7Blocks()
{
    TKontrolerZefo_v10::RequestGeneration7Blocks();
    SendIfPresent(zefo::request::ReadReservedFlags);
    SendIfPresent(zefo::request::ReadErrorsAndFreezeFrame);
    // The emulation map is read only when emulation is available, so other boards get no request
    // for it.
    if (IsLambdaEmulationAvailable())
        SendIfPresent(zefo::request::ReadLambdaEmulationMap);
}

void TKontrolerZefo_v11::AfterParametersLoaded()
{
    TKontrolerZefo_v10::AfterParametersLoaded();
    // Only settings the program knows go to the controller.
    if (IsLinkUp() && lambdaSettingsKnown_ && IsLambdaEmulationAvailable())
        SendIfPresent(zefo::request::WriteLambdaEmulationSettings);
}

void TKontrolerZefo_v11::SetDefaults()
{
    TKontrolerZefo_v10::SetDefaults();
    TZefo_v2* const definition = GetDefinition();
    if (!definition)
        return;
    // The guard lives until the end of this method, covering both sets below.
    const zefo::rules::QueueAcceptingAsSuccess accepting(definition->GetQueue());
    if (auto* const enleanment = definition->FindParameter<TVZPar_template1OffsetByteWithDisable>(kAccelerationEnleanment)) {
        // The default value is 5, and the parameter is left disabled.
        enleanment->SetValue(kAccelerationEnleanmentDefault);
        enleanment->SetParamEnabled(0);
    }
}
