#pragma once

#include "MinMaxSummary.h"

#include <qcustomplot.h>

#include <QImage>

#include <vector>

namespace zefo {

// Rows [top, bottom] of one pixel column; empty when top > bottom.
struct PixelBand {
    int top = 0;
    int bottom = -1;

    bool Empty() const { return top > bottom; }
};

// One channel's bands, one per pixel column from the image's left edge.
struct ChannelBands {
    QRgb colour = 0;
    std::vector<PixelBand> columns;
};

// Paints the channels' bands into the image, later channels over earlier ones. Each pixel is
// written at most once: the columns are walked from the topmost channel down and a channel only
// fills the rows no later channel covers, so the cost follows the image, not the channel count.
void PaintBands(QImage& image, const std::vector<ChannelBands>& channels);

// Draws the channels whose samples are denser than the pixels: every pixel column of a channel is
// one vertical band from its lowest to its highest value (widened by the line's width and joined to
// its neighbour), which is what the line itself would cover, at a fraction of the painting cost.
class EnvelopeLayer : public QCPLayerable {
    Q_OBJECT

public:
    struct Channel {
        QColor colour;
        int width = 1;
        // One range per pixel column of the axis rectangle; empty ranges are gaps. No columns: the
        // channel is not drawn here.
        std::vector<ValueRange> columns;
    };

    explicit EnvelopeLayer(QCPAxisRect* axisRect);

    // Channels in drawing order; the chart refills them before each replot.
    std::vector<Channel>& Channels() { return channels_; }
    const std::vector<Channel>& Channels() const { return channels_; }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;
    QRect clipRect() const override;

private:
    ChannelBands ToBands(const Channel& channel, const QRect& area) const;

    QCPAxisRect* axisRect_;
    std::vector<Channel> channels_;
    QImage canvas_;
};

} // namespace zefo
