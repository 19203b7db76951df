#pragma once

#include "AdaptationShape.h"
#include "OscilloscopePlayback.h"
#include "QMZefoCheckBox.h"
#include "QMZefoRXSpinEdit.h"
#include "TColor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QVBoxLayout;
class QWidget;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TFormMsgBoxMapaNieZebrana;
class TKontrolerZefo_v2;
class TKontrolerZefo_v7;
class TLegendaWykresu;
class TVZPar_template3DMap;
class TZefo_v7;

namespace zefo {
class IniFile;
}

// The logic of the auto-adaptation window: which adaptation panel and rows
// show, the OBD link and loop states, the VLM2 indicators, the switches of
// the adaptation (parameters 720 and 1232), the prompts of the adaptation, the
// legend of the oscilloscope series the window offers, and the window's
// place in the settings file. It owns the legend items, never the controls.
class TGuiAutoAdaptacja {
public:
    // The legend items in their fixed order.
    enum EItem : std::size_t {
        OBDLiczbaBledow, OBD_STFT_B1, OBD_LTFT_B1, OBDObroty, STFT_B1, LTFT_B1, OBD_STFT_B2, OBD_LTFT_B2,
        STFT_B2, LTFT_B2, OBDPetlaZamknieta, VLM2_STFT, VLM2_Odchylka, ItemCount
    };
    enum class EMode : std::uint8_t { Obd = 0, Vlm2 = 1, Undecided = 2 };
    static inline const QString kSection = QStringLiteral("FormAutoAdaptacja");

    // The window's controls the logic drives (none owned).
    struct Controls {
        QPointer<QWidget> PanelStatus;
        QPointer<TAdaptationShape> ShapeOBDNowaRamka;
        QPointer<QLabel> LabelStatus;
        QPointer<QLabel> LabelOBDPetlaOtwarta;
        QPointer<TAdaptationShape> ShapeOBDPetlaOtwarta;
        QPointer<QLabel> LabelOfShapeOBDPetlaOtwarta;
        QPointer<QLabel> LabelSTFT_VLM2;
        QPointer<QLabel> LabelRozgrzewanieSilnika;
        QPointer<TAdaptationShape> ShapeVLM2PetlaOtwarta;
        QPointer<QLabel> LabelOfShapeVLM2PetlaOtwarta;
        QPointer<QLabel> LabelValueIOdchylkaVLM2;
        QPointer<TAdaptationShape> ShapeStanZebraniaMapy;
        QPointer<QWidget> PanelWithConstraints, GroupBoxWybor, GroupBoxAdaptacja, GroupBoxDaneOBD;
        QPointer<QCheckBox> CheckBoxAdaptacjaWlaczona;
        QPointer<QRadioButton> RadioButtonAdaptacjaOBD, RadioButtonAdaptacjaVLM2;
        QPointer<QAbstractButton> ButtonZaawansowane;
        QIcon ImageStrzalkaDoDolu, ImageStrzalkaDoGory;
        QPointer<TQMZefoCheckBox> CheckBoxAsystentAdaptacji;
        QPointer<QAbstractButton> ButtonPokazStanZebraniaMapyBenz;
        QPointer<TQMZefoRXSpinEdit> RxSpinEditProgWlaczeniaAdaptacjiOBD, EditProgMieszankiSondyLambda;
        QPointer<QWidget> PanelAdaptacjaOBD, PanelAdaptacjaVLM2;
        QPointer<QWidget> PanelSTFT_B1, PanelLTFT_B1, PanelSTFT_B2, PanelLTFT_B2, PanelZadanaKorekcjaB1,
            PanelZadanaKorekcjaB2, PanelAkceptowanyZakresB1, PanelAkceptowanyZakresB2, PanelAdaptacjaPrzyPetliOtwartej,
            PanelRedukcjaKorekcjiOBD, PanelProgWlaczeniaAdaptacjiOBD, PanelOdwrotnaKorekcjaOBD,
            PanelProgRPMWlaczeniaAdaptacjiOBD, PanelButtonKasujAdaptacje, PanelButtonZaawansowane;
        // The OBD adaptation's rows below the trims, which the advanced button unfolds.
        QPointer<QWidget> AdvancedOptions;
        QPointer<QWidget> PanelVLM2_STFT, PanelChwilowaOdchylkaVLM2, PanelOdchylkaAktywujacaAdaptacjeVLM2,
            PanelProgMieszankiSondyLambda, PanelAsystentAdaptacjiVLM2, PanelAutoStop, PanelStanZebraniaMapyBenzynowej,
            PanelDzwiekiVLM2;
    };

    TGuiAutoAdaptacja();
    virtual ~TGuiAutoAdaptacja();
    TGuiAutoAdaptacja(const TGuiAutoAdaptacja&) = delete;
    TGuiAutoAdaptacja& operator=(const TGuiAutoAdaptacja&) = delete;

    // Remembers the window and puts each legend item beside its check box.
    void SetForm(QWidget* form);
    void SetControls(const Controls& controls);
    void SetObdDataControls(const std::vector<QWidget*>& controls);
    void SetObdAdaptationControls(const std::vector<QWidget*>& controls);
    // The oscilloscope whose series the legend drives and whose playback the
    // window follows.
    void SetOscilloscope(zefo::OscilloscopePlayback oscilloscope) { oscilloscope_ = std::move(oscilloscope); }
    // The map-not-collected box; none: its prompts are skipped.
    void SetMapBox(TFormMsgBoxMapaNieZebrana* box);
    // Opens the map chart's state view.
    std::function<void()> ShowMapStateView;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    void UpdateAdaptationMode();
    void ArrangeHeights();
    void ArrangePanels();
    void LoadSettings(zefo::IniFile& ini);
    void SaveSettings(zefo::IniFile& ini) const;

    // The application's connected event: the prompts of a connection come again.
    void OnConnected();
    void OnPlaybackStarted();
    void OnPlaybackEnded();
    void OnObdRecordingOpened();

    // The window's handlers.
    void OnModeRadioClick();
    void OnAdaptationCheckBoxClick();
    void OnAdvancedClick();
    void OnAssistantValueSet(bool& allowChange, double& newValue);
    void OnShowMapStateClick();
    void OnFormShow();

    EMode Mode() const { return mode_; }
    TLegendaWykresu& Item(EItem item) const { return *items_.at(item); }

private:
    struct Parameters;

    static int ReadClientSize(zefo::IniFile& ini, const QString& key, int unsaved);

    void WireOnce();
    void BindController(const std::shared_ptr<TAVirtualZefo>& controller);
    void Unsubscribe();
    void BindSeries();
    void ShowRowsByPresence();
    void EnableModesByPresence();
    void UpdateObdState();
    void UpdateObdLoopState();
    void UpdateVlm2LoopState();
    void UpdateLambdaThresholdPanel();
    void UpdateStatusLine();
    void UpdateMapStateShape();
    void UpdateDeviation();
    void GivePendingPrompts();
    void EnableObdLegendItems();
    void DisableObdLegendItems();
    void EnableObdControls();
    void DisableObdDataControls();
    void BlinkNewFrameShape();
    void OnAdaptationSwitched();
    void OnLambdaKindSent();
    void SetNewFrameShape(zefo::TColor colour);
    void ShowMode(EMode mode);
    void ShowAdvancedOptions(bool shown);
    void FitWindowHeight();
    void WriteAdaptation(bool obd, bool vlm2);
    bool IsPortOpen() const;
    bool Playing() const;
    void Message(std::uint8_t kind, const char* key) const;
    void SetWindowVisible(bool visible);

    QPointer<QWidget> form_;
    Controls c_;
    std::vector<QPointer<QWidget>> obdDataControls_;
    std::vector<QPointer<QWidget>> obdAdaptationControls_;
    std::array<std::unique_ptr<TLegendaWykresu>, ItemCount> items_;
    zefo::OscilloscopePlayback oscilloscope_;
    QPointer<TFormMsgBoxMapaNieZebrana> mapBox_;

    std::shared_ptr<TAVirtualZefo> controller_;
    std::shared_ptr<TZefo_v7> zefoV7_;
    std::unique_ptr<Parameters> p_;
    TVZPar_template3DMap* petrolMap_ = nullptr;
    // What the logic subscribed to, so a rebinding or the end removes it.
    TKontrolerZefo_v2* framesSource_ = nullptr;
    TKontrolerZefo_v7* switchSource_ = nullptr;
    TAVirtualZefoScalarParam* lambdaKindSource_ = nullptr;

    zefo::TColor neutral_ = zefo::clBtnFace;
    // The least height of the adaptation group in the view shown.
    int adaptationHeight_ = 0;
    // The window's height as last fitted and whether it was shown then, and a
    // taller one the fitter or the settings gave it (0: none), which fitting keeps.
    int fittedHeight_ = 0;
    bool fittedShown_ = false;
    int chosenHeight_ = 0;
    EMode mode_ = EMode::Obd;
    bool wired_ = false;
    bool playback_ = false;
    bool obdPlaybackShown_ = false;
    bool visibleBefore_ = false;
    bool autoShown_ = false;
    bool blink_ = false;
    bool shown1931_ = false;
    bool busy_ = false;
    bool mapBoxByAssistant_ = true;
    bool shown1824_1_ = true;
    bool armedOff1826_ = true;
    bool pending1828_ = false;
    bool done1828_ = true;
    bool mapBoxPending_ = false;
    bool pending1826_ = false;
};
