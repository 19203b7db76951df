#pragma once

#include <QColor>
#include <QLocale>
#include <QPointer>

#include <array>
#include <memory>

class QDialog;
class QLabel;
class QLineEdit;
class QWidget;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TKoloShape;
class TVZPar_CzujnikPoziomuGazu_Rodzaj;
class TZefo_v8;
class TQMZefoComboBox_2wer;

// The gas-level LED thresholds: four sensor voltages at which the switch's
// level LEDs light, the sensor kind, and a copy of the switch's five LEDs.
// The dialog shows its numbers, the thresholds and the live voltage, with the
// comma ("1,20") through a locale of its own, and the edits read it; numbers
// elsewhere keep the language's separator.
//
// Subscribed to the request events of the attached controller alone: a
// re-attach and the destructor remove the subscription.
class TGuiUstawienieLED {
public:
    static constexpr int kThresholdCount = 4;
    static constexpr int kLedCount = 5;

    TGuiUstawienieLED();
    virtual ~TGuiUstawienieLED();
    TGuiUstawienieLED(const TGuiUstawienieLED&) = delete;
    TGuiUstawienieLED& operator=(const TGuiUstawienieLED&) = delete;

    void SetForm(QDialog* form, TQMZefoComboBox_2wer* sensorKind, QWidget* closeButton);
    void SetLeds(const std::array<TKoloShape*, kLedCount>& leds);
    void SetThresholdEdits(const std::array<QLineEdit*, kThresholdCount>& edits);
    void SetSignLabels(const std::array<QLabel*, kThresholdCount>& labels);
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    void ShowForm();

    void OnFormShow();
    void OnFormClose();
    // Writes what edit `index` shows, its blanks read as zeros.
    void OnThresholdKeyUp(int index);
    void OnThresholdsRequestStarted();
    void OnThresholdsRequestFinished();
    void OnSensorKindValueSet(bool& allowChange, double& newValue);

    // The colour an LED shows.
    static QColor LedColour(const TKoloShape* led);
    // The text an edit shows for a threshold voltage, and the voltage read
    // from an edit's text; blanks read as zeros.
    static QString ThresholdText(double volts);
    static bool ReadThreshold(QString text, double& volts);

private:
    void Unsubscribe();
    void RefreshLeds();
    void RefreshSignLabels();
    void RefreshThresholdEdits();
    void FillThresholdEdits();
    void SetEditsVisible(bool visible);
    static void SetLedColour(TKoloShape* led, const QColor& colour);

    std::shared_ptr<TAVirtualZefo> controller_;
    std::shared_ptr<TZefo_v8> zefoV8_;
    QPointer<QDialog> form_;
    std::array<QPointer<QLineEdit>, kThresholdCount> edits_{};
    std::array<QPointer<TKoloShape>, kLedCount> leds_{};
    std::array<QPointer<QLabel>, kThresholdCount> signs_{};
    QPointer<TQMZefoComboBox_2wer> sensorKindCombo_;
    std::array<TAVirtualZefoScalarParam*, kThresholdCount> thresholds_{};
    TVZPar_CzujnikPoziomuGazu_Rodzaj* sensorKind_ = nullptr;
    TAVirtualZefoScalarParam* levelStep_ = nullptr;
    TAVirtualZefoScalarParam* fastReading_ = nullptr;
    QColor ledOffColour_;
    bool showEdits_ = false;
};
