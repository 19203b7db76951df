#pragma once

#include "ImprovedVCLTimer.h"
#include "InstrukcjeAutoKalibracji.h"
#include "NotifyEventList.h"

#include <QColor>
#include <QObject>

#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QProgressBar;
class QWidget;
class TAVirtualZefo;
class TLibPunktNaLinii;
class TZefo_v2;

// The automatic calibration: checks the preconditions, builds the steps of a
// run, ticks them every 150 ms and on every fresh live-data set, and stops
// or aborts the run. Runs on the GUI thread and never waits in a loop of its
// own: a stop without a run is ticked by the same timer.
//
// A step may open a modal box. Opened from inside the program's refresh, the
// box would hold that refresh, and so every live value, until it closes; so
// Process only notes the tick that is due and the tick runs right after the
// refresh, from the event loop.
class TGuiAutoKalibracja {
public:
    static constexpr int kTimerMs = 150;

    TGuiAutoKalibracja();
    virtual ~TGuiAutoKalibracja();
    TGuiAutoKalibracja(const TGuiAutoKalibracja&) = delete;
    TGuiAutoKalibracja& operator=(const TGuiAutoKalibracja&) = delete;

    void SetLabels(QLabel* info, QLabel* status, QProgressBar* progress);
    void SetButtons(QAbstractButton* start, QAbstractButton* stop);
    void SetOptions(QCheckBox* allInjectors, QWidget* optionsPanel);
    void SetMultiplierPoints(std::vector<TLibPunktNaLinii*> points) { points_ = std::move(points); }

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    // Posts the tick of the refresh (see the class comment).
    void Process();
    void OnTimer();
    void ButtonStartClick();
    void ButtonStopClick();
    // Sends the abort request of a run that goes on and services the link
    // until it has gone out.
    void OnMainWindowClosing();
    void OnConnected();

    bool IsRunning() const { return running_; }
    bool IsStopping() const { return idleStop_ != nullptr; }
    const TListaInstrukcji_v2& List() const { return list_; }

    TNotifyEventList OnStarted;
    TNotifyEventList OnEnded;
    TNotifyEventList OnCompleted;
    TNotifyEventList OnTick;

private:
    bool PreconditionsHold();
    bool AllInjectorsAtOnce() const;
    void BuildSteps();
    void EndRun();
    void EndRunCutShort();
    // Idle again: START and the option usable, the menus unlocked.
    void ReleasePanel();
    void ResetProgress();
    void TickIdleStop();
    void PostTick();
    void RunPostedTick();
    void OnAbort(TObject* sender);
    void LockMainMenus();
    void UnlockMainMenus();
    double Value(unsigned number) const;
    TKalibracjaContext Context() const;

    QColor panelColour_;
    bool colourSaved_ = false;
    bool running_ = false;
    std::shared_ptr<TZefo_v2> zefo_;
    std::shared_ptr<TAVirtualZefo> controller_;
    std::vector<TLibPunktNaLinii*> points_;
    TImprovedVCLTimer timer_;
    // The posted tick goes with this object.
    QObject tickRelay_;
    bool tickPosted_ = false;
    bool freshTickDue_ = false;
    TListaInstrukcji_v2 list_;
    std::unique_ptr<TListaInstrukcji_v2> idleStop_;
    QLabel* info_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QAbstractButton* start_ = nullptr;
    QAbstractButton* stop_ = nullptr;
    QCheckBox* allInjectors_ = nullptr;
    QWidget* optionsPanel_ = nullptr;
};
