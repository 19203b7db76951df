#pragma once

#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QSlider;
class QWidget;
class TAVirtualZefo;
class TAVirtualZefoParamHandler;
class TAVirtualZefoScalarParam;
class TKontrolerZefo_v2;
class TQMVirtualZefoSource;
class TQMZefoBitBtn;
class TQMZefoComboBox_2wer;
class TQMZefoRXSpinEdit;
class TVZPar_template1ByteFunkcjaOdwroconaParam;
class TVZPar_template1ByteZnakWithDisable;
class TVZPar_template1OffsetByteWithDisable;
class TZefo_v7;

// The controls of the parameter pages that the page logic drives; the frame
// owns them all and hands them over before every attach.
struct TFrameParametryControls {
    static constexpr int kSwitchingControls = 10;
    static constexpr int kPages = 3;

    QPointer<TQMZefoComboBox_2wer> lambdaType;
    QPointer<TQMZefoComboBox_2wer> injectorType;
    // Shown over the closed injector-type box while the controller holds a
    // type that is not in the list.
    QPointer<QLabel> unlistedInjectorType;

    QPointer<QCheckBox> pressureReleaseBox;
    QPointer<TQMZefoRXSpinEdit> pressureReleaseRate;
    QPointer<TQMZefoRXSpinEdit> pressureReleaseThreshold;
    QPointer<QCheckBox> emergencyStartsBox;
    QPointer<TQMZefoRXSpinEdit> emergencyStarts;

    QPointer<QWidget> coilRow;
    QPointer<QWidget> pulsesRow;

    QPointer<QCheckBox> coldEnleanmentBox;
    QPointer<QCheckBox> coldEnleanmentTemperatureBox;
    QPointer<TQMZefoRXSpinEdit> coldEnleanmentTime;
    QPointer<TQMZefoRXSpinEdit> coldEnleanmentTemperature;
    QPointer<TQMZefoRXSpinEdit> coldEnleanmentRpm;

    std::array<QPointer<QWidget>, kSwitchingControls> switching{};

    std::array<QPointer<TQMZefoBitBtn>, kPages> readSettings{};
    std::array<QPointer<TQMZefoBitBtn>, kPages> saveSettings{};
    std::array<QPointer<TQMZefoBitBtn>, kPages> factorySettings{};
    QPointer<TQMZefoBitBtn> clearEmergencyStarts;
    QPointer<TQMZefoBitBtn> ledThresholds;
    QPointer<TQMZefoBitBtn> injectorCorrections;

    QPointer<QSlider> accelTrackBar;
    QPointer<QCheckBox> accelBox;
    QPointer<QLabel> accelMinLabel;
    QPointer<QLabel> accelMaxLabel;
    QPointer<QGroupBox> accelGroup;
};

// What the pages' buttons ask of the program outside the pages.
struct TFrameParametryActions {
    std::function<void()> readSettingsFile;
    std::function<void()> saveSettingsFile;
    // Asks the fitter first; true when the factory settings were restored.
    std::function<bool()> restoreFactorySettings;
    std::function<void()> showLedThresholds;
    std::function<void()> showInjectorCorrections;
};

// The logic of the parameter pages beyond plain binding: parameters that
// can be switched off get a check box and an edit bound only while they are
// on, rows follow other parameters, two lambda types ask first, the
// injector-type list marks the types whose characteristic the controller
// holds, a slider edits the acceleration enleanment, and the buttons read,
// save and restore settings, clear the emergency starts and open two forms.
//
// The acceleration enleanment is switched off only by the fitter (its box,
// or a confirmed factory restore), never by an attach or a refresh alone.
// Subscribed to the settings-written event of the attached controller only.
class TGuiFrameParametry {
public:
    TGuiFrameParametry();
    virtual ~TGuiFrameParametry();
    TGuiFrameParametry(const TGuiFrameParametry&) = delete;
    TGuiFrameParametry& operator=(const TGuiFrameParametry&) = delete;

    void SetControls(const TFrameParametryControls& controls);
    void SetActions(TFrameParametryActions actions);
    TFrameParametryActions& Actions() { return actions_; }

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    void UpdateGasOnlyMode();

    // Slider position of an acceleration-enleanment value, none for 65 to 128.
    static std::optional<int> AccelSliderPosition(double value);
    // The value a slider position writes.
    static double AccelValueOfPosition(int position);
    // The group caption's tail of a value (" - 50 [%]"), none for 65 to 128.
    static std::optional<QString> AccelCaptionTail(double value);

    void OnLambdaTypeValueSet(bool& allowChange, double& newValue);
    void OnInjectorTypesRefresh();
    void OnPressureReleaseClick();
    void OnEmergencyStartsClick();
    void OnColdEnleanmentClick();
    void OnReadSettingsClick();
    void OnSaveSettingsClick();
    void OnFactorySettingsClick();
    void OnClearEmergencyStartsClick();
    void OnLedThresholdsClick();
    void OnInjectorCorrectionsClick();
    void OnControllerSettingsWritten();
    void OnAccelEnleanmentClick();
    void OnAccelEnleanmentChange();

    bool IsUnlistedInjectorType() const { return unlistedInjectorType_; }

    // Set by the brand at start: injector types with a characteristic in the
    // controller say so in their name.
    bool MarkNewCharacteristics = false;

private:
    void InstallHandlers();
    void Subscribe();
    void Unsubscribe();
    void FetchParameters();
    // The edits bound to the page logic's own source rather than the frame's.
    std::array<TQMZefoRXSpinEdit*, 6> OwnEdits() const;
    void SetUpOwnEdits();
    void SetUpAccelEnleanment();
    void RefreshSwitchable(TVZPar_template1OffsetByteWithDisable* param, QCheckBox* box,
                           std::initializer_list<TQMZefoRXSpinEdit*> edits);
    void RefreshCamshaftRows();
    void RefreshColdEnleanment();
    void RefreshAccelEnleanment();
    void ShowAccelValue(double value);
    void ShowAccelOff();
    void BindEdit(TQMZefoRXSpinEdit* edit);
    void UnbindEdit(TQMZefoRXSpinEdit* edit);
    void SetEditsEnabled(std::initializer_list<TQMZefoRXSpinEdit*> edits, bool enabled);
    QString AccelCaption() const;
    TKontrolerZefo_v2* Kontroler() const;
    // Changed since the last refresh, or the first refresh after an attach.
    bool Changed(const TAVirtualZefoParamHandler* param) const;

    TFrameParametryControls c_;
    // The controls whose handlers are installed.
    TFrameParametryControls handled_;
    TFrameParametryActions actions_;
    std::shared_ptr<TAVirtualZefo> virtualZefo_;
    std::shared_ptr<TZefo_v7> zefo7_;
    // The controller whose settings-written event holds our handler.
    TKontrolerZefo_v2* subscribed_ = nullptr;
    std::unique_ptr<TQMVirtualZefoSource> ownSource_;

    TVZPar_template1OffsetByteWithDisable* pressureRelease_ = nullptr;
    TVZPar_template1ByteFunkcjaOdwroconaParam* pulseRate_ = nullptr;
    TAVirtualZefoScalarParam* camshaftRpm_ = nullptr;
    TVZPar_template1OffsetByteWithDisable* emergencyStarts_ = nullptr;
    TVZPar_template1OffsetByteWithDisable* gasTimeLimit_ = nullptr;
    TVZPar_template1ByteZnakWithDisable* gasTimeLimitTemp_ = nullptr;
    TAVirtualZefoScalarParam* gasOnly_ = nullptr;
    TVZPar_template1OffsetByteWithDisable* accelEnleanment_ = nullptr;

    bool coldEnleanmentUpdating_ = false;
    bool accelEnleanmentUpdating_ = false;
    bool unlistedInjectorType_ = false;
    bool refreshAll_ = false;
};
