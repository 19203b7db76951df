#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace zefo {

// Lowest and highest value of a run of samples; empty when every sample of the run is a gap.
struct ValueRange {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();

    bool Empty() const { return min > max; }
    void Include(double value)
    {
        min = value < min ? value : min;
        max = value > max ? value : max;
    }
    void Include(const ValueRange& other)
    {
        min = other.min < min ? other.min : min;
        max = other.max > max ? other.max : max;
    }
};

// A min/max pyramid over a series' values, built once per load. Level 0 summarises blocks of
// kBlockSize samples; every higher level halves the count of the one below, so a wide pixel column
// is folded from a handful of entries of a level whose blocks are a fraction of the column.
class MinMaxSummary {
public:
    static constexpr std::size_t kBlockSize = 16;

    MinMaxSummary() = default;
    // gaps[i] != 0 marks sample i as a gap; the spans must be of equal length.
    MinMaxSummary(std::span<const double> values, std::span<const std::uint8_t> gaps);

    std::size_t LevelCount() const { return levels_.size(); }
    static std::size_t BlockSizeOf(std::size_t level) { return kBlockSize << level; }
    // Entry i of a level covers the samples [i, i + 1) x BlockSizeOf(level); the last one may be short.
    std::span<const ValueRange> Level(std::size_t level) const { return levels_.at(level); }
    std::size_t MemoryBytes() const;

private:
    std::vector<std::vector<ValueRange>> levels_;
};

} // namespace zefo
