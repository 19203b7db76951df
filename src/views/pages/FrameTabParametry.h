#pragma once

#include "FrameBuilder.h"
#include "GuiFrameParametry.h"

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QSlider;
class QTabWidget;
class TAVirtualZefo;
class TQMVirtualZefoSource;
class TQMZefoBitBtn;
class TQMZefoCheckBox;
class TQMZefoComboBox_2wer;
class TQMZefoGroupBox;
class TQMZefoLangTranslator;
class TQMZefoPanel;
class TQMZefoRXSpinEdit;

// The parameter pages: car parameters, gas controller settings and advanced
// options, each ending in the buttons that read and save a settings file and
// restore the factory settings. Rows whose parameter the controller lacks
// hide; what goes beyond binding is the page logic's (TGuiFrameParametry).
class TFrameTabParametry : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 620;
    static constexpr int kDesignHeight = 477;

    explicit TFrameTabParametry(QWidget* owner = nullptr);
    ~TFrameTabParametry() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    void SetLanguageFileName(const QString& fileName);

    TGuiFrameParametry& Gui() const { return *gui_; }

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabParametrySamochodu = nullptr;
    QWidget* TabUstSterownikaGazu = nullptr;
    QWidget* TabZaawansowane = nullptr;

    // Car parameters.
    TQMZefoPanel* PanelLiczbaCylNaCewke = nullptr;
    TQMZefoPanel* PanelLiczbaImpulsowNaObrot = nullptr;
    TQMZefoComboBox_2wer* ComboBoxSygnalObrotow = nullptr;
    TQMZefoRXSpinEdit* RXSpinEditSygnalObrotow = nullptr;
    TQMZefoPanel* PanelTypLambdy = nullptr;
    TQMZefoComboBox_2wer* ComboBoxLambdaType = nullptr;
    TQMZefoPanel* PanelTypWtrysku = nullptr;
    TQMZefoPanel* PanelTypSterWtrysku = nullptr;

    // Gas controller settings.
    TQMZefoGroupBox* GroupBoxPrzelaczenieNaBenzyne = nullptr;
    TQMZefoPanel* PanelCieplyStart = nullptr;
    TQMZefoPanel* PanelMaxObciazenieNaGazie = nullptr;
    QWidget* PanelZOpcjamiWtr = nullptr;
    TQMZefoComboBox_2wer* ComboBoxRodzajWtr = nullptr;
    QLabel* LabelNieznanyWtrysk = nullptr;
    TQMZefoPanel* PanelPodgrzewanieWtr = nullptr;
    TQMZefoPanel* PanelObcinanieDotryskow = nullptr;
    QWidget* PanelButtonKorekcjeWtr = nullptr;
    TQMZefoBitBtn* ButtonKorekcjeWtr = nullptr;
    TQMZefoGroupBox* GroupBoxSensors = nullptr;
    TQMZefoPanel* PanelPressureSensor = nullptr;
    TQMZefoBitBtn* ButtonWskaznikPoziomuGazu = nullptr;
    std::array<QWidget*, TFrameParametryControls::kSwitchingControls> SwitchingControls{};

    // Advanced.
    TQMZefoPanel* PanelZubozanieMazda702 = nullptr;
    TQMZefoPanel* PanelZubozanieMazda703 = nullptr;
    TQMZefoPanel* PanelWylaczajElektrozawor = nullptr;
    TQMZefoPanel* PanelPracaTylkoNaGazie = nullptr;
    QWidget* PanelDolewanieBenzyny = nullptr;
    QWidget* PanelEmulacjaSondyLambda = nullptr;
    QCheckBox* CheckBoxOproznianieCisnienia = nullptr;
    TQMZefoRXSpinEdit* RXSpinEditOproznianieCisnienia_Prog = nullptr;
    TQMZefoRXSpinEdit* RXSpinEditOproznianieCisnienia_Intensywnosc = nullptr;
    QCheckBox* CheckBoxDopuszczalneUruchomieniaAwaryjne = nullptr;
    TQMZefoRXSpinEdit* RXSpinEditDopuszczalneUruchomieniaAwaryjne = nullptr;
    TQMZefoBitBtn* ButtonKasujWykonaneUruchAwaryjne = nullptr;
    TQMZefoGroupBox* PanelZubozanie = nullptr;
    TQMZefoPanel* PanelZubozanie_MaxObroty = nullptr;
    QCheckBox* CheckBoxZubozanie = nullptr;
    QCheckBox* CheckBoxZubozanie_ProgTempRed = nullptr;
    TQMZefoRXSpinEdit* RXSpinEditZubozanie_MaxCzasWtr = nullptr;
    TQMZefoRXSpinEdit* RXSpinEditZubozanie_ProgTempRed = nullptr;
    TQMZefoRXSpinEdit* RXSpinEditZubozanie_MaxObroty = nullptr;
    QGroupBox* AccelEnleanment_GroupBox = nullptr;
    QSlider* AccelEnleanment_TrackBar = nullptr;
    QCheckBox* AccelEnleanment_CheckBox = nullptr;
    QLabel* AccelEnleanment_MinLabel = nullptr;
    QLabel* AccelEnleanment_MaxLabel = nullptr;

    std::array<TQMZefoBitBtn*, TFrameParametryControls::kPages> ButtonOdczytUstawien{};
    std::array<TQMZefoBitBtn*, TFrameParametryControls::kPages> ButtonZapisUstawien{};
    std::array<TQMZefoBitBtn*, TFrameParametryControls::kPages> ButtonUstawieniaFabryczne{};

    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;

private:
    class Builder;
    void LayOutByParameters(TAVirtualZefo* controller);
    void SetPageCaptions();
    TFrameParametryControls Controls() const;

    QLabel* signalUnit_ = nullptr;
    std::shared_ptr<TAVirtualZefo> controller_;
    std::unique_ptr<TGuiFrameParametry> gui_;
};

namespace zefo {
// The parameter tab; the actions reach the program outside the pages.
BuiltFrame BuildFrameTabParametry(const FrameHost& host, TFrameParametryActions actions);
} // namespace zefo
