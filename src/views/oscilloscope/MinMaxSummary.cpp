/*
 * Builds the min/max pyramid in one pass over the samples and reports the memory its levels take;
 * the constructor is the only code that writes the levels.
 */
#include "MinMaxSummary.h"

#include <algorithm>
#include <stdexcept>

namespace zefo {

MinMaxSummary::MinMaxSummary(std::span<const double> values, std::span<const std::uint8_t> gaps)
{
    if (gaps.size() != values.size())
        throw std::invalid_argument("MinMaxSummary: values and gaps differ in length");
    // Rounds up, so 100 samples give 7 blocks, then 4, 2 and 1 entries. A gap sample is skipped,
    // which leaves an all-gap block empty, and merging an empty range changes nothing.
    std::vector<ValueRange> blocks((values.size() + kBlockSize - 1) / kBlockSize);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (gaps[i] == 0)
            blocks[i / kBlockSize].Include(values[i]);
    levels_.push_back(std::move(blocks));
    while (levels_.back().size() > 1) {
        const std::vector<ValueRange>& below = levels_.back();
        std::vector<ValueRange> above((below.size() + 1) / 2);
        for (std::size_t i = 0; i < below.size(); ++i)
            above[i / 2].Include(below[i]);
        levels_.push_back(std::move(above));
    }
}

std::size_t MinMaxSummary::MemoryBytes() const
{
    std::size_t bytes = 0;
    for (const std::vector<ValueRange>& level : levels_)
        bytes += level.size() * sizeof(ValueRange);
    return bytes;
}

} // namespace zefo
