#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zefo::recordings {

// How one field of a fixed-size record is stored. Integer fields hold
// value / scale rounded half up; a value outside the field's range is held at
// the nearest end of it, never wrapped onto the other end.
enum class FieldType {
    UInt8,
    UInt16,
    UInt32,
    Int8,
    // value truncated toward zero, held to 0..255
    TruncatedUInt8,
    // an IEEE-754 double, exactly as held
    Double,
    // the byte of a byte channel, unchanged
    Byte,
};

std::size_t FieldSize(FieldType type);

// A sample of a byte channel: the value truncated toward zero, held to 0..255.
std::uint8_t ChannelByte(double value);

class FileImage;

// The samples of one channel. Samples decoded from a file keep the width the
// file stores them in and are scaled when read: either in place in the mapped
// file or copied into a buffer of their own, so a long recording takes no
// more memory than its file. Samples the program appends are held as the
// doubles given. Either way a sample reads back exactly as it came in.
class ChannelSamples {
public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Sample i: a decoded field's raw value times its scale, or the double
    // appended.
    double operator[](std::size_t i) const;
    // As [], but throws std::out_of_range past the end.
    double at(std::size_t i) const;
    // Every sample as a double, in order.
    std::vector<double> ToVector() const;
    // Every sample of a byte channel as its byte (ChannelByte of the value).
    std::vector<std::uint8_t> ToBytes() const;

    void push_back(double value);
    void Set(std::size_t i, double value);
    // Empties the channel, keeping the room made for appended samples.
    void clear();
    // Room for `samples` appended doubles.
    void reserve(std::size_t samples) { values_.reserve(samples); }

    // Room for `samples` decoded fields of `type`, held raw.
    void ReserveDecoded(FieldType type, double scale, std::size_t samples);
    // Appends `count` fields of `type`, the first at `field` and each next one
    // `stride` bytes further; their value is raw x `scale`.
    void AppendDecoded(FieldType type, double scale, const std::uint8_t* field, std::size_t stride,
                       std::size_t count);
    // As AppendDecoded, but an empty channel reads the fields where they lie
    // in `image` instead of copying them.
    void ReferDecoded(const std::shared_ptr<const FileImage>& image, FieldType type, double scale,
                      const std::uint8_t* field, std::size_t stride, std::size_t count);

private:
    bool HoldsRaw() const { return raw_ != nullptr; }
    bool HoldsOwnRaw() const { return raw_ != nullptr && raw_ == own_.get(); }
    bool RawMatches(FieldType type, double scale) const { return rawType_ == type && rawScale_ == scale; }
    double RawValue(std::size_t i) const;
    // Turns raw samples into appended doubles, so any value may follow.
    void Widen();
    void ReleaseRaw();
    // Raw samples in a buffer of their own, with room for `samples`.
    void GrowOwn(std::size_t samples);

    std::size_t count_ = 0;
    // Appended samples, or decoded ones that had to be widened.
    std::vector<double> values_;
    // Decoded samples: the first one's bytes, each next one rawStride_ bytes
    // further; null while the samples are doubles.
    const std::uint8_t* raw_ = nullptr;
    std::size_t rawStride_ = 0;
    FieldType rawType_ = FieldType::Double;
    double rawScale_ = 1.0;
    // What raw_ points into: a buffer of FieldSize(rawType_) bytes a sample,
    // not zero-filled before the decoding writes it, or a mapped file.
    std::unique_ptr<std::uint8_t[]> own_;
    std::size_t ownCapacity_ = 0;
    std::shared_ptr<const FileImage> image_;
};

} // namespace zefo::recordings
