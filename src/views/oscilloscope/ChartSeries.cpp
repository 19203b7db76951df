/*
 * Stores one channel's samples as consecutive values with a parallel gap flag each. The x of a
 * point is its index plus the first point's x. Appending, editing or shifting points drops the
 * min/max summary; Assign or BuildSummary rebuilds it. Envelope reduces a visible x range to one
 * min/max per column. It scans the points directly for narrow columns and folds precomputed
 * summary blocks for wide ones when a summary exists.
 */
#include "ChartSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>

namespace zefo {

void ChartSeries::Clear()
{
    values_.clear();
    gaps_.clear();
    summary_.reset();
    firstX_ = 0.0;
}

void ChartSeries::Append(double x, double y, std::uint8_t gap)
{
    // The first point fixes firstX_; each later one must sit exactly one past the last, which is
    // XValue(Count()).
    if (values_.empty())
        firstX_ = x;
    else if (x != XValue(Count()))
        throw std::invalid_argument("ChartSeries: points must be added at consecutive sample positions");
    values_.push_back(y);
    gaps_.push_back(gap);
    // Every change drops the summary, so Envelope scans points until BuildSummary runs again.
    summary_.reset();
}

void ChartSeries::AddXY(double x, double y) { Append(x, y, 0); }

void ChartSeries::AddNullXY(double x) { Append(x, 0.0, 1); }

void ChartSeries::SetYValue(int index, double y)
{
    // at() throws std::out_of_range for an index outside the points.
    values_.at(static_cast<std::size_t>(index)) = y;
    summary_.reset();
}

void ChartSeries::DeleteLast()
{
    if (values_.empty())
        throw std::out_of_range("ChartSeries: no point to delete");
    values_.pop_back();
    gaps_.pop_back();
    summary_.reset();
}

void ChartSeries::ShiftValuesLeft()
{
    if (values_.size() < 2)
        return;
    std::shift_left(values_.begin(), values_.end(), 1);
    std::shift_left(gaps_.begin(), gaps_.end(), 1);
    summary_.reset();
}

void ChartSeries::Assign(std::vector<double> values, std::vector<std::uint8_t> gaps)
{
    if (values.size() != gaps.size())
        throw std::invalid_argument("ChartSeries: values and gaps differ in length");
    values_ = std::move(values);
    gaps_ = std::move(gaps);
    // Assigned points always start at x 0, whatever firstX_ was before.
    firstX_ = 0.0;
    BuildSummary();
}

void ChartSeries::BuildSummary() { summary_.emplace(values_, gaps_); }

std::size_t ChartSeries::PointIndexAtOrAfter(double x) const
{
    // ceil gives the first index at or after x: with firstX 10, x 12.3 gives 3. The result is
    // clamped to 0..Count().
    const double offset = std::ceil(x - firstX_);
    if (offset <= 0.0)
        return 0;
    return static_cast<std::size_t>(std::min(offset, static_cast<double>(values_.size())));
}

std::vector<ValueRange> ChartSeries::Envelope(double xFrom, double xTo, int columns) const
{
    std::vector<ValueRange> envelope(static_cast<std::size_t>(std::max(columns, 0)));
    // Non-positive column counts give an empty result; an empty or reversed x range leaves every
    // column at its default range.
    if (envelope.empty() || !(xTo > xFrom))
        return envelope;
    const double columnWidth = (xTo - xFrom) / columns;
    // Summary offsets count from the first point, so xFrom is shifted by firstX_.
    if (summary_ && columnWidth >= kSamplesPerColumnForSummary)
        FoldFromSummary(xFrom - firstX_, columnWidth, envelope);
    else
        ScanPoints(xFrom, columnWidth, envelope);
    return envelope;
}

ValueRange ChartSeries::ScanRange(std::size_t first, std::size_t last) const
{
    // Without branches, so that the loop vectorises: a gap offers the neutral value to each side.
    constexpr double infinity = std::numeric_limits<double>::infinity();
    ValueRange range;
    for (std::size_t i = first; i < last; ++i) {
        const bool gap = gaps_[i] != 0;
        range.min = std::min(range.min, gap ? infinity : values_[i]);
        range.max = std::max(range.max, gap ? -infinity : values_[i]);
    }
    return range;
}

void ChartSeries::ScanPoints(double xFrom, double columnWidth, std::vector<ValueRange>& envelope) const
{
    // Each column starts where the previous one ended, so every point lands in exactly one column.
    std::size_t first = PointIndexAtOrAfter(xFrom);
    for (std::size_t column = 0; column < envelope.size(); ++column) {
        const std::size_t last = PointIndexAtOrAfter(xFrom + columnWidth * static_cast<double>(column + 1));
        envelope[column] = ScanRange(first, last);
        first = last;
    }
}

void ChartSeries::FoldFromSummary(double fromOffset, double columnWidth, std::vector<ValueRange>& envelope) const
{
    std::size_t level = 0;
    // Climbs to the coarsest level whose block size still fits kBlocksPerColumn times into a
    // column width.
    while (level + 1 < summary_->LevelCount() &&
           static_cast<double>(MinMaxSummary::BlockSizeOf(level + 1)) * kBlocksPerColumn <= columnWidth)
        ++level;
    const std::span<const ValueRange> blocks = summary_->Level(level);
    const double blockSize = static_cast<double>(MinMaxSummary::BlockSizeOf(level));
    const double sampleCount = static_cast<double>(values_.size());
    // Column edges move to the nearest block edge: at most half a block, a quarter of a column.
    const auto blockEdge = [&](double offset) -> std::size_t {
        // Offsets before the first point map to block 0. Offsets at or past the end take all
        // blocks, so a partial last block is still included.
        if (offset <= 0.0)
            return 0;
        if (offset >= sampleCount)
            return blocks.size();
        return std::min(blocks.size(), static_cast<std::size_t>(std::round(offset / blockSize)));
    };
    std::size_t first = blockEdge(fromOffset);
    for (std::size_t column = 0; column < envelope.size(); ++column) {
        const std::size_t last = blockEdge(fromOffset + columnWidth * static_cast<double>(column + 1));
        for (std::size_t block = first; block < last; ++block)
            envelope[column].Include(blocks[block]);
        first = last;
    }
}

} // namespace zefo
