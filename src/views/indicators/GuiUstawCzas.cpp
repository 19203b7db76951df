/*
 * Turns a chosen service distance and a typed speed into a service time and writes it to the
 * controller. SetControls wires the combo box, the speed box and the Set button once.
 * SetVirtualZefo fills the distance list for the GUI unit system and fetches the gas running time,
 * service time and reminder parameters. Each user edit runs Recalculate, which stores the outcome
 * in result_ and shows it on the three labels; OnSetClick recomputes, writes result_ and closes
 * the dialog. result_.shown separates a computed result, which Set writes, from the dashes, which
 * Set leaves unwritten with the dialog still open.
 */
#include "GuiUstawCzas.h"

#include "DialogBox.h"
#include "GenerationNumbers.h"
#include "KontrolerAplikacjiMarki.h"
#include "ValueUnits.h"
#include "VirtualZefoInterfaces.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

constexpr unsigned kGasRunningTime = 601;
using zefo::gen::kServiceTime;
constexpr unsigned kReminder = 630;
constexpr unsigned kHoursElement = 3;
constexpr unsigned kMinutesElement = 2;
constexpr unsigned kSecondsElement = 1;
constexpr std::uint8_t kMetric = 1;

// The seven distances listed after the no-interval item, and the speed put in the speed box.
struct Presets {
    const char* distances[7];
    int speed;
};
constexpr Presets kMetricPresets{{"1000", "2000", "5000", "10000", "20000", "50000", "100000"}, 50};
constexpr Presets kImperialPresets{{"500", "1000", "2500", "5000", "10000", "25000", "50000"}, 30};

} // namespace

TGuiUstawCzas::TGuiUstawCzas() = default;

TGuiUstawCzas::~TGuiUstawCzas() = default;

// The pointers follow each call, but the signal connections are made only on the first; they use
// the widgets as context, so they go when those widgets are destroyed.
void TGuiUstawCzas::SetControls(QDialog* form, QComboBox* distance, QWidget* button, QLineEdit* speed)
{
    form_ = form;
    distance_ = distance;
    speed_ = speed;
    if (wired_)
        return;
    wired_ = true;
    // activated fires only on a user's choice and textEdited only on typing, so this class's own
    // setCurrentIndex and setText calls never recalculate.
    QObject::connect(distance, &QComboBox::activated, distance, [this](int) { Recalculate(); });
    // The fitter's typing only: a distance the dialog sets itself recalculates nothing.
    if (QLineEdit* typed = distance->lineEdit())
        QObject::connect(typed, &QLineEdit::textEdited, distance, [this](const QString&) { Recalculate(); });
    QObject::connect(speed, &QLineEdit::textEdited, speed, [this](const QString&) { Recalculate(); });
    // A button that is not a QAbstractButton gets no click handler.
    if (auto* clickable = qobject_cast<QAbstractButton*>(button))
        QObject::connect(clickable, &QAbstractButton::clicked, clickable, [this] { OnSetClick(); });
}

void TGuiUstawCzas::SetLabels(QLabel* hours, QLabel* minutes, QLabel* seconds)
{
    hours_ = hours;
    minutes_ = minutes;
    seconds_ = seconds;
}

void TGuiUstawCzas::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    controller_ = controller;
    noIntervalText_ = _LANG(QStringLiteral("1202"));
    // The no-interval text is added as the first item and kept in noIntervalText_, because
    // Recalculate compares the current text against it.
    const Presets& presets = TValueUnits::GetGuiUnitSystem() == kMetric ? kMetricPresets : kImperialPresets;
    if (distance_) {
        distance_->clear();
        distance_->addItem(noIntervalText_);
        for (const char* preset : presets.distances)
            distance_->addItem(QString::fromLatin1(preset));
        distance_->setCurrentIndex(0);
    }
    if (speed_)
        speed_->setText(QString::number(presets.speed));
    // Cleared first so that with a null controller every handle is null and OnSetClick skips the
    // writes.
    serviceTime_ = gasTime_ = reminder_ = nullptr;
    if (controller_) {
        controller_->GetScalarParam(kGasRunningTime, gasTime_);
        controller_->GetScalarParam(kServiceTime, serviceTime_);
        controller_->GetScalarParam(kReminder, reminder_);
    }
}

// Each showing starts at no interval with dashes. Pressing Set then writes zeros with the reminder
// off, because Recalculate turns the first item into a cleared, shown result.
void TGuiUstawCzas::OnFormShow()
{
    if (distance_)
        distance_->setCurrentIndex(0);
    ShowNothing();
}

void TGuiUstawCzas::ShowNothing()
{
    result_ = Result{};
    if (hours_)
        hours_->setText(QStringLiteral("--- H"));
    if (minutes_)
        minutes_->setText(QStringLiteral("--- M"));
    if (seconds_)
        seconds_->setText(QStringLiteral("--- S"));
}

void TGuiUstawCzas::Clear()
{
    result_ = Result{};
    // A shown result of all zeros with the reminder off: what Set writes when no interval is
    // chosen or the input is bad.
    result_.shown = true;
}

void TGuiUstawCzas::Recalculate()
{
    if (!distance_ || !speed_)
        return;
    const QString distanceText = distance_->currentText();
    if (distanceText.isEmpty() || distanceText == noIntervalText_) {
        Clear();
        ShowResult();
        return;
    }
    // Without a speed there is nothing to show, and so nothing to write.
    if (speed_->text().isEmpty()) {
        ShowNothing();
        return;
    }
    bool speedRead = false;
    const int speed = speed_->text().toInt(&speedRead);
    bool distanceRead = false;
    const double distance = distanceText.toDouble(&distanceRead);
    // Rejects unreadable text, a speed of zero or less, and a negative or NaN distance (the
    // negated comparison catches NaN); the list then falls back to no interval.
    if (!speedRead || !distanceRead || speed <= 0 || !(distance >= 0.0)) {
        distance_->setCurrentIndex(0);
        Clear();
        ShowResult();
        return;
    }
    // Worked: 10000 at 50 gives 10000 / 50 * 3600 = 720000 s; with 1234 s of gas time the total is
    // 721234 s, shown as 200 H, 20 M, 34 S.
    const double interval = std::trunc(distance / speed * 3600.0);
    const double gasSeconds = gasTime_ != nullptr ? gasTime_->GetValueAt(0) : 0.0;
    double total = std::trunc(gasSeconds + interval);
    result_ = Result{};
    result_.shown = true;
    result_.reminder = true;
    // Clamped at 2147483647 s, that is 596523 H, 14 M, 7 S; bounded makes Set warn after writing.
    if (total > static_cast<double>(kLongestServiceSeconds)) {
        total = static_cast<double>(kLongestServiceSeconds);
        result_.bounded = true;
    }
    const auto seconds = static_cast<std::int64_t>(total);
    result_.hours = static_cast<std::int32_t>(seconds / 3600);
    result_.minutes = static_cast<std::int32_t>((seconds - std::int64_t{result_.hours} * 3600) / 60);
    result_.seconds = static_cast<std::int32_t>(seconds % 60);
    ShowResult();
}

void TGuiUstawCzas::ShowResult()
{
    // An all-zero result shows only the unit letters, with an empty number before " H".
    const bool zero = result_.hours == 0 && result_.minutes == 0 && result_.seconds == 0;
    const auto show = [zero](QLabel* label, std::int32_t value, const char* unit) {
        if (label)
            label->setText((zero ? QString() : QString::number(value)) + QStringLiteral(" ") + QLatin1String(unit));
    };
    show(hours_, result_.hours, "H");
    show(minutes_, result_.minutes, "M");
    show(seconds_, result_.seconds, "S");
}

void TGuiUstawCzas::OnSetClick()
{
    // Recomputed so that what is written matches the boxes, even if no edit signal has run since
    // the last change.
    Recalculate();
    if (!result_.shown)
        return;
    if (serviceTime_ != nullptr) {
        // Elements 3, 2 and 1 of the service-time parameter take hours, minutes and seconds.
        serviceTime_->SetValueAt(kHoursElement, result_.hours);
        serviceTime_->SetValueAt(kMinutesElement, result_.minutes);
        serviceTime_->SetValueAt(kSecondsElement, result_.seconds);
    }
    if (reminder_ != nullptr)
        reminder_->SetValue(result_.reminder ? 1.0 : 0.0);
    // The warning comes after the clamped value is already written, so the controller keeps the
    // longest time.
    if (result_.bounded && DialogBox)
        DialogBox->Show(2, _LANG(QStringLiteral("1205")), zefo::mb::Ok);
    if (form_)
        form_->accept();
}

void TGuiUstawCzas::ShowForm()
{
    if (form_)
        form_->exec();
}
