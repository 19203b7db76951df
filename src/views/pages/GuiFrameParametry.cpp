/*
 * Drives the parameter pages' controls from a virtual controller. SetVirtualZefo wires newly built
 * controls, moves the settings-written subscription, fetches the parameters the page reads itself,
 * binds six own spin edits to a private source, and then asks for a full refresh. Process runs on
 * each refresh. It redraws only the parameters that report a change, or all of them once after an
 * attach, and then lets the own edits process. User clicks write a parameter's enabled state or
 * value back. FlagScope guards keep changes made by code from being taken as user input, and file
 * actions leave through the callbacks set by SetActions.
 */
#include "GuiFrameParametry.h"

#include "DialogBox.h"
#include "FlagScope.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v8.h"
#include "MessageBoxPresenter.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoBitBtn.h"
#include "QMZefoComboBox_2wer.h"
#include "QMZefoRXSpinEdit.h"
#include "VZParDisable.h"
#include "VirtualZefoInterfaces.h"
#include "WireRequests.h"
#include "Zefo_v2.h"
#include "Zefo_v7.h"
#include "Zefo_v8.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Parameter numbers as the controller knows them; ParameterOf and the own edits look parameters up
// by these.
constexpr unsigned kLambdaType = 120;
constexpr unsigned kInjectorType = 112;
constexpr unsigned kPressureRelease = 1320;
constexpr unsigned kPulseRate = 1330;
constexpr unsigned kCamshaftRpm = 1333;
constexpr unsigned kEmergencyStarts = 1355;
constexpr unsigned kGasTimeLimit = 2200;
constexpr unsigned kGasTimeLimitTemp = 2201;
constexpr unsigned kGasTimeLimitRpm = 2202;
constexpr unsigned kGasOnly = 2206;
constexpr unsigned kAccelEnleanment = 2208;

using zefo::box::kWarning;
using zefo::box::kQuestion;

// Slider positions 1..64 map to values 64..1, the middle 65 maps to 0 (off), and 66..129 map to
// values 129..192; values 65 to 128 have no position.
constexpr int kAccelMiddle = 65;
constexpr int kAccelLeft = 1;
constexpr int kAccelRight = 129;
constexpr int kAccelTickFrequency = 9;
// Each step away from the middle is 100/128 percent, so the 64 steps to either end reach 50
// percent.
constexpr double kAccelPercentPerStep = 100.0 / 128.0;

const QColor kCharacteristicColour(0, 128, 0);
const QString kNewCharacteristic = QStringLiteral("   (NEW CHAR.)");
const QString kNoValue = QStringLiteral("---");

// A parameter of one kind, or null when the controller lacks it (or holds
// it switched off) or holds it as another kind.
template <class Kind>
Kind* ParameterOf(TAVirtualZefo& controller, unsigned number)
{
    TAVirtualZefoParamHandler* handler = nullptr;
    // Callers keep the null and test it before use.
    if (!controller.HasParameter(number) || !controller.GetParamHandler(number, handler))
        return nullptr;
    return dynamic_cast<Kind*>(handler);
}

// A row and every control in it.
void SetRowEnabled(QWidget* row, bool enabled)
{
    if (!row)
        return;
    row->setEnabled(enabled);
    // Each child's own flag is set as well as the row's, so a child disabled on its own earlier is
    // re-enabled along with its row.
    for (QWidget* child : row->findChildren<QWidget*>())
        child->setEnabled(enabled);
}

// An edit whose setting is off shows no number.
void ShowNoValue(TQMZefoRXSpinEdit* edit)
{
    if (edit)
        if (auto* text = edit->findChild<QLineEdit*>())
            text->setText(kNoValue);
}

template <class Button, class Handler>
void OnClick(const QPointer<Button>& button, Handler handler)
{
    // Assigning OnClick replaces any earlier handler, so wiring the same button at each attach
    // still leaves one handler.
    if (button)
        button->OnClick = [handler](QObject*) { handler(); };
}

} // namespace

TGuiFrameParametry::TGuiFrameParametry() = default;

TGuiFrameParametry::~TGuiFrameParametry() { Unsubscribe(); }

void TGuiFrameParametry::SetControls(const TFrameParametryControls& controls) { c_ = controls; }

void TGuiFrameParametry::SetActions(TFrameParametryActions actions) { actions_ = std::move(actions); }

// Null when nothing is attached or the controller is not a TZefo_v7. It is read anew on each call,
// because the definition may replace its application-side controller.
TKontrolerZefo_v2* TGuiFrameParametry::Kontroler() const { return zefo7_ ? zefo7_->GetKontrolerZefo() : nullptr; }

void TGuiFrameParametry::Subscribe()
{
    // The controller subscribed to is remembered, so Unsubscribe can tell whether the definition
    // still holds it.
    subscribed_ = Kontroler();
    if (subscribed_)
        subscribed_->SettingsWrittenEvent.Add(this, &TGuiFrameParametry::OnControllerSettingsWritten);
}

void TGuiFrameParametry::Unsubscribe()
{
    // Only while the definition still holds it: one that replaced its
    // application-side controller has taken the old one's events with it.
    if (subscribed_ && subscribed_ == Kontroler())
        subscribed_->SettingsWrittenEvent.Remove(this, &TGuiFrameParametry::OnControllerSettingsWritten);
    subscribed_ = nullptr;
}

void TGuiFrameParametry::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // The private source is made once and reused across attaches; the own edits keep pointing at
    // it.
    if (!ownSource_)
        ownSource_ = std::make_unique<TQMVirtualZefoSource>();
    // Runs at every attach, because controls of a page built later only appear after a later
    // SetControls.
    InstallHandlers();
    // Must run while zefo7_ still names the old controller, since it compares the remembered
    // controller with that one's Kontroler().
    Unsubscribe();
    virtualZefo_ = controller;
    zefo7_ = std::dynamic_pointer_cast<TZefo_v7>(controller);
    Subscribe();

    TAVirtualZefoParamWithString* lambda = nullptr;
    if (c_.lambdaType && virtualZefo_ && virtualZefo_->GetParamWithString(kLambdaType, lambda) && lambda) {
        std::vector<double> values;
        std::vector<QString> names;
        lambda->GetValueNames(values, names);
        // A lambda type list with exactly one value leaves nothing to choose, so the box is
        // disabled; with zero or two or more values it is enabled.
        c_.lambdaType->setEnabled(values.size() != 1);
    }
    // Must come before the set-ups below: UpdateGasOnlyMode reads gasOnly_ and SetUpOwnEdits reads
    // pulseRate_.
    FetchParameters();
    UpdateGasOnlyMode();
    SetUpOwnEdits();
    SetUpAccelEnleanment();
    // The next refresh shows what the controller holds, also where its values
    // are not new to the definition (a language change re-attaches).
    refreshAll_ = true;
}

// A control's page may be built after the first attach: each control gets
// its handlers once, at the first attach that has it.
void TGuiFrameParametry::InstallHandlers()
{
    // A control is fresh when it is present and is not the same object as at the last install. For
    // example, a gas controller page built after the first attach has fresh boxes at the next
    // attach, while the car page controls are skipped.
    const auto fresh = [](const auto& control, const auto& handled) { return control && control != handled; };
    if (fresh(c_.lambdaType, handled_.lambdaType))
        c_.lambdaType->vzOnValueSet = [this](bool& allow, double& value) { OnLambdaTypeValueSet(allow, value); };
    if (fresh(c_.injectorType, handled_.injectorType)) {
        c_.injectorType->SetStyle(TQMZefoComboBox_2wer::EStyle::OwnerDrawFixed);
        c_.injectorType->vzOnValuesRefresh = [this](QObject*) { OnInjectorTypesRefresh(); };
    }
    const auto onClicked = [&fresh](const QPointer<QCheckBox>& box, const QPointer<QCheckBox>& handled, auto handler) {
        if (fresh(box, handled))
            QObject::connect(box, &QCheckBox::clicked, box, handler);
    };
    onClicked(c_.pressureReleaseBox, handled_.pressureReleaseBox, [this] { OnPressureReleaseClick(); });
    onClicked(c_.emergencyStartsBox, handled_.emergencyStartsBox, [this] { OnEmergencyStartsClick(); });
    onClicked(c_.coldEnleanmentBox, handled_.coldEnleanmentBox, [this] { OnColdEnleanmentClick(); });
    onClicked(c_.coldEnleanmentTemperatureBox, handled_.coldEnleanmentTemperatureBox, [this] { OnColdEnleanmentClick(); });
    onClicked(c_.accelBox, handled_.accelBox, [this] { OnAccelEnleanmentClick(); });
    // valueChanged also fires when code calls setValue or setRange; OnAccelEnleanmentChange
    // ignores those calls through accelEnleanmentUpdating_.
    if (fresh(c_.accelTrackBar, handled_.accelTrackBar))
        QObject::connect(c_.accelTrackBar, &QSlider::valueChanged, c_.accelTrackBar,
                         [this] { OnAccelEnleanmentChange(); });
    // Buttons are wired at every attach without the freshness test, because OnClick replaces the
    // previous handler.
    for (int page = 0; page < TFrameParametryControls::kPages; ++page) {
        OnClick(c_.readSettings[page], [this] { OnReadSettingsClick(); });
        OnClick(c_.saveSettings[page], [this] { OnSaveSettingsClick(); });
        OnClick(c_.factorySettings[page], [this] { OnFactorySettingsClick(); });
    }
    OnClick(c_.clearEmergencyStarts, [this] { OnClearEmergencyStartsClick(); });
    OnClick(c_.ledThresholds, [this] { OnLedThresholdsClick(); });
    OnClick(c_.injectorCorrections, [this] { OnInjectorCorrectionsClick(); });
    // Remembered as installed, so the next attach wires only controls that differ.
    handled_ = c_;
}

void TGuiFrameParametry::FetchParameters()
{
    // Cleared first, so a detach or a controller lacking a parameter leaves no pointer into the
    // previous controller; accelEnleanment_ is fetched again in SetUpAccelEnleanment.
    pressureRelease_ = emergencyStarts_ = gasTimeLimit_ = accelEnleanment_ = nullptr;
    pulseRate_ = nullptr;
    gasTimeLimitTemp_ = nullptr;
    camshaftRpm_ = gasOnly_ = nullptr;
    if (!virtualZefo_)
        return;
    TAVirtualZefo& zefo = *virtualZefo_;
    pressureRelease_ = ParameterOf<TVZPar_template1OffsetByteWithDisable>(zefo, kPressureRelease);
    pulseRate_ = ParameterOf<TVZPar_template1ByteFunkcjaOdwroconaParam>(zefo, kPulseRate);
    emergencyStarts_ = ParameterOf<TVZPar_template1OffsetByteWithDisable>(zefo, kEmergencyStarts);
    camshaftRpm_ = ParameterOf<TAVirtualZefoScalarParam>(zefo, kCamshaftRpm);
    gasTimeLimit_ = ParameterOf<TVZPar_template1OffsetByteWithDisable>(zefo, kGasTimeLimit);
    gasTimeLimitTemp_ = ParameterOf<TVZPar_template1ByteZnakWithDisable>(zefo, kGasTimeLimitTemp);
    gasOnly_ = ParameterOf<TAVirtualZefoScalarParam>(zefo, kGasOnly);
}

// The same six edits that SetUpOwnEdits binds; an entry is null where its page is not built.
std::array<TQMZefoRXSpinEdit*, 6> TGuiFrameParametry::OwnEdits() const
{
    return {c_.pressureReleaseThreshold.data(), c_.pressureReleaseRate.data(),        c_.emergencyStarts.data(),
            c_.coldEnleanmentTime.data(),       c_.coldEnleanmentTemperature.data(), c_.coldEnleanmentRpm.data()};
}

void TGuiFrameParametry::SetUpOwnEdits()
{
    struct Edit {
        TQMZefoRXSpinEdit* edit;
        unsigned number;
    };
    // Each edit gets its parameter number and the private source; the page later unbinds an edit
    // whose setting is off by taking that source away.
    const Edit edits[] = {
        {c_.pressureReleaseThreshold, kPressureRelease}, {c_.pressureReleaseRate, kPulseRate},
        {c_.coldEnleanmentTime, kGasTimeLimit},          {c_.coldEnleanmentTemperature, kGasTimeLimitTemp},
        {c_.coldEnleanmentRpm, kGasTimeLimitRpm},        {c_.emergencyStarts, kEmergencyStarts},
    };
    for (const Edit& e : edits)
        if (e.edit) {
            e.edit->SetParameterNumber(static_cast<std::int32_t>(e.number));
            e.edit->SetVirtualZefoSource(ownSource_.get());
        }
    if (TQMZefoRXSpinEdit* edit = c_.pressureReleaseThreshold) {
        edit->SetMinValue(1.6);
        edit->SetMaxValue(2.5);
    }
    if (TQMZefoRXSpinEdit* edit = c_.pressureReleaseRate) {
        edit->SetMinValue(0.01);
        edit->SetMaxValue(100);
        edit->SetIncrementByZefo(true);
        if (pulseRate_) {
            // A precision of exactly 1.0 gives whole steps, with 0 decimals and increment 1; any
            // other precision, for example 0.5, gives 2 decimals and 0.01 steps.
            const bool whole = pulseRate_->GetPrecision() == 1.0;
            edit->SetDecimal(whole ? 0 : 2);
            edit->SetIncrement(whole ? 1.0 : 0.01);
        }
    }
    if (TQMZefoRXSpinEdit* edit = c_.coldEnleanmentTime) {
        edit->SetIncrement(0.2);
        edit->SetIncrementByZefo(false);
    }
    if (TQMZefoRXSpinEdit* edit = c_.coldEnleanmentTemperature) {
        edit->SetIncrement(1.0);
        edit->SetIncrementByZefo(true);
    }
    if (TQMZefoRXSpinEdit* edit = c_.coldEnleanmentRpm)
        edit->SetIncrement(100);

    // The source gets the controller only after the edits are configured, and Initialize then lets
    // each edit read its parameter through it; with no controller the source gets null.
    ownSource_->SetVirtualZefo(virtualZefo_.get());
    for (TQMZefoRXSpinEdit* edit : OwnEdits())
        if (edit)
            edit->Initialize();
}

void TGuiFrameParametry::SetUpAccelEnleanment()
{
    accelEnleanment_ =
        virtualZefo_ ? ParameterOf<TVZPar_template1OffsetByteWithDisable>(*virtualZefo_, kAccelEnleanment) : nullptr;
    // The group shows whenever the controller has the parameter, even if its handler is of another
    // kind; the set-up below needs the handler itself.
    const bool present = virtualZefo_ && virtualZefo_->HasParameter(kAccelEnleanment);
    if (c_.accelGroup)
        c_.accelGroup->setVisible(present);
    if (!accelEnleanment_)
        return;
    // Held for the whole set-up, so the unchecking and the range change below are not taken as
    // user edits.
    const zefo::FlagScope updating(accelEnleanmentUpdating_);
    if (c_.accelBox)
        c_.accelBox->setChecked(false);
    if (c_.accelMinLabel)
        c_.accelMinLabel->setText(_LANG(QStringLiteral("123")));
    if (c_.accelMaxLabel)
        c_.accelMaxLabel->setText(_LANG(QStringLiteral("124")));
    if (c_.accelTrackBar) {
        c_.accelTrackBar->setRange(kAccelLeft, kAccelRight);
        c_.accelTrackBar->setTickInterval(kAccelTickFrequency);
    }
    if (c_.accelGroup) {
        c_.accelGroup->setToolTip(_LANG(QStringLiteral("122_H")));
        // The title starts at zero percent; the real value shows at the next refresh, which the
        // attach requests through refreshAll_.
        c_.accelGroup->setTitle(AccelCaption() + QStringLiteral(" - 0 [%] "));
    }
}

QString TGuiFrameParametry::AccelCaption() const { return _LANG(QStringLiteral("122")); }

std::optional<int> TGuiFrameParametry::AccelSliderPosition(double value)
{
    // Values below 65 land left of the middle at the truncated difference: 64 → 1, 63.5 → 1, 0 →
    // 65. Values above 128 land right: 129 → 66, 192 → 129. Anything in between returns nothing.
    if (value < 65)
        return static_cast<int>(std::trunc(65 - value));
    if (value > 128)
        return static_cast<int>(std::trunc(value - 128 + 65));
    return std::nullopt;
}

double TGuiFrameParametry::AccelValueOfPosition(int position)
{
    // Inverse of AccelSliderPosition for whole positions: 1 → 64, 65 → 0, 66 → 129, 70 → 133.
    return position <= kAccelMiddle ? kAccelMiddle - position : position + 63;
}

std::optional<QString> TGuiFrameParametry::AccelCaptionTail(double value)
{
    const auto percent = [](double steps) {
        // Steps times 100/128 plus 0.229, truncated: 64 steps gives 50.229, shown as 50; 5 steps
        // gives 4.135, shown as 4.
        return QString::number(static_cast<int>(std::trunc(steps * kAccelPercentPerStep + 0.229)));
    };
    // Left values use the value itself as the step count and right values use the excess over 128;
    // for example 0 gives " - 0 [%]" and 133 gives " + 4 [%]".
    if (value < 65)
        return QStringLiteral(" - ") + percent(value) + QStringLiteral(" [%]");
    if (value > 128)
        return QStringLiteral(" + ") + percent(value - 128) + QStringLiteral(" [%]");
    return std::nullopt;
}

void TGuiFrameParametry::UpdateGasOnlyMode()
{
    // Only a gas-only value of exactly 1 disables the switching controls; a controller without the
    // parameter leaves them enabled.
    const bool enabled = !gasOnly_ || gasOnly_->GetValue() != 1.0;
    for (const QPointer<QWidget>& control : c_.switching)
        if (control)
            control->setEnabled(enabled);
}

void TGuiFrameParametry::BindEdit(TQMZefoRXSpinEdit* edit)
{
    if (!edit)
        return;
    edit->setEnabled(true);
    edit->SetVirtualZefoSource(ownSource_.get());
    edit->Initialize();
    edit->Przerysuj();
}

void TGuiFrameParametry::UnbindEdit(TQMZefoRXSpinEdit* edit)
{
    if (!edit)
        return;
    edit->setEnabled(false);
    // The source is removed before Initialize, the reverse of BindEdit, which puts the private
    // source back.
    edit->SetVirtualZefoSource(nullptr);
    edit->Initialize();
}

void TGuiFrameParametry::SetEditsEnabled(std::initializer_list<TQMZefoRXSpinEdit*> edits, bool enabled)
{
    for (TQMZefoRXSpinEdit* edit : edits)
        if (edit)
            edit->setEnabled(enabled);
}

bool TGuiFrameParametry::Changed(const TAVirtualZefoParamHandler* param) const
{
    // After an attach, refreshAll_ makes every present parameter count as changed for one Process;
    // a null parameter never counts.
    return param && (refreshAll_ || param->IsChanged());
}

void TGuiFrameParametry::Process()
{
    RefreshSwitchable(pressureRelease_, c_.pressureReleaseBox,
                      {c_.pressureReleaseThreshold.data(), c_.pressureReleaseRate.data()});
    RefreshSwitchable(emergencyStarts_, c_.emergencyStartsBox, {c_.emergencyStarts.data()});
    // Camshaft rows are redrawn at every refresh, not only when something changes.
    RefreshCamshaftRows();
    RefreshColdEnleanment();
    if (Changed(accelEnleanment_))
        RefreshAccelEnleanment();
    if (Changed(gasOnly_))
        UpdateGasOnlyMode();
    // Cleared only after every Changed check above has seen it; clearing it earlier would skip the
    // forced redraw of the later panels.
    refreshAll_ = false;
    for (TQMZefoRXSpinEdit* edit : OwnEdits())
        if (edit)
            edit->Process();
}

void TGuiFrameParametry::RefreshSwitchable(TVZPar_template1OffsetByteWithDisable* param, QCheckBox* box,
                                           std::initializer_list<TQMZefoRXSpinEdit*> edits)
{
    if (!Changed(param))
        return;
    // The controller parameter's enabled state decides both the edits' binding and the box, so a
    // change not made through this page still shows here.
    const bool on = param->IsParamEnabled();
    for (TQMZefoRXSpinEdit* edit : edits)
        on ? BindEdit(edit) : UnbindEdit(edit);
    if (box)
        box->setChecked(on);
}

void TGuiFrameParametry::RefreshCamshaftRows()
{
    // A nonzero camshaft value enables the pulses row and disables the coil row; zero does the
    // reverse.
    if (camshaftRpm_) {
        const bool camshaft = camshaftRpm_->GetValue() != 0;
        SetRowEnabled(c_.coilRow, !camshaft);
        SetRowEnabled(c_.pulsesRow, camshaft);
        return;
    }
    if (c_.coilRow && c_.coilRow->isEnabled())
        SetRowEnabled(c_.coilRow, true);
    // Without the camshaft parameter the pulses row stays disabled.
    SetRowEnabled(c_.pulsesRow, false);
}

void TGuiFrameParametry::RefreshColdEnleanment()
{
    // Nothing happens without the time-limit parameter; otherwise a change in either the time
    // limit or its temperature threshold redraws the whole group.
    if (!gasTimeLimit_ || !(Changed(gasTimeLimit_) || Changed(gasTimeLimitTemp_)))
        return;
    // The guard covers the checkbox updates below, which OnColdEnleanmentClick must not treat as
    // clicks.
    const zefo::FlagScope updating(coldEnleanmentUpdating_);
    const bool temperatureOn = gasTimeLimitTemp_ && gasTimeLimitTemp_->IsParamEnabled();
    if (c_.coldEnleanmentTemperatureBox)
        c_.coldEnleanmentTemperatureBox->setChecked(temperatureOn);
    // With the time limit off, all three edits are unbound and the temperature box is disabled,
    // though its tick still mirrors the controller.
    if (!gasTimeLimit_->IsParamEnabled()) {
        UnbindEdit(c_.coldEnleanmentTime);
        UnbindEdit(c_.coldEnleanmentTemperature);
        UnbindEdit(c_.coldEnleanmentRpm);
        if (c_.coldEnleanmentBox)
            c_.coldEnleanmentBox->setChecked(false);
        if (c_.coldEnleanmentTemperatureBox)
            c_.coldEnleanmentTemperatureBox->setEnabled(false);
        return;
    }
    BindEdit(c_.coldEnleanmentTime);
    BindEdit(c_.coldEnleanmentRpm);
    if (c_.coldEnleanmentBox)
        c_.coldEnleanmentBox->setChecked(true);
    if (c_.coldEnleanmentTemperatureBox)
        c_.coldEnleanmentTemperatureBox->setEnabled(true);
    // With the time limit on but the temperature threshold off, the temperature edit is unbound
    // and shows the no-value text.
    if (temperatureOn) {
        BindEdit(c_.coldEnleanmentTemperature);
        return;
    }
    UnbindEdit(c_.coldEnleanmentTemperature);
    ShowNoValue(c_.coldEnleanmentTemperature);
}

void TGuiFrameParametry::RefreshAccelEnleanment()
{
    const zefo::FlagScope updating(accelEnleanmentUpdating_);
    // These three are enabled at every change-driven refresh, even when the parameter is switched
    // off.
    for (QWidget* control : std::initializer_list<QWidget*>{c_.accelBox, c_.accelMinLabel, c_.accelMaxLabel})
        if (control)
            control->setEnabled(true);
    // A switched-on parameter shows its value, and only a value above zero ticks the box. A value
    // of zero leaves the box as it was, so an unticked box still ends in the off display below.
    if (accelEnleanment_->IsParamEnabled()) {
        if (c_.accelTrackBar)
            c_.accelTrackBar->setEnabled(true);
        const double value = accelEnleanment_->GetValue();
        ShowAccelValue(value);
        if (value > 0 && c_.accelBox)
            c_.accelBox->setChecked(true);
    } else if (c_.accelBox) {
        c_.accelBox->setChecked(false);
    }
    // Any unticked box ends in the off display: the slider is disabled at the middle and the title
    // reads zero percent.
    if (c_.accelBox && !c_.accelBox->isChecked())
        ShowAccelOff();
}

void TGuiFrameParametry::ShowAccelValue(double value)
{
    const std::optional<int> position = AccelSliderPosition(value);
    const std::optional<QString> tail = AccelCaptionTail(value);
    // A value between 65 and 128 has no slider position, so the slider and title stay as they
    // were.
    if (!position || !tail)
        return;
    if (c_.accelTrackBar)
        c_.accelTrackBar->setValue(*position);
    if (c_.accelGroup)
        c_.accelGroup->setTitle(AccelCaption() + *tail);
}

void TGuiFrameParametry::ShowAccelOff()
{
    if (c_.accelTrackBar) {
        c_.accelTrackBar->setEnabled(false);
        // Callers hold the updating flag, so moving to the middle does not make
        // OnAccelEnleanmentChange write 0.
        c_.accelTrackBar->setValue(kAccelMiddle);
    }
    if (c_.accelGroup)
        c_.accelGroup->setTitle(AccelCaption() + QStringLiteral(" - 0 [%] "));
}

void TGuiFrameParametry::OnLambdaTypeValueSet(bool& allowChange, double& newValue)
{
    // Only choosing value 1 or 2 asks for confirmation. Without a dialog box, or on any answer but
    // Yes, the change is refused through allowChange.
    if (newValue != 1.0 && newValue != 2.0)
        return;
    if (!DialogBox || DialogBox->Show(kWarning, _LANG(QStringLiteral("17_V1")), zefo::mb::YesNo) != zefo::mb::IdYes)
        allowChange = false;
}

void TGuiFrameParametry::OnInjectorTypesRefresh()
{
    // Only a TZefo_v8 controller can tell which injector curves exist; with any other controller
    // the list stays as drawn.
    const auto zefo8 = std::dynamic_pointer_cast<TZefo_v8>(zefo7_);
    TQMZefoComboBox_2wer* const box = c_.injectorType;
    if (!zefo8 || !box)
        return;
    const TKontrolerZefo_v8* const kontroler = zefo8->GetKontrolerV8();
    TAVirtualZefoParamWithString* names = nullptr;
    zefo8->GetParamWithString(kInjectorType, names);
    std::vector<double> values;
    for (int i = 0; i < box->count(); ++i) {
        TQMZefoComboBoxValue* item = box->GetItemValue(i);
        if (!item)
            continue;
        values.push_back(item->Value);
        // Items whose curve the controller has are coloured green. When MarkNewCharacteristics is
        // set and names exist, these items also get the new-characteristic suffix, and all other
        // items get their plain name back.
        const bool available = kontroler && kontroler->IsInjectorCurveAvailable(static_cast<int>(item->Value));
        if (available)
            item->FontColor = kCharacteristicColour;
        if (MarkNewCharacteristics && names) {
            item->Text = names->GetValueName(item->Value) + (available ? kNewCharacteristic : QString());
            box->setItemText(i, item->Text);
        }
    }
    TAVirtualZefoScalarParam* type = nullptr;
    const double current = zefo8->GetScalarParam(kInjectorType, type) && type ? type->GetValue() : 0.0;
    // The controller's current type is checked against the listed values; a type not in the list
    // selects the first item and shows the unlisted label. Without a readable type, 0 is compared.
    unlistedInjectorType_ = std::find(values.begin(), values.end(), current) == values.end();
    if (unlistedInjectorType_ && box->count() > 0)
        box->setCurrentIndex(0);
    if (c_.unlistedInjectorType) {
        c_.unlistedInjectorType->setText(_LANG(QStringLiteral("61_V1")));
        c_.unlistedInjectorType->setVisible(unlistedInjectorType_);
    }
    box->update();
}

void TGuiFrameParametry::OnPressureReleaseClick()
{
    if (!c_.pressureReleaseBox)
        return;
    // The box writes straight to the controller parameter and only enables or disables the edits;
    // binding them is left to RefreshSwitchable.
    const bool on = c_.pressureReleaseBox->isChecked();
    if (pressureRelease_)
        pressureRelease_->SetParamEnabled(on);
    SetEditsEnabled({c_.pressureReleaseThreshold, c_.pressureReleaseRate}, on);
}

void TGuiFrameParametry::OnEmergencyStartsClick()
{
    if (!c_.emergencyStartsBox)
        return;
    const bool on = c_.emergencyStartsBox->isChecked();
    if (emergencyStarts_)
        emergencyStarts_->SetParamEnabled(on);
    SetEditsEnabled({c_.emergencyStarts}, on);
}

void TGuiFrameParametry::OnColdEnleanmentClick()
{
    // Ignored while RefreshColdEnleanment is updating. Both boxes are required, because both
    // states are written together.
    if (coldEnleanmentUpdating_ || !c_.coldEnleanmentBox || !c_.coldEnleanmentTemperatureBox)
        return;
    const bool on = c_.coldEnleanmentBox->isChecked();
    const bool temperatureOn = c_.coldEnleanmentTemperatureBox->isChecked();
    if (gasTimeLimit_)
        gasTimeLimit_->SetParamEnabled(on);
    if (gasTimeLimitTemp_)
        gasTimeLimitTemp_->SetParamEnabled(temperatureOn);
    SetEditsEnabled({c_.coldEnleanmentTime, c_.coldEnleanmentRpm}, on);
    // Turning the limit off also disables the temperature box and unbinds the time edit.
    if (!on) {
        c_.coldEnleanmentTemperatureBox->setEnabled(false);
        UnbindEdit(c_.coldEnleanmentTime);
        return;
    }
    c_.coldEnleanmentTemperatureBox->setEnabled(true);
    if (temperatureOn) {
        SetEditsEnabled({c_.coldEnleanmentTemperature}, true);
        return;
    }
    // With the limit on and the temperature off, the temperature edit shows no value and warning
    // "114" is shown.
    SetEditsEnabled({c_.coldEnleanmentTemperature}, false);
    ShowNoValue(c_.coldEnleanmentTemperature);
    if (DialogBox)
        DialogBox->Show(kWarning, _LANG(QStringLiteral("114")), zefo::mb::Ok);
}

namespace {

// The hourglass while a settings action runs.
class BusyCursor {
public:
    // Restored in the destructor, so the cursor comes back even when the action throws.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

void TGuiFrameParametry::OnReadSettingsClick()
{
    const BusyCursor busy;
    if (actions_.readSettingsFile)
        actions_.readSettingsFile();
}

void TGuiFrameParametry::OnSaveSettingsClick()
{
    const BusyCursor busy;
    if (actions_.saveSettingsFile)
        actions_.saveSettingsFile();
}

void TGuiFrameParametry::OnFactorySettingsClick()
{
    // A missing action or a failed restore counts as not restored; the busy cursor is scoped to
    // the restore alone, so it is gone before the click handling below.
    bool restored = false;
    {
        const BusyCursor busy;
        restored = actions_.restoreFactorySettings && actions_.restoreFactorySettings();
    }
    // Only a confirmed restore turns the acceleration enleanment off.
    if (!restored || !c_.accelBox || !c_.accelBox->isChecked())
        return;
    // setChecked does not emit clicked, so OnAccelEnleanmentClick is called to write the off state
    // to the controller.
    c_.accelBox->setChecked(false);
    OnAccelEnleanmentClick();
}

void TGuiFrameParametry::OnClearEmergencyStartsClick()
{
    // Asks first with No as the default button. Only Yes sends the reset, and only through a
    // TZefo_v7 that has the packet.
    if (!DialogBox || DialogBox->Show(kQuestion, _LANG(QStringLiteral("49_1")),
                                      zefo::mb::YesNo | zefo::mb::DefaultButton2) != zefo::mb::IdYes)
        return;
    if (zefo7_)
        if (TVZTransmissionCombinedPacket_v2* reset = zefo7_->FindPacket(zefo::request::ResetEmergencyStarts))
            reset->Send();
}

void TGuiFrameParametry::OnLedThresholdsClick()
{
    if (actions_.showLedThresholds)
        actions_.showLedThresholds();
}

void TGuiFrameParametry::OnInjectorCorrectionsClick()
{
    if (actions_.showInjectorCorrections)
        actions_.showInjectorCorrections();
}

void TGuiFrameParametry::OnControllerSettingsWritten()
{
    // After the controller's settings are written, warns again when the time limit is on but its
    // temperature threshold is off, the same case OnColdEnleanmentClick warns about.
    if (gasTimeLimit_ && gasTimeLimitTemp_ && gasTimeLimit_->IsParamEnabled() && !gasTimeLimitTemp_->IsParamEnabled() &&
        DialogBox)
        DialogBox->Show(kWarning, _LANG(QStringLiteral("114")), zefo::mb::Ok);
}

void TGuiFrameParametry::OnAccelEnleanmentClick()
{
    // Skipped during refreshes and set-up, whose checkbox and slider changes are not user input.
    if (accelEnleanmentUpdating_ || !c_.accelBox)
        return;
    const bool on = c_.accelBox->isChecked();
    if (accelEnleanment_)
        accelEnleanment_->SetParamEnabled(on);
    if (c_.accelTrackBar)
        c_.accelTrackBar->setEnabled(on);
    if (!on) {
        // The off display moves the slider; the guard stops that move from writing a value.
        const zefo::FlagScope updating(accelEnleanmentUpdating_);
        ShowAccelOff();
    }
}

void TGuiFrameParametry::OnAccelEnleanmentChange()
{
    if (accelEnleanmentUpdating_ || !accelEnleanment_ || !c_.accelTrackBar)
        return;
    // Every slider move writes at once: position 70 gives value 133 and the title " + 4 [%]",
    // while position 60 gives value 5 and " - 4 [%]".
    const double value = AccelValueOfPosition(c_.accelTrackBar->value());
    accelEnleanment_->SetValue(value);
    if (const std::optional<QString> tail = AccelCaptionTail(value); tail && c_.accelGroup)
        c_.accelGroup->setTitle(AccelCaption() + *tail);
}
