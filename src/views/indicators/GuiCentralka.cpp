/*
 * Drives the switch replica from three scalar parameters of the attached controller: ignition, gas
 * valve and the one numbered kAutomatic. SetVirtualZefo registers the click handlers on its first
 * call and looks the parameters up; Process, called on the program clock, polls the blink timer
 * and repaints the fuel LED and the level LEDs only when one of the three reports a change. While
 * enabled, the timer flips the fuel LED between off and green every kBlinkMs as long as the port
 * is open, and a press on the button or its label writes the toggled gas-valve value.
 */
#include "GuiCentralka.h"

#include "ClickWatcher.h"
#include "GenerationNumbers.h"
#include "ImprovedVCLTimer.h"
#include "KoloShape.h"
#include "KontrolerAplikacjiMarki.h"
#include "QMZefoImage.h"
#include "QMZefoLabel.h"
#include "VirtualZefoInterfaces.h"

namespace {

using zefo::gen::kIgnition;
using zefo::gen::kGasValveOpen;
constexpr unsigned kAutomatic = 1312;
// Thresholds that keep every segment dark whatever the level step.
constexpr double kReserveOff = -99.0;
constexpr double kLevelOff = 99.0;
constexpr std::array<double, TGuiCentralka::kLevelLeds> kLevelOn{0.5, 1.5, 2.5, 3.5};
constexpr double kReserveOn = 0.5;

// Exact comparison: 0.5 is neither, so ShowFuel leaves the LED as it was.
bool IsZeroOrOne(double value) { return value == 0.0 || value == 1.0; }

} // namespace

// The timer starts disabled and its OnTimer only fires through Poll in Process.
TGuiCentralka::TGuiCentralka()
    : blinkTimer_(std::make_unique<TImprovedVCLTimer>()), clicks_(std::make_unique<ClickWatcher>())
{
    blinkTimer_->SetEnabled(false);
    blinkTimer_->SetInterval(kBlinkMs);
    blinkTimer_->OnTimer = [this] { OnBlinkTimer(); };
}

TGuiCentralka::~TGuiCentralka() = default;

void TGuiCentralka::BindHandlers()
{
    const auto showThresholds = [this](QObject*) {
        if (ShowLedThresholds)
            ShowLedThresholds();
    };
    clicks_->Watch(LED0Rezerwa, showThresholds);
    for (const auto& led : LED)
        clicks_->Watch(led, showThresholds);
    // Only the primary button swaps the fuel: another button pressed by
    // mistake must not switch a running engine over.
    const auto swap = [this](QObject* sender) { OnButtonMouseDown(sender); };
    clicks_->Watch(PrzyciskShape, swap, ClickWatcher::ETrigger::Press);
    clicks_->Watch(PrzyciskNadrukLabel, swap, ClickWatcher::ETrigger::Press);
}

void TGuiCentralka::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // Registers the click watches once, so later attaches add no duplicate watches; the LED and
    // button pointers must already be set.
    if (!handlersBound_) {
        handlersBound_ = true;
        BindHandlers();
    }
    controller_ = controller;
    // Cleared first so a null controller or a failed lookup leaves Process only polling the timer.
    ignition_ = gasValve_ = automatic_ = nullptr;
    if (controller_) {
        controller_->GetScalarParam(kIgnition, ignition_);
        controller_->GetScalarParam(kGasValveOpen, gasValve_);
        controller_->GetScalarParam(kAutomatic, automatic_);
    }
    if (PrzyciskShape)
        PrzyciskShape->setToolTip(_LANG(QStringLiteral("1600_H")));
}

void TGuiCentralka::Process()
{
    blinkTimer_->Poll();
    if (ignition_ == nullptr || gasValve_ == nullptr || automatic_ == nullptr)
        return;
    if (!ignition_->IsChanged() && !gasValve_->IsChanged() && !automatic_->IsChanged())
        return;
    const double ignition = ignition_->GetValueAt(0);
    const double valve = gasValve_->GetValueAt(0);
    const double automatic = automatic_->GetValueAt(0);
    ShowFuel(ignition, valve, automatic);
    // Level LEDs are lit with ignition on and either the valve or automatic nonzero; ignition 1,
    // valve 0, automatic 1 lights them while the fuel LED blinks.
    ShowLevel(ignition != 0.0 && (valve != 0.0 || automatic != 0.0));
}

void TGuiCentralka::ShowFuel(double ignition, double valve, double automatic)
{
    // Ignition 0 gives off; ignition 1 with valve 1 gives green; ignition 1, valve 0 and automatic
    // 1 blinks; automatic 0 gives off; any other mix, such as ignition 2, keeps the LED and timer
    // as they are.
    if (ignition == 0.0) {
        SetFuelLed(kOff);
        StopBlinking();
    } else if (ignition == 1.0 && valve == 1.0) {
        SetFuelLed(kGreen);
        StopBlinking();
    } else if (ignition == 1.0 && valve == 0.0 && IsZeroOrOne(automatic)) {
        if (automatic == 1.0) {
            StartBlinking();
        } else {
            SetFuelLed(kOff);
            StopBlinking();
        }
    }
}

void TGuiCentralka::ShowLevel(bool on)
{
    if (LED0Rezerwa)
        LED0Rezerwa->SetSwitchValue(on ? kReserveOn : kReserveOff);
    for (std::size_t i = 0; i < LED.size(); ++i)
        if (LED[i])
            LED[i]->SetSwitchValue(on ? kLevelOn[i] : kLevelOff);
}

void TGuiCentralka::SetFuelLed(zefo::TColor colour)
{
    if (LedRodzajPaliwa)
        LedRodzajPaliwa->SetBrushColor(colour);
}

void TGuiCentralka::StartBlinking()
{
    // A running blink keeps its rhythm.
    if (!blinkTimer_->GetEnabled())
        blinkTimer_->SetEnabled(true);
}

void TGuiCentralka::StopBlinking() { blinkTimer_->SetEnabled(false); }

bool TGuiCentralka::IsBlinking() const { return blinkTimer_->GetEnabled(); }

void TGuiCentralka::OnBlinkTimer()
{
    if (!controller_ || !controller_->IsPortOpen() || !LedRodzajPaliwa)
        return;
    // Any colour other than kOff turns off, and off turns green.
    SetFuelLed(LedRodzajPaliwa->GetBrushColor() != kOff ? kOff : kGreen);
}

void TGuiCentralka::OnButtonMouseDown(QObject*)
{
    if (gasValve_ == nullptr)
        return;
    gasValve_->SetValue(gasValve_->GetValue() == 1.0 ? 0.0 : 1.0);
}
