#pragma once

#include "MinMaxSummary.h"
#include "TColor.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zefo {

// One channel's samples as the chart shows them. Point i lies at x = FirstX() + i (a sample index),
// holds a value or is a gap. The chart reads it through Envelope, one min/max per pixel column;
// everything that needs an exact value (cursor, search) reads the points themselves.
class ChartSeries {
public:
    int Count() const { return static_cast<int>(values_.size()); }
    double XValue(int index) const { return firstX_ + index; }
    double YValue(int index) const { return values_.at(static_cast<std::size_t>(index)); }
    bool IsNull(int index) const { return gaps_.at(static_cast<std::size_t>(index)) != 0; }
    double FirstX() const { return firstX_; }

    void Clear();
    // Points are added in sample order: x must be the next position (any x for the first point).
    void AddXY(double x, double y);
    void AddNullXY(double x);
    void SetYValue(int index, double y);
    void DeleteLast();
    // Moves every value (and gap) one point to the left, keeping the x positions; the last point
    // keeps a stale copy that the caller deletes.
    void ShiftValuesLeft();

    // Replaces all points at once (a recording's vector), starting at x 0, and builds the summary.
    void Assign(std::vector<double> values, std::vector<std::uint8_t> gaps);
    // Builds the min/max summary of the present points; later changes drop it again.
    void BuildSummary();
    const std::optional<MinMaxSummary>& Summary() const { return summary_; }

    // Min/max of the points whose x falls in each of `columns` equal slices of [xFrom, xTo). Narrow
    // columns are exact; columns of many points come from the summary, their edges moved to the
    // nearest summary block edge (at most a quarter of a column), so every point still lands in
    // exactly one column and no peak is lost.
    std::vector<ValueRange> Envelope(double xFrom, double xTo, int columns) const;

    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    TColor SeriesColor() const { return color_; }
    void SetSeriesColor(TColor color) { color_ = color; }

private:
    void Append(double x, double y, std::uint8_t gap);
    std::size_t PointIndexAtOrAfter(double x) const;
    ValueRange ScanRange(std::size_t first, std::size_t last) const;
    void ScanPoints(double xFrom, double columnWidth, std::vector<ValueRange>& envelope) const;
    void FoldFromSummary(double fromOffset, double columnWidth, std::vector<ValueRange>& envelope) const;

    // Columns this wide or wider are folded from the summary, from a level with at least
    // kBlocksPerColumn blocks a column; narrower ones are scanned point by point.
    static constexpr double kBlocksPerColumn = 2.0;
    static constexpr double kSamplesPerColumnForSummary = kBlocksPerColumn * MinMaxSummary::kBlockSize;

    double firstX_ = 0.0;
    std::vector<double> values_;
    std::vector<std::uint8_t> gaps_;
    std::optional<MinMaxSummary> summary_;
    bool active_ = true;
    TColor color_ = 0;
};

} // namespace zefo
