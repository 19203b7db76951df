#pragma once

#include <QPixmap>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>

class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TFrameOscyloskop;
class TImprovedVCLTimer;
class TQMZefoGroupBox;
class TQMZefoImageSwitch;
class TQMZefoPanel;

// The injector switches of the indicator column: one row per cylinder of the
// engine, hidden while a recording is played back, and the pictures and the
// group caption blinking every 700 ms while the injector heater works (red)
// or the reducer's pressure is let out (blue).
class TGuiPrzelacznikiWtryskiwaczy {
public:
    static constexpr int kCylinders = 8;
    static constexpr std::int32_t kBlinkMs = 700;
    // 0 normal, 1 heater working, 2 pressure release.
    enum class EMode : std::uint8_t { Normal = 0, Heater = 1, PressureRelease = 2 };

    TGuiPrzelacznikiWtryskiwaczy();
    virtual ~TGuiPrzelacznikiWtryskiwaczy();
    TGuiPrzelacznikiWtryskiwaczy(const TGuiPrzelacznikiWtryskiwaczy&) = delete;
    TGuiPrzelacznikiWtryskiwaczy& operator=(const TGuiPrzelacznikiWtryskiwaczy&) = delete;

    // The oscilloscope whose playback hides the rows.
    void SetOscilloscope(TFrameOscyloskop* oscilloscope);
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    // Polls the blink timer on the program clock, then follows the cylinder count.
    void Process();
    void OnPlaybackStarted();
    void OnPlaybackEnded();
    void OnBlinkTimer();

    EMode Mode() const { return mode_; }

    QPointer<TQMZefoGroupBox> GroupBoxAktyWtr;
    std::array<QPointer<TQMZefoPanel>, kCylinders> QMZefoPanelWtr{};
    std::array<QPointer<TQMZefoImageSwitch>, kCylinders> QMZefoImageSwitchWtr{};

private:
    void UpdateCylinderVisibility();
    void ApplyMode();
    void SetMode(EMode mode);
    static bool IsActive(const TAVirtualZefoScalarParam* handle);
    void Subscribe();
    void Unsubscribe();

    std::shared_ptr<TAVirtualZefo> controller_;
    EMode mode_ = EMode::Normal;
    std::unique_ptr<TImprovedVCLTimer> blinkTimer_;
    TAVirtualZefoScalarParam* heater_ = nullptr;
    TAVirtualZefoScalarParam* pressureRelease_ = nullptr;
    TAVirtualZefoScalarParam* cylinders_ = nullptr;
    bool playback_ = false;
    QPointer<TFrameOscyloskop> oscilloscope_;
    std::array<QPixmap, 3> activePictures_;
};
