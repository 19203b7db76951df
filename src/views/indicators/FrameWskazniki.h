#pragma once

#include "FrameBuilder.h"
#include "OscilloscopePlayback.h"

#include <QWidget>

#include <array>
#include <memory>

class TAVirtualZefo;
class TFrameWskaznikiCzasuWtr;
class TGuiPrzelacznikiWtryskiwaczy;
class TGuiWskazniki;
class TNiceGauge;
class TQMVirtualZefoSource;
class TQMZefoCheckBox;
class TQMZefoGroupBox;
class TQMZefoImageSwitch;
class TQMZefoLabel;
class TQMZefoLabelValue;
class TQMZefoLangTranslator;
class TQMZefoPanel;

// The indicator column at the side of the main window: pressures, injection
// times (the injection-time frame in PanelCzasWtr), temperatures, voltages,
// RPM, engine load and the gas injector switches. While the oscilloscope
// plays a recording back it shows the recording's values at the cursor; the
// switch between live and replayed values happens in the next Process after
// the oscilloscope's event, a playback end before a playback start.
class TFrameWskazniki : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCylinders = 8;

    explicit TFrameWskazniki(QWidget* owner = nullptr);
    ~TFrameWskazniki() override;

    void SetOscilloscope(const zefo::OscilloscopePlayback& oscilloscope);
    // The controller the brand layer attaches; during playback it is only
    // remembered and bound when the playback ends, and the attach (after a
    // language change too) translates the texts over the recording's values.
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    void OnPlaybackStarted();
    void OnPlaybackEnded();

    TGuiWskazniki& Wskazniki() const { return *wskazniki_; }
    TGuiPrzelacznikiWtryskiwaczy& Przelaczniki() const { return *przelaczniki_; }
    TFrameWskaznikiCzasuWtr& CzasyWtrysku() const { return *czasyWtrysku_; }
    bool IsBoundToPlayback() const { return boundToPlayback_; }
    TAVirtualZefo* BoundController() const { return bound_.get(); }

    QWidget* PanelMain = nullptr;
    QWidget* PanelCzasWtr = nullptr;
    TQMZefoGroupBox* GaugeOwner = nullptr;
    TNiceGauge* GaugeObciazenia = nullptr;
    TQMZefoGroupBox* GroupBoxAktyWtr = nullptr;
    TQMZefoLabelValue* LabelValueNapiecieLambda2 = nullptr;
    TQMZefoLabelValue* LabelValueRPM = nullptr;
    std::array<TQMZefoPanel*, kCylinders> QMZefoPanelWtr{};
    std::array<TQMZefoImageSwitch*, kCylinders> QMZefoImageSwitchWtr{};
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;

private:
    struct ValueRow;
    void BuildValueGroups(QWidget* column);
    void BuildLoadGroup(QWidget* column);
    void BuildInjectorGroup(QWidget* column);
    void Bind(const std::shared_ptr<TAVirtualZefo>& controller);

    std::unique_ptr<TGuiWskazniki> wskazniki_;
    std::unique_ptr<TGuiPrzelacznikiWtryskiwaczy> przelaczniki_;
    TFrameWskaznikiCzasuWtr* czasyWtrysku_ = nullptr;
    zefo::OscilloscopePlayback oscilloscope_;
    std::shared_ptr<TAVirtualZefo> live_;
    std::shared_ptr<TAVirtualZefo> bound_;
    bool boundToPlayback_ = false;
    bool playbackStartedPending_ = false;
    bool playbackEndedPending_ = false;
    bool busy_ = false;
};

namespace zefo {
// The indicator column as the main window builds it, with its registrations
// (the frame, the injection-time frame and the panel's settings).
BuiltFrame BuildFrameWskazniki(const FrameHost& host);
} // namespace zefo
