#include "KontrolerZefo_v4.h"

#include "BoundedWait.h"
#include "CommPort.h"
#include "GenerationNumbers.h"
#include "Organised1WireTransmission.h"
#include "VZAdapterOBDPacket.h"
#include "VirtualZefoScalarParam.h"
#include "VirtualZefoTransmissionQueue_v2.h"
#include "Zefo_v4.h"

#include <stdexcept>

// The OBD adapter's update mode and the upload of its firmware through the
// controller: the update start travels in an ordered run of adapter
// requests, the segments over two sockets of the controller's own port while
// the definition's queues are held.

namespace {

constexpr unsigned kIgnitionOn = 1300;
using zefo::gen::kGasValveOpen;

constexpr double kModeRetrySeconds = 5.0;
constexpr double kModeLimitSeconds = 35.0;
// Pause between emptying the main queue and the upload's own traffic, and
// after the upload before the queues serve again.
using zefo::gen::kSettleMs;
using zefo::gen::kReleaseMs;
using zefo::gen::kQueueWaitMs;
// The adapter's answer to the update start: ready for the segments.
constexpr std::uint8_t kReadyForSegments = 3;

} // namespace

bool TKontrolerZefo_v4::IsIgnitionOn()
{
    auto* const ignition = definitionV4_ ? definitionV4_->FindParameter<TVirtualZefoScalarParam>(kIgnitionOn) : nullptr;
    return ignition && ignition->GetValue() == 1.0;
}

// --- Update mode ---

void TKontrolerZefo_v4::SetAdapterUpdateMode(bool on)
{
    if (!definitionV4_)
        return;
    if (on && IsIgnitionOn()) {
        adapterModeRetryCounter_.SetInterval(kModeRetrySeconds);
        adapterModeRetryCounter_.Restart();
        adapterModeTimeoutCounter_.SetInterval(kModeLimitSeconds);
        adapterModeTimeoutCounter_.Restart();
        definitionV4_->GetOpeningPacket()->Send();
        definitionV4_->GetUpdateModeRequest()->Send();
    } else {
        LeaveAdapterUpdateMode();
    }
    adapterModeRequested_ = on;
}

void TKontrolerZefo_v4::AdapterUpdateModeTick()
{
    if (adapterModeRetryCounter_.IsExpired()) {
        adapterModeRetryCounter_.Restart();
        if (IsIgnitionOn())
            definitionV4_->GetUpdateModeRequest()->Send();
    }
    if (adapterModeTimeoutCounter_.IsExpired() || !IsIgnitionOn())
        LeaveAdapterUpdateMode();
}

bool TKontrolerZefo_v4::IsAdapterUpdateModeActive()
{
    return adapterModeRequested_ || adapterInfoPending_ || !adapterInfoSettled_;
}

bool TKontrolerZefo_v4::IsAdapterUpdateModeRequested() { return adapterModeAccepted_; }

void TKontrolerZefo_v4::OnAdapterUpdateModeAccepted()
{
    // An error answer of the adapter is a well-formed reply, not an acceptance.
    if (!definitionV4_->GetUpdateModeRequest()->WasSuccessful()) {
        OnAdapterUpdateModeRejected();
        return;
    }
    if (!adapterModeRequested_)
        return;
    adapterModeAccepted_ = true;
    adapterModeRequested_ = false;
    // Pending before the send: a refusal reports at once.
    adapterInfoPending_ = true;
    definitionV4_->GetAdapterInfoPacket()->Send();
}

void TKontrolerZefo_v4::OnAdapterUpdateModeRejected() { adapterModeAccepted_ = false; }

void TKontrolerZefo_v4::OnAdapterInfoRequestDone()
{
    // The same request read for other callers is none of the update mode's.
    if (!adapterInfoPending_)
        return;
    adapterInfoPending_ = false;
    adapterInfoSettled_ = false;
    definitionV4_->GetClosingPacket()->Send();
}

void TKontrolerZefo_v4::LeaveAdapterUpdateMode()
{
    if (!definitionV4_ || !IsAdapterUpdateModeActive())
        return;
    adapterModeAccepted_ = false;
    adapterModeRequested_ = false;
    adapterInfoPending_ = false;
    adapterInfoSettled_ = true;
    RestartLinkWatchdog();
    definitionV4_->GetClosingPacket()->Send();
}

// --- Upload ---

void TKontrolerZefo_v4::StartAdapterFirmwareUpdate(std::vector<std::uint8_t> image)
{
    // Checked before anything changes: no petrol switch, no pause, nothing
    // sent for an image that cannot be uploaded.
    if (!definitionV4_ || !CheckFirmwareImage(image).isEmpty() || !GetOwnCommPort() || !definitionV4_->IsPortOpen() ||
        adapterUploadRunning_ || IsFirmwareUpdateRunning())
        return;
    RestartLinkWatchdog();
    if (auto* const gasValve = definitionV4_->FindParameter<TVirtualZefoScalarParam>(kGasValveOpen))
        gasValve->SetValue(0.0);
    zefo::DrainQueue(definitionV4_->GetQueue(), kQueueWaitMs);
    definitionV4_->Refresh();
    zefo::PauseBlocking(kSettleMs);
    RestartLinkWatchdog();

    definitionV4_->GetQueue().Clear();
    definitionV4_->GetSecondQueue().Clear();
    adapterSegments_ = SplitAdapterImage(image);
    adapterUploadPreparing_ = true;
    adapterUploadRunning_ = true;
    adapterSegmentsSending_ = false;
    adapterUploadSucceeded_ = false;
    TOrganised1WireTransmission& run = *definitionV4_->GetOrganised1WireTransmission();
    Hook(run.OnSucceeded, static_cast<THandler>(&TKontrolerZefo_v4::HandleAdapterUpdateReply));
    Hook(run.OnFailed, static_cast<THandler>(&TKontrolerZefo_v4::ResetAdapterUpdate));
    run.Start();
}

void TKontrolerZefo_v4::HandleAdapterUpdateReply()
{
    // A late outcome after the caller's abort arms nothing.
    if (!adapterUploadPreparing_)
        return;
    RestartLinkWatchdog();
    TVZAdapterOBDPacket& start = *definitionV4_->GetUpdateStartPacket();
    const std::vector<std::uint8_t> answer = start.GetReplyData();
    if (start.WasSuccessful() && answer.size() == 1 && answer.front() == kReadyForSegments)
        BuildAdapterSegmentPackets();
    else
        ResetAdapterUpdate();
}

void TKontrolerZefo_v4::ResetAdapterUpdate()
{
    if (!adapterUploadPreparing_)
        return;
    adapterUploadPreparing_ = false;
    adapterUploadRunning_ = false;
    adapterUploadSucceeded_ = false;
    adapterSegments_.clear();
    AbortFirmwareUpdate();
    definitionV4_->GetClosingPacket()->Send();
    RestartLinkWatchdog();
}

void TKontrolerZefo_v4::BuildAdapterSegmentPackets()
{
    adapterUploadPreparing_ = false;
    ArmAdapterTransfer(AdapterFirmwareSegmentDescription(definitionV4_->GetLeadByte()));
}

void TKontrolerZefo_v4::ArmAdapterTransfer(const TOpisSposobuTransmisji1Wire& description)
{
    // The rest of the program's packets complete at once, untransmitted,
    // while the segments hold the line.
    definitionV4_->GetQueue().LockAsSuccess();
    definitionV4_->GetSecondQueue().LockAsSuccess();
    adapterUploadRunning_ = true;
    adapterSegmentsSending_ = true;
    adapterUploadSucceeded_ = false;
    adapterTransfer_.Arm(*GetOwnCommPort(), description, std::move(adapterSegments_));
    adapterSegments_.clear();
    RestartLinkWatchdog();
}

void TKontrolerZefo_v4::WysylajSegmentyFirmwareNa1Wire()
{
    if (!GetOwnCommPort() || !adapterSegmentsSending_)
        return;
    try {
        RestartLinkWatchdog();
        if (adapterTransfer_.Step())
            FinishAdapterUpdate();
    } catch (...) {
        // Ended as failed, so the next tick releases the link instead of
        // failing again.
        adapterTransfer_.Abandon();
        throw std::runtime_error("Error! WysylajSegmentyFirmwareNa1Wire");
    }
}

void TKontrolerZefo_v4::FinishAdapterUpdate()
{
    zefo::PauseBlocking(kReleaseMs);
    definitionV4_->GetQueue().Clear();
    definitionV4_->GetQueue().Unlock();
    definitionV4_->GetSecondQueue().Clear();
    definitionV4_->GetSecondQueue().Unlock();
    RestartLinkWatchdog();
    if (adapterUploadRunning_)
        definitionV4_->GetClosingPacket()->Send();
    adapterUploadSucceeded_ = adapterSegmentsSending_ && adapterTransfer_.HasSucceeded();
    adapterTransfer_.Abandon();
    adapterSegments_.clear();
    adapterUploadPreparing_ = false;
    adapterUploadRunning_ = false;
    adapterSegmentsSending_ = false;
    definitionV4_->Refresh();
}

void TKontrolerZefo_v4::FinishAdapterUpdateIfSending()
{
    if (!adapterUploadRunning_)
        return;
    FinishAdapterUpdate();
    adapterUploadSucceeded_ = false;
}

bool TKontrolerZefo_v4::IsAdapterUpdateIdle() { return !adapterUploadPreparing_ && !adapterUploadRunning_; }

bool TKontrolerZefo_v4::IsAdapterUpdateRunning() { return !IsAdapterUpdateIdle(); }

double TKontrolerZefo_v4::GetAdapterUpdateProgress()
{
    const std::int32_t count = adapterTransfer_.GetSegmentCount();
    // No segments yet counts as nothing sent.
    if (count == 0)
        return 1.0;
    return static_cast<double>(adapterTransfer_.GetSegmentsSent()) / count * 99.0 + 1.0;
}

bool TKontrolerZefo_v4::IsAdapterUpdateSucceeded() { return adapterUploadSucceeded_; }
