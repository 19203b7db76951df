#include "Zefo_v2.h"

#include "BoundedWait.h"
#include "CommPort.h"
#include "DefinitionFactory.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v2.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"
#include "VirtualZefoTransmissionQueue_v2.h"
#include "WireRequests.h"

#include <algorithm>
#include <cmath>

namespace {


// Sends of the live-data packet that a wait during a firmware update asks for.
constexpr int kLiveDataRequestsDuringUpdate = 3;
// Slack on top of what the packet's settings allow, for the engine's own
// graces and one foreign exchange occupying the line.
constexpr std::uint32_t kWaitSlackMs = 1000;

// The identity a definition without a link starts with: the first hardware
// type the brand serves, in this order of preference.
struct TDefaultIdentity {
    std::uint8_t type;
    std::int32_t model;
};
constexpr TDefaultIdentity kDefaultIdentities[] = {{3, 3}, {4, 5}, {6, 6}, {7, 7}, {1, 2}};
constexpr std::int32_t kDefaultCylinderVariant = 4;

} // namespace

TZefo_v2::TZefo_v2(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile)
    : TVirtualZefoBase(std::move(port), languageFile)
{
    ReplaceQueue(std::make_unique<TVirtualZefoTransmissionQueue_v2>(this));
    secondQueue_ = std::make_unique<TVirtualZefoTransmissionQueue_v2>(this);
    if (GetPort()) {
        std::vector<TVirtualZefoCommPortSocket*> sockets;
        for (int i = 0; i < kSecondQueueSockets; ++i) {
            secondSockets_.push_back(GetPort()->CreateSocket());
            sockets.push_back(secondSockets_.back().get());
        }
        secondQueue_->SetSockets(std::move(sockets));
    } else {
        secondQueue_->SetSocket(nullptr);
    }
}

TZefo_v2::~TZefo_v2()
{
    // The controllers go first, while the packets and parameters they are
    // subscribed to still exist.
    kontroler_.reset();
    marki_.reset();
}

void TZefo_v2::CreateParameters()
{
    CreatePacketSet();
    CreateParameterGroups();
}

void TZefo_v2::CompleteParameters() { FinishPacketSet(); }

void TZefo_v2::CreateParameterGroups()
{
    CreateIdentityParameters();
    CreateSettingsParameters();
    CreateCorrectionParameters();
    CreateLiveValueParameters();
    CreateMapAndStateParameters();
}

void TZefo_v2::SetKontroler(std::unique_ptr<TKontrolerZefo_v2> kontroler) { kontroler_ = std::move(kontroler); }

void TZefo_v2::SetMarki(std::unique_ptr<TKontrolerMarkiZefo_v2> marki) { marki_ = std::move(marki); }

TAKontrolerZefo_v2* TZefo_v2::GetKontroler() { return kontroler_.get(); }

void TZefo_v2::Initialize(zefo::DefinitionFactory* recogniser)
{
    TVirtualZefoBase::Initialize(recogniser);
    if (!kontroler_)
        kontroler_ = std::make_unique<TKontrolerZefo_v2>();
    if (!marki_)
        marki_ = std::make_unique<TKontrolerMarkiZefo_v2>();
    GetRegistry().AttachAllToOwner(this);
    kontroler_->Attach(this, recogniser);
    marki_->SetDefinition(this);
    if (IsPortOpen())
        return;
    TInfoOFirmware record;
    for (const TDefaultIdentity& identity : kDefaultIdentities) {
        if (marki_->IsHardwareTypeSupported(identity.type)) {
            record.model = identity.model;
            record.cylinderVariant = kDefaultCylinderVariant;
            break;
        }
    }
    kontroler_->SetFirmwareInfo(record);
}

void TZefo_v2::SetLanguageFile(const QString& fileName)
{
    TVirtualZefoBase::SetLanguageFile(fileName);
    const QString text = Translate(QStringLiteral("ParCustom1"));
    if (par161_)
        par161_->SetValueName(1, QStringLiteral("CT-04-2K ") + text);
    if (par162_)
        par162_->SetValueName(1, QStringLiteral("CT-02-2K ") + text);
}

void TZefo_v2::ProcessQueues()
{
    GetQueue().Process();
    secondQueue_->Process();
}

void TZefo_v2::Process()
{
    ProcessQueues();
    GetRegistry().LatchChangeFlags();
    GetRegistry().DecodeAll();
    if (kontroler_)
        kontroler_->Process();
    if (marki_)
        marki_->Process();
}

void TZefo_v2::Refresh()
{
    TVirtualZefoBase::Refresh();
    if (!kontroler_)
        return;
    kontroler_->Process();
    if (marki_)
        marki_->Process();
}

bool TZefo_v2::Disconnect()
{
    secondQueue_->SetSocket(nullptr);
    secondQueue_->Clear();
    GetQueue().SetSocket(nullptr);
    GetQueue().Clear();
    detached_ = true;
    if (kontroler_)
        kontroler_->ClearLinkReady();
    return TVirtualZefoBase::Disconnect();
}

bool TZefo_v2::CanReachController() const { return GetSocket() != nullptr && !detached_; }

std::uint32_t TZefo_v2::WaitLimitMs(const TVZTransmissionCombinedPacket_v2& packet, int requests) const
{
    const TVirtualZefoCommPort& port = *GetPort();
    const double bytesPerMs = std::max<std::uint32_t>(port.GetBytesPerSecond(), 1) / 1000.0;
    // Twice the line time of a request and a full reply, as the engine's
    // deadlines allow for, and the pause after a time-out.
    const double lineMs = 2.0 * (packet.GetRequest().size() + packet.GetReplyFrameLength()) / bytesPerMs;
    const double perSend = std::max(packet.GetReplyTimeout(), 0) + std::max(port.GetAnswerTimeout(), 0) + lineMs
        + packet.GetTimeoutPause();
    const int sends = std::max(packet.GetMaxRetries(), 1) * std::max(requests, 1);
    return static_cast<std::uint32_t>(std::ceil(perSend * (sends + 1))) + kWaitSlackMs;
}

template <typename Busy, typename Step>
void TZefo_v2::WaitBounded(TVirtualZefoTransmissionQueue& queue, const TVZTransmissionCombinedPacket_v2& packet,
                           int requests, Busy busy, Step step)
{
    // Something that keeps the queue busy beyond what the packet's sends can
    // take is cut off; the caller must not hang on it.
    if (!zefo::WaitWhile(busy, step, WaitLimitMs(packet, requests)))
        queue.Clear();
}

bool TZefo_v2::ReadSettingsImageAndWait()
{
    TVZTransmissionCombinedPacket_v2* const request = FindPacket(zefo::request::SettingsImage);
    if (request && CanReachController()) {
        request->Send();
        WaitBounded(
            GetQueue(), *request, 1, [this] { return GetQueue().Poll(); }, [this] { Process(); });
    }
    Process();
    return true;
}

bool TZefo_v2::ReadAllSettingsAndWait()
{
    if (kontroler_ && kontroler_->IsRecognitionInstance())
        return false;
    TVZTransmissionCombinedPacket_v2* const request = FindPacket(zefo::request::AllSettings);
    // Without a link the queue would complete the request without a reply.
    if (!request || !CanReachController())
        return false;
    request->Send();
    WaitBounded(
        GetQueue(), *request, 1, [this] { return GetQueue().Poll(); }, [this] { Process(); });
    return request->WasSuccessful();
}

bool TZefo_v2::RequestLiveData()
{
    if (GetQueue().Poll())
        return false;
    if (kontroler_ && kontroler_->IsFirmwareUpdateRunning())
        return false;
    if (!IsPortOpen() || !liveDataPacket_)
        return false;
    // One live-data request at a time: a mark that comes while the last one
    // is still queued or on the line is skipped, or every mark of a lost
    // reply would queue another identical request.
    if (secondQueue_->Contains(liveDataPacket_.get()) || secondQueue_->IsInFlight(liveDataPacket_.get()))
        return false;
    liveDataPacket_->Send();
    return true;
}

bool TZefo_v2::RequestLiveDataAndWait()
{
    if (!kontroler_)
        return false;
    if (kontroler_->IsFirmwareUpdateRunning() && liveDataPacket_) {
        for (int i = 0; i < kLiveDataRequestsDuringUpdate; ++i)
            liveDataPacket_->Send();
        if (CanReachController()) {
            WaitBounded(
                *secondQueue_, *liveDataPacket_, kLiveDataRequestsDuringUpdate,
                [this] { return secondQueue_->IsBusy(); }, [this] { secondQueue_->Process(); });
        } else {
            while (secondQueue_->IsBusy())
                secondQueue_->Process();
        }
    }
    return kontroler_->HasFreshLiveData();
}

void TZefo_v2::LoadParameters(TSerializacjaDanych& stream)
{
    TVirtualZefoBase::LoadParameters(stream);
    // A packet encodes its parameters' values as it goes out: the loaded raw
    // data must become those values first, or the controller would get the
    // previous settings and the loaded ones would be overwritten.
    GetRegistry().LatchChangeFlags();
    GetRegistry().DecodeAll();
    if (IsPortOpen() && kontroler_)
        kontroler_->AfterParametersLoaded();
}

void TZefo_v2::SaveSettings(TSerializacjaDanych& stream)
{
    if (!kontroler_)
        throw std::logic_error("TZefo_v2::SaveSettings before Initialize");
    kontroler_->SaveSettings(stream);
}

bool TZefo_v2::LoadSettings(TSerializacjaDanych& stream)
{
    if (!kontroler_)
        return false;
    std::int32_t formatVersion = 0;
    TInfoOFirmware fileFirmware;
    return kontroler_->LoadSettings(stream, formatVersion, fileFirmware) == 0;
}

std::shared_ptr<TZefo_v2> TZefo_v2::CreateDefinitionFromFirmwareInfo()
{
    if (!kontroler_ || !kontroler_->GetRecogniser())
        return nullptr;
    TInfoOFirmware record = kontroler_->GetFirmwareInfo();
    if (par1_)
        record.generation = static_cast<std::int32_t>(par1_->GetValue());
    return kontroler_->GetRecogniser()->CreateZefo(record, GetPort(), true);
}

TVZTransmissionCombinedPacket_v2* TZefo_v2::FindPacket(const Bytes& request) const
{
    const auto found = packets_.find(request);
    return found != packets_.end() ? found->second.get() : nullptr;
}

TVZTransmissionCombinedPacket_v2& TZefo_v2::Packet(const Bytes& request) const
{
    TVZTransmissionCombinedPacket_v2* const packet = FindPacket(request);
    if (!packet)
        throw std::out_of_range("TZefo_v2: no packet with these request bytes");
    return *packet;
}

std::shared_ptr<TVZTransmissionCombinedPacket_v2> TZefo_v2::AddPacket(const Bytes& request, unsigned priority)
{
    return AddPacket(request, std::make_shared<TVZTransmissionCombinedPacket_v2>(&GetQueue(), priority));
}
