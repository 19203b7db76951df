#pragma once

#include "FrameBuilder.h"

#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QToolButton;
class TAVirtualZefo;
class TGuiWykresMap;
class TKeyMark;
class TMapChart;
class TMapKeyCatcher;
class TQMVirtualZefoSource;
class TQMZefoBitBtn;
class TQMZefoLabel;
class TQMZefoLangTranslator;

// The map chart frame: the chart with its series, view buttons and indicator
// pictures, the key catchers under it and the bottom panel. It creates the
// program's map chart logic (GuiWykresMap), which lives as long as the frame
// and stays the program's until a later frame replaces it.
class TFrameWykresMap : public QWidget {
    Q_OBJECT

public:
    explicit TFrameWykresMap(QWidget* owner = nullptr);
    ~TFrameWykresMap() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();

    TMapKeyCatcher* KlawiaturaWykresuMapa = nullptr;
    TMapKeyCatcher* KlawiaturaWykresuMapa3D_2 = nullptr;
    TMapKeyCatcher* KlawiaturaWykresuMapa3D = nullptr;
    TMapKeyCatcher* KlawiaturaWykresuMapa3DObrot = nullptr;
    TMapChart* ChartMap = nullptr;
    QWidget* PanelDolny = nullptr;
    QWidget* AktualneWskazanie = nullptr;
    QLabel* LebelPozycjaWskX = nullptr;
    QLabel* LebelPozycjaWskY = nullptr;
    QWidget* PanelObslugiWykresu2D = nullptr;
    TQMZefoLabel* QMZefoLabelBenz = nullptr;
    TQMZefoBitBtn* ButtonKasujMapeBenz = nullptr;
    QFrame* Bevel5 = nullptr;
    TQMZefoLabel* QMZefoLabelGaz = nullptr;
    TQMZefoBitBtn* ButtonKasujMapeGaz = nullptr;
    TQMZefoBitBtn* Button3DView = nullptr;
    TKeyMark* ImageRotateIndicator = nullptr;
    TKeyMark* ImageLineEditionIndicator = nullptr;
    TKeyMark* ImageSurfaceEditionIndicator = nullptr;
    TKeyMark* ImageSurfaceEditionIndicator_2 = nullptr;
    QToolButton* ButtonShowMapa = nullptr;
    QToolButton* ButtonShowBenz = nullptr;
    QToolButton* ButtonShowGaz = nullptr;
    QToolButton* ButtonShowOdchylka = nullptr;
    QToolButton* ButtonShowStan = nullptr;
    QToolButton* ButtonKasujMapeOdObrotow = nullptr;
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;

private:
    void BuildKeyCatchers();
    void BuildChart();
    void BuildChartControls();
    void BuildBottomPanel();
    void HandControlsToView();

    std::shared_ptr<TGuiWykresMap> gui_;
};

namespace zefo {
// The map chart frame as the main window builds it, with its registrations.
BuiltFrame BuildFrameWykresMap(const FrameHost& host);
} // namespace zefo
