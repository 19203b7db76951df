/*
 * Draws dense channels as one vertical pixel band per column, painted into an image kept between
 * draws and then drawn over the axis rectangle. draw has ToBands turn each channel with columns
 * into ChannelBands on the left axis. PaintBands then walks every image column from the last
 * channel to the first, using Cover to keep the rows already painted as sorted, disjoint bands so
 * each row is filled once.
 */
#include "EnvelopeLayer.h"

#include <algorithm>
#include <cmath>

namespace zefo {
namespace {

// Adds a band to a sorted list of disjoint bands, merging what overlaps or touches it.
void Cover(std::vector<PixelBand>& covered, PixelBand band)
{
    // Bands before first end at least two rows above band.top, so they neither touch nor overlap
    // it. Example: covered {[0,3],[8,9]} and band [4,6] give first = [0,3], since 3 + 1 >= 4. The
    // loop widens band to [0,6] and stops at [8,9], since 8 > 7, leaving {[0,6],[8,9]}.
    auto first = std::find_if(covered.begin(), covered.end(),
                              [&band](const PixelBand& done) { return done.bottom + 1 >= band.top; });
    auto last = first;
    while (last != covered.end() && last->top <= band.bottom + 1) {
        band.top = std::min(band.top, last->top);
        band.bottom = std::max(band.bottom, last->bottom);
        ++last;
    }
    covered.insert(covered.erase(first, last), band);
}

class ColumnWriter {
public:
    explicit ColumnWriter(QImage& image) : bits_(image.bits()), stride_(image.bytesPerLine()) {}

    // Rows must already lie in [0, height - 1] and x inside the width; each pixel is written as
    // one 32-bit QRgb, the format of the image draw makes.
    void Fill(int x, int top, int bottom, QRgb colour) const
    {
        uchar* line = bits_ + static_cast<std::ptrdiff_t>(top) * stride_;
        for (int row = top; row <= bottom; ++row, line += stride_)
            reinterpret_cast<QRgb*>(line)[x] = colour;
    }

private:
    uchar* bits_;
    qsizetype stride_;
};

int ClampedRow(double pixel, int height)
{
    // Clamping to one row beyond either edge keeps the cast within int range for any axis
    // position, while a band wholly off the image still ends outside it and is clipped away in
    // PaintBands.
    return static_cast<int>(std::clamp(std::floor(pixel), -1.0, static_cast<double>(height)));
}

} // namespace

void PaintBands(QImage& image, const std::vector<ChannelBands>& channels)
{
    const ColumnWriter writer(image);
    const int height = image.height();
    std::vector<PixelBand> covered;
    for (int x = 0; x < image.width(); ++x) {
        covered.clear();
        for (auto channel = channels.rbegin(); channel != channels.rend(); ++channel) {
            if (static_cast<std::size_t>(x) >= channel->columns.size())
                continue;
            PixelBand band = channel->columns[static_cast<std::size_t>(x)];
            band.top = std::max(band.top, 0);
            band.bottom = std::min(band.bottom, height - 1);
            if (band.Empty())
                continue;
            int row = band.top;
            // Fills only the gaps that covered leaves. Example: band [2,10] with covered
            // {[0,3],[6,7]}: [0,3] moves row to 4, [6,7] fills 4..5 and moves row to 8, and the
            // fill after the loop paints 8..10.
            for (const PixelBand& done : covered) {
                if (done.bottom < row)
                    continue;
                if (done.top > band.bottom)
                    break;
                if (done.top > row)
                    writer.Fill(x, row, done.top - 1, channel->colour);
                row = done.bottom + 1;
                if (row > band.bottom)
                    break;
            }
            if (row <= band.bottom)
                writer.Fill(x, row, band.bottom, channel->colour);
            Cover(covered, band);
            if (covered.size() == 1 && covered.front().top == 0 && covered.front().bottom == height - 1)
                break;
        }
    }
}

EnvelopeLayer::EnvelopeLayer(QCPAxisRect* axisRect) : QCPLayerable(axisRect->parentPlot()), axisRect_(axisRect) {}

void EnvelopeLayer::applyDefaultAntialiasingHint(QCPPainter* painter) const { painter->setAntialiasing(false); }

QRect EnvelopeLayer::clipRect() const { return axisRect_->rect(); }

ChannelBands EnvelopeLayer::ToBands(const Channel& channel, const QRect& area) const
{
    const QCPAxis* valueAxis = axisRect_->axis(QCPAxis::atLeft);
    // The widening splits width - 1 rows: width 1 adds none, 2 adds one below, 3 adds one above
    // and one below.
    const int above = (channel.width - 1) / 2;
    const int below = channel.width / 2;
    ChannelBands bands{channel.colour.rgba(), std::vector<PixelBand>(channel.columns.size())};
    for (std::size_t column = 0; column < channel.columns.size(); ++column) {
        ValueRange range = channel.columns[column];
        if (range.Empty())
            continue;
        // The line runs on into the next column: the band reaches over to where that column starts.
        if (column + 1 < channel.columns.size() && !channel.columns[column + 1].Empty()) {
            const ValueRange& next = channel.columns[column + 1];
            // Example: range [2,3] with next [5,8] becomes [2,5], reaching the next column's
            // lowest value.
            range.min = std::min(range.min, next.max);
            range.max = std::max(range.max, next.min);
        }
        const double top = valueAxis->coordToPixel(range.max) - area.top();
        const double bottom = valueAxis->coordToPixel(range.min) - area.top();
        // Taking the min and max keeps top above bottom whichever way the value axis runs.
        bands.columns[column] = {ClampedRow(std::min(top, bottom), area.height()) - above,
                                 ClampedRow(std::max(top, bottom), area.height()) + below};
    }
    return bands;
}

void EnvelopeLayer::draw(QCPPainter* painter)
{
    const QRect area = axisRect_->rect();
    std::vector<ChannelBands> bands;
    for (const Channel& channel : channels_)
        if (!channel.columns.empty())
            bands.push_back(ToBands(channel, area));
    if (bands.empty() || area.isEmpty())
        return;
    if (canvas_.size() != area.size())
        canvas_ = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    canvas_.fill(Qt::transparent);
    PaintBands(canvas_, bands);
    painter->drawImage(area.topLeft(), canvas_);
}

} // namespace zefo
