// The connection state machine: one tick of TKontrolerAplikacji::Process
// every 20 ms, and the transitions other components ask for.

#include "KontrolerAplikacji.h"

#include "Clock.h"
#include "CommPortFTDI.h"
#include "CommPortRS232.h"
#include "DialogBox.h"
#include "ExceptionReport.h"
#include "FlagScope.h"
#include "InicjalizatorWersji.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v2.h"
#include "NextMessagePlaceholders.h"
#include "ParameterNumbers.h"
#include "PortAutoSearch.h"
#include "VirtualZefoInterfaces.h"
#include "Zefo_v2.h"

#include <QCoreApplication>

#include <new>
#include <string>

namespace {

using zefo::box::kWarning;
using zefo::box::kInformation;

constexpr unsigned kResetsSinceLastConnection = zefo::par::Sterownik_IloscResetowOdOstatniegoPolaczenia;
constexpr unsigned kServiceOverdue = zefo::par::Bledy_BladBrakPrzegladu;
// The auto-search goes over the port lists this many times.
constexpr int kAutoSearchRounds = 2;

const QString kTickFailure = QStringLiteral("TKontrolerAplikacji::Process() - ");
using zefo::next_message::AddFloat;
using zefo::next_message::AddInt;
using zefo::next_message::AddText;

// The value of a scalar parameter; nullopt when the definition lacks it.
std::optional<double> ScalarValue(TZefo_v2& zefo, unsigned number)
{
    TAVirtualZefoScalarParam* scalar = nullptr;
    if (!zefo.GetScalarParam(number, scalar) || !scalar)
        return std::nullopt;
    return scalar->GetValue();
}

} // namespace

// One tick of the state machine, entered from the process timer. The flag turns away a second
// entry while one tick is still running, because recognition and Evaluate keep the event loop
// turning.
void TKontrolerAplikacji::Process(TObject*)
{
    if (processBusy)
        return;
    const zefo::FlagScope busy(processBusy);
    // The timer stays off for the whole tick, so a slow recognition or message box does not stack
    // ticks. It is switched on again after any of the caught exceptions, which are reported with
    // the tick prefix rather than propagated.
    processTimer->SetEnabled(false);
    try {
        commPortRS232->OnTimer();
        commPortFTDI->OnTimer();
        ProcessState();
    } catch (const std::bad_alloc&) {
        zefo::ReportException(kTickFailure + QStringLiteral("out of memory"));
    } catch (const std::exception& error) {
        zefo::ReportException(kTickFailure + QString::fromUtf8(error.what()));
    } catch (const std::string& text) {
        zefo::ReportException(kTickFailure + QString::fromStdString(text));
    } catch (const char* text) {
        zefo::ReportException(kTickFailure + QString::fromUtf8(text));
    }
    processTimer->SetEnabled(true);
}

void TKontrolerAplikacji::ProcessState()
{
    switch (state) {
    case kHalted:
        break;
    // Recognise and Evaluate run in the same tick, so a connection request is recognised and
    // judged in one pass.
    case kRecognise:
        Recognise();
        Evaluate();
        break;
    case kEvaluate:
        Evaluate();
        break;
    case kRunning:
        Running();
        break;
    case kDisconnect:
        Close();
        break;
    case kAutoSearch:
        AutoSearch();
        break;
    default:
        break;
    }
}

// The live-data request flag is raised only while a device is attached. The time stamp is renewed
// in every case, and Running measures the timer's lateness from it.
void TKontrolerAplikacji::MarkLiveDataDue(TObject*)
{
    if (virtualZefo)
        liveDataDue = true;
    lastLiveDataMark = zefo::TickCount();
}

// Any recognition already under way is aborted first. The next tick then starts a fresh one.
void TKontrolerAplikacji::Connect()
{
    recogniser->AbortRecognise();
    state = kRecognise;
}

// Recognition and any port search are aborted here. The port itself is closed by Close on the next
// tick.
void TKontrolerAplikacji::Disconnect()
{
    recogniser->AbortRecognise();
    if (portAutoSearch)
        portAutoSearch->Abort();
    state = kDisconnect;
}

void TKontrolerAplikacji::StartPortAutoSearch() { state = kAutoSearch; }

// This does nothing unless a search is running, so it cannot turn a live connection into a
// disconnect.
void TKontrolerAplikacji::StopPortAutoSearch()
{
    if (state != kAutoSearch)
        return;
    if (portAutoSearch)
        portAutoSearch->Abort();
    state = kDisconnect;
}

void TKontrolerAplikacji::Recognise()
{
    OnConnecting.Fire(nullptr);
    recogniser->SetLanguageFileName(GetLanguageFileName());
    recogniser->Recognise(commPort);
}

// The recogniser's device is attached and shown before its outcome is judged, so the views reflect
// what answered. The order of checks matters: a failed outcome wins over a recognised one, a
// recognised one wins over a bootloader, and anything left over gets message 801.
void TKontrolerAplikacji::Evaluate()
{
    virtualZefo = recogniser->GetZefo();
    if (virtualZefo->GetLanguageFile() != GetLanguageFileName())
        virtualZefo->SetLanguageFile(GetLanguageFileName());
    virtualZefo->GetKontrolerZefo()->DisconnectedEvent.Add(this, &TKontrolerAplikacji::OnLinkLost);
    AttachVirtualZefo();
    RefreshViews();
    QCoreApplication::processEvents();

    // An abort comes from Connect or Disconnect, which have already set the next state, so nothing
    // more is done here.
    if (recogniser->IsRecogniseAborted())
        return;
    if (ReportFailedOutcome()) {
        Disconnect();
        return;
    }
    if (virtualZefo->IsPortOpen() && recogniser->IsRecognised()) {
        state = kRunning;
        FinishConnection();
        return;
    }
    if (recogniser->IsBootloaderDetected()) {
        EnterBootloader();
        return;
    }
    ShowMessage(kWarning, QStringLiteral("801"));
    Disconnect();
}

// Returns true when one of the failure messages was shown. The placeholders are queued before
// ShowMessage in the order the message text names them. For example, a high-speed device gets the
// extra text and the web address, then message 809.
bool TKontrolerAplikacji::ReportFailedOutcome()
{
    if (recogniser->IsPortOpenFailed()) {
        ShowMessage(kWarning, QStringLiteral("800"));
    } else if (recogniser->IsHighSpeedDeviceDetected() || recogniser->IsExcludedVersionDetected()) {
        AddText(KontrolerAplikacjiMarki->GetExtraMessageText());
        AddText(KontrolerAplikacjiMarki->GetWebAddressText());
        ShowMessage(kWarning, recogniser->IsHighSpeedDeviceDetected() ? QStringLiteral("809") : QStringLiteral("870"));
    } else if (recogniser->IsGenerationUnsupported()) {
        AddInt(static_cast<std::int32_t>(recogniser->GetRecognisedGeneration()));
        AddText(KontrolerAplikacjiMarki->GetWebAddressText());
        ShowMessage(kInformation, QStringLiteral("807"));
    } else if (recogniser->IsGenerationNotServed()) {
        ShowNotServed();
    } else if (recogniser->IsOtherFamilyDetected()) {
        ShowMessage(kInformation, QStringLiteral("808"));
    } else {
        return false;
    }
    return true;
}

void TKontrolerAplikacji::ShowNotServed()
{
    AddInt(static_cast<std::int32_t>(recogniser->GetRecognisedGeneration()));
    ShowMessage(kInformation, QStringLiteral("807_V1"));
}

// Halting leaves the following ticks idle while the brand controller runs the firmware update on
// the attached device.
void TKontrolerAplikacji::EnterBootloader()
{
    OnBootloaderFound.Fire(nullptr);
    state = kHalted;
    if (virtualZefo->GetKontrolerZefo()->IsRecognitionInstance())
        ShowMessage(kWarning, QStringLiteral("835"));
    KontrolerAplikacjiMarki->AttachFirmwareUpdate(virtualZefo);
}

void TKontrolerAplikacji::FinishConnection()
{
    virtualZefo->Refresh();
    // Reports controller resets since the last connection when the parameter exists and is
    // nonzero. For example, a value of 1 gives 802_V1 and a value of 3 gives 802_V2 with 3 in its
    // placeholder.
    if (const auto resets = ScalarValue(*virtualZefo, kResetsSinceLastConnection); resets && *resets != 0.0) {
        AddFloat(*resets);
        if (*resets == 1.0)
            ShowMessage(kInformation, QStringLiteral("802_V1"));
        else if (*resets > 1.0)
            ShowMessage(kInformation, QStringLiteral("802_V2"));
    }
    // CheckServiceOverdue waits for the first parameter change after connecting, because the
    // parameters are read by then.
    virtualZefo->GetKontrolerZefo()->ParametersChangedEvent.Add(this, &TKontrolerAplikacji::CheckServiceOverdue);
    OnConnected.Fire(nullptr);
    liveDataTimer->SetEnabled(true);
    lastLiveDataMark = zefo::TickCount();
    RefreshViews();
}

void TKontrolerAplikacji::CheckServiceOverdue()
{
    if (!virtualZefo)
        return;
    // The handler unhooks itself, so the service check runs once per connection. A missing
    // parameter gives nullopt, which never equals 1.0.
    virtualZefo->GetKontrolerZefo()->ParametersChangedEvent.Remove(this, &TKontrolerAplikacji::CheckServiceOverdue);
    if (ScalarValue(*virtualZefo, kServiceOverdue) == 1.0)
        KontrolerAplikacjiMarki->OnServiceIntervalReached();
}

// Nothing is done while the views are being refreshed, so Running does not start a second refresh
// on top of one already in progress.
void TKontrolerAplikacji::Running()
{
    if (viewsRefreshing)
        return;
    const std::uint32_t markOverdue =
        lastLiveDataMark + static_cast<std::uint32_t>(liveDataTimer->GetInterval()) + 100;
    if (liveDataTimer->GetEnabled() && !zefo::TickReached(markOverdue, zefo::TickCount()))
        MarkLiveDataDue();
    RefreshViews();
    if (!virtualZefo)
        return;
    TKontrolerZefo_v2& kontroler = *virtualZefo->GetKontrolerZefo();
    // Fresh live data goes to the oscilloscope once, then the mark is cleared so the same samples
    // are not processed twice.
    if (kontroler.HasFreshLiveData()) {
        KontrolerAplikacjiMarki->ProcessOscilloscope();
        kontroler.ClearFreshLiveData();
    }
    if (liveDataDue) {
        // The flag is cleared before the request. A request is sent only while the live-data timer
        // runs, so a pending flag is dropped after Close.
        liveDataDue = false;
        if (liveDataTimer->GetEnabled())
            virtualZefo->RequestLiveData();
    }
    virtualZefo->Process();
}

// The device link, the live-data timer and the port are shut down in that order, then listeners
// are told.
void TKontrolerAplikacji::Close()
{
    if (virtualZefo)
        virtualZefo->Disconnect();
    liveDataTimer->SetEnabled(false);
    commPort->Close();
    OnDisconnected.Fire(nullptr);
    state = kRunning;
}

void TKontrolerAplikacji::OnLinkLost()
{
    Disconnect();
    OnDisconnected.Fire(nullptr);
    ShowMessage(kWarning, QStringLiteral("801"));
}

// A new search object is made for each search and kept in portAutoSearch, so Disconnect and
// StopPortAutoSearch can abort it. The selected port is tried once before the rounds begin.
void TKontrolerAplikacji::AutoSearch()
{
    // The probes keep the event loop turning; the timers wait meanwhile.
    SuspendTimers();
    OnConnecting.Fire(nullptr);
    portAutoSearch = std::make_shared<TPortAutoSearch>(*recogniser);
    if (trySelectedPortFirst) {
        trySelectedPortFirst = false;
        if (ProbeCurrentPort(false))
            return;
    }
    OnAutoSearchStarted.Fire(nullptr);
    for (int round = 0; round < kAutoSearchRounds; ++round) {
        // Both lists are read again each round: a device plugged in meanwhile is found.
        if (ProbeFtdiDevices() || ProbeComPorts())
            return;
    }
    // This point is reached only when no port answered in any round.
    OnDisconnected.Fire(nullptr);
    state = kRunning;
    ShowMessage(kWarning, QStringLiteral("801"));
    OnAutoSearchProbing.Fire(nullptr);
    OnAutoSearchFinished.Fire(nullptr);
    ResumeTimers();
}

// Returns false only when the port did not answer, and then the timers stay suspended so the
// search can go on. An abort leads to a disconnect, and a find leads to evaluation; both resume
// the timers.
bool TKontrolerAplikacji::ProbeCurrentPort(bool inRounds)
{
    portAutoSearch->Start(commPort, GetLanguageFileName());
    portAutoSearch->Probe();
    if (portAutoSearch->IsAborted()) {
        state = kDisconnect;
        OnDisconnected.Fire(nullptr);
    } else if (portAutoSearch->IsFound()) {
        // The port stays open and current; the next tick evaluates what answered.
        OnAutoSearchFound.Fire(nullptr);
        state = kEvaluate;
    } else {
        return false;
    }
    ResumeTimers();
    if (inRounds) {
        OnAutoSearchProbing.Fire(nullptr);
        OnAutoSearchFinished.Fire(nullptr);
    }
    return true;
}

bool TKontrolerAplikacji::ProbeFtdiDevices()
{
    // The FTDI port is closed before its device is switched, so each serial is opened afresh.
    commPortFTDI->Close();
    QStringList serials;
    QStringList descriptions;
    QStringList names;
    // Without a lister the lists stay empty and no FTDI device is probed.
    if (autoSearchPorts.ftdiDevices)
        autoSearchPorts.ftdiDevices(serials, descriptions, names);
    for (qsizetype i = 0; i < serials.size(); ++i) {
        // value(i) yields an empty name when the names list is shorter than the serials.
        autoSearchPortName = names.value(i);
        SelectCommPortFTDI();
        commPortFTDI->SetDevice(serials.at(i));
        OnAutoSearchProbing.Fire(nullptr);
        if (ProbeCurrentPort(true))
            return true;
    }
    return false;
}

bool TKontrolerAplikacji::ProbeComPorts()
{
    // Without a lister no serial port is probed.
    const QStringList ports = autoSearchPorts.comPorts ? autoSearchPorts.comPorts() : QStringList();
    for (const QString& name : ports) {
        autoSearchPortName = name;
        SelectCommPortRS232();
        commPortRS232->SetPortName(name);
        OnAutoSearchProbing.Fire(nullptr);
        if (ProbeCurrentPort(true))
            return true;
    }
    return false;
}
