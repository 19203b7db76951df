/*
 * Implements the steps of an automatic calibration run and the list that sequences them. Each step
 * reads and writes the controller's numbered scalar parameters through the context that the list
 * hands it on SetContext or Add, so a step must be in a list before it touches any parameter.
 * Every Step of a step begins with the base safety checks, which can abort the run through the
 * list's OnAbort event. The list resets its once-only question flags on Clear and jumps back to an
 * abort step appended mid-tick. The run's steps warm the reducer, measure the petrol injection
 * time, fit the multiplier at idle, and finally write the calibration values and reshape the
 * correction maps and multiplier line.
 */
#include "InstrukcjeAutoKalibracji.h"

#include "CharakterystykiKalibracyjneWtryskiwaczy.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v4.h"
#include "LibLinia.h"
#include "MessageBoxPresenter.h"
#include "NumberFormats.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoInterfaces.h"
#include "VirtualZefoScalarParam.h"
#include "WireRequests.h"
#include "Zefo_v2.h"
#include "Zefo_v7.h"
#include "Zefo_v8.h"

#include <QLabel>
#include <QPalette>

#include <cmath>

namespace zefo::calibration {

// Sets the palette's Window role and turns on auto-fill, since a QLabel does not paint its
// background by default and the colour would not show. A null label is ignored.
void SetLabelColour(QLabel* label, const QColor& colour)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

// An invalid QColor for a null label.
QColor LabelColour(const QLabel* label) { return label ? label->palette().color(QPalette::Window) : QColor(); }

} // namespace zefo::calibration

namespace {

using zefo::calibration::SetLabelColour;


// Above this speed a step with its rpm check on shows a message and aborts.
constexpr double kMaxRpm = 1100.0;
// The lowest speed at which the engine counts as running; a missing speed parameter reads 0 and so
// fails this.
constexpr double kRunningRpm = 50.0;
// Below this speed, while parameter 1300 is 1, the fitter is asked once per run whether to go on.
constexpr double kLowRpm = 500.0;
// The manifold pressure band; a reading outside it brings a once-per-run question.
constexpr double kManifoldLow = 0.2;
constexpr double kManifoldHigh = 0.6;
// The upper bound of every per-cylinder loop over parameters 1061..1068 and 1521..1528.
constexpr int kCylinders = 8;

void SetText(QLabel* label, const QString& text)
{
    if (label)
        label->setText(text);
}

// One decimal place, e.g. 2.46 gives "2.5".
QString Tenths(double value) { return zefo::FormatFloatPattern(value, QStringLiteral("0.0")); }

// With no DialogBox nothing is shown and IdOk is returned, so callers carry on as if confirmed.
int Show(std::uint8_t kind, const QString& key, std::uint32_t style)
{
    return DialogBox ? DialogBox->Show(kind, _LANG(key), style) : zefo::mb::IdOk;
}

} // namespace

// --- base ---

void TInstrukcja_v2::SetContext(const TKalibracjaContext& context)
{
    context_ = context;
    // Null when the controller is not a TZefo_v2; SendRequest and every Zefo() caller then do
    // nothing.
    zefo_ = dynamic_cast<TZefo_v2*>(context.controller.get());
}

TAVirtualZefoScalarParam* TInstrukcja_v2::Param(unsigned number) const
{
    TAVirtualZefoScalarParam* param = nullptr;
    // Null both without a controller and when the controller has no parameter of that number.
    if (!context_.controller || !context_.controller->GetScalarParam(number, param))
        return nullptr;
    return param;
}

double TInstrukcja_v2::Value(unsigned number) const
{
    const TAVirtualZefoScalarParam* param = Param(number);
    // A missing parameter reads 0.0, which the running checks treat as a stopped engine.
    return param ? param->GetValue() : 0.0;
}

void TInstrukcja_v2::WriteLocal(unsigned number, double value) const
{
    // Only TVirtualZefoScalarParam supports the local mark; any other parameter type is skipped
    // silently. The mark is set before SetValue so that it applies to this write.
    if (auto* param = dynamic_cast<TVirtualZefoScalarParam*>(Param(number))) {
        param->SetNextSendLocal();
        param->SetValue(value);
    }
}

void TInstrukcja_v2::Write(unsigned number, double value) const
{
    if (TAVirtualZefoScalarParam* param = Param(number))
        param->SetValue(value);
}

bool TInstrukcja_v2::SendRequest(const std::vector<std::uint8_t>& request) const
{
    // False both without a TZefo_v2 and when it has no packet for these request bytes.
    TVZTransmissionCombinedPacket_v2* packet = zefo_ ? zefo_->FindPacket(request) : nullptr;
    if (!packet)
        return false;
    packet->Send();
    return true;
}

double TInstrukcja_v2::UserValue(unsigned number) const
{
    TAVirtualZefoScalarParam* param = Param(number);
    if (!param)
        return 0.0;
    TValueUnits units = param->GetUnits();
    // The unit conversion is applied only for display and questions; checks compare the raw value.
    return units.convertToGuiUserValue(param->GetValue());
}

bool TInstrukcja_v2::AskedNo(const QString& key, const QString& placeholderValue)
{
    // Without a dialog, false: the run goes on as if the fitter had answered Yes.
    if (!DialogBox)
        return false;
    // Fills the "%s" placeholder of the translated text before the box is shown.
    DialogBox->AddText(QStringLiteral("%s"), placeholderValue);
    return DialogBox->Show(3, _LANG(key), zefo::mb::YesNo) == zefo::mb::IdNo;
}

void TInstrukcja_v2::SelectGasCylinders(const zefo::calibration::CylinderSelection& selection) const
{
    const double cylinders = Value(102);
    for (int i = 1; i <= kCylinders; ++i) {
        // Cylinder i goes on gas only when bit i-1 is set and the engine has at least i cylinders.
        // E.g. mask 0b0101 on 4 cylinders writes 1061=1, 1062=0, 1063=1 and 0 to 1064..1068.
        const bool onGas = selection.test(static_cast<std::size_t>(i - 1)) && cylinders >= i;
        Write(1060 + static_cast<unsigned>(i), onGas ? 1.0 : 0.0);
    }
}

void TInstrukcja_v2::Abort()
{
    // The list's OnAbort is fired first; the step is then marked finished, even when it has no
    // list.
    if (list_)
        list_->OnAbort.Fire(nullptr);
    MarkFinished();
}

void TInstrukcja_v2::Start() {}

void TInstrukcja_v2::Step()
{
    // When the running checks ended the tick, the questions are not asked.
    if (FailsRunningChecks())
        return;
    FailsQuestionChecks();
}

bool TInstrukcja_v2::FailsRunningChecks()
{
    const double rpm = Value(1030);
    // Shown only with the rpm check enabled; DisableRpmCheck turns it off.
    if (rpmCheck_ && rpm > kMaxRpm) {
        Show(0, QStringLiteral("202_30"), zefo::mb::Ok);
        Abort();
        return true;
    }
    // Engine stopped, parameter 1300 zero or parameter 1311 at 1: the run aborts without a
    // message, e.g. at 40 rpm.
    if (!(rpm >= kRunningRpm && Value(1300) != 0.0 && Value(1311) != 1.0)) {
        Abort();
        return true;
    }
    if (!context_.controller || !context_.controller->IsPortOpen())
        Abort();
    return false;
}

bool TInstrukcja_v2::FailsQuestionChecks()
{
    // The flag is set before asking, so a Yes answer is not asked again in this run.
    if (list_ && !list_->manifoldPressureAsked) {
        const double pressure = Value(1051);
        if (pressure < kManifoldLow || pressure > kManifoldHigh) {
            list_->manifoldPressureAsked = true;
            if (AskedNo(QStringLiteral("202_40"), zefo::FormatFloat(UserValue(1051), 3))) {
                Abort();
                return true;
            }
        }
    }
    const double rpm = Value(1030);
    if (list_ && !list_->lowRpmAsked && rpm < kLowRpm && Value(1300) == 1.0) {
        list_->lowRpmAsked = true;
        if (AskedNo(QStringLiteral("202_41"), zefo::FormatFloat(rpm, 3))) {
            Abort();
            return true;
        }
    }
    // When parameter 1500 is 1, the run always ends here after a message that lists the flagged
    // cylinders, e.g. " 2 5" for 1522 and 1525.
    if (Value(1500) != 1.0)
        return false;
    QString cylinders;
    for (unsigned i = 1; i <= kCylinders; ++i)
        if (Param(1520 + i) && Value(1520 + i) == 1.0)
            cylinders += QLatin1Char(' ') + QString::number(i);
    if (DialogBox)
        DialogBox->AddText(QStringLiteral("%s"), cylinders);
    Show(0, QStringLiteral("202_42"), zefo::mb::Ok);
    Abort();
    return true;
}

// --- list ---

void TListaInstrukcji_v2::SetContext(const TKalibracjaContext& context)
{
    // Steps that are not TInstrukcja_v2 are skipped; the context is kept so that later Adds bind
    // to it too.
    for (TInstrukcja* step : GetInstructions())
        if (auto* calibrationStep = dynamic_cast<TInstrukcja_v2*>(step)) {
            calibrationStep->SetContext(context);
            calibrationStep->SetList(this);
        }
    context_ = context;
}

void TListaInstrukcji_v2::Add(std::unique_ptr<TInstrukcja> step)
{
    // The cast is taken before the unique_ptr is moved into the base list, which then owns the
    // step.
    auto* calibrationStep = dynamic_cast<TInstrukcja_v2*>(step.get());
    TListaInstrukcji::Add(std::move(step));
    if (calibrationStep) {
        calibrationStep->SetContext(context_);
        calibrationStep->SetList(this);
    }
}

void TListaInstrukcji_v2::Clear()
{
    TListaInstrukcji::Clear();
    // gasPressureAsked is not reset here, so that question comes once per list rather than once
    // per run.
    abortIndex_.reset();
    manifoldPressureAsked = false;
    lowRpmAsked = false;
    gasTemperatureAsked = false;
}

void TListaInstrukcji_v2::AppendAbort(std::unique_ptr<TInstrukcja> abortStep)
{
    Add(std::move(abortStep));
    // GetCount() - 1 is the index of the step just added.
    JumpTo(GetCount() - 1);
    // Only inside Tick is the index kept, so that Tick can jump again after the base sequencer has
    // moved on.
    if (ticking_)
        abortIndex_ = GetCount() - 1;
}

// The sequencer moves on after a step's Start or Finish whatever that step
// did to the index, so an abort raised there would skip the abort step's
// Start or never run it; jumping again after the move puts it back.
void TListaInstrukcji_v2::Tick()
{
    // ticking_ is what tells AppendAbort that it was called from inside the sequencer's move.
    ticking_ = true;
    TListaInstrukcji::Tick();
    ticking_ = false;
    if (abortIndex_) {
        JumpTo(*abortIndex_);
        // Cleared so that the next tick does not jump back again.
        abortIndex_.reset();
    }
}

// --- simple steps ---

TIKStartKalibracji::~TIKStartKalibracji() { Unsubscribe(); }

void TIKStartKalibracji::Unsubscribe()
{
    // The flag keeps the destructor from removing the handler a second time after Finish; it is
    // cleared even when the packet is no longer found.
    if (!subscribed_)
        return;
    if (TVZTransmissionCombinedPacket_v2* packet = Zefo() ? Zefo()->FindPacket(zefo::request::CalibrationStart) : nullptr)
        packet->SuccessEvent.Remove(static_cast<TInstrukcja*>(this), &TInstrukcja::MarkFinished);
    subscribed_ = false;
}

void TIKStartKalibracji::Start()
{
    TInstrukcja_v2::Start();
    // The step has no Step of its own, so only the packet's success or an Abort finishes it.
    if (TVZTransmissionCombinedPacket_v2* packet = Zefo() ? Zefo()->FindPacket(zefo::request::CalibrationStart) : nullptr) {
        packet->SuccessEvent.Add(static_cast<TInstrukcja*>(this), &TInstrukcja::MarkFinished);
        subscribed_ = true;
    }
    SetLabelColour(StatusLabel(), colour_);
    SetLabelColour(InfoLabel(), colour_);
    SetText(StatusLabel(), _LANG(QStringLiteral("201")));
    SetText(InfoLabel(), QString());
    // Parameter 181 is written locally at 1.28 and then carried by the start request that follows.
    if (Value(1030) >= kRunningRpm && Value(1300) != 0.0) {
        WriteLocal(181, 1.28);
        SendRequest(zefo::request::CalibrationStart);
        return;
    }
    Show(0, QStringLiteral("202_1"), zefo::mb::Ok);
    Abort();
}

void TIKStartKalibracji::Finish() { Unsubscribe(); }

void TIKPrzerwanieKalibracji::Start()
{
    SetLabelColour(InfoLabel(), colour_);
    SetText(StatusLabel(), _LANG(QStringLiteral("201")));
    SetText(InfoLabel(), QString());
    // Back to petrol at once, before the abort request is sent.
    Write(1310, 0.0);
    SendRequest(zefo::request::CalibrationAbort);
}

void TIKOczekiwanieNaTempReduktora::Start()
{
    TInstrukcja_v2::Start();
    status_.SetPattern(_LANG(QStringLiteral("202_3")));
    info_.SetPattern(_LANG(QStringLiteral("202_4")));
    // The info label turns red right away when the reducer is already cold at Start.
    if (Value(1110) < kWarm)
        SetLabelColour(InfoLabel(), zefo::calibration::kRed);
    // The interval is set here, but the counter starts only on the first warm tick.
    warmFor_.SetInterval(2.0);
}

void TIKOczekiwanieNaTempReduktora::Step()
{
    TInstrukcja_v2::Step();
    TValueUnits units = Param(1110) ? Param(1110)->GetUnits() : TValueUnits();
    // kWarm is compared raw but shown converted into the fitter's units.
    SetText(StatusLabel(), status_.ReplaceFloat(QStringLiteral("%s"), units.convertToGuiUserValue(kWarm)));
    SetText(InfoLabel(), info_.ReplaceFloat(QStringLiteral("%s"), UserValue(1110)));
    // Any cold reading stops the counter and turns the info red; a warm one starts it and turns it
    // yellow until it expires.
    if (Value(1110) < kWarm) {
        warmFor_.Stop();
        SetLabelColour(InfoLabel(), zefo::calibration::kRed);
    } else if (!warmFor_.IsExpired()) {
        warmFor_.Start();
        SetLabelColour(InfoLabel(), zefo::calibration::kYellow);
    }
    if (warmFor_.IsExpired())
        MarkFinished();
}

void TIKPoczekaj::Start()
{
    TInstrukcja_v2::Start();
    // The wait is timed from Start, and the base checks still run on every tick until it expires.
    wait_.SetInterval(seconds_);
    wait_.Start();
}

void TIKPoczekaj::Step()
{
    TInstrukcja_v2::Step();
    if (wait_.IsExpired())
        MarkFinished();
}

TIKUstawInfoOrazStatus::TIKUstawInfoOrazStatus(QColor statusColour, QString statusKey, QColor infoColour,
                                               QString infoKey)
    : statusColour_(statusColour), statusKey_(std::move(statusKey)), infoColour_(infoColour),
      infoKey_(std::move(infoKey))
{
}

void TIKUstawInfoOrazStatus::Start()
{
    TInstrukcja_v2::Start();
    SetText(StatusLabel(), _LANG(statusKey_));
    SetText(InfoLabel(), _LANG(infoKey_));
    SetLabelColour(StatusLabel(), statusColour_);
    SetLabelColour(InfoLabel(), infoColour_);
}

void TIKUstawInfoOrazStatus::Step()
{
    TInstrukcja_v2::Step();
    // Finishes on the first tick after the base checks.
    MarkFinished();
}

void TIKPrzelacz::Start()
{
    TInstrukcja_v2::Start();
    // A value above 1 leaves parameter 1310 unwritten.
    if (value_ <= 1)
        Write(1310, value_);
}

void TIKPrzelacz::Step()
{
    TInstrukcja_v2::Step();
    MarkFinished();
}

void TIKUstawCylindryNaGaz::Start()
{
    TInstrukcja_v2::Start();
    SelectGasCylinders(selection_);
}

void TIKUstawCylindryNaGaz::Step()
{
    TInstrukcja_v2::Step();
    MarkFinished();
}

// --- injection-time measurement ---

void TIKWyliczenieCzasuWtrysku::SetTargetTimes(double cngTarget, double lpgTarget)
{
    // Target mode and stored-multiplier mode exclude each other; with neither set, Finish leaves
    // parameter 181 alone.
    cngTarget_ = cngTarget;
    lpgTarget_ = lpgTarget;
    targetMode_ = true;
    defaultMode_ = false;
}

void TIKWyliczenieCzasuWtrysku::UseStoredMultiplier()
{
    defaultMode_ = true;
    targetMode_ = false;
}

QString TIKWyliczenieCzasuWtrysku::GetSummaryText() const
{
    const auto ms = [](double value) { return Tenths(value) + QStringLiteral("[ms] "); };
    // lowest_ and highest_ are raw readings in 0.1 ms steps, hence the factor 0.1, e.g. 25 gives
    // "2.5[ms] "; hysteresis_ and mean_ are already in ms.
    return QStringLiteral("minWtr.=") + ms(lowest_ * 0.1) + QStringLiteral("maxWtr.=") + ms(highest_ * 0.1) +
           QStringLiteral("hist.=") + ms(hysteresis_) + QStringLiteral("sredniCzasWtr.=") + Tenths(mean_) +
           QStringLiteral("[ms]");
}

void TIKWyliczenieCzasuWtrysku::Start()
{
    TInstrukcja_v2::Start();
    status_.SetPattern(_LANG(QStringLiteral("202_7")));
    info_.SetPattern(_LANG(QStringLiteral("202_8")));
    // 255 and 0 are the opposite extremes of the range, so the first reading sets both bounds.
    lowest_ = 255;
    highest_ = 0;
    mean_ = 0.0;
    measuring_.SetInterval(10.0);
    measuring_.Start();
}

void TIKWyliczenieCzasuWtrysku::Step()
{
    TInstrukcja_v2::Step();
    SetText(StatusLabel(), status_.GetText());
    SetText(InfoLabel(), info_.GetText());
    const auto* petrolTime = dynamic_cast<const TVirtualZefoHardParameter*>(Param(1001));
    // A missing parameter reads 0, which pulls lowest_ down to 0.
    const int raw = petrolTime ? petrolTime->GetRawValue() : 0;
    lowest_ = std::min(lowest_, raw);
    highest_ = std::max(highest_, raw);
    const int halfSpread = (highest_ - lowest_) / 2;
    // Both divisions are integer ones. E.g. readings 30..56 give a half-spread of 13, then 13/10 =
    // 1, and a hysteresis of 1.1 at the default offset.
    hysteresis_ = halfSpread / 10 + offset_;
    // Also catches a negative result from a negative offset.
    if (hysteresis_ < 0.001)
        hysteresis_ = 0.1;
    // The integer midpoint scaled to ms, e.g. (56+30)/2 = 43 gives 4.3 ms at factor 1.
    mean_ = ((highest_ + lowest_) / 2) * 0.1 * factor_;
    if (measuring_.IsExpired())
        MarkFinished();
}

void TIKWyliczenieCzasuWtrysku::Finish()
{
    WriteLocal(180, mean_);
    WriteLocal(183, hysteresis_);
    const bool cng = Value(221) == 1.0;
    if (targetMode_) {
        // This reads back parameter 180 after the local write above.
        const double time = Value(180);
        // A zero calibration time would give an infinite multiplier: the
        // stored one stays.
        if (time > 0.0)
            WriteLocal(181, ((cng ? cngTarget_ : lpgTarget_) - Value(111)) / time);
    } else if (defaultMode_) {
        // Parameter 1571 is used for CNG and 1570 for LPG.
        WriteLocal(181, Value(cng ? 1571 : 1570));
    }
    // One request carries all the local writes made above.
    SendRequest(zefo::request::CalibrationValues);
}

// --- idle multiplier fit ---

QString TIKDobranieMnoznikaNaWolnychObrotach::GetSummaryText() const
{
    auto remaining = [](const TTimeCounter& counter) {
        // Whole seconds left on each counter.
        return zefo::FormatFloatPattern(counter.GetInterval() - counter.GetElapsed(), QStringLiteral("0"));
    };
    return QStringLiteral("min=") + Tenths(low_) + QStringLiteral("[ms] max=") + Tenths(high_) +
           QStringLiteral("[ms] T1=") + remaining(settling_) +
           QStringLiteral("[s] T1=") + remaining(limit_) + QStringLiteral("[s]");
}

// Falls back to 192 without checking it, so WriteLocal does nothing when neither parameter exists.
unsigned TIKDobranieMnoznikaNaWolnychObrotach::GasTemperatureNumber() const { return Param(182) ? 182 : 192; }

void TIKDobranieMnoznikaNaWolnychObrotach::Start()
{
    TInstrukcja_v2::Start();
    status_.SetPattern(_LANG(QStringLiteral("202_9")));
    info_.SetPattern(_LANG(QStringLiteral("202_10")));
    SetText(StatusLabel(), status_.GetText());
    SetText(InfoLabel(), info_.GetText());
    SelectGasCylinders(selection_);
    const bool cng = Value(221) == 1.0;
    pressureLow_ = 0.5;
    // 999 leaves the band practically open above for CNG.
    pressureHigh_ = cng ? 999.0 : 1.6;
    Write(1310, 1.0);
    limit_.SetInterval(timeLimit_);
    limit_.Start();
    settling_.SetInterval(settlingTime_);
    settling_.Start();
    // The pressure check waits half the settling time, e.g. 2.5 s for the default 5 s.
    pressureCheck_.SetInterval(settlingTime_ * 0.5);
    pressureCheck_.Start();
}

bool TIKDobranieMnoznikaNaWolnychObrotach::GasPressureStopsRun()
{
    // Asked at most once per list, since Clear does not reset this flag.
    if (!pressureCheck_.IsExpired() || !List() || List()->gasPressureAsked)
        return false;
    const double pressure = Value(1050);
    if (pressure >= pressureLow_ && pressure <= pressureHigh_)
        return false;
    List()->gasPressureAsked = true;
    if (!AskedNo(QStringLiteral("202_11"), zefo::FormatFloat(UserValue(1050), 3)))
        return false;
    Abort();
    return true;
}

void TIKDobranieMnoznikaNaWolnychObrotach::Step()
{
    TInstrukcja_v2::Step();
    if (GasPressureStopsRun())
        return;
    const double k = bandFactorEnabled_ ? bandFactor_ : 1.0;
    const double centre = Value(180);
    // E.g. parameter 180 at 4.3 and 183 at 1.1 with k = 1 give a band of 3.19 to 5.41.
    const double halfWidth = Value(183) * k;
    low_ = centre - halfWidth - 0.01;
    high_ = halfWidth + centre + 0.01;
    const double petrolTime = Value(1001);
    if (petrolTime < low_ || petrolTime > high_)
        settling_.Restart();
    if (settling_.IsExpired() || limit_.IsExpired())
        MarkFinished();
}

void TIKDobranieMnoznikaNaWolnychObrotach::Finish()
{
    // A No answer aborts before any value is written.
    if (List() && !List()->gasTemperatureAsked && Value(1111) < 0.0) {
        List()->gasTemperatureAsked = true;
        if (AskedNo(QStringLiteral("202_13"), zefo::FormatFloat(UserValue(1111), 3))) {
            Abort();
            return;
        }
    }
    // Parameter 180 is rewritten with its own value so that it, too, is written locally.
    WriteLocal(180, Value(180));
    // The multiplier is taken from the controller's current one, parameter 1070.
    WriteLocal(181, Value(1070));
    WriteLocal(106, Value(1050));
    WriteLocal(GasTemperatureNumber(), Value(1111));
    if (Param(194))
        WriteLocal(194, Value(1051));
}

// --- finish ---

namespace {

// An axis of `size` points from 0, with the working point at index 3 and
// points spread by the power 1.3 towards 0 below it and towards `end` above
// it; `reach` is the distance from the working point at which `end` would
// be reached.
std::vector<double> AxisAround(std::size_t size, double point, double end, double reach)
{
    constexpr int kWorkingIndex = 3;
    constexpr double kExponent = 1.3;
    std::vector<double> axis(size, 0.0);
    // With 26 points, working time 4, end 25 and reach 22, index 3 is 4.0 and index 25 is exactly
    // 25.0; index 0 stays 0.
    for (int i = kWorkingIndex; i < static_cast<int>(size); ++i)
        axis[static_cast<std::size_t>(i)] =
            point + std::pow(i - kWorkingIndex, kExponent) * (end - point) / std::pow(reach, kExponent);
    for (int i = kWorkingIndex; i >= 1; --i)
        axis[static_cast<std::size_t>(i)] =
            point - std::pow(kWorkingIndex - i, kExponent) * point / std::pow(kWorkingIndex, kExponent);
    return axis;
}

} // namespace

// The last index lies 22 past the working index, so the axis ends exactly at 25.0.
std::vector<double> TIKZakonczenieKalibracji::InjectionTimeAxis(double t) { return AxisAround(26, t, 25.0, 22.0); }

// Reaches 0.9^1.3 of the way to 6000 rpm at its last point.
std::vector<double> TIKZakonczenieKalibracji::RpmAxis(double r) { return AxisAround(13, r, 6000.0, 10.0); }

void TIKZakonczenieKalibracji::ClearCorrectionMaps() const
{
    // Maps that are not TVirtualZefoScalarParam are skipped.
    const auto fill = [this](unsigned number, double value) {
        if (auto* map = dynamic_cast<TVirtualZefoScalarParam*>(Param(number)))
            map->SetEveryValue(value);
    };
    fill(1210, 0.0);
    fill(1211, 0.0);
    // Filled with -128 while the other four maps are filled with 0.
    fill(1215, -128.0);
    fill(1216, 0.0);
    fill(1217, 0.0);
}

void TIKZakonczenieKalibracji::RebuildAxes() const
{
    // Nothing is done unless parameters 705 and 706 exist and the kontroler is a
    // TKontrolerZefo_v4.
    if (!Zefo() || !Zefo()->HasParameter(705) || !Zefo()->HasParameter(706))
        return;
    auto* kontroler = dynamic_cast<TKontrolerZefo_v4*>(Zefo()->GetKontrolerZefo());
    if (!kontroler)
        return;
    kontroler->SetInjectionTimeAxisTable(InjectionTimeAxis(Value(180)));
    kontroler->SetRpmAxisTable(RpmAxis(Value(1030)));
}

bool TIKZakonczenieKalibracji::LayCurve(const std::vector<TLibPunktNaLinii*>& points, const std::vector<double>& x,
                                        const std::vector<double>& y, double calibrationTime, double multiplier)
{
    const std::size_t n = x.size();
    // The curve's points and the extra one at the calibration time.
    if (n < 2 || y.size() != n || points.size() < n + 1 || !points[0]->GetLineSource())
        return false;
    // Points from index 2 on are detached before any of them is placed.
    for (std::size_t i = 2; i < points.size(); ++i)
        points[i]->Detach();
    const auto place = [&](double scale, bool move) {
        const auto put = [&](TLibPunktNaLinii* point, std::size_t k) {
            if (move)
                point->SetX(x[k]);
            point->SetY(y[k] * scale);
        };
        // points[0] takes the curve's first point, points[1] its last, and points[2..n-1] the
        // middle ones.
        put(points[0], 0);
        put(points[1], n - 1);
        for (std::size_t k = 1; k + 1 < n; ++k)
            put(points[k + 1], k);
    };
    place(1.0, true);
    const TLibLinia* line = points[0]->GetLineSource();
    // The line is read after the first placement; an index below 0 is clamped to 0.
    const double atTime = line->GetValue(static_cast<std::uint32_t>(std::max(0, line->XToIndex(calibrationTime))));
    // The negated test also rejects NaN.
    if (!(atTime > 0.0)) {
        for (std::size_t i = 2; i < points.size(); ++i)
            points[i]->Detach();
        return false;
    }
    // Only Y is rescaled, e.g. a line value of 1.6 and multiplier 2.0 scale every Y by 1.25.
    place(multiplier / atTime, false);
    // points[n] gets only an X here.
    points[n]->SetX(calibrationTime);
    return true;
}

bool TIKZakonczenieKalibracji::ShapeCurveLine() const
{
    if (!dynamic_cast<TZefo_v8*>(Zefo()))
        return false;
    const auto curves = CreateCharakterystykiKalibracyjneWtryskiwaczy(Zefo());
    // Truncated toward zero, e.g. 12.7 selects curve 12.
    const auto code = static_cast<std::int32_t>(std::trunc(Value(112)));
    if (!curves->HasCurve(code))
        return false;
    return LayCurve(points_, curves->GetXAxis(code), curves->GetCurve(code), Value(180), Value(181));
}

void TIKZakonczenieKalibracji::ShapeDefaultLine() const
{
    // Needs at least seven points; with fewer the line is left as it is.
    if (points_.size() < 7)
        return;
    const double t = Value(180);
    const double m = Value(181);
    const double slope = m / (100.0 - t);
    points_[0]->SetY(m);
    // E.g. t = 4 gives a slope of m/96 and a point-1 Y of m - 21.5·m/96, about 0.776·m.
    points_[1]->SetY(m - (25.5 - t) * slope);
    for (std::size_t i = 2; i < points_.size(); ++i)
        points_[i]->Detach();
    points_[2]->SetX(t);
    points_[2]->SetY(m);
    // E.g. t = 4 puts points 2 to 6 at X 4, 5.32, 7.96, 10.6 and 13.24; points 3 to 6 keep their
    // Y.
    points_[3]->SetX(points_[2]->GetX() + 0.33 * t);
    for (std::size_t i = 4; i <= 6; ++i)
        points_[i]->SetX(points_[i - 1]->GetX() + 0.66 * t);
}

void TIKZakonczenieKalibracji::Start()
{
    TInstrukcja_v2::Start();
    SetLabelColour(InfoLabel(), zefo::calibration::kLime);
    SetText(StatusLabel(), _LANG(QStringLiteral("202_15")));
    SetText(InfoLabel(), _LANG(QStringLiteral("202_16")));
    const double gasPressure = Value(1050);
    WriteLocal(106, gasPressure);
    // Parameter 107 gets 0.6 of the gas pressure.
    WriteLocal(107, gasPressure * 0.6);
    WriteLocal(Param(182) ? 182 : 192, Value(1111));
    WriteLocal(174, 1.0);
    if (Param(194))
        WriteLocal(194, Value(1051));
    // The local writes above go out with this one request, before the maps, axes and line are
    // changed.
    SendRequest(zefo::request::CalibrationWrite);
    ClearCorrectionMaps();
    RebuildAxes();
    // The default line is used whenever no injector curve fits.
    if (!ShapeCurveLine())
        ShapeDefaultLine();
}

void TIKZakonczenieKalibracji::Step()
{
    TInstrukcja_v2::Step();
    MarkFinished();
    const double multiplier = Value(181);
    // E.g. a multiplier of 1.28 shows only the final message 202_19.
    if (multiplier > 2.001)
        Show(2, QStringLiteral("202_17"), zefo::mb::Ok);
    if (multiplier < 0.999)
        Show(2, QStringLiteral("202_18"), zefo::mb::Ok);
    Show(2, QStringLiteral("202_19"), zefo::mb::Ok);
}

void TIKZakonczenieKalibracji::Finish()
{
    // The two type checks are separate, so a controller that matches both sends both requests.
    if (dynamic_cast<TZefo_v8*>(Zefo()))
        SendRequest(zefo::request::ReadLambdaVoltageThreshold);
    if (dynamic_cast<TZefo_v7*>(Zefo()))
        SendRequest(zefo::request::ReadAdaptationLocks);
}
