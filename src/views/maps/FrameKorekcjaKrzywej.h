#pragma once

#include "GuiKorekcjaKrzywej.h"

#include <QWidget>

#include <memory>

class QCPGraph;
class QCustomPlot;
class QLabel;
class QMouseEvent;
class TAVirtualZefo;
class TMapKeyCatcher;
class TQMVirtualZefoSource;
class TQMZefoLangTranslator;

// The chart of a correction curve: the curve, its anchors, the selected anchor
// and the live position, a key catcher for the keyboard and the readout of
// the selected anchor along the bottom.
class TFrameKorekcjaKrzywej : public QWidget, public zefo::maps::TCorrectionCurveView {
    Q_OBJECT

public:
    // The text keys of the axis titles and the unit label.
    struct TTexts {
        const char* leftAxis;
        const char* bottomAxis;
        const char* unit;
        const char* unitLabelName;
    };

    TFrameKorekcjaKrzywej(const char* name, std::unique_ptr<zefo::maps::TGuiKorekcjaKrzywej> gui,
                          const TTexts& texts, QWidget* owner);
    ~TFrameKorekcjaKrzywej() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();

    zefo::maps::TGuiKorekcjaKrzywej& Gui() const { return *gui_; }

    QCustomPlot* Chart1 = nullptr;
    QCPGraph* WykresMnoznik = nullptr;
    QCPGraph* WykresPunktyMnoznika = nullptr;
    QCPGraph* WykresPunktMnoznikaAktywny = nullptr;
    QCPGraph* WykresWskaznik = nullptr;
    QCPGraph* WykresWskaznikY = nullptr;
    TMapKeyCatcher* KlawiaturaWykresuMapa = nullptr;
    QLabel* LebelPozycjaWskX = nullptr;
    QLabel* LebelPozycjaWskY = nullptr;
    QLabel* UnitLabel = nullptr;
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;

    // The chart's view.
    void ShowXRange(double minimum, double maximum) override;
    void ShowCurve(const std::vector<double>& xs, const std::vector<double>& ys) override;
    void ShowAnchors(const std::vector<double>& xs, const std::vector<double>& ys) override;
    void ShowActiveAnchor(double x, double y) override;
    void ShowReadout(const QString& x, const QString& y) override;
    void ShowIndicator(double markX, double markY, double lineX) override;

protected:
    // A language change hands the chart the language's number format.
    bool event(QEvent* event) override;

private:
    // A press on the chart at a widget position: an anchor under it is
    // clicked as the anchors, another series under it as that series,
    // anywhere else as the background.
    void ChartPressed(Qt::MouseButton button, const QPointF& position);
    void BuildChart();
    QWidget* BuildReadout();

    std::unique_ptr<zefo::maps::TGuiKorekcjaKrzywej> gui_;
    TTexts texts_;
    std::shared_ptr<TAVirtualZefo> controller_;
};

class TFrameKorekcjaOdTemperatury : public TFrameKorekcjaKrzywej {
    Q_OBJECT
public:
    explicit TFrameKorekcjaOdTemperatury(QWidget* owner = nullptr);
};

class TFrameKorekcjaOdCisnienia : public TFrameKorekcjaKrzywej {
    Q_OBJECT
public:
    explicit TFrameKorekcjaOdCisnienia(QWidget* owner = nullptr);
};
