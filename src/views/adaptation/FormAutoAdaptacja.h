#pragma once

#include "AdaptationSounds.h"
#include "BrandViews.h"
#include "OscilloscopePlayback.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;
class TAdaptationShape;
class TAVirtualZefo;
class TFormMsgBoxMapaNieZebrana;
class TGuiAutoAdaptacja;
class TQMVirtualZefoSource;
class TQMZefoBitBtn;
class TQMZefoCheckBox;
class TQMZefoGroupBox;
class TQMZefoLabel;
class TQMZefoLangTranslator;
class TQMZefoRXSpinEdit;
class TZefo_v2;
class TZefo_v7;

// The auto-adaptation window: the controller's fuel trims, the car's OBD
// data, the settings of the OBD and VLM2 adaptations and the collection
// state of the petrol map, with a check box per charted value that shows its
// oscilloscope series. It clears the adaptation after a question, previews
// the adaptation's sounds and, while the oscilloscope replays a recording,
// shows the recorded values. Made once, hidden until asked for, refreshed
// whether shown or not; its logic is TGuiAutoAdaptacja.
class TFormAutoAdaptacja : public QDialog {
    Q_OBJECT

public:
    explicit TFormAutoAdaptacja(QWidget* owner = nullptr);
    ~TFormAutoAdaptacja() override;

    // What the window follows besides its controller; set before the first
    // binding. The player is the program's unless a test gives one.
    void SetOscilloscope(zefo::OscilloscopePlayback oscilloscope);
    void SetMapBox(TFormMsgBoxMapaNieZebrana* box);
    void SetSoundPlayer(zefo::AdaptationSoundPlayer* player) { player_ = player; }
    // The live controller a playback's end returns to.
    std::function<std::shared_ptr<TAVirtualZefo>()> CurrentController;
    // Opens the OBD fault-code window; none: the button does nothing.
    std::function<void()> ShowObdCodes;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    void ShowRestored();
    void SetLanguageFileName(const QString& fileName);
    void HandlePlaybackStarted();
    void HandlePlaybackEnded();
    void BitBtnKasujAdaptacjeClick();
    void ButtonAudioClick(zefo::EAdaptationSound sound);
    // Fits a caption into 280 pixels: size 10, else 8, else the label grows.
    static void DopasujCaptionDoRozmiaru(QLabel& label);

    // The window itself, and its logic's settings.
    zefo::BrandView AsBrandView();
    zefo::BrandView AsGuiBrandView();
    TGuiAutoAdaptacja& Gui() const { return *gui_; }
    bool IsBoundToPlayback() const { return boundToPlayback_; }
    const std::shared_ptr<TAVirtualZefo>& Controller() const { return controller_; }

    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;
    QGroupBox* GroupBoxWybor = nullptr;
    QCheckBox* CheckBoxAdaptacjaWlaczona = nullptr;
    QRadioButton* RadioButtonAdaptacjaOBD = nullptr;
    QRadioButton* RadioButtonAdaptacjaVLM2 = nullptr;
    QWidget* PanelWithConstraints = nullptr;
    TQMZefoGroupBox* GroupBoxAdaptacja = nullptr;
    TQMZefoGroupBox* GroupBoxDaneOBD = nullptr;
    QWidget* PanelAdaptacjaOBD = nullptr;
    QWidget* PanelAdaptacjaVLM2 = nullptr;
    QWidget* PanelStatus = nullptr;
    TAdaptationShape* ShapeOBDNowaRamka = nullptr;
    QLabel* LabelStatus = nullptr;
    TQMZefoBitBtn* ButtonPokarzBledyOBD = nullptr;
    TQMZefoBitBtn* BitBtnKasujAdaptacje = nullptr;
    QToolButton* ButtonZaawansowane = nullptr;
    TQMZefoBitBtn* ButtonPokazStanZebraniaMapyBenz = nullptr;
    TQMZefoCheckBox* CheckBoxAsystentAdaptacji = nullptr;
    TQMZefoRXSpinEdit* RxSpinEditProgWlaczeniaAdaptacjiOBD = nullptr;
    TQMZefoRXSpinEdit* EditProgMieszankiSondyLambda = nullptr;
    QLabel* LabelS5_2 = nullptr;
    QLabel* LabelS6_2 = nullptr;
    std::array<QToolButton*, zefo::kAdaptationSounds.size()> ButtonAudio{};

protected:
    void showEvent(QShowEvent* event) override;

private:
    class Builder;

    void Build();
    void SetCaptions();
    void SetBankCaptions();
    void HandOverControls();
    std::vector<QWidget*> Named(std::initializer_list<const char*> names) const;

    std::unique_ptr<TGuiAutoAdaptacja> gui_;
    std::shared_ptr<TAVirtualZefo> controller_;
    std::shared_ptr<TZefo_v7> zefoV7_;
    TZefo_v2* definition_ = nullptr;
    bool boundToPlayback_ = false;
    bool subscribedToPlayback_ = false;
    zefo::OscilloscopePlayback oscilloscope_;
    zefo::AdaptationSoundPlayer* player_ = nullptr;
};
