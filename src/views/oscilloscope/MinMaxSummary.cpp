#include "MinMaxSummary.h"

#include <algorithm>
#include <stdexcept>

namespace zefo {

void ValueRange::Include(double value)
{
    if (empty) {
        min = max = value;
        empty = false;
        return;
    }
    min = std::min(min, value);
    max = std::max(max, value);
}

void ValueRange::Include(const ValueRange& other)
{
    if (other.empty)
        return;
    Include(other.min);
    Include(other.max);
}

MinMaxSummary::MinMaxSummary(std::span<const double> values, std::span<const std::uint8_t> gaps)
    : sampleCount_(values.size())
{
    if (gaps.size() != values.size())
        throw std::invalid_argument("MinMaxSummary: values and gaps differ in length");
    std::vector<ValueRange> blocks((sampleCount_ + kBlockSize - 1) / kBlockSize);
    for (std::size_t block = 0; block < blocks.size(); ++block)
        blocks[block] = ScanSamples(values, gaps, block * kBlockSize, std::min(sampleCount_, (block + 1) * kBlockSize));
    levels_.push_back(std::move(blocks));
    while (levels_.back().size() > 1) {
        const std::vector<ValueRange>& below = levels_.back();
        std::vector<ValueRange> above((below.size() + 1) / 2);
        for (std::size_t i = 0; i < below.size(); ++i)
            above[i / 2].Include(below[i]);
        levels_.push_back(std::move(above));
    }
}

ValueRange MinMaxSummary::ScanSamples(std::span<const double> values, std::span<const std::uint8_t> gaps,
                                      std::size_t first, std::size_t last)
{
    ValueRange range;
    for (std::size_t i = first; i < last; ++i)
        if (gaps[i] == 0)
            range.Include(values[i]);
    return range;
}

ValueRange MinMaxSummary::RangeOfBlocks(std::size_t firstBlock, std::size_t lastBlock) const
{
    ValueRange range;
    for (const std::vector<ValueRange>& level : levels_) {
        if (firstBlock >= lastBlock)
            break;
        if (firstBlock % 2 != 0)
            range.Include(level[firstBlock++]);
        if (lastBlock % 2 != 0)
            range.Include(level[--lastBlock]);
        firstBlock /= 2;
        lastBlock /= 2;
    }
    return range;
}

ValueRange MinMaxSummary::RangeOf(std::span<const double> values, std::span<const std::uint8_t> gaps,
                                  std::size_t first, std::size_t last) const
{
    last = std::min(last, sampleCount_);
    if (first >= last)
        return {};
    const std::size_t firstWholeBlock = (first + kBlockSize - 1) / kBlockSize;
    const std::size_t lastWholeBlock = last / kBlockSize;
    if (firstWholeBlock >= lastWholeBlock)
        return ScanSamples(values, gaps, first, last);
    ValueRange range = ScanSamples(values, gaps, first, firstWholeBlock * kBlockSize);
    range.Include(RangeOfBlocks(firstWholeBlock, lastWholeBlock));
    range.Include(ScanSamples(values, gaps, lastWholeBlock * kBlockSize, last));
    return range;
}

std::size_t MinMaxSummary::MemoryBytes() const
{
    std::size_t bytes = 0;
    for (const std::vector<ValueRange>& level : levels_)
        bytes += level.size() * sizeof(ValueRange);
    return bytes;
}

} // namespace zefo
