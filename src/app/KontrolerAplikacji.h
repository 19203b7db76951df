#pragma once

#include "ApplicationServices.h"
#include "ApplicationTimer.h"
#include "NotifyEventList.h"
#include "SystemServices.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class TCommPort_FTDI;
class TCommPort_RS232;
class TInicjalizatorWersji;
class TPortAutoSearch;
class TVirtualZefoCommPort;
class TZefo_v2;

namespace zefo::recordings {
class LoggerRecordingServices;
}

namespace zefo {

// Where the port auto-search finds the ports it probes. The program asks its
// two port objects; a test hands in the ports it made.
struct AutoSearchPorts {
    // Serial numbers, descriptions and display names of the FTDI adapters.
    std::function<void(QStringList& serials, QStringList& descriptions, QStringList& names)> ftdiDevices;
    // Device paths of the serial ports.
    std::function<QStringList()> comPorts;
};

} // namespace zefo

// The application controller: owns the two port objects, the generation
// recogniser, the current controller definition and the timers that drive
// all periodic work; starts and ends the application and runs the connection
// state machine (Process, one tick every 20 ms).
//
// The services outside the state machine (controller settings files, program
// version, language) come from zefo::ApplicationServices.
//
// Everything runs on the GUI thread. A tick can take long (a recognition, a
// whole port auto-search) and keeps the event loop turning meanwhile, so
// Process refuses re-entry and callers change the state or raise abort flags
// that the running tick or the next one honours.
class TKontrolerAplikacji : public zefo::ApplicationServices {
public:
    // Connection states (the value of GetState()).
    enum : std::uint8_t {
        kHalted = 0,      // a controller in its boot loader; the firmware update has the link
        kRecognise = 1,   // the next tick recognises the controller on the current port
        kEvaluate = 2,    // the next tick evaluates the outcome of a recognition
        kRunning = 3,     // connected, or idle with a disconnected definition
        kDisconnect = 4,  // the next tick closes the link
        kAutoSearch = 5,  // the next tick searches the ports for a controller
    };

    // How StartAplikacji ended.
    enum class EStart {
        Started,
        // A start step failed and was reported: the message loop is not
        // entered, the shutdown still runs.
        Failed,
        // The default language file is missing or another copy runs: the
        // process ends at once, without shutdown and without saving.
        EndAtOnce,
    };

    // A controller with ticking = false keeps its timers still: a test calls
    // Process and MarkLiveDataDue itself.
    explicit TKontrolerAplikacji(bool ticking = true);
    ~TKontrolerAplikacji() override;
    TKontrolerAplikacji(const TKontrolerAplikacji&) = delete;
    TKontrolerAplikacji& operator=(const TKontrolerAplikacji&) = delete;

    // --- Start and end ---
    EStart StartAplikacji();
    // Reports every missing required file; false when the start must end.
    bool CheckRequiredFiles();
    void Shutdown();
    // The login manager's sleep announcement: true before the system
    // sleeps, false after it woke up.
    virtual void OnPrepareForSleep(bool sleeping);
    virtual void KeepSystemAwake();
    void SuspendTimers();
    void ResumeTimers();

    // --- Views and ports ---
    void AttachVirtualZefo() override;
    void RefreshViews() override;
    std::shared_ptr<TZefo_v2> GetVirtualZefo() const override { return virtualZefo; }
    std::shared_ptr<TVirtualZefoCommPort> GetCommPort() const { return commPort; }
    std::shared_ptr<TCommPort_RS232> GetCommPortRS232() const { return commPortRS232; }
    std::shared_ptr<TCommPort_FTDI> GetCommPortFTDI() const { return commPortFTDI; }
    void SelectCommPortRS232();
    void SelectCommPortFTDI();
    void SetAutoSearchPorts(zefo::AutoSearchPorts ports);

    // --- Texts and program settings ---
    QString Translate(const QString& key) const;
    void LoadSettings();
    void SaveSettings();
    QString GetSettingsFolder() const;
    void FireApplicationClosing() override { OnApplicationClosing.Fire(nullptr); }

    // --- Connection state machine ---
    void Process(TObject* sender = nullptr);
    void MarkLiveDataDue(TObject* sender = nullptr);
    void Connect();
    void Disconnect();
    bool IsConnecting() const { return state == kRecognise; }
    void StartPortAutoSearch();
    void StopPortAutoSearch();
    void SetTrySelectedPortFirst() { trySelectedPortFirst = true; }
    bool IsPortAutoSearchRunning() const { return autoSearchRunning; }
    QString GetAutoSearchPortName() const { return autoSearchPortName; }

    std::uint8_t GetState() const { return state; }
    bool IsProcessTimerEnabled() const { return processTimer->GetEnabled(); }
    bool IsLiveDataTimerEnabled() const { return liveDataTimer->GetEnabled(); }
    TInicjalizatorWersji& GetRecogniser() const { return *recogniser; }
    // What a data-logger recording needs of the application; the application
    // hands it to the views that open recordings.
    std::shared_ptr<zefo::recordings::LoggerRecordingServices> GetLoggerRecordingServices() const
    {
        return loggerRecordingServices;
    }

    TNotifyEventList OnConnecting;
    TNotifyEventList OnBootloaderFound;
    TNotifyEventList OnConnected;
    TNotifyEventList OnDisconnected;
    TNotifyEventList OnAutoSearchStarted;
    TNotifyEventList OnAutoSearchProbing;
    TNotifyEventList OnAutoSearchFound;
    TNotifyEventList OnAutoSearchFinished;
    TNotifyEventList OnApplicationClosing;

    // What a view's ApplicationSubscription holds: it expires as this
    // controller starts to die, before its event lists go.
    std::weak_ptr<const void> Lifetime() const { return lifetime; }

protected:
    std::uint32_t GetMaxGeneration() const override;
    std::shared_ptr<TZefo_v2> CreateFileZefo(const zefo::file::SettingsFileIdentity& identity) override;
    void ReplaceVirtualZefo(std::shared_ptr<TZefo_v2> zefo) override { virtualZefo = std::move(zefo); }

private:
    // The steps of StartAplikacji after the required-files check.
    EStart StartSteps();
    bool TakeSingleInstance();
    // Subscribes to the login manager's sleep announcements; ticking only.
    void WatchSystemSleep();

    // One tick by state.
    void ProcessState();
    void Recognise();
    void Evaluate();
    // True when a failed outcome was reported (the link is then closed).
    bool ReportFailedOutcome();
    void EnterBootloader();
    void FinishConnection();
    void Running();
    void Close();
    void AutoSearch();
    // One probe of the auto-search on the current port; true when the
    // search ends with it (aborted or found). A probe of the port lists
    // (inRounds) also ends the search's announcements.
    bool ProbeCurrentPort(bool inRounds);
    // One pass over a port list; true when the search ended in it.
    bool ProbeFtdiDevices();
    bool ProbeComPorts();

    void OnLinkLost();
    void CheckServiceOverdue();
    void SetAutoSearchRunning() { autoSearchRunning = true; }
    void ClearAutoSearchRunning() { autoSearchRunning = false; }

    // Through the one message box, with an OK button.
    void ShowMessage(std::uint8_t kind, const QString& textId) const;
    void ShowNotServed();

    const bool timersTicking;
    bool processBusy = false;
    bool viewsRefreshing = false;
    std::uint8_t state = kRunning;
    std::unique_ptr<zefo::ApplicationTimer> processTimer;
    std::uint32_t lastLiveDataMark;
    std::shared_ptr<TVirtualZefoCommPort> commPort;
    std::shared_ptr<TZefo_v2> virtualZefo;
    std::shared_ptr<TZefo_v2> attachedVirtualZefo;
    bool liveDataTimerWasEnabled = true;
    std::unique_ptr<zefo::ApplicationTimer> keepAwakeTimer;
    std::shared_ptr<TPortAutoSearch> portAutoSearch;
    QString autoSearchPortName;
    bool trySelectedPortFirst = false;
    bool autoSearchRunning = false;
    bool liveDataDue = false;
    std::shared_ptr<TInicjalizatorWersji> recogniser;
    std::shared_ptr<zefo::recordings::LoggerRecordingServices> loggerRecordingServices;
    std::shared_ptr<TCommPort_RS232> commPortRS232;
    std::shared_ptr<TCommPort_FTDI> commPortFTDI;
    std::unique_ptr<zefo::ApplicationTimer> liveDataTimer;

    zefo::AutoSearchPorts autoSearchPorts;
    zefo::SingleInstanceLock singleInstance;
    std::unique_ptr<zefo::IdleInhibitor> idleInhibitor;
    std::unique_ptr<zefo::SleepWatcher> sleepWatcher;
    std::shared_ptr<const int> lifetime = std::make_shared<const int>(0);
};

// The one application controller: set by the entry point, reset at the end.
extern std::unique_ptr<TKontrolerAplikacji> KontrolerAplikacji;
