/*
 * Base application-side controller. Attach binds it to a definition and hooks packet, queue and
 * parameter events from two tables and a few fixed ones; each subscription is recorded so the
 * destructor can remove it. Process is called each tick: it watches the link with a watchdog that
 * any queue success restarts, drops the link on port loss or when a packet other than its own
 * fails, and advances work counters, firmware segments and collected maps. Connection codes
 * captured from settings reads are compared against each live-data frame. Loading settings sends
 * the settings write, and SettingsWrittenEvent fires once when a write is pending.
 */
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
#include <string>

namespace {


constexpr unsigned kConnectionCode = zefo::par::Sterownik_KodPolaczenia;
constexpr unsigned kStartConnectionCode = zefo::par::Sterownik_KodPolaczeniaStartowy;
// Priority of the controller's own packet on the main queue, the only packet whose failure does
// not drop the link.
constexpr unsigned kOwnPacketPriority = 10;
// Transfer state of an upload that is being wound up.
constexpr std::uint8_t kTransferFinishing = 4;

} // namespace

// Shared by every instance: SetResponseTimeout on one instance changes the interval that later
// Attach calls use.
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
    // The event always gets the closure, but the list keeps each event-closure pair once, so the
    // destructor removes a pair hooked twice only once.
    const std::pair<TVirtualZefoEvent*, TVirtualZefoClosure> entry(&event, TVirtualZefoClosure(this, handler));
    event.Add(entry.second);
    if (std::find(subscriptions_.begin(), subscriptions_.end(), entry) == subscriptions_.end())
        subscriptions_.push_back(entry);
}

void TKontrolerZefo_v2::Unhook(TVirtualZefoEvent& event, THandler handler)
{
    const std::pair<TVirtualZefoEvent*, TVirtualZefoClosure> entry(&event, TVirtualZefoClosure(this, handler));
    event.Remove(entry.second);
    // std::erase drops every equal entry, so one Unhook forgets a pair whatever its count.
    std::erase(subscriptions_, entry);
}

TVZTransmissionCombinedPacket_v2& TKontrolerZefo_v2::RequirePacket(const std::vector<std::uint8_t>& request) const
{
    TVZTransmissionCombinedPacket_v2* const packet = definition_->FindPacket(request);
    // Throws instead of returning null, so Attach fails at once on a definition that lacks a
    // required packet.
    if (!packet)
        throw std::logic_error("TKontrolerZefo_v2: the definition has no packet " + zefo::request::Describe(request));
    return *packet;
}

void TKontrolerZefo_v2::HookPacket(const std::vector<std::uint8_t>& request, THandler handler)
{
    Hook(RequirePacket(request).SuccessEvent, handler);
}

void TKontrolerZefo_v2::HookParameter(unsigned number, bool valueSet, THandler handler)
{
    auto* const parameter = definition_->FindParameter<TAVirtualZefoParamHandler>(number);
    if (!parameter)
        throw std::logic_error("TKontrolerZefo_v2: the definition has no parameter " + std::to_string(number));
    // valueSet true hooks ValueSetEvent; false hooks ChangeEvent.
    Hook(valueSet ? parameter->ValueSetEvent : parameter->ChangeEvent, handler);
}

std::span<const TKontrolerZefo_v2::PacketHook> TKontrolerZefo_v2::PacketHooks()
{
    using K = TKontrolerZefo_v2;
    namespace request = zefo::request;
    // Entries are hooked in table order, and a request may appear several times: SettingsImage
    // gets three handlers.
    static const PacketHook hooks[] = {
        {&request::BootloaderInfo, &K::OnBootloaderInfoReceived},
        {&request::LiveData, &K::OnLiveDataReceived},
        {&request::LiveData, &K::CheckConnectionCode},
        {&request::CalibrationAbort, &K::CaptureStartConnectionCode},
        {&request::AllSettings, &K::CaptureStartConnectionCode},
        {&request::SettingsImagePart1, &K::CaptureStartConnectionCode},
        {&request::SettingsImage, &K::CaptureStartConnectionCode},
        {&request::SettingsImage, &K::OnSettingsImageReceived},
        {&request::BootloaderInfo, &K::OnControllerIdentified},
        {&request::SettingsImage, &K::OnControllerIdentified},
    };
    return hooks;
}

std::span<const TKontrolerZefo_v2::ParameterHook> TKontrolerZefo_v2::ParameterHooks()
{
    using K = TKontrolerZefo_v2;
    namespace par = zefo::par;
    static const ParameterHook hooks[] = {
        {par::Wtrysk_RodzajWtr, true, &K::OnInjectorTypeChanged},
        // A change of the identity may mean another controller.
        {par::InfoOBootloader_WersjaPlytki, false, &K::OnFirmwareInfoChanged},
        {par::InfoOBootloader_TypSterownika, false, &K::OnFirmwareInfoChanged},
        {par::InfoOBootloader_ModelSterownika, false, &K::OnFirmwareInfoChanged},
        {par::InfoOFirmware_MajorFirmwareVersion, false, &K::OnFirmwareInfoChanged},
        {par::InfoOFirmware_MinorFirmwareVersion, false, &K::OnFirmwareInfoChanged},
        {par::InfoOBootloader_WykonanieIloscCylindrow, true, &K::OnCylinderVariantChanged},
        {par::InfoOBootloader_WykonanieIloscCylindrow, false, &K::OnCylinderVariantChanged},
        {106, true, &K::OnWorkingPressureChanged},
        {107, true, &K::OnMinimumPressureChanged},
        {160, true, &K::OnGasLevelSensorKindChanged},
    };
    return hooks;
}

std::vector<std::vector<std::uint8_t>> TKontrolerZefo_v2::RequiredPackets()
{
    // SettingsWrite comes first even though it is not in the table, because Attach also requires
    // it; every other request is listed once, in table order.
    std::vector<std::vector<std::uint8_t>> requests{zefo::request::SettingsWrite};
    for (const PacketHook& hook : PacketHooks()) {
        if (std::find(requests.begin(), requests.end(), *hook.request) == requests.end())
            requests.push_back(*hook.request);
    }
    return requests;
}

std::vector<unsigned> TKontrolerZefo_v2::RequiredParameters()
{
    std::vector<unsigned> numbers;
    // A number that repeats, such as the cylinder variant hooked for both events, is listed once.
    for (const ParameterHook& hook : ParameterHooks()) {
        if (std::find(numbers.begin(), numbers.end(), hook.number) == numbers.end())
            numbers.push_back(hook.number);
    }
    return numbers;
}

void TKontrolerZefo_v2::Attach(TZefo_v2* definition, zefo::DefinitionFactory* recogniser)
{
    definition_ = definition;
    recogniser_ = recogniser;

    // Starts the watchdog with the shared timeout before any hook can restart it.
    linkWatchdog_.SetInterval(responseTimeout_);
    linkWatchdog_.Start();

    // OnTransmissionFailed compares the failing packet against this one.
    ownPacket_ = std::make_shared<TVZTransmissionCombinedPacket_v2>(&definition_->GetQueue(), kOwnPacketPriority);
    ownPacket_->SetOption(0);

    TVZTransmissionCombinedPacket_v2* const live = definition_->GetLiveDataPacket();
    // The second-queue live-data packet is required; its success drives the connection-code check.
    if (!live)
        throw std::logic_error("TKontrolerZefo_v2: the definition has no second-queue live-data packet");
    using K = TKontrolerZefo_v2;
    Hook(live->SuccessEvent, &K::OnLiveDataReceived);
    Hook(live->SuccessEvent, &K::CheckConnectionCode);
    for (const PacketHook& hook : PacketHooks())
        HookPacket(*hook.request, hook.handler);

    TVirtualZefoTransmissionQueue& mainQueue = definition_->GetQueue();
    Hook(mainQueue.FailureEvent, &K::OnTransmissionFailed);
    Hook(mainQueue.ResendEvent, &K::RestartLinkWatchdog);
    Hook(mainQueue.SuccessEvent, &K::RestartLinkWatchdog);
    Hook(definition_->GetSecondQueue().SuccessEvent, &K::RestartLinkWatchdog);

    for (const ParameterHook& hook : ParameterHooks())
        HookParameter(hook.number, hook.valueSet, hook.handler);
    FirmwareInfoChangedEvent.Add(this, &K::UpdateVersionDependentParameters);
    // The brand's injector types are added to the event only when the definition has brand hooks.
    if (TKontrolerMarkiZefo_v2* hooks = definition_->GetMarki())
        FirmwareInfoChangedEvent.Add(hooks, &TKontrolerMarkiZefo_v2::AddBrandInjectorTypes);
    // Loaded settings go out through it (AfterParametersLoaded).
    RequirePacket(zefo::request::SettingsWrite);
    // Recalculation is hooked before OnParametersChanged.
    Hook(definition_->GetRegistry().UpdatedEvent, &K::OnParametersChangedRecalculate);
    Hook(definition_->GetRegistry().UpdatedEvent, &K::OnParametersChanged);

    // Throws when the main queue is not the generation-2 queue type.
    if (!dynamic_cast<TVirtualZefoTransmissionQueue_v2*>(&mainQueue))
        throw std::runtime_error("error! TKontrolerZefo_v2");

    ResetCollectedMaps();
}

bool TKontrolerZefo_v2::IsLinkUp() const { return definition_ && definition_->IsPortOpen(); }

void TKontrolerZefo_v2::Process()
{
    ++tickCount_;
    // Dropping the link needs all four: an open port, an expired watchdog, more than
    // kWatchdogMinTicks ticks since the last restart, and a main-queue Poll that returns false.
    if (IsLinkUp() && linkWatchdog_.IsExpired() && tickCount_ > kWatchdogMinTicks && !definition_->GetQueue().Poll())
        DisconnectAndNotify();
    // A lost port disconnects and fires DisconnectedEvent without the link-up check that
    // DisconnectAndNotify makes.
    if (!definition_->CheckPortState()) {
        definition_->Disconnect();
        DisconnectedEvent.Fire();
    }
    UpdateWorkTimeCounters();
    WysylajSegmentyFirmware();
    UpdateCollectedMaps();
    // Maps a reader took since the last tick lose their taken and new-points marks, after
    // UpdateCollectedMaps has run.
    for (TCollectedMap& map : maps_) {
        if (map.taken) {
            map.taken = false;
            map.newPoints = false;
        }
    }
}

void TKontrolerZefo_v2::DisconnectAndNotify()
{
    // Fires before disconnecting, while IsLinkUp can still be true; when the link is already down,
    // nothing fires.
    if (IsLinkUp())
        DisconnectedEvent.Fire();
    definition_->Disconnect();
}

void TKontrolerZefo_v2::RestartLinkWatchdog()
{
    linkWatchdog_.Restart();
    // Zeroing the tick count keeps Process from dropping the link for at least kWatchdogMinTicks
    // more ticks.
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
    // Changes before the first live data fire nothing; ClearFreshLiveData resets both marks only
    // once both are set.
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
        // Truncated to int, then narrowed to 8 bits; stored only when the link is up and the
        // decoded value changed.
        referenceConnectionCode_ = static_cast<std::uint8_t>(static_cast<int>(startCode->GetValue()));
        referenceCodeKept_ = true;
    }
}

void TKontrolerZefo_v2::CheckConnectionCode()
{
    // With no captured code, or in a recognition instance, the check is skipped.
    if (!referenceCodeKept_ || !IsLinkUp() || recognitionInstance_)
        return;
    auto* code = definition_->FindParameter<TVirtualZefoScalarParam>(kConnectionCode);
    if (!code)
        return;
    code->DecodeRawData();
    // Any difference, for example reference 5 against live 6, fires DisconnectedEvent and then
    // disconnects.
    if (code->GetValue() != referenceConnectionCode_) {
        DisconnectedEvent.Fire();
        definition_->Disconnect();
    }
}

void TKontrolerZefo_v2::MarkAsRecognitionInstance()
{
    recognitionInstance_ = true;
    // Marks the link ready at once and turns off the connection-code check.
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
    // Takes the definition's port as its own and opens a fresh socket; a null port leaves no
    // socket.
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
    // A null port clears linkReady_.
    linkReady_ = ownCommPort_ != nullptr;
}

void TKontrolerZefo_v2::AbortFirmwareUpdate()
{
    // Does nothing when no update runs; otherwise marks the update as finishing and failed with no
    // segments sent, and starts the finish counter.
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
    // Maps sent over total onto 1 to 100: 5 of 10 sent gives 0.5 × 99 + 1 = 50.5.
    return static_cast<double>(sentSegments_) / segmentCount_ * 99.0 + 1.0;
}

void TKontrolerZefo_v2::AfterParametersLoaded()
{
    // Nothing is sent while the link is down, and no hook is added then.
    if (!IsLinkUp())
        return;
    TVZTransmissionCombinedPacket_v2& settings = RequirePacket(zefo::request::SettingsWrite);
    settings.Send();
    // The handler is hooked only while a write is pending; OnSettingsWritten unhooks itself, so
    // SettingsWrittenEvent fires once per pending write.
    if (settingsWritePending_)
        Hook(settings.SuccessEvent, &TKontrolerZefo_v2::OnSettingsWritten);
}

void TKontrolerZefo_v2::OnSettingsWritten()
{
    if (!settingsWritePending_)
        return;
    Unhook(RequirePacket(zefo::request::SettingsWrite).SuccessEvent, &TKontrolerZefo_v2::OnSettingsWritten);
    settingsWritePending_ = false;
    SettingsWrittenEvent.Fire();
}

void TKontrolerZefo_v2::SetAllParametersUnchanged()
{
    for (TVirtualZefoInternalParam* parameter : definition_->GetRegistry().GetParameterTable()) {
        // Only hard parameters are touched; the cast skips every other parameter kind.
        if (auto* hard = dynamic_cast<TVirtualZefoHardParameter*>(parameter))
            hard->UnlockRawData();
    }
}
