/*
 * Drives generation 7's extra reads and writes. HookGeneration7Requests wires the packet events: a
 * sent clear empties the local copy of its map, a success of either settings image sends the
 * start-count, 3D-map and limits reads, and it starts a five-second timer. Each tick,
 * PollAdaptationData alternates between the RPM correction map and the adaptation limits. After
 * loaded settings it writes both 3D maps and moves the settings-written callback from the settings
 * write to the petrol map write, and OnSettingsWritten detaches it again before passing on.
 */
#include "KontrolerZefo_v7.h"

#include "GenerationNumbers.h"
#include "VZParMapa3D.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "VirtualZefoScalarParam.h"
#include "VirtualZefoTransmissionQueue.h"
#include "WireRequests.h"
#include "Zefo_v2.h"

// What generation 7 reads besides the settings image: the 3D maps, the
// emergency start count and the adaptation limits after each image, and the
// RPM correction map and the limits every five seconds while the link is up.

namespace {

using zefo::request::Request;
using zefo::request::ReadAdaptationLimits;
using zefo::request::ReadRpmCorrectionMap;
// In the order they are read after each settings image.
const Request* const kGeneration7Reads[] = {&zefo::request::ReadEmergencyStarts, &zefo::request::ReadGasMap3D,
                                            &zefo::request::ReadPetrolMap3D, &ReadAdaptationLimits};

using zefo::gen::kAdaptation3D;
using zefo::gen::kPetrolMap3D;
using zefo::gen::kGasMap3D;
// Interval of the adaptation poll in milliseconds.
constexpr std::int32_t kPollIntervalMs = 5000;

} // namespace

TKontrolerZefo_v7::TKontrolerZefo_v7()
{
    // The timer stays off until HookGeneration7Requests sets its callback and enables it.
    adaptationPollTimer_.SetEnabled(false);
    adaptationPollTimer_.SetInterval(kPollIntervalMs);
}

void TKontrolerZefo_v7::HookGeneration7Requests(TZefo_v2& definition)
{
    const std::pair<const Request*, THandler> sent[] = {
        {&zefo::request::ClearPetrolMap, static_cast<THandler>(&TKontrolerZefo_v7::OnPetrolMapClearSent)},
        {&zefo::request::ClearGasMap, static_cast<THandler>(&TKontrolerZefo_v7::OnGasMapClearSent)},
        {&zefo::request::ResetEmergencyStarts, static_cast<THandler>(&TKontrolerZefo_v7::ResetEmergencyStartCount)},
    };
    for (const auto& [request, handler] : sent) {
        // Requests the definition has no packet for are skipped without error.
        if (TVZTransmissionCombinedPacket_v2* const packet = definition.FindPacket(*request))
            Hook(packet->SentEvent, handler);
    }
    for (const Request& image : {zefo::request::SettingsImage, zefo::request::AllSettings}) {
        if (TVZTransmissionCombinedPacket_v2* const packet = definition.FindPacket(image))
            Hook(packet->SuccessEvent, static_cast<THandler>(&TKontrolerZefo_v7::RequestGeneration7Blocks));
    }
    HookParameter(kAdaptation3D, true, static_cast<THandler>(&TKontrolerZefo_v7::OnAdaptation3DSwitched));
    // The callback captures this, so the timer must not outlive the controller.
    adaptationPollTimer_.OnTimer = [this] { PollAdaptationData(); };
    adaptationPollTimer_.SetEnabled(true);
}

bool TKontrolerZefo_v7::SendIfPresent(const std::vector<std::uint8_t>& request) const
{
    TZefo_v2* const definition = GetDefinition();
    TVZTransmissionCombinedPacket_v2* const packet = definition ? definition->FindPacket(request) : nullptr;
    if (!packet)
        return false;
    packet->Send();
    return true;
}

void TKontrolerZefo_v7::PollAdaptationData()
{
    // A tick while the link is down or an update or settings write is running does nothing and
    // leaves the step as it was.
    if (!IsLinkUp() || IsAdapterUpdateRunning() || !IsFirmwareUpdateIdle() || IsSettingsWritePending())
        return;
    if (adaptationPollStep_ > 1)
        adaptationPollStep_ = 0;
    if (adaptationPollStep_ == 0) {
        adaptationPollStep_ = 1;
        // With the 3D adaptation on, a sent map request ends this tick, so the limits follow on
        // the next one.
        if (IsAdaptation3DOn() && RequestRpmCorrectionMap())
            return;
    }
    // Also reached in the same tick when the map was not requested. With the 3D adaptation off,
    // the step goes 0, 1, 2 every tick and resets, so the limits are requested on every tick.
    if (adaptationPollStep_ == 1) {
        adaptationPollStep_ = 2;
        RequestAdaptationLimits();
    }
}

bool TKontrolerZefo_v7::RequestRpmCorrectionMap()
{
    return IsLinkUp() && SendIfPresent(ReadRpmCorrectionMap);
}

bool TKontrolerZefo_v7::RequestAdaptationLimits()
{
    // Uses the same guards as the poll, apart from the settings write, so a direct call can still
    // be refused.
    if (!IsLinkUp() || IsAdapterUpdateRunning() || !IsFirmwareUpdateIdle())
        return false;
    return SendIfPresent(ReadAdaptationLimits);
}

void TKontrolerZefo_v7::RequestGeneration7Blocks()
{
    // Sent in the list's order; missing packets are skipped and results are ignored.
    for (const Request* const request : kGeneration7Reads)
        SendIfPresent(*request);
}

void TKontrolerZefo_v7::OnAdaptation3DSwitched()
{
    // Fires only on a switch to on; switching off raises no event.
    if (IsAdaptation3DOn())
        Adaptation3DSwitchedEvent.Fire();
}

void TKontrolerZefo_v7::ReadRpmCorrectionsWhenAdaptation3DSwitchedOn(TZefo_v2& definition)
{
    const auto* const adaptation3D = definition.FindParameter<TVirtualZefoScalarParam>(kAdaptation3D);
    // Reads only when the switch just changed to exactly 1 and the link is up.
    if (!adaptation3D || !adaptation3D->IsChanged() || adaptation3D->GetValue() != 1.0 || !IsLinkUp())
        return;
    TVZTransmissionCombinedPacket_v2* const read = definition.FindPacket(ReadRpmCorrectionMap);
    // Not queued a second time if the read is already waiting.
    if (read && !definition.GetQueue().Contains(read))
        read->Send();
}

bool TKontrolerZefo_v7::IsAdaptation3DOn() const
{
    TZefo_v2* const definition = GetDefinition();
    const auto* const adaptation3D =
        definition ? definition->FindParameter<TVirtualZefoScalarParam>(kAdaptation3D) : nullptr;
    // Counts as on only when the value is exactly 1.0; a missing definition or parameter counts as
    // off.
    return adaptation3D && adaptation3D->GetValue() == 1.0;
}

void TKontrolerZefo_v7::ClearMap(unsigned number) const
{
    TZefo_v2* const definition = GetDefinition();
    if (auto* const map = definition ? definition->FindParameter<TVZPar_template3DMap>(number) : nullptr)
        map->ClearCells();
}

void TKontrolerZefo_v7::OnPetrolMapClearSent() { ClearMap(kPetrolMap3D); }

void TKontrolerZefo_v7::OnGasMapClearSent() { ClearMap(kGasMap3D); }

void TKontrolerZefo_v7::AfterParametersLoaded()
{
    TKontrolerZefo_v6::AfterParametersLoaded();
    // The loaded settings count as written once the 3D maps are written too.
    TZefo_v2* const definition = GetDefinition();
    if (!definition)
        return;
    // Detached from the settings write so that the settings-written step waits for the 3D maps.
    if (TVZTransmissionCombinedPacket_v2* const settings = definition->FindPacket(zefo::request::SettingsWrite))
        Unhook(settings->SuccessEvent, &TKontrolerZefo_v2::OnSettingsWritten);
    if (!IsLinkUp())
        return;
    // The gas map goes out first and the petrol map second; the settings count as written once the
    // petrol write succeeds.
    SendIfPresent(zefo::request::WriteGasMap3D);
    TVZTransmissionCombinedPacket_v2* const petrolMap = definition->FindPacket(zefo::request::WritePetrolMap3D);
    if (!petrolMap)
        return;
    petrolMap->Send();
    // The callback is attached only while a settings write is pending.
    if (IsSettingsWritePending())
        Hook(petrolMap->SuccessEvent, &TKontrolerZefo_v2::OnSettingsWritten);
}

void TKontrolerZefo_v7::OnSettingsWritten()
{
    TZefo_v2* const definition = GetDefinition();
    if (TVZTransmissionCombinedPacket_v2* const petrolMap = definition ? definition->FindPacket(zefo::request::WritePetrolMap3D) : nullptr)
        Unhook(petrolMap->SuccessEvent, &TKontrolerZefo_v2::OnSettingsWritten);
    TKontrolerZefo_v6::OnSettingsWritten();
}
