/*
 * Draws a correction curve in a QCustomPlot chart and hands every press and key to a
 * TGuiKorekcjaKrzywej, which holds the curve's logic and drives this frame back through the Show
 * methods of its view interface. The constructor builds five graphs and a readout strip, sends the
 * key catcher's keys and the chart's presses to the gui, and then registers the frame with
 * SetView. The destructor unregisters it. Axis titles and the unit text appear only once
 * SetVirtualZefo has translated them. Each Show method replaces one graph's data and queues a
 * replot, so a burst of calls redraws once. The two subclasses bind the frame to temperature and
 * pressure, each with its own gui and text keys.
 */
#include "FrameKorekcjaKrzywej.h"

#include "FrameSetUp.h"
#include "MapKeyCatcher.h"
#include "PlotLocale.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoLangTranslator.h"
#include "TColor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <qcustomplot.h>

namespace {

constexpr zefo::TColor kCurveColour = 33023;
constexpr zefo::TColor kIndicatorColour = 16744576;
constexpr int kCurveWidth = 3;
// Size in pixels of the marks drawn by all three marks-only graphs.
constexpr double kAnchorSize = 5.0;
constexpr int kReadoutHeight = 25;
// How near to a series' line or mark, in pixels, a press counts as a press on it.
constexpr double kSeriesHitDistance = 6.0;
// Navy is used for the "X:" and "Y:" captions, green for the values, the unit and "[%]".
const QColor kNavy(0, 0, 128);
const QColor kCurveGreen(0, 128, 0);

// The graph is added on the chart's default xAxis and yAxis, and the chart owns it. Graphs are
// drawn in the order they are added, so later ones lie on top.
QCPGraph* AddGraph(QCustomPlot& chart, const char* name)
{
    QCPGraph* graph = chart.addGraph();
    graph->setName(QString::fromLatin1(name));
    return graph;
}

// Leaves only the scatter marks, black-outlined and filled with the colour, with no line joining
// the points.
void MarksOnly(QCPGraph& graph, QCPScatterStyle::ScatterShape shape, const QColor& colour)
{
    graph.setLineStyle(QCPGraph::lsNone);
    graph.setScatterStyle(QCPScatterStyle(shape, Qt::black, colour, kAnchorSize));
}

// QLabel paints its text in the palette's WindowText role, so setting that role colours the text.
QLabel* ReadoutLabel(QWidget* parent, const char* name, const QString& text, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// QCPGraph::setData takes QVector, so the values are copied across.
QVector<double> ToVector(const std::vector<double>& values) { return {values.begin(), values.end()}; }

} // namespace

TFrameKorekcjaKrzywej::TFrameKorekcjaKrzywej(const char* name, std::unique_ptr<zefo::maps::TGuiKorekcjaKrzywej> gui,
                                             const TTexts& texts, QWidget* owner)
    : QWidget(owner), gui_(std::move(gui)), texts_(texts)
{
    zefo::views::SetUpFrame(*this, name, LangTranslator, QMVirtualZefoSource1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildChart();
    layout->addWidget(Chart1, 1);
    layout->addWidget(BuildReadout());
    // The catcher receives the keys whenever it holds focus; the press handler gives it focus.
    KlawiaturaWykresuMapa = new TMapKeyCatcher(QStringLiteral("KlawiaturaWykresuMapa"), this);
    // Stacked beneath its siblings so that the chart above it receives the mouse.
    KlawiaturaWykresuMapa->lower();
    KlawiaturaWykresuMapa->OnKeyDown = [this](int key, Qt::KeyboardModifiers modifiers) {
        gui_->OnKeyDown(key, modifiers);
    };
    KlawiaturaWykresuMapa->OnExit = [this] { gui_->OnExit(); };
    connect(Chart1, &QCustomPlot::mousePress, this,
            [this](QMouseEvent* event) { ChartPressed(event->button(), event->position()); });
    // Registered last, so every widget the Show methods touch already exists if the gui calls them
    // straight away.
    gui_->SetView(this);
}

// The gui is a member and is destroyed after this body runs; clearing its view first leaves it no
// pointer to a frame being torn down.
TFrameKorekcjaKrzywej::~TFrameKorekcjaKrzywej() { gui_->SetView(nullptr); }

bool TFrameKorekcjaKrzywej::event(QEvent* event)
{
    // Chart1 is null until BuildChart runs, so a locale change that arrives earlier is only passed
    // on.
    if (event->type() == QEvent::LocaleChange && Chart1)
        zefo::maps::GiveLocale(*Chart1, locale());
    return QWidget::event(event);
}

void TFrameKorekcjaKrzywej::BuildChart()
{
    Chart1 = new QCustomPlot(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setCursor(Qt::PointingHandCursor);
    // The keys belong to the key catcher beneath: a press on the chart leaves
    // the focus where it is unless its handler hands it to the catcher.
    Chart1->setFocusPolicy(Qt::NoFocus);
    Chart1->legend->setVisible(false);
    // The y range is fixed to the gui's limits here; the x range comes later through ShowXRange.
    Chart1->yAxis->setRange(zefo::maps::TGuiKorekcjaKrzywej::kMinimumY, zefo::maps::TGuiKorekcjaKrzywej::kMaximumY);
    Chart1->yAxis2->setLabel(QString());
    WykresMnoznik = AddGraph(*Chart1, "WykresMnoznik");
    WykresMnoznik->setPen(QPen(zefo::ToQColor(kCurveColour), kCurveWidth));
    WykresPunktyMnoznika = AddGraph(*Chart1, "WykresPunktyMnoznika");
    MarksOnly(*WykresPunktyMnoznika, QCPScatterStyle::ssCircle, Qt::yellow);
    WykresPunktMnoznikaAktywny = AddGraph(*Chart1, "WykresPunktMnoznikaAktywny");
    MarksOnly(*WykresPunktMnoznikaAktywny, QCPScatterStyle::ssCircle, Qt::red);
    WykresWskaznik = AddGraph(*Chart1, "WykresWskaznik");
    MarksOnly(*WykresWskaznik, QCPScatterStyle::ssSquare, zefo::ToQColor(kIndicatorColour));
    WykresWskaznikY = AddGraph(*Chart1, "WykresWskaznikY");
    // This graph keeps its line style, so the two points ShowIndicator gives it draw one vertical
    // line.
    WykresWskaznikY->setPen(QPen(Qt::black));
}

QWidget* TFrameKorekcjaKrzywej::BuildReadout()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelDolny"));
    panel->setFixedHeight(kReadoutHeight);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 0, 4, 0);
    // The leading stretch pushes the labels to the right edge, reading "X: value unit Y: value
    // [%]".
    row->addStretch(1);
    LebelPozycjaWskX = ReadoutLabel(panel, "LebelPozycjaWskX", QString(), kCurveGreen);
    // The unit label's object name comes from the subclass's texts, so temperature and pressure
    // frames differ.
    UnitLabel = ReadoutLabel(panel, texts_.unitLabelName, QString(), kCurveGreen);
    LebelPozycjaWskY = ReadoutLabel(panel, "LebelPozycjaWskY", QString(), kCurveGreen);
    row->addWidget(ReadoutLabel(panel, "LabelX", QStringLiteral("X:"), kNavy));
    row->addWidget(LebelPozycjaWskX);
    row->addWidget(UnitLabel);
    row->addWidget(ReadoutLabel(panel, "LabelY", QStringLiteral("Y:"), kNavy));
    row->addWidget(LebelPozycjaWskY);
    row->addWidget(ReadoutLabel(panel, "LabelPercent", QStringLiteral("[%]"), kCurveGreen));
    return panel;
}

void TFrameKorekcjaKrzywej::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    controller_ = controller;
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    QMVirtualZefoSource1->Initialize();
    // The titles are translated only now, because the translator needs the controller that the
    // source has just received.
    Chart1->yAxis->setLabel(LangTranslator->Translate(QString::fromLatin1(texts_.leftAxis)));
    Chart1->xAxis->setLabel(LangTranslator->Translate(QString::fromLatin1(texts_.bottomAxis)));
    gui_->SetVirtualZefo(controller);
    UnitLabel->setText(LangTranslator->Translate(QString::fromLatin1(texts_.unit)));
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void TFrameKorekcjaKrzywej::Process()
{
    QMVirtualZefoSource1->Process();
    gui_->Process();
}

void TFrameKorekcjaKrzywej::ShowXRange(double minimum, double maximum)
{
    Chart1->xAxis->setRange(minimum, maximum);
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void TFrameKorekcjaKrzywej::ShowCurve(const std::vector<double>& xs, const std::vector<double>& ys)
{
    // The true flag skips QCustomPlot's sort, so xs must already be ascending.
    WykresMnoznik->setData(ToVector(xs), ToVector(ys), true);
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void TFrameKorekcjaKrzywej::ShowAnchors(const std::vector<double>& xs, const std::vector<double>& ys)
{
    // The anchors off the line lie outside both axes.
    WykresPunktyMnoznika->setData(ToVector(xs), ToVector(ys));
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void TFrameKorekcjaKrzywej::ShowActiveAnchor(double x, double y)
{
    WykresPunktMnoznikaAktywny->setData({x}, {y}, true);
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void TFrameKorekcjaKrzywej::ShowReadout(const QString& x, const QString& y)
{
    LebelPozycjaWskX->setText(x);
    LebelPozycjaWskY->setText(y);
}

void TFrameKorekcjaKrzywej::ShowIndicator(double markX, double markY, double lineX)
{
    WykresWskaznik->setData({markX}, {markY}, true);
    // The line spans the whole y range as it stands now. For example, with the range 0..200 the
    // points are (lineX, 0) and (lineX, 200).
    WykresWskaznikY->setData({lineX, lineX}, {Chart1->yAxis->range().lower, Chart1->yAxis->range().upper}, true);
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

// The anchors are tested first, so an anchor lying on the curve counts as an anchor.
void TFrameKorekcjaKrzywej::ChartPressed(Qt::MouseButton button, const QPointF& position)
{
    const double clickedX = Chart1->xAxis->pixelToCoord(position.x());
    QVariant details;
    // selectTest returns the pixel distance to the nearest point, or -1 on a miss, and puts that
    // point's index into details as a QCPDataSelection.
    const double distance = WykresPunktyMnoznika->selectTest(position, false, &details);
    const QCPDataSelection hit = details.value<QCPDataSelection>();
    if (distance >= 0 && distance <= kSeriesHitDistance && !hit.isEmpty()) {
        KlawiaturaWykresuMapa->TakeFocus();
        // The x of the hit anchor is read from the graph's data by that index. For example, a
        // press 4 px from the anchor at x 2000 passes the 6 px test and gives
        // OnClickAnchors(button, 2000, clickedX).
        const double anchorX = WykresPunktyMnoznika->data()->at(hit.dataRange().begin())->key;
        gui_->OnClickAnchors(button, anchorX, clickedX);
        return;
    }
    // The series are tried in this order, and the first one within kSeriesHitDistance takes the
    // press.
    for (QCPGraph* series : {WykresMnoznik, WykresPunktMnoznikaAktywny, WykresWskaznik, WykresWskaznikY}) {
        const double away = series->selectTest(position, false);
        if (away >= 0 && away <= kSeriesHitDistance) {
            // The right button places an anchor there as on the background,
            // selected for the keys, which therefore go to the catcher.
            if (button == Qt::RightButton)
                KlawiaturaWykresuMapa->TakeFocus();
            gui_->OnClickOtherSeries(button, clickedX);
            return;
        }
    }
    // A press on the background always takes the keyboard, so arrow keys act on whatever the gui
    // selects.
    KlawiaturaWykresuMapa->TakeFocus();
    gui_->OnClickBackground(button, clickedX);
}

TFrameKorekcjaOdTemperatury::TFrameKorekcjaOdTemperatury(QWidget* owner)
    : TFrameKorekcjaKrzywej("FrameKorekcjaOdTemperatury", std::make_unique<TGuiKorekcjaOdTemperatury>(),
                            {"471", "472", "TemperatureUnit", "LabelTemperature"}, owner)
{
}

TFrameKorekcjaOdCisnienia::TFrameKorekcjaOdCisnienia(QWidget* owner)
    : TFrameKorekcjaKrzywej("FrameKorekcjaOdCisnienia", std::make_unique<TGuiKorekcjaOdCisnienia>(),
                            {"476", "477", "PressureUnit", "LabelPressure"}, owner)
{
}
