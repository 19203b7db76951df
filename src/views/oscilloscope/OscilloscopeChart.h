#pragma once

#include "ChartSeries.h"
#include "EnvelopeLayer.h"

#include <qcustomplot.h>

#include <memory>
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
// highlight band and a vertical cursor line that follows the mouse while it is active.
class OscilloscopeChart : public QCustomPlot {
    Q_OBJECT

public:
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
    QCPItemStraightLine* Cursor() const { return cursor_; }
    void SetCursorActive(bool active);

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

    void FeedGraph(const ChannelGraph& channel, EnvelopeLayer::Channel& envelope, double xFrom, double xTo,
                   int columns) const;
    void FollowMouse(QMouseEvent* event);

    std::vector<ChannelGraph> channels_;
    QCPGraph* band_ = nullptr;
    EnvelopeLayer* envelopes_ = nullptr;
    QCPItemStraightLine* cursor_ = nullptr;
};

} // namespace zefo
