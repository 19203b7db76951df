#pragma once

#include "FrameBuilder.h"
#include "GuiFrameParametry.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <initializer_list>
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
//
// The frame may be made with its first page alone, the one in sight when
// the parameter tab first shows: the other two tabs keep their places and
// captions, empty, until BuildOutOfSightPages fills them. Their controls are
// null until then; the frame is then to be given the language and the
// controller again, as a whole.
class TFrameTabParametry : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 620;
    static constexpr int kDesignHeight = 477;

    enum class EPages : std::uint8_t { All, InSightFirst };

    explicit TFrameTabParametry(QWidget* owner = nullptr, EPages build = EPages::All);
    ~TFrameTabParametry() override;

    // Builds the gas controller and advanced pages; does nothing once they exist.
    void BuildOutOfSightPages();
    bool OutOfSightPagesBuilt() const;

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
    QWidget* AddPage(const char* name);
    // Fills a page's tab with its scrolled content panel and its buttons; the content panel.
    QWidget* FillPage(QWidget* tab, const char* panelName, int n);
    void BuildCarPage(QWidget* content);
    void BuildGasControllerPage(QWidget* content);
    void BuildAdvancedPage(QWidget* content);
    void FinishPages(std::initializer_list<QWidget*> built);
    void NarrowInjectorTypeToItsName();
    void LayOutByParameters(TAVirtualZefo* controller);
    void SetPageCaptions();
    TFrameParametryControls Controls() const;

    QLabel* signalUnit_ = nullptr;
    // Until every page is built.
    std::unique_ptr<Builder> builder_;
    std::shared_ptr<TAVirtualZefo> controller_;
    std::unique_ptr<TGuiFrameParametry> gui_;
};

namespace zefo {
// The parameter tab; the actions reach the program outside the pages.
BuiltFrame BuildFrameTabParametry(const FrameHost& host, TFrameParametryActions actions);
} // namespace zefo
