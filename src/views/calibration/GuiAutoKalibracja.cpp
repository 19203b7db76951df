/*
 * Runs the auto-calibration as a list of instruction steps ticked by a timer: START checks the
 * preconditions, fills the list and enables the timer, and each tick advances the list and the
 * progress bar until the list is done. EndRun then gives the panel back and, when the run
 * completed, fires OnCompleted. STOP appends an abort step to a running list or, with no run,
 * builds a one-step list of its own that the same timer ticks until done or failed. The tab's
 * refresh (Process) posts at most one queued tick at a time, which polls the timer and, when fresh
 * live data came while the timer ran, runs one extra tick. OnStarted and OnEnded lock and unlock
 * the main menus around each run.
 */
#include "GuiAutoKalibracja.h"

#include "ExceptionReport.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v2.h"
#include "MessageBoxPresenter.h"
#include "VirtualZefoInterfaces.h"
#include "VirtualZefoTransmissionQueue.h"
#include "WireRequests.h"
#include "Zefo_v2.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>

#include <cmath>
#include <utility>

namespace {

// The first five steps BuildSteps adds, up to and including the 5-second wait, run with the rpm
// check disabled.
constexpr int kFirstStepsWithoutRpmCheck = 5;

void Enable(QWidget* widget, bool enabled)
{
    if (widget)
        widget->setEnabled(enabled);
}

} // namespace

TGuiAutoKalibracja::TGuiAutoKalibracja()
{
    timer_.SetInterval(kTimerMs);
    timer_.SetEnabled(false);
    timer_.OnTimer = [this] { OnTimer(); };
    list_.OnAbort.AddNotifyEvent(this, &TGuiAutoKalibracja::OnAbort);
    // A failing step is answered like STOP: during a run an abort step is appended to the list.
    list_.OnFailure = [this](const QString&) { ButtonStopClick(); };
    OnStarted.Add(this, &TGuiAutoKalibracja::LockMainMenus);
    OnEnded.Add(this, &TGuiAutoKalibracja::UnlockMainMenus);
}

TGuiAutoKalibracja::~TGuiAutoKalibracja() = default;

// The main menus stay locked while a run lasts.
void TGuiAutoKalibracja::LockMainMenus()
{
    if (KontrolerAplikacjiMarki)
        KontrolerAplikacjiMarki->DisableMainMenus();
}

void TGuiAutoKalibracja::UnlockMainMenus()
{
    if (KontrolerAplikacjiMarki)
        KontrolerAplikacjiMarki->EnableMainMenus();
}

void TGuiAutoKalibracja::SetLabels(QLabel* info, QLabel* status, QProgressBar* progress)
{
    info_ = info;
    status_ = status;
    progress_ = progress;
}

void TGuiAutoKalibracja::SetButtons(QAbstractButton* start, QAbstractButton* stop)
{
    start_ = start;
    stop_ = stop;
}

void TGuiAutoKalibracja::SetOptions(QCheckBox* allInjectors, QWidget* optionsPanel)
{
    allInjectors_ = allInjectors;
    optionsPanel_ = optionsPanel;
}

TKalibracjaContext TGuiAutoKalibracja::Context() const { return {controller_, status_, info_}; }

double TGuiAutoKalibracja::Value(unsigned number) const
{
    TAVirtualZefoScalarParam* param = nullptr;
    // A missing controller or parameter reads as 0, so for example an absent parameter 1030 fails
    // the check in PreconditionsHold.
    if (!controller_ || !controller_->GetScalarParam(number, param))
        return 0.0;
    return param->GetValue();
}

void TGuiAutoKalibracja::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // Read first, because ReleasePanel inside EndRunCutShort is what clears running_.
    const bool cutShort = running_;
    controller_ = controller;
    zefo_ = std::dynamic_pointer_cast<TZefo_v2>(controller);
    // The status label's colour is taken once, at the first attach, so every later reset restores
    // it rather than a colour a run left behind.
    if (!colourSaved_) {
        panelColour_ = zefo::calibration::LabelColour(status_);
        colourSaved_ = true;
    }
    // The option needs a v2 controller whose brand object offers it; otherwise it is hidden and
    // unticked.
    const bool offered = zefo_ && zefo_->GetMarki() && zefo_->GetMarki()->HasAutoCalibrationOption();
    if (optionsPanel_)
        optionsPanel_->setVisible(offered);
    if (!offered && allInjectors_)
        allInjectors_->setChecked(false);
    Enable(start_, true);
    if (start_)
        start_->setText(_LANG(QStringLiteral("202")));
    zefo::calibration::SetLabelColour(status_, panelColour_);
    zefo::calibration::SetLabelColour(info_, panelColour_);
    if (status_)
        status_->setText(_LANG(QStringLiteral("201")));
    if (info_)
        info_->clear();
    // A pending idle stop keeps the timer running until its abort step finishes.
    if (!idleStop_)
        timer_.SetEnabled(false);
    if (cutShort)
        EndRunCutShort();
}

// A controller attached in the middle of a run ends it: the panel and the
// menus are given back, and a controller on line gets the abort a stop
// sends, so that no car stays in the calibration or on gas.
void TGuiAutoKalibracja::EndRunCutShort()
{
    ReleasePanel();
    ResetProgress();
    // running_ is already false here, so the stop takes the idle path with its own list.
    if (controller_ && controller_->IsPortOpen())
        ButtonStopClick();
}

void TGuiAutoKalibracja::ReleasePanel()
{
    running_ = false;
    Enable(start_, true);
    if (start_)
        start_->setText(_LANG(QStringLiteral("202")));
    Enable(allInjectors_, true);
    timer_.SetEnabled(false);
    OnEnded.Fire(nullptr);
}

void TGuiAutoKalibracja::ResetProgress()
{
    if (progress_)
        progress_->setValue(0);
}

void TGuiAutoKalibracja::OnConnected()
{
    if (allInjectors_)
        allInjectors_->setChecked(false);
}

void TGuiAutoKalibracja::Process()
{
    TKontrolerZefo_v2* kontroler = zefo_ ? zefo_->GetKontrolerZefo() : nullptr;
    // An extra tick is owed only while the timer runs.
    if (kontroler && kontroler->HasFreshLiveData() && timer_.GetEnabled())
        freshTickDue_ = true;
    PostTick();
}

void TGuiAutoKalibracja::PostTick()
{
    // At most one tick is queued; refreshes before it runs are folded into it.
    if (tickPosted_)
        return;
    tickPosted_ = true;
    QMetaObject::invokeMethod(&tickRelay_, [this] { RunPostedTick(); }, Qt::QueuedConnection);
}

void TGuiAutoKalibracja::RunPostedTick()
{
    tickPosted_ = false;
    timer_.Poll();
    // exchange clears the owed tick even when the timer has stopped, so none is left over for a
    // later run.
    if (std::exchange(freshTickDue_, false) && timer_.GetEnabled())
        zefo::RunReportingExceptions([this] { OnTimer(); });
}

// The option counts while its panel is not hidden (the controller offers it)
// and its box is ticked.
bool TGuiAutoKalibracja::AllInjectorsAtOnce() const
{
    // isHidden, unlike isVisible, stays false while the whole tab is merely off screen.
    return allInjectors_ && allInjectors_->isChecked() && optionsPanel_ && !optionsPanel_->isHidden();
}

bool TGuiAutoKalibracja::PreconditionsHold()
{
    // Shows the warning if a dialog box exists, and fails either way.
    const auto warn = [](const char* key) {
        if (DialogBox)
            DialogBox->Show(0, _LANG(QString::fromLatin1(key)), zefo::mb::Ok);
        return false;
    };
    if (!controller_ || !controller_->IsPortOpen())
        return warn("801");
    if (Value(1030) < 50.0 || Value(1300) == 0.0)
        return warn("202_1");
    // The cylinder count is truncated and capped at 4 when parameter 1326 is exactly 1, else at 8:
    // six cylinders test 1 to 6, or 1 to 4 in the first case.
    const int cylinders = static_cast<int>(std::trunc(Value(102)));
    TAVirtualZefoScalarParam* rotary = nullptr;
    const bool isRotary = controller_->GetScalarParam(1326, rotary) && rotary->GetValue() == 1.0;
    const int tested = std::min(cylinders, isRotary ? 4 : 8);
    for (int i = 1; i <= tested; ++i) {
        // A value within 0.0001 of zero asks whether to go on for that cylinder; No stops the
        // start, and without a dialog box the zero is accepted.
        if (std::fabs(Value(1000 + static_cast<unsigned>(i))) > 0.0001)
            continue;
        if (!DialogBox)
            continue;
        DialogBox->AddInt(QStringLiteral("%s"), i);
        if (DialogBox->Show(0, _LANG(QStringLiteral("202_42")), zefo::mb::YesNo) == zefo::mb::IdNo)
            return false;
    }
    return true;
}

void TGuiAutoKalibracja::BuildSteps()
{
    std::vector<std::unique_ptr<TInstrukcja_v2>> steps;
    steps.push_back(std::make_unique<TIKStartKalibracji>(panelColour_));
    steps.push_back(std::make_unique<TIKPrzelacz>(0));
    steps.push_back(std::make_unique<TIKOczekiwanieNaTempReduktora>());
    steps.push_back(std::make_unique<TIKUstawInfoOrazStatus>(panelColour_, QStringLiteral("202_5"),
                                                             zefo::calibration::kYellow, QStringLiteral("202_6")));
    steps.push_back(std::make_unique<TIKPoczekaj>(5.0));
    steps.push_back(std::make_unique<TIKPoczekaj>(20.0));
    auto measurement = std::make_unique<TIKWyliczenieCzasuWtrysku>();
    measurement->SetFactor(1.0);
    measurement->SetOffset(0.0);
    measurement->UseStoredMultiplier();
    steps.push_back(std::move(measurement));
    // The two per-mask idle fits are added only when the all-injectors option is off.
    if (!AllInjectorsAtOnce())
        for (const std::uint8_t mask : {std::uint8_t{1}, std::uint8_t{85}}) {
            auto fit = std::make_unique<TIKDobranieMnoznikaNaWolnychObrotach>(mask);
            fit->EnableLimit();
            fit->SetLimit(4.0);
            steps.push_back(std::move(fit));
        }
    steps.push_back(std::make_unique<TIKUstawInfoOrazStatus>(panelColour_, QStringLiteral("202_9"),
                                                             zefo::calibration::kYellow, QStringLiteral("202_10")));
    steps.push_back(std::make_unique<TIKUstawCylindryNaGaz>(255));
    steps.push_back(std::make_unique<TIKPrzelacz>(1));
    for (int i = 0; i < 3; ++i)
        steps.push_back(std::make_unique<TIKPoczekaj>(10.0));
    auto fitAll = std::make_unique<TIKDobranieMnoznikaNaWolnychObrotach>(255);
    fitAll->SetSettlingTime(10.0);
    fitAll->SetTimeLimit(180.0);
    steps.push_back(std::move(fitAll));
    steps.push_back(std::make_unique<TIKZakonczenieKalibracji>(points_));
    for (int i = 0; i < kFirstStepsWithoutRpmCheck; ++i)
        steps[static_cast<std::size_t>(i)]->DisableRpmCheck();
    for (auto& step : steps)
        list_.Add(std::move(step));
}

void TGuiAutoKalibracja::ButtonStartClick()
{
    // Ignored during a run and while an idle stop is pending.
    if (running_ || idleStop_)
        return;
    if (!PreconditionsHold())
        return;
    if (stop_)
        stop_->setFocus();
    Enable(start_, false);
    if (start_)
        start_->setText(_LANG(QStringLiteral("202_2")));
    Enable(allInjectors_, false);
    // Clearing first drops the previous run's steps, including any appended abort.
    list_.Clear();
    list_.SetContext(Context());
    BuildSteps();
    running_ = true;
    timer_.SetEnabled(true);
    if (progress_) {
        progress_->setMinimum(0);
        // The list holds 17 steps, or 15 with the option, so the bar runs from 0 to 16 or from 0
        // to 14.
        progress_->setMaximum(list_.GetCount() - 1);
    }
    OnStarted.Fire(nullptr);
}

void TGuiAutoKalibracja::OnAbort(TObject*) { ButtonStopClick(); }

void TGuiAutoKalibracja::ButtonStopClick()
{
    // Made before the checks; when an idle stop is already pending it is discarded.
    auto abortStep = std::make_unique<TIKPrzerwanieKalibracji>(panelColour_);
    if (running_) {
        // During a run the abort joins the run's own list, which OnTimer keeps ticking until
        // IsDone brings EndRun.
        list_.AppendAbort(std::move(abortStep));
        return;
    }
    if (idleStop_)
        return;
    idleStop_ = std::make_unique<TListaInstrukcji_v2>();
    idleStop_->SetContext(Context());
    idleStop_->Add(std::move(abortStep));
    timer_.SetEnabled(true);
    // The first tick runs at once, not after the interval.
    TickIdleStop();
}

// A stop without a run is ticked by the same timer and refresh as a run,
// so nothing waits in a loop of its own.
void TGuiAutoKalibracja::TickIdleStop()
{
    idleStop_->Tick();
    // Done or failed, the stop is dropped and the timer stops; there is no retry.
    if (idleStop_->IsDone() || idleStop_->HasFailed()) {
        idleStop_.reset();
        timer_.SetEnabled(false);
    }
}

void TGuiAutoKalibracja::OnTimer()
{
    if (idleStop_) {
        TickIdleStop();
        return;
    }
    if (!running_)
        return;
    OnTick.Fire(nullptr);
    list_.Tick();
    // While the abort step is current the bar is not moved, so it shows where the run stopped.
    const bool aborting = dynamic_cast<TIKPrzerwanieKalibracji*>(list_.GetCurrent()) != nullptr;
    if (!aborting && progress_)
        progress_->setValue(list_.GetIndex());
    if (list_.IsDone())
        EndRun();
}

// The bar stays full behind the closing reminder of a completed run and
// empties once the run's end has been told of.
void TGuiAutoKalibracja::EndRun()
{
    ReleasePanel();
    // The list ending on the closing step marks a completed run; an aborted run ends on its abort
    // step and completes nothing.
    if (dynamic_cast<TIKZakonczenieKalibracji*>(list_.GetCurrent())) {
        // Parameter 110 is zeroed only after an all-injectors run.
        if (AllInjectorsAtOnce()) {
            TAVirtualZefoScalarParam* delay = nullptr;
            if (controller_->GetScalarParam(110, delay))
                delay->SetValue(0.0);
        }
        if (controller_->HasParameter(2011) && DialogBox)
            DialogBox->Show(2, _LANG(QStringLiteral("240")), zefo::mb::Ok);
        OnCompleted.Fire(nullptr);
    }
    ResetProgress();
}

void TGuiAutoKalibracja::OnMainWindowClosing()
{
    // Only a running v2 controller that has the abort packet gets it.
    if (!running_ || !zefo_)
        return;
    TVZTransmissionCombinedPacket_v2* abort = zefo_->FindPacket(zefo::request::CalibrationAbort);
    if (!abort)
        return;
    abort->Send();
    // The controller is pumped here until its transmission and queue are idle, so the abort goes
    // out before the window closes.
    do
        zefo_->Process();
    while (zefo_->PollTransmission() || zefo_->GetQueue().IsBusy());
}
