#pragma once

#include "TColor.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class ClickWatcher;
class QObject;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TImprovedVCLTimer;
class TKoloShape;
class TQMZefoImage;
class TQMZefoLabel;

// The switch replica's logic: the fuel LED (off, steady green on gas,
// blinking while the controller waits to switch to gas by itself), the
// gas-level LEDs switched on and off as a whole, and the button that swaps
// the fuel.
class TGuiCentralka {
public:
    static constexpr int kLevelLeds = 4;
    static constexpr std::int32_t kBlinkMs = 500;
    static constexpr zefo::TColor kOff = 0;
    static constexpr zefo::TColor kGreen = 0x8000;

    TGuiCentralka();
    virtual ~TGuiCentralka();
    TGuiCentralka(const TGuiCentralka&) = delete;
    TGuiCentralka& operator=(const TGuiCentralka&) = delete;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    // Polls the blink timer on the program clock, then follows ignition,
    // gas valve and automatic operation when one of them changed.
    void Process();
    void OnBlinkTimer();
    // Swaps the fuel: gas valve open (1) writes 0, anything else writes 1.
    void OnButtonMouseDown(QObject* sender);

    bool IsBlinking() const;

    // Opens the gas-level LED thresholds; a click on any level LED calls it.
    std::function<void()> ShowLedThresholds;

    QPointer<TQMZefoImage> LED0Rezerwa;
    std::array<QPointer<TQMZefoImage>, kLevelLeds> LED{};
    QPointer<TKoloShape> LedRodzajPaliwa;
    QPointer<TKoloShape> PrzyciskShape;
    QPointer<TQMZefoLabel> PrzyciskNadrukLabel;

private:
    void BindHandlers();
    void ShowFuel(double ignition, double valve, double automatic);
    void ShowLevel(bool on);
    void SetFuelLed(zefo::TColor colour);
    void StartBlinking();
    void StopBlinking();

    bool handlersBound_ = false;
    std::shared_ptr<TAVirtualZefo> controller_;
    TAVirtualZefoScalarParam* ignition_ = nullptr;
    TAVirtualZefoScalarParam* gasValve_ = nullptr;
    TAVirtualZefoScalarParam* automatic_ = nullptr;
    std::unique_ptr<TImprovedVCLTimer> blinkTimer_;
    std::unique_ptr<ClickWatcher> clicks_;
};
