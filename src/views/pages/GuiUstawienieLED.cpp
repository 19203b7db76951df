/*
 * Edits the gas-level LED thresholds in a dialog and mirrors the switch's five level LEDs.
 * SetForm, SetLeds, SetThresholdEdits and SetSignLabels wire in the widgets. SetVirtualZefo then
 * looks up the controller parameters and subscribes to its threshold-request events. Showing the
 * dialog sets the fast-reading parameter to 1 and hiding it sets it back to 0. Each key release in
 * an edit writes that edit's threshold, and Process, called on each refresh, redraws the LEDs, the
 * sign labels and the edit texts from the parameters.
 */
#include "GuiUstawienieLED.h"

#include "DialogBox.h"
#include "KoloShape.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v8.h"
#include "MessageBoxPresenter.h"
#include "QMZefoComboBox_2wer.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"
#include "VirtualZefoInterfaces.h"
#include "Zefo_v8.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

// Threshold i is the scalar parameter kFirstThreshold + i, so the four edits map to four
// consecutive parameter numbers.
constexpr unsigned kFirstThreshold = 150;
constexpr unsigned kSensorKind = 160;
constexpr unsigned kFastReading = 1091;
constexpr unsigned kLevelStep = 1100;
using zefo::box::kWarning;

const QColor kReserveColour(Qt::red);
const QColor kLevelColour(0, 128, 0);

// The dialog's own number format: the comma, whatever the language's is.
const QLocale& ThresholdLocale()
{
    // Built once on first use and shared by ThresholdText, ReadThreshold and the form, so text
    // written and text read always use the same separator.
    static const QLocale locale = [] {
        QLocale comma(QLocale::Polish, QLocale::Poland);
        comma.setNumberOptions(QLocale::OmitGroupSeparator);
        return comma;
    }();
    return locale;
}

// Key releases of one threshold edit.
class KeyUpFilter : public QObject {
public:
    KeyUpFilter(QObject* parent, std::function<void()> onKeyUp) : QObject(parent), onKeyUp_(std::move(onKeyUp)) {}

protected:
    // A release comes after the edit has applied the pressed key, so the callback reads the new
    // text; passing on the base result leaves the event to the edit.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease)
            onKeyUp_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onKeyUp_;
};

// The form closes (hides) itself; the close is what writes the switch off.
class CloseFilter : public QObject {
public:
    CloseFilter(QObject* parent, std::function<void()> onShow, std::function<void()> onClose)
        : QObject(parent), onShow_(std::move(onShow)), onClose_(std::move(onClose))
    {
    }

protected:
    // Every Show and Hide event reaches these callbacks, whatever caused it, not only the close
    // button.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            onShow_();
        else if (event->type() == QEvent::Hide)
            onClose_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onShow_;
    std::function<void()> onClose_;
};

} // namespace

TGuiUstawienieLED::TGuiUstawienieLED() = default;

TGuiUstawienieLED::~TGuiUstawienieLED() { Unsubscribe(); }

void TGuiUstawienieLED::SetForm(QDialog* form, TQMZefoComboBox_2wer* sensorKind, QWidget* closeButton)
{
    form_ = form;
    sensorKindCombo_ = sensorKind;
    if (form) {
        // Every number of the dialog, the live voltage with the thresholds,
        // is written with the comma; a language chosen later leaves it so.
        form->setLocale(ThresholdLocale());
        // The filter is a child of the form, so Qt deletes it together with the form.
        form->installEventFilter(new CloseFilter(form, [this] { OnFormShow(); }, [this] { OnFormClose(); }));
    }
    if (sensorKind) {
        // The combo calls this before it applies a new value, and the handler can veto the change
        // through allow.
        sensorKind->vzOnValueSet = [this](bool& allow, double& value) { OnSensorKindValueSet(allow, value); };
        sensorKind->SetParameterNumber(kSensorKind);
    }
    // qobject_cast yields null for a widget that is not a button, and then nothing closes the form
    // from it.
    if (auto* button = qobject_cast<QAbstractButton*>(closeButton))
        QObject::connect(button, &QAbstractButton::clicked, button, [this] {
            // form_ is a QPointer, so a click after the dialog was deleted does nothing.
            if (form_)
                form_->close();
        });
}

void TGuiUstawienieLED::SetLeds(const std::array<TKoloShape*, kLedCount>& leds)
{
    for (int i = 0; i < kLedCount; ++i)
        leds_[i] = leds[i];
}

void TGuiUstawienieLED::SetThresholdEdits(const std::array<QLineEdit*, kThresholdCount>& edits)
{
    for (int i = 0; i < kThresholdCount; ++i) {
        edits_[i] = edits[i];
        if (edits[i])
            edits[i]->installEventFilter(new KeyUpFilter(edits[i], [this, i] { OnThresholdKeyUp(i); }));
    }
}

void TGuiUstawienieLED::SetSignLabels(const std::array<QLabel*, kThresholdCount>& labels)
{
    for (int i = 0; i < kThresholdCount; ++i)
        signs_[i] = labels[i];
}

void TGuiUstawienieLED::Unsubscribe()
{
    // Only a TZefo_v8 was ever subscribed, so with none there is nothing to remove.
    if (!zefoV8_)
        return;
    if (TKontrolerZefo_v8* kontroler = zefoV8_->GetKontrolerV8()) {
        kontroler->LedThresholdsRequestSentEvent.Remove(this, &TGuiUstawienieLED::OnThresholdsRequestStarted);
        kontroler->LedThresholdsRequestDoneEvent.Remove(this, &TGuiUstawienieLED::OnThresholdsRequestFinished);
    }
}

void TGuiUstawienieLED::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // This must run before zefoV8_ is replaced, because Unsubscribe reaches the old controller
    // through it.
    Unsubscribe();
    controller_ = controller;
    // Any other controller type gives null here and gets no request-event subscription.
    zefoV8_ = std::dynamic_pointer_cast<TZefo_v8>(controller);
    if (zefoV8_)
        if (TKontrolerZefo_v8* kontroler = zefoV8_->GetKontrolerV8()) {
            kontroler->LedThresholdsRequestSentEvent.Add(this, &TGuiUstawienieLED::OnThresholdsRequestStarted);
            kontroler->LedThresholdsRequestDoneEvent.Add(this, &TGuiUstawienieLED::OnThresholdsRequestFinished);
        }
    // Edits hidden by a pending request of the previous controller reappear on attach.
    SetEditsVisible(true);
    for (const auto& edit : edits_)
        if (edit)
            edit->setToolTip(_LANG(QStringLiteral("85_H")));
    // Every lookup starts from null, so a controller without a parameter leaves that pointer null,
    // and each user checks for it.
    fastReading_ = levelStep_ = nullptr;
    sensorKind_ = nullptr;
    thresholds_.fill(nullptr);
    if (controller_) {
        controller_->GetScalarParam(kFastReading, fastReading_);
        for (int i = 0; i < kThresholdCount; ++i)
            controller_->GetScalarParam(kFirstThreshold + i, thresholds_[i]);
        TAVirtualZefoScalarParam* sensorKind = nullptr;
        controller_->GetScalarParam(kSensorKind, sensorKind);
        // Null for another parameter class; RefreshSignLabels then shows ">".
        sensorKind_ = dynamic_cast<TVZPar_CzujnikPoziomuGazu_Rodzaj*>(sensorKind);
        controller_->GetScalarParam(kLevelStep, levelStep_);
    }
    // The off colour comes from the panel holding LED 0, so SetLeds must run before this; without
    // it the colour is light gray.
    const QWidget* panel = leds_[0] ? leds_[0]->parentWidget() : nullptr;
    ledOffColour_ = panel ? panel->palette().color(QPalette::Window) : QColor(Qt::lightGray);
    // The edits blend into the panel they stand on.
    for (const auto& edit : edits_) {
        if (!edit || !edit->parentWidget())
            continue;
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, edit->parentWidget()->palette().color(QPalette::Window));
        edit->setPalette(palette);
    }
}

void TGuiUstawienieLED::ShowForm()
{
    if (form_)
        form_->show();
}

void TGuiUstawienieLED::OnFormShow()
{
    if (fastReading_)
        fastReading_->SetValue(1.0);
    FillThresholdEdits();
}

void TGuiUstawienieLED::OnFormClose()
{
    if (fastReading_)
        fastReading_->SetValue(0.0);
}

// OmitGroupSeparator keeps thousands unmarked, so 1234.5 gives "1234,50".
QString TGuiUstawienieLED::ThresholdText(double volts) { return ThresholdLocale().toString(volts, 'f', 2); }

bool TGuiUstawienieLED::ReadThreshold(QString text, double& volts)
{
    // Blanks become zeros before parsing, so "1, 5" reads as 1,05.
    text.replace(QLatin1Char(' '), QLatin1Char('0'));
    bool ok = false;
    const double value = ThresholdLocale().toDouble(text, &ok);
    if (ok)
        volts = value;
    return ok;
}

void TGuiUstawienieLED::OnThresholdKeyUp(int index)
{
    const QLineEdit* edit = edits_[index];
    TAVirtualZefoScalarParam* threshold = thresholds_[index];
    double volts = 0.0;
    // A text that reads as no number leaves the threshold as it is.
    if (edit && threshold && ReadThreshold(edit->displayText(), volts))
        threshold->SetValue(volts);
}

// Hiding the edits keeps the user from typing while the switch is being asked for its thresholds.
void TGuiUstawienieLED::OnThresholdsRequestStarted() { SetEditsVisible(false); }

// Only a flag is set here; the edits reappear in the next Process call.
void TGuiUstawienieLED::OnThresholdsRequestFinished() { showEdits_ = true; }

void TGuiUstawienieLED::OnSensorKindValueSet(bool& allowChange, double& newValue)
{
    allowChange = true;
    // The value is truncated, so 10.7 counts as kind 10.
    const int kind = static_cast<int>(std::trunc(newValue));
    QString key;
    if (kind == 10 || kind == 11 || kind == 14 || kind == 16)
        key = QStringLiteral("80_V1");
    else if (kind == 19)
        key = QStringLiteral("80_V2");
    // Kinds without a warning, or no dialog service, let the change through.
    if (key.isEmpty() || !DialogBox)
        return;
    if (DialogBox->Show(kWarning, _LANG(key), zefo::mb::OkCancel) != zefo::mb::IdOk)
        allowChange = false;
}

void TGuiUstawienieLED::Process()
{
    if (levelStep_ && levelStep_->IsChanged())
        RefreshLeds();
    RefreshSignLabels();
    RefreshThresholdEdits();
    // This runs after RefreshThresholdEdits, so the edits reappear already holding the freshly
    // read values.
    if (showEdits_) {
        showEdits_ = false;
        SetEditsVisible(true);
    }
}

void TGuiUstawienieLED::RefreshLeds()
{
    const double step = levelStep_->GetValue();
    // With step 2: LED 0 is off (2 is not below 0.5), LEDs 1 and 2 are green (2 > 0.5 and 2 >
    // 1.5), and LEDs 3 and 4 are off. Only step 0 turns LED 0 red.
    SetLedColour(leds_[0], step < 0.5 ? kReserveColour : ledOffColour_);
    for (int i = 1; i < kLedCount; ++i)
        SetLedColour(leds_[i], step > i - 0.5 ? kLevelColour : ledOffColour_);
}

void TGuiUstawienieLED::RefreshSignLabels()
{
    // The sign follows the sensor's raw code, not the kind it names: a code
    // the generation has no name for still tells which way its signal runs.
    const bool rising = !sensorKind_ || sensorKind_->IsBit1Clear();
    // The same sign goes to all four labels.
    const QString sign = rising ? QStringLiteral(">") : QStringLiteral("<");
    for (const auto& label : signs_)
        if (label)
            label->setText(sign);
}

void TGuiUstawienieLED::RefreshThresholdEdits()
{
    // One changed threshold refills all four edits, once.
    for (const TAVirtualZefoScalarParam* threshold : thresholds_)
        if (threshold && threshold->IsChanged()) {
            FillThresholdEdits();
            return;
        }
}

void TGuiUstawienieLED::FillThresholdEdits()
{
    for (int i = 0; i < kThresholdCount; ++i) {
        QLineEdit* edit = edits_[i];
        if (!edit || !thresholds_[i])
            continue;
        // The caret stays where the fitter types.
        const int start = edit->selectionStart() >= 0 ? edit->selectionStart() : edit->cursorPosition();
        const int length = edit->selectedText().length();
        // Refilling after a keystroke reformats the text to two decimals, for example "1,2"
        // becomes "1,20", while the caret keeps its index.
        edit->setText(ThresholdText(thresholds_[i]->GetValue()));
        if (length > 0)
            edit->setSelection(start, length);
        else
            edit->setCursorPosition(start);
    }
}

void TGuiUstawienieLED::SetEditsVisible(bool visible)
{
    for (const auto& edit : edits_)
        if (edit)
            edit->setVisible(visible);
}

QColor TGuiUstawienieLED::LedColour(const TKoloShape* led) { return zefo::ToQColor(led->GetBrushColor()); }

void TGuiUstawienieLED::SetLedColour(TKoloShape* led, const QColor& colour)
{
    // An LED that was never set or has been deleted is skipped.
    if (led)
        led->SetBrushColor(zefo::FromQColor(colour));
}
