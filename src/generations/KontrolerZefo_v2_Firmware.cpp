#include "KontrolerZefo_v2.h"

#include "BoundedWait.h"
#include "Clock.h"
#include "CommPort.h"
#include "GenerationNumbers.h"
#include "ParameterNumbers.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "VirtualZefoScalarParam.h"
#include "VirtualZefoTransmissionQueue_v2.h"
#include "WireRequests.h"
#include "Zefo_v2.h"

#include <chrono>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <thread>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The settings-image read of a port of its own, checksum included; a boot
// loader answers it with its information frame.
const Bytes kIdentificationRequest{0xF0, 0x0C, 0x01, 0xFD};
// Lead byte and the two length bytes, which a variable-length answer skips.
const Bytes kIdentificationHeader{0xF0, 0x00, 0x00};
constexpr std::int32_t kIdentificationExtraMs = 500;

constexpr unsigned kBootloaderModel = zefo::par::InfoOBootloader_ModelSterownika;
constexpr std::uint8_t kSegmentAccepted = 0x00;
constexpr std::int32_t kSegmentExtraAnswerMs = 100;
// A segment is sent at most this many times plus one.
constexpr std::uint32_t kSegmentSendLimit = 3;

constexpr double kStartDelaySeconds = 0.55;
constexpr double kFinishDelaySeconds = 2.0;
// Pause between emptying the queues and taking the link over.
using zefo::gen::kSettleMs;
// Pause after the link has been released.
using zefo::gen::kReleaseMs;

// Bounds of the waits that block the thread while the upload starts: longer
// than every send, repeat and grace of the port engine and the packets
// allows, so they end only on a link that is stuck.
using zefo::gen::kQueueWaitMs;
constexpr std::uint32_t kExchangeWaitMs = 15000;

enum ETransferState : std::uint8_t {
    kStateStartDelay = 0,
    kStateSend = 1,
    kStateAwait = 2,
    kStateAccepted = 3,
    kStateFinishing = 4,
};


// Segment k: its 272 image bytes and their sum modulo 256.
Bytes SegmentFrame(const Bytes& image, std::uint32_t k)
{
    const std::size_t size = TKontrolerZefo_v2::kFirmwareSegmentSize;
    const auto first = image.begin() + static_cast<std::ptrdiff_t>(k * size);
    Bytes frame(first, first + static_cast<std::ptrdiff_t>(size));
    frame.push_back(static_cast<std::uint8_t>(std::accumulate(frame.begin(), frame.end(), 0u)));
    return frame;
}


} // namespace

QString TKontrolerZefo_v2::CheckFirmwareImage(const std::vector<std::uint8_t>& image)
{
    if (image.empty())
        return QStringLiteral("The firmware image is empty.");
    if (image.size() % kFirmwareSegmentSize != 0) {
        return QStringLiteral("The firmware image is %1 bytes long, which is not a whole number of %2-byte segments.")
            .arg(image.size())
            .arg(kFirmwareSegmentSize);
    }
    return {};
}

void TKontrolerZefo_v2::StartFirmwareUpdate(double expectedModel, std::vector<std::uint8_t> image)
{
    // A bad image is refused before anything reaches the controller: no
    // settings read, no pause, no boot-loader request.
    if (!definition_ || !CheckFirmwareImage(image).isEmpty())
        return;
    auto* const model = definition_->FindParameter<TVirtualZefoScalarParam>(kBootloaderModel);
    if (!ownSocket_ || !model || model->GetValue() != expectedModel || updateRunning_ || finishCounter_.IsRunning())
        return;
    const bool portOpen = definition_->IsPortOpen();
    if (!portOpen && !awaitingFirstSettings_)
        return;
    if (!awaitingFirstSettings_)
        definition_->ReadSettingsImageAndWait();
    TVirtualZefoTransmissionQueue& mainQueue = definition_->GetQueue();
    TVirtualZefoTransmissionQueue& secondQueue = definition_->GetSecondQueue();
    if (definition_->IsPortOpen()) {
        zefo::DrainQueue(mainQueue, kQueueWaitMs);
        zefo::DrainQueue(secondQueue, kQueueWaitMs);
    }
    zefo::PauseBlocking(kSettleMs);

    image_ = std::move(image);
    segmentCount_ = static_cast<std::uint32_t>(image_.size() / kFirmwareSegmentSize);

    updateRunning_ = true;
    mainQueue.Clear();
    secondQueue.Clear();
    mainQueue.SetSocket(ownSocket_.get());
    if (ownCommPort_ != definition_->GetPort() && !IdentifyBootloaderOnOwnPort()) {
        updateRunning_ = false;
        return;
    }
    if (!RequestBootloaderInfo()) {
        updateRunning_ = false;
        return;
    }
    PrepareFirmwareTransfer();
}

bool TKontrolerZefo_v2::IdentifyBootloaderOnOwnPort()
{
    TVZTransmissionCombinedPacket_v2& info = definition_->Packet(zefo::request::BootloaderInfo);
    TVirtualZefoCommPortSocket& socket = *ownSocket_;
    socket.SetRequest(kIdentificationRequest);
    socket.SetAnswerHeader(kIdentificationHeader);
    socket.SetVariableLength(true);
    socket.SetAnswerLength(info.GetReplyFrameLength());
    socket.SetExtraAnswerTime(kIdentificationExtraMs);
    socket.Start();
    if (!zefo::WaitWhile([&socket] { return socket.Poll(); }, [] {}, kExchangeWaitMs)) {
        socket.Release();
        return false;
    }
    if (socket.IsFailed() || !info.IsReplyValid(socket.GetAnswer()))
        return false;
    auto* const model = definition_->FindParameter<TVirtualZefoScalarParam>(kBootloaderModel);
    const double remembered = std::trunc(model->GetValue());
    // The answer completes the information packet, whose handler stores it
    // in the boot-loader parameters.
    info.OnSocketDone(&socket);
    model->DecodeRawData();
    return model->GetValue() == remembered;
}

bool TKontrolerZefo_v2::RequestBootloaderInfo()
{
    TVirtualZefoTransmissionQueue& mainQueue = definition_->GetQueue();
    mainQueue.Clear();
    definition_->GetSecondQueue().Clear();
    TVZTransmissionCombinedPacket_v2& info = definition_->Packet(zefo::request::BootloaderInfo);
    info.Send();
    zefo::DrainQueue(mainQueue, kQueueWaitMs);
    return info.WasSuccessful();
}

void TKontrolerZefo_v2::PrepareFirmwareTransfer()
{
    TVirtualZefoTransmissionQueue& mainQueue = definition_->GetQueue();
    TVirtualZefoTransmissionQueue& secondQueue = definition_->GetSecondQueue();
    mainQueue.Clear();
    secondQueue.Clear();
    mainQueue.LockAsSuccess();
    secondQueue.LockAsSuccess();

    transferArmed_ = true;
    succeeded_ = false;
    sentSegments_ = 0;
    sendAttempts_ = 0;
    transferState_ = kStateStartDelay;

    startDelayCounter_.SetInterval(kStartDelaySeconds);
    startDelayCounter_.Restart();
    finishCounter_.Stop();
    finishCounter_.SetInterval(kFinishDelaySeconds);
    RestartLinkWatchdog();
}

void TKontrolerZefo_v2::WysylajSegmentyFirmware()
{
    if (!ownSocket_ || !transferArmed_)
        return;
    try {
        RestartLinkWatchdog();
        if (transferState_ == kStateStartDelay && startDelayCounter_.IsExpired())
            transferState_ = kStateSend;
        switch (transferState_) {
        case kStateSend:
            SendFirmwareSegment();
            break;
        case kStateAwait:
            TakeFirmwareSegmentAnswer();
            if (transferState_ == kStateAccepted)
                CountAcceptedFirmwareSegment();
            break;
        case kStateAccepted:
            CountAcceptedFirmwareSegment();
            break;
        case kStateFinishing:
            if (finishCounter_.IsExpired())
                FinishFirmwareTransfer();
            break;
        default:
            break;
        }
    } catch (...) {
        throw std::runtime_error("Error! WysylajSegmentyFirmware");
    }
}

void TKontrolerZefo_v2::SendFirmwareSegment()
{
    ++sendAttempts_;
    TVirtualZefoCommPortSocket& socket = *ownSocket_;
    socket.SetRequest(SegmentFrame(image_, sentSegments_));
    socket.SetAnswerHeader({});
    socket.SetVariableLength(false);
    socket.SetAnswerLength(1);
    socket.SetExtraAnswerTime(kSegmentExtraAnswerMs);
    socket.Start();
    transferState_ = kStateAwait;
}

void TKontrolerZefo_v2::TakeFirmwareSegmentAnswer()
{
    TVirtualZefoCommPortSocket& socket = *ownSocket_;
    if (socket.Poll())
        return;
    const Bytes answer = socket.GetAnswer();
    const bool accepted = !socket.IsFailed() && answer.size() == 1 && answer.front() == kSegmentAccepted;
    // A segment the boot loader took counts even on its last allowed send;
    // only a segment that was never taken ends the transfer.
    if (accepted) {
        transferState_ = kStateAccepted;
        return;
    }
    transferState_ = kStateSend;
    if (sendAttempts_ > kSegmentSendLimit) {
        transferState_ = kStateFinishing;
        succeeded_ = false;
        finishCounter_.Start();
    }
}

void TKontrolerZefo_v2::CountAcceptedFirmwareSegment()
{
    ++sentSegments_;
    sendAttempts_ = 0;
    if (sentSegments_ < segmentCount_) {
        transferState_ = kStateSend;
        return;
    }
    transferState_ = kStateFinishing;
    succeeded_ = true;
    finishCounter_.Start();
}

void TKontrolerZefo_v2::FinishFirmwareTransfer()
{
    transferArmed_ = false;
    updateRunning_ = false;
    TVirtualZefoTransmissionQueue* const queues[] = {&definition_->GetQueue(), &definition_->GetSecondQueue()};
    for (TVirtualZefoTransmissionQueue* queue : queues) {
        queue->Clear();
        queue->Unlock();
    }
    definition_->Disconnect();
    zefo::PauseBlocking(kReleaseMs);
    OnFirmwareTransferIdle();
}
