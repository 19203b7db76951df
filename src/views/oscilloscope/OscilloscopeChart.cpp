#include "OscilloscopeChart.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zefo {
namespace {
constexpr double kLeftAxisMax = 5.0;
constexpr double kBottomAxisMax = 200.0;
// The highlight band: RGB 89, 230, 173 at 70 % transparency.
constexpr int kBandAlpha = 255 * (100 - 70) / 100;
// Farthest a press may move and still count as a click.
constexpr double kClickSlack = 3.0;
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
const QColor kZoomRectangle(0, 0, 128);

// The point `step` of `steps` of the way from one range to another; the last step is the other range.
QCPRange Between(const QCPRange& from, const QCPRange& to, int step, int steps)
{
    if (step >= steps)
        return to;
    const double share = static_cast<double>(step) / steps;
    return QCPRange(from.lower + (to.lower - from.lower) * share, from.upper + (to.upper - from.upper) * share);
}

void StyleAxis(QCPAxis* axis, double maximum)
{
    axis->setRange(0.0, maximum);
    axis->grid()->setPen(QPen(QColor(192, 192, 192), 0, Qt::SolidLine));
    axis->setPadding(0);
}
} // namespace

OscilloscopeChart::OscilloscopeChart(QWidget* parent) : QCustomPlot(parent)
{
    // A plot fixes the locale it was made with; this one follows the
    // language's number format as every other widget does.
    unsetLocale();
    setBackground(Qt::white);
    axisRect()->setBackground(Qt::white);
    axisRect()->setAutoMargins(QCP::msLeft | QCP::msBottom);
    FitMargins();
    StyleAxis(xAxis, kBottomAxisMax);
    StyleAxis(yAxis, kLeftAxisMax);
    legend->setVisible(false);
    // Envelopes of long recordings are thousands of vertical strokes; smoothing them costs more
    // than it shows.
    setNotAntialiasedElements(QCP::aeAll);

    band_ = addGraph();
    band_->setName(QStringLiteral("Series1"));
    // Each result is a point at its first sample at full height and one at its end at zero; the
    // step holds a point's value up to the next one, so the block spans the result.
    band_->setLineStyle(QCPGraph::lsStepLeft);
    band_->setPen(Qt::NoPen);
    band_->setBrush(QColor(89, 230, 173, kBandAlpha));

    envelopes_ = new EnvelopeLayer(axisRect());

    cursor_ = new QCPItemStraightLine(this);
    cursor_->setPen(QPen(Qt::black));
    cursor_->setVisible(false);
    // Upright from the start: the item's own end points make a slanted line.
    SetCursorX(0.0);
    connect(this, &QCustomPlot::mouseMove, this, &OscilloscopeChart::FollowMouse);
    setSelectionRectMode(QCP::srmZoom);
    selectionRect()->setPen(QPen(kZoomRectangle));
    zoomTimer_.SetInterval(kZoomStepMs);
    zoomTimer_.SetEnabled(false);
    zoomTimer_.OnTimer = [this] { StepZoom(); };
}

ChartSeries& OscilloscopeChart::AddChannel(const QString& name, const ChannelPen& pen, bool active, bool gapsUndrawn)
{
    ChannelGraph channel{name, std::make_unique<ChartSeries>(), addGraph(), gapsUndrawn};
    channel.graph->setName(QStringLiteral("Wykres") + name);
    channel.graph->setAdaptiveSampling(false);
    channel.series->SetActive(active);
    channel.series->SetSeriesColor(pen.colour);
    channel.graph->setPen(QPen(ToQColor(pen.colour), pen.width, pen.style));
    channels_.push_back(std::move(channel));
    envelopes_->Channels().emplace_back();
    return *channels_.back().series;
}

ChartSeries* OscilloscopeChart::FindSeries(const QString& name)
{
    for (ChannelGraph& channel : channels_)
        if (channel.name == name)
            return channel.series.get();
    return nullptr;
}

void OscilloscopeChart::SetCursorActive(bool active) { cursor_->setVisible(active); }

void OscilloscopeChart::SetHighlights(const std::vector<FoundRun>& runs)
{
    QVector<QCPGraphData> steps;
    steps.reserve(static_cast<qsizetype>(2 * runs.size()));
    for (const FoundRun& run : runs) {
        steps.append(QCPGraphData(run.first, kLeftAxisMax));
        steps.append(QCPGraphData(run.end, 0.0));
    }
    band_->data()->set(steps, true);
    replot(rpQueuedReplot);
}

void OscilloscopeChart::ClearHighlights()
{
    band_->data()->clear();
    replot(rpQueuedReplot);
}

void OscilloscopeChart::SetTitle(const QString& text)
{
    if (text.isEmpty()) {
        if (title_ != nullptr) {
            plotLayout()->remove(title_);
            plotLayout()->simplify();
            title_ = nullptr;
        }
        return;
    }
    if (title_ == nullptr) {
        plotLayout()->insertRow(0);
        title_ = new QCPTextElement(this, text);
        plotLayout()->addElement(0, 0, title_);
    }
    title_->setText(text);
}

void OscilloscopeChart::SetCursorX(double x)
{
    cursor_->point1->setCoords(x, 0.0);
    cursor_->point2->setCoords(x, 1.0);
    replot(QCustomPlot::rpQueuedReplot);
}

void OscilloscopeChart::FollowMouse(QMouseEvent* event)
{
    if (cursor_->visible())
        SetCursorX(xAxis->pixelToCoord(event->position().x()));
}

void OscilloscopeChart::processRectZoom(QRect rect, QMouseEvent* event)
{
    FinishZoom();
    const QCPRange fromX = xAxis->range();
    const QCPRange fromY = yAxis->range();
    // The plot's own zoom sets the axes to the range the rectangle chose; the steps start from
    // where the drag began.
    QCustomPlot::processRectZoom(rect, event);
    zoom_ = ZoomAnimation{fromX, fromY, xAxis->range(), yAxis->range(), {}, {}, 0};
    StepZoom();
    if (zoom_)
        zoomTimer_.SetEnabled(true);
}

bool OscilloscopeChart::ZoomOvertaken() const
{
    return zoom_->step > 0 && (xAxis->range() != zoom_->shownX || yAxis->range() != zoom_->shownY);
}

void OscilloscopeChart::ShowZoomStep(const QCPRange& x, const QCPRange& y)
{
    xAxis->setRange(x);
    yAxis->setRange(y);
    zoom_->shownX = xAxis->range();
    zoom_->shownY = yAxis->range();
    Refresh();
}

void OscilloscopeChart::StepZoom()
{
    if (zoom_ && !ZoomOvertaken()) {
        ++zoom_->step;
        ShowZoomStep(Between(zoom_->fromX, zoom_->toX, zoom_->step, kZoomSteps),
                     Between(zoom_->fromY, zoom_->toY, zoom_->step, kZoomSteps));
        if (zoom_->step < kZoomSteps)
            return;
        zoom_.reset();
        zoomTimer_.SetEnabled(false);
        emit Zoomed();
        return;
    }
    // Whoever set the view meanwhile (a reset, the scroll bar) has the last word.
    zoom_.reset();
    zoomTimer_.SetEnabled(false);
}

void OscilloscopeChart::FinishZoom()
{
    if (!zoom_)
        return;
    if (!ZoomOvertaken())
        zoom_->step = kZoomSteps - 1;
    StepZoom();
}

void OscilloscopeChart::mousePressEvent(QMouseEvent* event)
{
    FinishZoom();
    if (event->button() == Qt::RightButton) {
        panStart_.emplace(event->position().x(), xAxis->range());
        event->accept();
        emit mousePress(event);
        return;
    }
    if (event->button() == Qt::LeftButton)
        leftPress_ = event->position();
    QCustomPlot::mousePressEvent(event);
}

void OscilloscopeChart::mouseMoveEvent(QMouseEvent* event)
{
    if (panStart_) {
        const auto& [startPixel, startRange] = *panStart_;
        const double samplesPerPixel = startRange.size() / std::max(1, axisRect()->width());
        const double shift = (startPixel - event->position().x()) * samplesPerPixel;
        xAxis->setRange(startRange.lower + shift, startRange.upper + shift);
        Refresh();
    }
    QCustomPlot::mouseMoveEvent(event);
}

void OscilloscopeChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (panStart_ && event->button() == Qt::RightButton) {
        const bool moved = xAxis->range() != panStart_->second;
        panStart_.reset();
        emit mouseRelease(event);
        if (moved)
            emit Panned();
        return;
    }
    QCustomPlot::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && (event->position() - leftPress_).manhattanLength() <= kClickSlack)
        emit Clicked();
}

void OscilloscopeChart::mouseDoubleClickEvent(QMouseEvent* event)
{
    QCustomPlot::mouseDoubleClickEvent(event);
    emit ZoomUndone();
}

void OscilloscopeChart::wheelEvent(QWheelEvent* event) { event->accept(); }

void OscilloscopeChart::resizeEvent(QResizeEvent* event)
{
    FitMargins();
    QCustomPlot::resizeEvent(event);
}

void OscilloscopeChart::FitMargins()
{
    // The plot leaves out a tick label that would stick out of the widget: the top one, centred on
    // the axis' end, needs half its height and the pixel its end lies on above the plot.
    const int topLabelHalf = (QFontMetrics(yAxis->tickLabelFont()).height() + 1) / 2 + 1;
    const int top = std::max(qRound(height() * kTopMarginPercent / 100.0), topLabelHalf);
    const int right = qRound(width() * kRightMarginPercent / 100.0);
    axisRect()->setMargins(QMargins(0, top, right, 0));
}

bool OscilloscopeChart::event(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        replot(rpQueuedReplot);
    return QCustomPlot::event(event);
}

void OscilloscopeChart::FeedGraph(const ChannelGraph& channel, EnvelopeLayer::Channel& envelope, double xFrom,
                                  double xTo, int columns) const
{
    const ChartSeries& series = *channel.series;
    QCPGraph& graph = *channel.graph;
    graph.setVisible(series.Active());
    QPen pen = graph.pen();
    pen.setColor(ToQColor(series.SeriesColor()));
    graph.setPen(pen);
    envelope.columns.clear();
    QVector<QCPGraphData> points;
    const double shown = std::min(xTo, series.FirstX() + series.Count()) - std::max(xFrom, series.FirstX());
    if (!series.Active()) {
        // Nothing to hand over.
    } else if (shown <= 2.0 * columns) {
        // Few enough points to draw them as they are (one more on each side to reach the edges).
        const int first = std::max(0, static_cast<int>(std::floor(xFrom - series.FirstX())) - 1);
        const int last = std::min(series.Count(), static_cast<int>(std::ceil(xTo - series.FirstX())) + 2);
        points.reserve(std::max(0, last - first));
        for (int i = first; i < last; ++i) {
            if (!series.IsNull(i))
                points.append({series.XValue(i), series.YValue(i)});
            else if (channel.gapsUndrawn)
                points.append({series.XValue(i), kGap});
        }
    } else if (pen.style() != Qt::NoPen) {
        // Denser than the pixels: one band per column, painted by the envelope layer.
        envelope.colour = pen.color();
        envelope.width = std::max(1, pen.width());
        envelope.columns = series.Envelope(xFrom, xTo, columns);
    }
    graph.data()->set(points, true);
}

void OscilloscopeChart::Refresh()
{
    if (!AutoRepaint)
        return;
    const QCPRange range = xAxis->range();
    // The axis rectangle's width follows the axis labels of the range just set.
    updateLayout();
    const int columns = std::max(1, axisRect()->width());
    for (std::size_t i = 0; i < channels_.size(); ++i)
        FeedGraph(channels_[i], envelopes_->Channels()[i], range.lower, range.upper, columns);
    replot();
}

} // namespace zefo
