/*
 * Adds generation 8's reads and writes around the settings image and the 3D adaptation.
 * RequestGeneration7Blocks adds its own reads around generation 7's. PollAdaptationData moves
 * through three reads, at most one request per call. Switching the 3D adaptation on runs
 * CheckAdaptationSupport; from firmware 8.5 it reads the option flags and hands them to
 * OnPetrolMapInvalidChecked. Adaptation3DSwitchedEvent is fired on every path except a declined
 * clear, an absent flags packet or a down link. After a loaded file, OnSettingsWritten is moved
 * from the petrol-map write to the last generation-8 write and removed again once it runs.
 */
#include "KontrolerZefo_v8.h"

#include "DialogBox.h"
#include "GenerationNumbers.h"
#include "KontrolerAplikacjiMarki.h"
#include "MessageBoxPresenter.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoScalarParam.h"
#include "WireRequests.h"
#include "Zefo_v2.h"

// What generation 8 reads besides the settings image, the poll of the
// adaptation data, the petrol-map check before the 3D adaptation and the
// writes behind a loaded settings file.

namespace {

using zefo::request::Request;
using zefo::request::ReadAdaptationLocks;
using zefo::request::ReadOpenLoopCorrectionMap;
using zefo::request::ReadOptionFlags;
using zefo::request::WriteOpenLoopCorrectionMap;

using zefo::gen::kAdaptation3D;
constexpr unsigned kPetrolMapInvalid = 831;

constexpr std::uint8_t kQuestion = 3;

} // namespace

void TKontrolerZefo_v8::RequestGeneration7Blocks()
{
    // The curves read goes out before generation 7's reads; the others follow them.
    SendIfPresent(zefo::request::ReadAvailableCurves);
    TKontrolerZefo_v7::RequestGeneration7Blocks();
    if (IsAdaptation3DOn())
        SendIfPresent(ReadAdaptationLocks);
    if (HasVlm2())
        SendIfPresent(ReadOpenLoopCorrectionMap);
    SendIfPresent(zefo::request::Request79);
}

void TKontrolerZefo_v8::PollAdaptationData()
{
    // When skipped, the step keeps its value, so the next allowed call resumes the rotation.
    if (!IsLinkUp() || IsAdapterUpdateRunning() || !IsFirmwareUpdateIdle() || IsSettingsWritePending())
        return;
    // The step persists across calls: 0 reads the RPM correction map, 1 the adaptation limits and
    // 2 the lock map, and 3 wraps to 0 on the next call. A step that sends nothing falls through
    // to the next step in the same call. Example: with the 3D adaptation off, step 0 passes
    // straight to the limits read.
    int& step = AdaptationPollStep();
    if (step > 2)
        step = 0;
    if (step == 0) {
        step = 1;
        if (IsAdaptation3DOn() && RequestRpmCorrectionMap())
            return;
    }
    if (step == 1) {
        step = 2;
        if (RequestAdaptationLimits())
            return;
    }
    if (step == 2) {
        step = 3;
        if (IsAdaptation3DOn())
            SendIfPresent(ReadAdaptationLocks);
    }
}

void TKontrolerZefo_v8::OnAdaptation3DSwitched()
{
    if (IsAdaptation3DOn())
        CheckAdaptationSupport();
}

void TKontrolerZefo_v8::CheckAdaptationSupport()
{
    if (!IsLinkUp() || !IsAdaptation3DOn())
        return;
    // Below 8.5 no flags are read, and the switch is announced at once.
    if (!IsFirmwareAtLeast(8, 5)) {
        Adaptation3DSwitchedEvent.Fire();
        return;
    }
    TVZTransmissionCombinedPacket_v2* const flags = GetDefinition()->FindPacket(ReadOptionFlags);
    if (!flags)
        return;
    // One check at a time, however often the switch is set.
    const auto handler = static_cast<THandler>(&TKontrolerZefo_v8::OnPetrolMapInvalidChecked);
    Unhook(flags->SuccessEvent, handler);
    Hook(flags->SuccessEvent, handler);
    flags->Send();
}

void TKontrolerZefo_v8::OnPetrolMapInvalidChecked()
{
    TZefo_v2& definition = *GetDefinition();
    if (TVZTransmissionCombinedPacket_v2* const flags = definition.FindPacket(ReadOptionFlags))
        Unhook(flags->SuccessEvent, static_cast<THandler>(&TKontrolerZefo_v8::OnPetrolMapInvalidChecked));
    // The flag is decoded from its raw data before its scalar value is checked.
    if (auto* const invalid = definition.FindParameter<TVirtualZefoHardParameter>(kPetrolMapInvalid))
        invalid->DecodeRawData();
    const auto* const invalid = definition.FindParameter<TVirtualZefoScalarParam>(kPetrolMapInvalid);
    if (!invalid || invalid->GetValue() != 1.0) {
        Adaptation3DSwitchedEvent.Fire();
        return;
    }
    // The question comes by itself, a moment after the switch: a key the
    // fitter pressed meanwhile must not clear the collected map.
    const QString question = _LANG(QStringLiteral("1894"));
    constexpr std::uint32_t kButtons = zefo::mb::YesNo | zefo::mb::DefaultButton2;
    // Without a DialogBox, the answer comes from CautiousAnswer for the same buttons.
    const int answer = DialogBox ? DialogBox->Show(kQuestion, question, kButtons) : zefo::mb::CautiousAnswer(kButtons);
    if (answer == zefo::mb::IdYes) {
        SendIfPresent(zefo::request::ClearPetrolMap);
        Adaptation3DSwitchedEvent.Fire();
        return;
    }
    // Declined: the 3D adaptation is switched off and no switch event is fired.
    if (auto* const adaptation3D = definition.FindParameter<TVirtualZefoScalarParam>(kAdaptation3D))
        adaptation3D->SetValue(0.0);
}

void TKontrolerZefo_v8::AfterParametersLoaded()
{
    TKontrolerZefo_v7::AfterParametersLoaded();
    TZefo_v2* const definition = GetDefinition();
    if (!definition)
        return;
    // The settings count as written after the generation-8 writes instead.
    if (TVZTransmissionCombinedPacket_v2* const petrolMap = definition->FindPacket(zefo::request::WritePetrolMap3D))
        Unhook(petrolMap->SuccessEvent, &TKontrolerZefo_v2::OnSettingsWritten);
    // With no link, nothing is sent and no completion handler is hooked here.
    if (!IsLinkUp())
        return;
    TVZTransmissionCombinedPacket_v2* const clear = definition->FindPacket(zefo::request::AdaptationClear);
    TVZTransmissionCombinedPacket_v2* const openLoopMap = HasVlm2() ? definition->FindPacket(WriteOpenLoopCorrectionMap) : nullptr;
    if (clear)
        clear->Send();
    if (openLoopMap)
        openLoopMap->Send();
    // The open-loop write is sent after the clear, so its success marks the end. Without VLM2 or
    // that packet, the clear's success marks it.
    TVZTransmissionCombinedPacket_v2* const last = openLoopMap ? openLoopMap : clear;
    // Hooked only while a settings write is still pending.
    if (last && IsSettingsWritePending())
        Hook(last->SuccessEvent, &TKontrolerZefo_v2::OnSettingsWritten);
}

void TKontrolerZefo_v8::OnSettingsWritten()
{
    if (TZefo_v2* const definition = GetDefinition()) {
        // Both possible hooks are removed before generation 7's handler runs, so a later success
        // of either packet does not report completion again.
        for (const Request* const request : {&zefo::request::AdaptationClear, &WriteOpenLoopCorrectionMap}) {
            if (TVZTransmissionCombinedPacket_v2* const packet = definition->FindPacket(*request))
                Unhook(packet->SuccessEvent, &TKontrolerZefo_v2::OnSettingsWritten);
        }
    }
    TKontrolerZefo_v7::OnSettingsWritten();
}
