#pragma once

#include "OscilloscopePlayback.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class TAVirtualZefo;
class TGuiWskazniki;
class TQMVirtualZefoSource;
class TQMZefoCheckBox;
class TQMZefoGroupBox;
class TQMZefoLabel;
class TQMZefoLabelValue;
class TQMZefoLangTranslator;

// The petrol and gas injection time of each of the eight cylinders, each with
// its channel box. The boxes and row captions belong to the indicator panel's
// logic, which this frame hands them to when it is built; while the
// oscilloscope plays a recording back the values are the recording's.
class TFrameWskaznikiCzasuWtr : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCylinders = 8;

    TFrameWskaznikiCzasuWtr(TGuiWskazniki& panel, QWidget* owner = nullptr);
    ~TFrameWskaznikiCzasuWtr() override;

    void SetOscilloscope(const zefo::OscilloscopePlayback& oscilloscope);
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    void OnPlaybackStarted();
    void OnPlaybackEnded();

    bool IsBoundToPlayback() const { return playback_; }

    TQMZefoGroupBox* GroupBoxPanelWtr = nullptr;
    std::array<TQMZefoLabelValue*, kCylinders> LabelValueBenz{};
    std::array<TQMZefoLabelValue*, kCylinders> LabelValueGaz{};
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;

private:
    void Bind(const std::shared_ptr<TAVirtualZefo>& controller);

    bool playback_ = false;
    // The controller the brand layer handed last, bound again after playback.
    std::shared_ptr<TAVirtualZefo> live_;
    // Keeps the bound controller alive while the binding source points to it.
    std::shared_ptr<TAVirtualZefo> bound_;
    zefo::OscilloscopePlayback oscilloscope_;
};
