/*
 * Builds, starts and tears down the one application controller. The constructor creates the
 * generation recogniser, the recording services, both port objects and three timers: processing
 * every 20 ms, live data every 100 ms and keep-awake every 10 s. Only the keep-awake timer starts
 * enabled. StartAplikacji checks the default language file and then runs StartSteps, which goes
 * through the brand controller KontrolerAplikacjiMarki, so that controller must exist first. The
 * destructor stops the timers and releases the brand controller before the definitions, and the
 * sleep watcher suspends and resumes the same timers.
 */
#include "KontrolerAplikacji.h"
#include "StartupStamps.h"

#include "CommPortFTDI.h"
#include "CommPortRS232.h"
#include "DialogBox.h"
#include "ExceptionReport.h"
#include "FlagScope.h"
#include "InicjalizatorWersji.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v2.h"
#include "PortAutoSearch.h"
#include "ProgramRecordingServices.h"
#include "Zefo_v2.h"

#include "Clock.h"

#include <QFileInfo>

#include <new>
#include <string>
#include <utility>

std::unique_ptr<TKontrolerAplikacji> KontrolerAplikacji;

namespace {

// The process timer calls Process, the live-data timer calls MarkLiveDataDue and the keep-awake
// timer calls KeepSystemAwake. All three are built with the same ticking flag.
constexpr std::int32_t kProcessIntervalMs = 20;
constexpr std::int32_t kLiveDataIntervalMs = 100;
constexpr std::int32_t kKeepAwakeIntervalMs = 10000;

// The prefix puts the failing call's name in front of each start error that is reported.
const QString kStartFailure = QStringLiteral("TKontrolerAplikacji::StartAplikacji() - ");

QString MissingFileText(const QString& path)
{
    // The path appears twice, once in each language, because no language file is loaded yet to
    // translate the text.
    return QStringLiteral("File '") + path + QStringLiteral("' not found. Reinstall program!\n \nNieznaleziono pliku '") +
           path + QStringLiteral("'. Zainstaluj program ponownie!");
}

// An error box before any language is loaded: the caption is fixed.
void ShowError(const QString& text)
{
    // The global DialogBox is created by the brand controller's constructor; until it exists, the
    // error goes to the exception report instead.
    if (DialogBox)
        DialogBox->ShowMessageBox(text, QStringLiteral("Error"), zefo::mb::IconError | zefo::mb::Ok);
    else
        zefo::ReportException(text);
}

} // namespace

TKontrolerAplikacji::TKontrolerAplikacji(bool ticking) : timersTicking(ticking)
{
    recogniser = std::make_shared<TInicjalizatorWersji>();
    loggerRecordingServices = std::make_shared<zefo::ProgramRecordingServices>(recogniser);
    // Each timer's lambda captures this, which is why the destructor disables the timers before
    // any member they reach is released.
    processTimer = std::make_unique<zefo::ApplicationTimer>(kProcessIntervalMs, [this] { Process(); }, ticking);
    liveDataTimer =
        std::make_unique<zefo::ApplicationTimer>(kLiveDataIntervalMs, [this] { MarkLiveDataDue(); }, ticking);
    keepAwakeTimer =
        std::make_unique<zefo::ApplicationTimer>(kKeepAwakeIntervalMs, [this] { KeepSystemAwake(); }, ticking);
    // Only keep-awake runs from construction. StartSteps enables the process timer, and the
    // live-data timer stays off here.
    keepAwakeTimer->SetEnabled(true);
    lastLiveDataMark = zefo::TickCount();

    commPortRS232 = std::make_shared<TCommPort_RS232>();
    commPortFTDI = std::make_shared<TCommPort_FTDI>();
    // RS232 is the current port until SelectCommPortFTDI swaps it; both objects live for the
    // controller's whole life.
    commPort = commPortRS232;
    // By default the auto-search asks the two port objects; SetAutoSearchPorts replaces both
    // sources at once.
    autoSearchPorts.ftdiDevices = [this](QStringList& serials, QStringList& descriptions, QStringList& names) {
        commPortFTDI->ListDevices(serials, descriptions, names);
    };
    autoSearchPorts.comPorts = [this] { return commPortRS232->GetPortList(); };

    // The controller listens to its own auto-search events to keep autoSearchRunning in step with
    // them.
    OnAutoSearchStarted.Add(this, &TKontrolerAplikacji::SetAutoSearchRunning);
    OnAutoSearchFinished.Add(this, &TKontrolerAplikacji::ClearAutoSearchRunning);
}

TKontrolerAplikacji::~TKontrolerAplikacji()
{
    // Views that outlive this controller leave its event lists alone from here on.
    lifetime.reset();
    // With the timers disabled, no tick, live-data mark or keep-awake call can run into a
    // half-destroyed controller.
    processTimer->SetEnabled(false);
    liveDataTimer->SetEnabled(false);
    keepAwakeTimer->SetEnabled(false);
    sleepWatcher.reset();
    // Errors from the brand controller's teardown are swallowed so the rest of the destructor
    // still runs.
    try {
        KontrolerAplikacjiMarki.reset();
    } catch (...) {
        // The application ends either way.
    }
    // Definitions and the probe refer to the recogniser: they go first.
    portAutoSearch.reset();
    // The attached copy is dropped as well, so no reference to the definition outlives the
    // recogniser.
    attachedVirtualZefo.reset();
    virtualZefo.reset();
}

// Out of memory is rethrown unchanged. A std::exception, std::string or C string is reported with
// the prefix and ends as Failed. Any other thrown type passes through.
TKontrolerAplikacji::EStart TKontrolerAplikacji::StartAplikacji()
{
    try {
        if (!CheckRequiredFiles())
            return EStart::EndAtOnce;
        return StartSteps();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        zefo::ReportException(kStartFailure + QString::fromUtf8(error.what()));
    } catch (const std::string& text) {
        zefo::ReportException(kStartFailure + QString::fromStdString(text));
    } catch (const char* text) {
        zefo::ReportException(kStartFailure + QString::fromUtf8(text));
    }
    // This is reached only after one of the three reported exceptions.
    return EStart::Failed;
}

TKontrolerAplikacji::EStart TKontrolerAplikacji::StartSteps()
{
    // Initialize opens the brand's settings file, so it must run before LoadSettings reads that
    // file.
    KontrolerAplikacjiMarki->Initialize();
    LoadSettings();
    // Settings are loaded before the lock because the lock name uses the product name.
    if (!TakeSingleInstance())
        return EStart::EndAtOnce;
    zefo::StartupStamp("settings");

    // The language is set before the placeholder definition is created, so the definition is built
    // with it.
    recogniser->SetLanguageFileName(GetLanguageFileName());
    virtualZefo = recogniser->CreatePlaceholderZefo();
    virtualZefo->GetKontrolerZefo()->SetDefaults();
    zefo::StartupStamp("definition");
    AttachVirtualZefo();
    zefo::StartupStamp("attached");
    virtualZefo->Refresh();
    RefreshViews();
    // Running with a disconnected placeholder is the idle state; the first tick arrives only once
    // the process timer is enabled on the next line.
    state = kRunning;
    processTimer->SetEnabled(true);
    KontrolerAplikacjiMarki->OnStarted();
    zefo::StartupStamp("started");
    // This comes after OnStarted, which shows the main window.
    WatchSystemSleep();
    return EStart::Started;
}

bool TKontrolerAplikacji::CheckRequiredFiles()
{
    // The zip library is linked into the program: the default language file
    // is the only file that must sit beside it.
    const QString languageFile = KontrolerAplikacjiMarki->GetDefaultLanguageFile();
    if (QFileInfo::exists(languageFile))
        return true;
    ShowError(MissingFileText(languageFile));
    return false;
}

bool TKontrolerAplikacji::TakeSingleInstance()
{
    // A second copy finds the lock, named from the product name, already held; it shows the
    // translated message and returns false, and StartSteps ends as EndAtOnce.
    if (singleInstance.TryLock(KontrolerAplikacjiMarki->GetProductName() + QStringLiteral(" Gas program")))
        return true;
    ShowMessage(0, QStringLiteral("840"));
    return false;
}

void TKontrolerAplikacji::Shutdown()
{
    // The brand controller is told first; settings are saved last, after recognition and any
    // auto-search have been told to abort.
    KontrolerAplikacjiMarki->OnShutdown();
    recogniser->AbortRecognise();
    if (portAutoSearch)
        portAutoSearch->Abort();
    SaveSettings();
}

// Joining the system bus waits on its daemon: not before the window is up.
void TKontrolerAplikacji::WatchSystemSleep()
{
    // Test controllers (not ticking) never subscribe, and a repeated call does not make a second
    // watcher.
    if (timersTicking && !sleepWatcher)
        sleepWatcher = std::make_unique<zefo::SleepWatcher>([this](bool sleeping) { OnPrepareForSleep(sleeping); });
}

void TKontrolerAplikacji::OnPrepareForSleep(bool sleeping)
{
    try {
        // Exceptions are reported here and not passed back into the sleep announcement's caller.
        if (sleeping) {
            KontrolerAplikacjiMarki->OnSuspend();
            SuspendTimers();
        } else {
            KontrolerAplikacjiMarki->OnResume();
            ResumeTimers();
        }
    } catch (const std::exception& error) {
        zefo::ReportException(error);
    }
}

void TKontrolerAplikacji::KeepSystemAwake()
{
    // The inhibitor is created on the first tick that finds a brand controller. Later ticks, every
    // 10 s, only renew the hold.
    if (!idleInhibitor && KontrolerAplikacjiMarki)
        idleInhibitor = std::make_unique<zefo::IdleInhibitor>(KontrolerAplikacjiMarki->GetProductName());
    if (idleInhibitor)
        idleInhibitor->Hold();
}

void TKontrolerAplikacji::SuspendTimers()
{
    // Only the live-data timer's state is remembered; ResumeTimers always enables the process
    // timer.
    liveDataTimerWasEnabled = liveDataTimer->GetEnabled();
    liveDataTimer->SetEnabled(false);
    processTimer->SetEnabled(false);
}

void TKontrolerAplikacji::ResumeTimers()
{
    liveDataTimer->SetEnabled(liveDataTimerWasEnabled);
    processTimer->SetEnabled(true);
}

void TKontrolerAplikacji::AttachVirtualZefo()
{
    // With no definition this does nothing. Otherwise the definition is refreshed both before and
    // after the brand controller hands it to the views, and attachedVirtualZefo records the one
    // they got.
    if (!virtualZefo)
        return;
    virtualZefo->Refresh();
    KontrolerAplikacjiMarki->SetVirtualZefo(virtualZefo);
    virtualZefo->Refresh();
    attachedVirtualZefo = virtualZefo;
}

void TKontrolerAplikacji::RefreshViews()
{
    // Cleared however the refresh ends: a view that failed once must not
    // hold every later running tick back.
    const zefo::FlagScope refreshing(viewsRefreshing);
    KontrolerAplikacjiMarki->ProcessViews();
}

void TKontrolerAplikacji::SelectCommPortRS232() { commPort = commPortRS232; }

void TKontrolerAplikacji::SelectCommPortFTDI() { commPort = commPortFTDI; }

void TKontrolerAplikacji::SetAutoSearchPorts(zefo::AutoSearchPorts ports) { autoSearchPorts = std::move(ports); }

QString TKontrolerAplikacji::Translate(const QString& key) const { return _LANG(key); }

void TKontrolerAplikacji::LoadSettings() { KontrolerAplikacjiMarki->LoadSettings(); }

void TKontrolerAplikacji::SaveSettings() { KontrolerAplikacjiMarki->SaveSettings(); }

QString TKontrolerAplikacji::GetSettingsFolder() const { return KontrolerAplikacjiMarki->GetSettingsFolder(); }

std::uint32_t TKontrolerAplikacji::GetMaxGeneration() const { return recogniser->GetMaxGeneration(); }

std::shared_ptr<TZefo_v2> TKontrolerAplikacji::CreateFileZefo(const zefo::file::SettingsFileIdentity& identity)
{
    // The language is set again so that a definition loaded from a file uses the language chosen
    // since the start.
    recogniser->SetLanguageFileName(GetLanguageFileName());
    return recogniser->CreateFileZefo(identity);
}

void TKontrolerAplikacji::ShowMessage(std::uint8_t kind, const QString& textId) const
{
    // textId is a language-file key; the translated text goes to the dialog box, or to the
    // exception report when there is no dialog box.
    const QString text = Translate(textId);
    if (DialogBox)
        DialogBox->Show(kind, text, zefo::mb::Ok);
    else
        zefo::ReportException(text);
}
