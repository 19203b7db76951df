#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zefo {

// Lowest and highest value of a run of samples; empty when every sample of the run is a gap.
struct ValueRange {
    double min = 0.0;
    double max = 0.0;
    bool empty = true;

    void Include(double value);
    void Include(const ValueRange& other);
};

// A min/max pyramid over a series' values, built once, so that the range of any run of samples
// costs a few dozen steps whatever its length. Level 0 summarises blocks of kBlockSize samples;
// every higher level halves the count of the one below.
class MinMaxSummary {
public:
    static constexpr std::size_t kBlockSize = 16;

    MinMaxSummary() = default;
    // gaps[i] != 0 marks sample i as a gap; the spans must be of equal length.
    MinMaxSummary(std::span<const double> values, std::span<const std::uint8_t> gaps);

    // Range of the samples [first, last) of the series the summary was built from; the same spans
    // must be passed again (the summary keeps no copy of the samples).
    ValueRange RangeOf(std::span<const double> values, std::span<const std::uint8_t> gaps, std::size_t first,
                       std::size_t last) const;

    std::size_t SampleCount() const { return sampleCount_; }
    std::size_t MemoryBytes() const;

private:
    static ValueRange ScanSamples(std::span<const double> values, std::span<const std::uint8_t> gaps,
                                  std::size_t first, std::size_t last);
    ValueRange RangeOfBlocks(std::size_t firstBlock, std::size_t lastBlock) const;

    std::size_t sampleCount_ = 0;
    std::vector<std::vector<ValueRange>> levels_;
};

} // namespace zefo
