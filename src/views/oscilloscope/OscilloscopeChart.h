#pragma once

#include "ChartSeries.h"
#include "EnvelopeLayer.h"
#include "ImprovedVCLTimer.h"
#include "RecordingSearch.h"

#include <qcustomplot.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zefo {

// Line style of a channel as the chart draws it.
struct ChannelPen {
    TColor colour = 0;
    Qt::PenStyle style = Qt::SolidLine;
    int width = 1;
};

// The oscilloscope's plot: one graph per channel series, fed on every Refresh with the points in
// view (or, where they are more than the pixels, with a min/max envelope per pixel column), the
// highlight band and a vertical cursor line that follows the mouse while it is active. A rectangle
// dragged with the left button zooms into it, the axes moving there in ten steps.
class OscilloscopeChart : public QCustomPlot {
    Q_OBJECT

public:
    // The margins over and right of the plot, in per cent of the chart's height and width; the one
    // over it is at least as high as half the left axis' top label, which it carries.
    static constexpr double kTopMarginPercent = 2.0;
    static constexpr double kRightMarginPercent = 2.0;
    static constexpr int kZoomSteps = 10;
    static constexpr std::int32_t kZoomStepMs = 20;

    explicit OscilloscopeChart(QWidget* parent = nullptr);

    // Adds a channel: its series (shown as long as it is Active) and its graph.
    ChartSeries& AddChannel(const QString& name, const ChannelPen& pen, bool active, bool gapsUndrawn);
    int ChannelCount() const { return static_cast<int>(channels_.size()); }
    ChartSeries& Channel(int index) { return *channels_.at(static_cast<std::size_t>(index)).series; }
    QCPGraph* Graph(int index) const { return channels_.at(static_cast<std::size_t>(index)).graph; }
    ChartSeries* FindSeries(const QString& name);

    // The columns a channel was last drawn with as a band per pixel column; empty while its points
    // are few enough to reach its graph as they are.
    const std::vector<ValueRange>& ShownEnvelope(int index) const
    {
        return envelopes_->Channels().at(static_cast<std::size_t>(index)).columns;
    }

    QCPGraph* HighlightBand() const { return band_; }
    // Shades the samples [first, end) of each run, in order, over the whole height of the chart,
    // in place of the runs shaded before.
    void SetHighlights(const std::vector<FoundRun>& runs);
    void ClearHighlights();
    // The title line over the chart; an empty text hides it.
    void SetTitle(const QString& text);
    QString Title() const { return title_ != nullptr ? title_->text() : QString(); }
    QCPItemStraightLine* Cursor() const { return cursor_; }
    void SetCursorActive(bool active);
    bool CursorActive() const { return cursor_->visible(); }
    double CursorX() const { return cursor_->point1->coords().x(); }
    void SetCursorX(double x);

    // The chart's own zoom as if the user had undone it.
    void UndoZoom() { emit ZoomUndone(); }
    // A rectangle zoom on its way; its timer moves the axes on by a step every kZoomStepMs.
    bool ZoomAnimating() const { return zoom_.has_value(); }
    TImprovedVCLTimer& ZoomAnimationTimer() { return zoomTimer_; }

signals:
    // The axes were changed by the user: a rubber-band zoom (left button), a pan (right button) or
    // an undone zoom (double click); each is told after the axes changed.
    void Zoomed();
    void Panned();
    void ZoomUndone();
    // A left press and release at (nearly) the same place.
    void Clicked();

public:
    // While false, Refresh only marks the chart stale (the series are being changed together).
    bool AutoRepaint = true;
    // Hands every series' current points to its graph and replots once.
    void Refresh();

private:
    struct ChannelGraph {
        QString name;
        std::unique_ptr<ChartSeries> series;
        QCPGraph* graph = nullptr;
        bool gapsUndrawn = false;
    };

    // A rectangle zoom on its way from the view the drag began in to the one it chose.
    struct ZoomAnimation {
        QCPRange fromX, fromY, toX, toY;
        // What the last step set, so that a view set by someone else meanwhile is noticed.
        QCPRange shownX, shownY;
        int step = 0;
    };

    void FeedGraph(const ChannelGraph& channel, EnvelopeLayer::Channel& envelope, double xFrom, double xTo,
                   int columns) const;
    // The top and right margins follow the chart's size.
    void FitMargins();
    void StepZoom();
    // Ends a running zoom at once at the range it chose, unless the view was set otherwise meanwhile.
    void FinishZoom();
    bool ZoomOvertaken() const;
    void ShowZoomStep(const QCPRange& x, const QCPRange& y);
    void FollowMouse(QMouseEvent* event);
    void processRectZoom(QRect rect, QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

    std::vector<ChannelGraph> channels_;
    QCPGraph* band_ = nullptr;
    EnvelopeLayer* envelopes_ = nullptr;
    QCPTextElement* title_ = nullptr;
    QCPItemStraightLine* cursor_ = nullptr;
    // The pixel column and bottom-axis range a right-button pan started from.
    std::optional<std::pair<double, QCPRange>> panStart_;
    QPointF leftPress_;
    std::optional<ZoomAnimation> zoom_;
    TImprovedVCLTimer zoomTimer_;
};

} // namespace zefo
