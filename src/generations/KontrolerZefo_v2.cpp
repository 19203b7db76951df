#include "KontrolerZefo_v2.h"

#include "CommPort.h"
#include "KontrolerMarkiZefo.h"
#include "ParameterNumbers.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "VirtZefoParamBucket.h"
#include "VirtualZefoScalarParam.h"
#include "VirtualZefoTransmissionQueue_v2.h"
#include "WireRequests.h"
#include "Zefo_v2.h"

#include <algorithm>
#include <stdexcept>

namespace {


constexpr unsigned kConnectionCode = zefo::par::Sterownik_KodPolaczenia;
constexpr unsigned kStartConnectionCode = zefo::par::Sterownik_KodPolaczeniaStartowy;
constexpr unsigned kOwnPacketPriority = 10;
// The identity parameters whose change may mean another controller.
constexpr unsigned kIdentityChanges[] = {
    zefo::par::InfoOBootloader_WersjaPlytki,         zefo::par::InfoOBootloader_TypSterownika,
    zefo::par::InfoOBootloader_ModelSterownika,      zefo::par::InfoOFirmware_MajorFirmwareVersion,
    zefo::par::InfoOFirmware_MinorFirmwareVersion,
};
// Transfer state of an upload that is being wound up.
constexpr std::uint8_t kTransferFinishing = 4;

} // namespace

int TKontrolerZefo_v2::responseTimeout_ = TKontrolerZefo_v2::kDefaultResponseTimeout;

TKontrolerZefo_v2::TKontrolerZefo_v2() = default;

TKontrolerZefo_v2::~TKontrolerZefo_v2()
{
    // The definition destroys its controller before its packets and
    // parameters; nothing of theirs may call into this object afterwards.
    for (auto& [event, closure] : subscriptions_)
        event->Remove(closure);
}

void TKontrolerZefo_v2::Hook(TVirtualZefoEvent& event, THandler handler)
{
    const std::pair<TVirtualZefoEvent*, TVirtualZefoClosure> entry(&event, TVirtualZefoClosure(this, handler));
    event.Add(entry.second);
    if (std::find(subscriptions_.begin(), subscriptions_.end(), entry) == subscriptions_.end())
        subscriptions_.push_back(entry);
}

void TKontrolerZefo_v2::Unhook(TVirtualZefoEvent& event, THandler handler)
{
    const std::pair<TVirtualZefoEvent*, TVirtualZefoClosure> entry(&event, TVirtualZefoClosure(this, handler));
    event.Remove(entry.second);
    std::erase(subscriptions_, entry);
}

void TKontrolerZefo_v2::HookPacket(const std::vector<std::uint8_t>& request, THandler handler)
{
    if (TVZTransmissionCombinedPacket_v2* packet = definition_->FindPacket(request))
        Hook(packet->SuccessEvent, handler);
}

void TKontrolerZefo_v2::HookParameter(unsigned number, bool valueSet, THandler handler)
{
    if (auto* parameter = definition_->FindParameter<TAVirtualZefoParamHandler>(number))
        Hook(valueSet ? parameter->ValueSetEvent : parameter->ChangeEvent, handler);
}

void TKontrolerZefo_v2::Attach(TZefo_v2* definition, zefo::DefinitionFactory* recogniser)
{
    definition_ = definition;
    recogniser_ = recogniser;

    linkWatchdog_.SetInterval(responseTimeout_);
    linkWatchdog_.Start();

    ownPacket_ = std::make_shared<TVZTransmissionCombinedPacket_v2>(&definition_->GetQueue(), kOwnPacketPriority);
    ownPacket_->SetOption(0);

    using K = TKontrolerZefo_v2;
    HookPacket(zefo::request::BootloaderInfo, &K::OnBootloaderInfoReceived);
    if (TVZTransmissionCombinedPacket_v2* live = definition_->GetLiveDataPacket()) {
        Hook(live->SuccessEvent, &K::OnLiveDataReceived);
        Hook(live->SuccessEvent, &K::CheckConnectionCode);
    }
    HookPacket(zefo::request::LiveData, &K::OnLiveDataReceived);
    HookPacket(zefo::request::LiveData, &K::CheckConnectionCode);
    for (const auto* request : {&zefo::request::CalibrationAbort, &zefo::request::AllSettings, &zefo::request::SettingsImagePart1,
                                &zefo::request::SettingsImage})
        HookPacket(*request, &K::CaptureStartConnectionCode);
    HookPacket(zefo::request::SettingsImage, &K::OnSettingsImageReceived);
    HookPacket(zefo::request::BootloaderInfo, &K::OnControllerIdentified);
    HookPacket(zefo::request::SettingsImage, &K::OnControllerIdentified);

    TVirtualZefoTransmissionQueue& mainQueue = definition_->GetQueue();
    Hook(mainQueue.FailureEvent, &K::OnTransmissionFailed);
    Hook(mainQueue.ResendEvent, &K::RestartLinkWatchdog);
    Hook(mainQueue.SuccessEvent, &K::RestartLinkWatchdog);
    Hook(definition_->GetSecondQueue().SuccessEvent, &K::RestartLinkWatchdog);

    HookParameter(zefo::par::Wtrysk_RodzajWtr, true, &K::OnInjectorTypeChanged);
    for (const unsigned number : kIdentityChanges)
        HookParameter(number, false, &K::OnFirmwareInfoChanged);
    FirmwareInfoChangedEvent.Add(this, &K::UpdateVersionDependentParameters);
    if (TKontrolerMarkiZefo_v2* hooks = definition_->GetMarki())
        FirmwareInfoChangedEvent.Add(hooks, &TKontrolerMarkiZefo_v2::AddBrandInjectorTypes);
    HookParameter(zefo::par::InfoOBootloader_WykonanieIloscCylindrow, true, &K::OnCylinderVariantChanged);
    HookParameter(zefo::par::InfoOBootloader_WykonanieIloscCylindrow, false, &K::OnCylinderVariantChanged);
    HookParameter(106, true, &K::OnWorkingPressureChanged);
    HookParameter(107, true, &K::OnMinimumPressureChanged);
    HookParameter(160, true, &K::OnGasLevelSensorKindChanged);
    Hook(definition_->GetRegistry().UpdatedEvent, &K::OnParametersChangedRecalculate);
    Hook(definition_->GetRegistry().UpdatedEvent, &K::OnParametersChanged);

    if (!dynamic_cast<TVirtualZefoTransmissionQueue_v2*>(&mainQueue))
        throw std::runtime_error("error! TKontrolerZefo_v2");

    ResetCollectedMaps();
}

bool TKontrolerZefo_v2::IsLinkUp() const { return definition_ && definition_->IsPortOpen(); }

void TKontrolerZefo_v2::Process()
{
    ++tickCount_;
    if (IsLinkUp() && linkWatchdog_.IsExpired() && tickCount_ > kWatchdogMinTicks && !definition_->GetQueue().Poll())
        DisconnectAndNotify();
    if (!definition_->CheckPortState()) {
        definition_->Disconnect();
        DisconnectedEvent.Fire();
    }
    UpdateWorkTimeCounters();
    WysylajSegmentyFirmware();
    UpdateCollectedMaps();
    for (TCollectedMap& map : maps_) {
        if (map.taken) {
            map.taken = false;
            map.newPoints = false;
        }
    }
}

void TKontrolerZefo_v2::DisconnectAndNotify()
{
    if (IsLinkUp())
        DisconnectedEvent.Fire();
    definition_->Disconnect();
}

void TKontrolerZefo_v2::RestartLinkWatchdog()
{
    linkWatchdog_.Restart();
    tickCount_ = 0;
}

void TKontrolerZefo_v2::OnTransmissionFailed()
{
    // Only the own packet may fail without ending the link.
    if (definition_->GetQueue().GetCurrentPacket() != ownPacket_.get())
        DisconnectAndNotify();
}

void TKontrolerZefo_v2::OnParametersChanged()
{
    if (!liveDataReceived_)
        return;
    changesSeen_ = true;
    ParametersChangedEvent.Fire();
}

void TKontrolerZefo_v2::OnParametersChangedRecalculate() { UpdateGeneralPetrolInjectionTime(); }

void TKontrolerZefo_v2::ClearFreshLiveData()
{
    if (liveDataReceived_ && changesSeen_) {
        liveDataReceived_ = false;
        changesSeen_ = false;
    }
}

void TKontrolerZefo_v2::OnFirmwareInfoChanged() { FirmwareInfoChangedEvent.Fire(); }

void TKontrolerZefo_v2::CaptureStartConnectionCode()
{
    auto* startCode = definition_->FindParameter<TVirtualZefoScalarParam>(kStartConnectionCode);
    if (!startCode)
        return;
    startCode->DecodeRawData();
    if (IsLinkUp() && startCode->IsChanged()) {
        referenceConnectionCode_ = static_cast<std::uint8_t>(static_cast<int>(startCode->GetValue()));
        referenceCodeKept_ = true;
    }
}

void TKontrolerZefo_v2::CheckConnectionCode()
{
    if (!referenceCodeKept_ || !IsLinkUp() || recognitionInstance_)
        return;
    auto* code = definition_->FindParameter<TVirtualZefoScalarParam>(kConnectionCode);
    if (!code)
        return;
    code->DecodeRawData();
    if (code->GetValue() != referenceConnectionCode_) {
        DisconnectedEvent.Fire();
        definition_->Disconnect();
    }
}

void TKontrolerZefo_v2::MarkAsRecognitionInstance()
{
    recognitionInstance_ = true;
    linkReady_ = true;
}

void TKontrolerZefo_v2::SetResponseTimeout(int seconds)
{
    responseTimeout_ = seconds;
    linkWatchdog_.SetInterval(seconds);
    linkWatchdog_.Start();
}

std::shared_ptr<TVirtualZefoCommPort> TKontrolerZefo_v2::GetCommPort() const
{
    return definition_ ? definition_->GetPort() : nullptr;
}

void TKontrolerZefo_v2::OnSettingsImageReceived()
{
    linkReady_ = true;
    awaitingFirstSettings_ = false;
    ownCommPort_ = definition_->GetPort();
    ownSocket_.reset();
    if (ownCommPort_)
        ownSocket_ = ownCommPort_->CreateSocket();
}

void TKontrolerZefo_v2::SetCommPort(std::shared_ptr<TVirtualZefoCommPort> port)
{
    ownCommPort_ = std::move(port);
    ownSocket_.reset();
    if (ownCommPort_)
        ownSocket_ = ownCommPort_->CreateSocket();
    linkReady_ = ownCommPort_ != nullptr;
}

void TKontrolerZefo_v2::AbortFirmwareUpdate()
{
    if (!updateRunning_)
        return;
    finishCounter_.Start();
    transferState_ = kTransferFinishing;
    succeeded_ = false;
    updateRunning_ = false;
    sentSegments_ = 0;
}

double TKontrolerZefo_v2::GetFirmwareUpdateProgress() const
{
    // No segments yet counts as nothing sent.
    if (segmentCount_ == 0)
        return 1.0;
    return static_cast<double>(sentSegments_) / segmentCount_ * 99.0 + 1.0;
}

void TKontrolerZefo_v2::AfterParametersLoaded()
{
    if (!IsLinkUp())
        return;
    TVZTransmissionCombinedPacket_v2* const settings = definition_->FindPacket(zefo::request::SettingsWrite);
    if (!settings)
        return;
    settings->Send();
    if (settingsWritePending_)
        Hook(settings->SuccessEvent, &TKontrolerZefo_v2::OnSettingsWritten);
}

void TKontrolerZefo_v2::OnSettingsWritten()
{
    if (!settingsWritePending_)
        return;
    if (TVZTransmissionCombinedPacket_v2* const settings = definition_->FindPacket(zefo::request::SettingsWrite))
        Unhook(settings->SuccessEvent, &TKontrolerZefo_v2::OnSettingsWritten);
    settingsWritePending_ = false;
    SettingsWrittenEvent.Fire();
}

void TKontrolerZefo_v2::SetAllParametersUnchanged()
{
    for (TVirtualZefoInternalParam* parameter : definition_->GetRegistry().GetParameterTable()) {
        if (auto* hard = dynamic_cast<TVirtualZefoHardParameter*>(parameter))
            hard->UnlockRawData();
    }
}
