#pragma once

// The median of a benchmark's figures, as every benchmark here prints it.

#include <algorithm>
#include <cstddef>
#include <vector>

// The middle figure; of an even count the upper of the two middle ones; 0 of none.
template <class T>
T Median(std::vector<T> values)
{
    if (values.empty())
        return T{};
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}
