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

using Request = std::vector<std::uint8_t>;
using zefo::gen::kLead;
const Request kResetEmergencyStarts{kLead, 0x6A, 0x01};
const Request kReadRpmCorrectionMap{kLead, 0x5D};
const Request kReadAdaptationLimits{kLead, 0x69, 0x00};
const Request kWriteGasMap3D{kLead, 0x5C};
// In the order they are read after each settings image.
const Request kGeneration7Reads[] = {
    {kLead, 0x6B, 0x00}, {kLead, 0x5A, 0x02}, {kLead, 0x5A, 0x01}, kReadAdaptationLimits};

using zefo::gen::kAdaptation3D;
using zefo::gen::kPetrolMap3D;
using zefo::gen::kGasMap3D;
constexpr std::int32_t kPollIntervalMs = 5000;

} // namespace

TKontrolerZefo_v7::TKontrolerZefo_v7()
{
    adaptationPollTimer_.SetEnabled(false);
    adaptationPollTimer_.SetInterval(kPollIntervalMs);
}

void TKontrolerZefo_v7::HookGeneration7Requests(TZefo_v2& definition)
{
    const std::pair<const Request*, THandler> sent[] = {
        {&zefo::request::ClearPetrolMap, static_cast<THandler>(&TKontrolerZefo_v7::OnPetrolMapClearSent)},
        {&zefo::request::ClearGasMap, static_cast<THandler>(&TKontrolerZefo_v7::OnGasMapClearSent)},
        {&kResetEmergencyStarts, static_cast<THandler>(&TKontrolerZefo_v7::ResetEmergencyStartCount)},
    };
    for (const auto& [request, handler] : sent) {
        if (TVZTransmissionCombinedPacket_v2* const packet = definition.FindPacket(*request))
            Hook(packet->SentEvent, handler);
    }
    for (const Request& image : {zefo::request::SettingsImage, zefo::request::AllSettings}) {
        if (TVZTransmissionCombinedPacket_v2* const packet = definition.FindPacket(image))
            Hook(packet->SuccessEvent, static_cast<THandler>(&TKontrolerZefo_v7::RequestGeneration7Blocks));
    }
    HookParameter(kAdaptation3D, true, static_cast<THandler>(&TKontrolerZefo_v7::OnAdaptation3DSwitched));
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
    if (!IsLinkUp() || IsAdapterUpdateRunning() || !IsFirmwareUpdateIdle() || IsSettingsWritePending())
        return;
    if (adaptationPollStep_ > 1)
        adaptationPollStep_ = 0;
    if (adaptationPollStep_ == 0) {
        adaptationPollStep_ = 1;
        if (IsAdaptation3DOn() && RequestRpmCorrectionMap())
            return;
    }
    if (adaptationPollStep_ == 1) {
        adaptationPollStep_ = 2;
        RequestAdaptationLimits();
    }
}

bool TKontrolerZefo_v7::RequestRpmCorrectionMap()
{
    return IsLinkUp() && SendIfPresent(kReadRpmCorrectionMap);
}

bool TKontrolerZefo_v7::RequestAdaptationLimits()
{
    if (!IsLinkUp() || IsAdapterUpdateRunning() || !IsFirmwareUpdateIdle())
        return false;
    return SendIfPresent(kReadAdaptationLimits);
}

void TKontrolerZefo_v7::RequestGeneration7Blocks()
{
    for (const Request& request : kGeneration7Reads)
        SendIfPresent(request);
}

void TKontrolerZefo_v7::OnAdaptation3DSwitched()
{
    if (IsAdaptation3DOn())
        Adaptation3DSwitchedEvent.Fire();
}

void TKontrolerZefo_v7::ReadRpmCorrectionsWhenAdaptation3DSwitchedOn(TZefo_v2& definition)
{
    const auto* const adaptation3D = definition.FindParameter<TVirtualZefoScalarParam>(kAdaptation3D);
    if (!adaptation3D || !adaptation3D->IsChanged() || adaptation3D->GetValue() != 1.0 || !IsLinkUp())
        return;
    TVZTransmissionCombinedPacket_v2* const read = definition.FindPacket(kReadRpmCorrectionMap);
    if (read && !definition.GetQueue().Contains(read))
        read->Send();
}

bool TKontrolerZefo_v7::IsAdaptation3DOn() const
{
    TZefo_v2* const definition = GetDefinition();
    const auto* const adaptation3D =
        definition ? definition->FindParameter<TVirtualZefoScalarParam>(kAdaptation3D) : nullptr;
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
    if (TVZTransmissionCombinedPacket_v2* const settings = definition->FindPacket(zefo::request::SettingsWrite))
        Unhook(settings->SuccessEvent, &TKontrolerZefo_v2::OnSettingsWritten);
    if (!IsLinkUp())
        return;
    SendIfPresent(kWriteGasMap3D);
    TVZTransmissionCombinedPacket_v2* const petrolMap = definition->FindPacket(zefo::request::WritePetrolMap3D);
    if (!petrolMap)
        return;
    petrolMap->Send();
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
