/*
 * Holds one channel's samples in one of three forms: raw fields read in place in a shared file
 * image, raw fields copied into a packed buffer of the channel's own, or plain doubles. Readers
 * decode a raw field by its type, multiply it by the scale, or else return the double.
 * ReferDecoded, AppendDecoded and ReserveDecoded keep the raw form while type and scale stay the
 * same. A change of type or scale, and any push_back or Set, turns every sample into a double
 * until clear. A non-null raw_ is the only mark of the raw form, and count_ counts samples in
 * either form.
 */
#include "ChannelSamples.h"

#include "FileImage.h"
#include "RawRounding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace zefo::recordings {

namespace {

// Fields are little-endian in the file and kept so in memory.
template <typename Raw> Raw LoadRaw(const std::uint8_t* bytes)
{
    // One-byte kinds need no assembling; for int8_t the cast turns a byte such as 0xFF into -1.
    if constexpr (sizeof(Raw) == 1) {
        return static_cast<Raw>(*bytes);
    } else {
        // Bytes are taken from the last, most significant, down to the first: a uint16 stored as
        // 0xE8 0x03 gives 0x03, then 0x03E8 = 1000.
        Raw raw = 0;
        for (std::size_t i = sizeof(Raw); i-- > 0;)
            raw = static_cast<Raw>((raw << 8) | bytes[i]);
        return raw;
    }
}

template <typename Raw> double ScaledValue(const std::uint8_t* bytes, double scale)
{
    return static_cast<double>(LoadRaw<Raw>(bytes)) * scale;
}

double DoubleValue(const std::uint8_t* bytes)
{
    double value = 0.0;
    // memcpy reads the eight bytes whatever their alignment, since a field at an arbitrary record
    // stride need not be aligned for double; the bytes are taken in host order.
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <std::size_t Width>
void CopyFields(std::uint8_t* out, const std::uint8_t* field, std::size_t stride, std::size_t count)
{
    // Gathers strided fields into a packed run of Width bytes each, the layout of the own buffer.
    for (std::size_t r = 0; r < count; ++r, field += stride, out += Width)
        std::memcpy(out, field, Width);
}

template <typename Raw>
void ScaleAll(const std::uint8_t* raw, std::size_t stride, std::size_t count, double scale, double* out)
{
    for (std::size_t i = 0; i < count; ++i, raw += stride)
        out[i] = ScaledValue<Raw>(raw, scale);
}

void CopyAll(const std::uint8_t* raw, std::size_t stride, std::size_t count, double* out)
{
    for (std::size_t i = 0; i < count; ++i, raw += stride)
        out[i] = DoubleValue(raw);
}

void CopyFields(std::size_t width, std::uint8_t* out, const std::uint8_t* field, std::size_t stride,
                std::size_t count)
{
    // Widths come from FieldSize, so only 1, 2, 4 and 8 occur; any other width copies eight bytes.
    switch (width) {
    case 1:
        CopyFields<1>(out, field, stride, count);
        break;
    case 2:
        CopyFields<2>(out, field, stride, count);
        break;
    case 4:
        CopyFields<4>(out, field, stride, count);
        break;
    default:
        CopyFields<8>(out, field, stride, count);
        break;
    }
}

} // namespace

std::size_t FieldSize(FieldType type)
{
    switch (type) {
    case FieldType::UInt16:
        return 2;
    case FieldType::UInt32:
        return 4;
    case FieldType::Double:
        return 8;
    // The one-byte kinds fall out of the switch to the width of 1 below.
    case FieldType::UInt8:
    case FieldType::Int8:
    case FieldType::TruncatedUInt8:
    case FieldType::Byte:
        break;
    }
    return 1;
}

// Truncation comes before the cut to 0..255: 3.9 gives 3 and 255.7 gives 255.
std::uint8_t ChannelByte(double value) { return static_cast<std::uint8_t>(raw::Saturate(std::trunc(value), 0, 255)); }

double ChannelSamples::RawValue(std::size_t i) const
{
    // Field i lies i strides after the first; with the uint16 above and a scale of 0.01, the
    // sample reads 10.0.
    const std::uint8_t* bytes = raw_ + i * rawStride_;
    switch (rawType_) {
    case FieldType::UInt8:
    case FieldType::TruncatedUInt8:
    case FieldType::Byte:
        return ScaledValue<std::uint8_t>(bytes, rawScale_);
    case FieldType::Int8:
        return ScaledValue<std::int8_t>(bytes, rawScale_);
    case FieldType::UInt16:
        return ScaledValue<std::uint16_t>(bytes, rawScale_);
    case FieldType::UInt32:
        return ScaledValue<std::uint32_t>(bytes, rawScale_);
    // Double fields are returned as stored: rawScale_ is not applied to them.
    case FieldType::Double:
        break;
    }
    return DoubleValue(bytes);
}

// No bounds check here; at() adds it.
double ChannelSamples::operator[](std::size_t i) const { return HoldsRaw() ? RawValue(i) : values_[i]; }

double ChannelSamples::at(std::size_t i) const
{
    if (i >= count_)
        throw std::out_of_range("ChannelSamples: no such sample");
    return (*this)[i];
}

std::vector<double> ChannelSamples::ToVector() const
{
    if (!HoldsRaw())
        return values_;
    std::vector<double> values(count_);
    // The type is chosen once, outside the per-sample loop, instead of for each sample as RawValue
    // does.
    switch (rawType_) {
    case FieldType::UInt8:
    case FieldType::TruncatedUInt8:
    case FieldType::Byte:
        ScaleAll<std::uint8_t>(raw_, rawStride_, count_, rawScale_, values.data());
        break;
    case FieldType::Int8:
        ScaleAll<std::int8_t>(raw_, rawStride_, count_, rawScale_, values.data());
        break;
    case FieldType::UInt16:
        ScaleAll<std::uint16_t>(raw_, rawStride_, count_, rawScale_, values.data());
        break;
    case FieldType::UInt32:
        ScaleAll<std::uint32_t>(raw_, rawStride_, count_, rawScale_, values.data());
        break;
    case FieldType::Double:
        CopyAll(raw_, rawStride_, count_, values.data());
        break;
    }
    return values;
}

std::vector<std::uint8_t> ChannelSamples::ToBytes() const
{
    std::vector<std::uint8_t> bytes(count_);
    // A raw Byte channel gives its stored bytes with no scale and no ChannelByte; every other
    // channel goes through the sample's value.
    if (HoldsRaw() && rawType_ == FieldType::Byte) {
        const std::uint8_t* raw = raw_;
        for (std::size_t i = 0; i < count_; ++i, raw += rawStride_)
            bytes[i] = *raw;
        return bytes;
    }
    for (std::size_t i = 0; i < count_; ++i)
        bytes[i] = ChannelByte((*this)[i]);
    return bytes;
}

void ChannelSamples::push_back(double value)
{
    // A raw field cannot hold an arbitrary double, so the whole channel turns to doubles before
    // the new value joins.
    if (HoldsRaw())
        Widen();
    values_.push_back(value);
    ++count_;
}

void ChannelSamples::Set(std::size_t i, double value)
{
    if (i >= count_)
        throw std::out_of_range("ChannelSamples: no such sample");
    if (HoldsRaw())
        Widen();
    values_[i] = value;
}

void ChannelSamples::clear()
{
    // values_.clear keeps the vector's capacity; rawType_ and rawScale_ stay as they were.
    count_ = 0;
    values_.clear();
    ReleaseRaw();
}

void ChannelSamples::ReleaseRaw()
{
    // Drops the own buffer and this channel's share of the file image; count_ is left to the
    // caller.
    raw_ = nullptr;
    own_.reset();
    ownCapacity_ = 0;
    image_.reset();
}

void ChannelSamples::Widen()
{
    // ToVector reads through raw_, so it must run before ReleaseRaw frees what raw_ points into.
    values_ = ToVector();
    ReleaseRaw();
}

void ChannelSamples::GrowOwn(std::size_t samples)
{
    const std::size_t width = FieldSize(rawType_);
    const std::size_t bytes = samples * width;
    // Only a buffer of the channel's own is kept; samples in a file image are always copied out.
    if (HoldsOwnRaw() && bytes <= ownCapacity_)
        return;
    // At least one byte is allocated, so room for zero samples still gives a non-null raw_ and the
    // channel counts as raw.
    auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(std::max<std::size_t>(bytes, 1));
    if (HoldsRaw())
        CopyFields(width, grown.get(), raw_, rawStride_, count_);
    ReleaseRaw();
    own_ = std::move(grown);
    ownCapacity_ = bytes;
    raw_ = own_.get();
    // In the own buffer fields lie back to back, so the stride becomes the field width.
    rawStride_ = width;
}

void ChannelSamples::ReserveDecoded(FieldType type, double scale, std::size_t samples)
{
    // An empty channel switches to raw fields of the new type and scale; a matching own buffer is
    // kept and only grown.
    if (count_ == 0) {
        if (!RawMatches(type, scale))
            ReleaseRaw();
        rawType_ = type;
        rawScale_ = scale;
        GrowOwn(samples);
        return;
    }
    // Non-empty raw samples of the same type and scale stay raw; those in a file image are copied
    // out here.
    if (HoldsRaw() && RawMatches(type, scale)) {
        GrowOwn(samples);
        return;
    }
    // Any other non-empty channel becomes doubles, and the room is reserved as doubles.
    if (HoldsRaw())
        Widen();
    values_.reserve(samples);
}

void ChannelSamples::AppendDecoded(FieldType type, double scale, const std::uint8_t* field, std::size_t stride,
                                   std::size_t count)
{
    // An empty channel without a matching own buffer gets one sized for exactly this append; raw
    // samples of another type or scale turn into doubles.
    if (count_ == 0 && !(HoldsOwnRaw() && RawMatches(type, scale)))
        ReserveDecoded(type, scale, count);
    else if (HoldsRaw() && !RawMatches(type, scale))
        Widen();
    if (!HoldsRaw()) {
        // Samples appended as doubles stay doubles: the decoded ones follow them so.
        ChannelSamples decoded;
        // The temporary is empty, so its AppendDecoded takes the raw path and the recursion goes
        // one level deep.
        decoded.AppendDecoded(type, scale, field, stride, count);
        const std::vector<double> values = decoded.ToVector();
        values_.insert(values_.end(), values.begin(), values.end());
        count_ += count;
        return;
    }
    const std::size_t width = FieldSize(type);
    // Samples that refer to a file image count as zero room, so the first append copies them into
    // an own buffer.
    const std::size_t capacity = HoldsOwnRaw() ? ownCapacity_ / width : 0;
    if (count_ + count > capacity)
        GrowOwn(std::max(count_ + count, 2 * capacity));
    CopyFields(width, own_.get() + count_ * width, field, stride, count);
    count_ += count;
}

void ChannelSamples::ReferDecoded(const std::shared_ptr<const FileImage>& image, FieldType type, double scale,
                                  const std::uint8_t* field, std::size_t stride, std::size_t count)
{
    // A channel that already has samples, or an empty run of fields, is copied instead.
    if (count_ > 0 || count == 0) {
        AppendDecoded(type, scale, field, stride, count);
        return;
    }
    values_.clear();
    ReleaseRaw();
    // Holding the image keeps the mapping alive while raw_ points into it; the stride is the
    // file's record stride, not the field width.
    image_ = image;
    raw_ = field;
    rawStride_ = stride;
    rawType_ = type;
    rawScale_ = scale;
    count_ = count;
}

} // namespace zefo::recordings
