#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zefo::recordings {

// The values one channel takes, sample by sample: each value itself, or, for a channel read
// from raw data of at most 16 bits, each sample's raw data and the value every raw data decodes
// to (a quarter of the memory). Samples before the first raw data hold one value of their own.
class RecordValues {
public:
    RecordValues() = default;
    explicit RecordValues(std::vector<double> each) : values_(std::move(each)) {}
    RecordValues(std::vector<double> decoded, std::vector<std::uint16_t> rawData, std::size_t leading,
                 double leadingValue)
        : values_(std::move(decoded)), rawData_(std::move(rawData)), leading_(leading), leadingValue_(leadingValue)
    {
    }

    std::size_t Size() const { return keyed() ? rawData_.size() : values_.size(); }
    double At(std::size_t sample) const
    {
        if (!keyed())
            return values_[sample];
        return sample < leading_ ? leadingValue_ : values_[rawData_[sample]];
    }

private:
    bool keyed() const { return !rawData_.empty(); }

    std::vector<double> values_;
    std::vector<std::uint16_t> rawData_;
    std::size_t leading_ = 0;
    double leadingValue_ = 0.0;
};

} // namespace zefo::recordings
