#include "RecordLayout.h"

#include "RawRounding.h"
#include "SerializacjaDanych.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace zefo::recordings {

namespace {

// Records read from a file in one go; keeps the read buffer small while
// sparing a file-backed stream one seek per record.
constexpr std::size_t kRecordsPerBlock = 512;

// A value in tenths or hundredths is multiplied by 10 or 100: 12.35 ms is
// 124 tenths, where dividing by the double 0.1 would give 123.
std::int64_t Raw(double value, double scale, std::int64_t lowest, std::int64_t highest)
{
    const double units = scale < 1.0 ? value * std::round(1.0 / scale) : value / scale;
    return raw::Saturate(raw::RoundHalfUp(units), lowest, highest);
}

std::uint32_t LoadLittleEndian(const std::uint8_t* bytes, std::size_t size)
{
    std::uint32_t raw = 0;
    for (std::size_t i = size; i-- > 0;)
        raw = (raw << 8) | bytes[i];
    return raw;
}

void StoreLittleEndian(std::uint64_t raw, std::uint8_t* bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i, raw >>= 8)
        bytes[i] = static_cast<std::uint8_t>(raw);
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
    case FieldType::UInt8:
    case FieldType::Int8:
    case FieldType::TruncatedUInt8:
    case FieldType::Byte:
        break;
    }
    return 1;
}

std::uint8_t ChannelByte(double value) { return static_cast<std::uint8_t>(raw::Saturate(std::trunc(value), 0, 255)); }

void RecordLayout::AddPart(std::vector<RecordField> fields, std::size_t reserve,
                           const std::vector<std::uint8_t>* validity)
{
    for (const RecordField& field : fields) {
        size_ += FieldSize(field.type);
        if (field.values)
            field.values->reserve(reserve);
        else
            field.bytes->reserve(reserve);
    }
    fields_.insert(fields_.end(), fields.begin(), fields.end());
    parts_.push_back({fields_.size(), size_, validity});
}

void RecordLayout::Rescale(const std::vector<double>& values, double scale)
{
    for (RecordField& field : fields_)
        if (field.values == &values)
            field.scale = scale;
}

std::size_t RecordLayout::SampleCount() const
{
    if (fields_.empty())
        return 0;
    const RecordField& first = fields_.front();
    return first.values ? first.values->size() : first.bytes->size();
}

void RecordLayout::Decode(const std::uint8_t* record) { DecodeBlock(record, 1, fields_.size()); }

// Field by field over a block of records: one dispatch per field and block,
// and each vector grows once per block. Only the first `fieldCount` fields
// are decoded.
void RecordLayout::DecodeBlock(const std::uint8_t* records, std::size_t count, std::size_t fieldCount)
{
    std::size_t offset = 0;
    for (std::size_t f = 0; f < fieldCount; ++f) {
        const RecordField& field = fields_[f];
        const std::uint8_t* in = records + offset;
        const std::size_t width = FieldSize(field.type);
        offset += width;
        if (field.type == FieldType::Byte) {
            const std::size_t first = field.bytes->size();
            field.bytes->resize(first + count);
            std::uint8_t* out = field.bytes->data() + first;
            for (std::size_t r = 0; r < count; ++r, in += size_)
                out[r] = *in;
            continue;
        }
        const std::size_t first = field.values->size();
        field.values->resize(first + count);
        double* out = field.values->data() + first;
        const double scale = field.scale;
        switch (field.type) {
        case FieldType::UInt8:
        case FieldType::TruncatedUInt8:
            for (std::size_t r = 0; r < count; ++r, in += size_)
                out[r] = static_cast<double>(*in) * scale;
            break;
        case FieldType::UInt16:
        case FieldType::UInt32:
            for (std::size_t r = 0; r < count; ++r, in += size_)
                out[r] = static_cast<double>(LoadLittleEndian(in, width)) * scale;
            break;
        case FieldType::Int8:
            for (std::size_t r = 0; r < count; ++r, in += size_)
                out[r] = static_cast<double>(static_cast<std::int8_t>(*in)) * scale;
            break;
        case FieldType::Double:
            for (std::size_t r = 0; r < count; ++r, in += size_)
                std::memcpy(&out[r], in, sizeof(double));
            break;
        case FieldType::Byte:
            break;
        }
    }
}

void RecordLayout::Encode(std::size_t index, std::uint8_t* record) const
{
    for (const RecordField& field : fields_)
        if (index >= (field.values ? field.values->size() : field.bytes->size()))
            throw std::out_of_range("a channel lacks the sample to be recorded");

    for (const RecordField& field : fields_) {
        const std::size_t size = FieldSize(field.type);
        switch (field.type) {
        case FieldType::UInt8:
        case FieldType::UInt16:
        case FieldType::UInt32: {
            const std::int64_t highest = (std::int64_t {1} << (8 * size)) - 1;
            StoreLittleEndian(static_cast<std::uint64_t>(Raw((*field.values)[index], field.scale, 0, highest)), record,
                              size);
            break;
        }
        case FieldType::Int8:
            *record = static_cast<std::uint8_t>(Raw((*field.values)[index], field.scale, -128, 127));
            break;
        case FieldType::TruncatedUInt8:
            *record = ChannelByte((*field.values)[index]);
            break;
        case FieldType::Double:
            std::memcpy(record, &(*field.values)[index], sizeof(double));
            break;
        case FieldType::Byte:
            *record = (*field.bytes)[index];
            break;
        }
        record += size;
    }
}

void RecordLayout::ClearSamples()
{
    for (const RecordField& field : fields_) {
        if (field.values)
            field.values->clear();
        else
            field.bytes->clear();
    }
}

void RecordLayout::Reserve(std::size_t samples)
{
    for (const RecordField& field : fields_) {
        if (field.values)
            field.values->reserve(samples);
        else
            field.bytes->reserve(samples);
    }
}

bool RecordLayout::ReadOne(TSerializacjaDanych& stream)
{
    if (static_cast<std::size_t>(std::max(stream.GetRemaining(), 0)) < size_) {
        ReadCutRecord(stream);
        return false;
    }
    std::vector<std::uint8_t> record(size_);
    stream.ReadBuffer(record.data(), static_cast<std::int32_t>(size_));
    Decode(record.data());
    return true;
}

void RecordLayout::ReadAll(TSerializacjaDanych& stream)
{
    if (size_ == 0)
        return;
    std::size_t left = static_cast<std::size_t>(std::max(stream.GetRemaining(), 0)) / size_;
    // Room for exactly what the stream holds: a count the file can fill.
    Reserve(SampleCount() + left);
    std::vector<std::uint8_t> block(std::min(left, kRecordsPerBlock) * size_);
    while (left > 0) {
        const std::size_t records = std::min(left, kRecordsPerBlock);
        stream.ReadBuffer(block.data(), static_cast<std::int32_t>(records * size_));
        DecodeBlock(block.data(), records, fields_.size());
        left -= records;
    }
    ReadCutRecord(stream);
}

void RecordLayout::ReadCutRecord(TSerializacjaDanych& stream)
{
    const auto available = static_cast<std::size_t>(std::max(stream.GetRemaining(), 0));
    if (available == 0 || available >= size_)
        return;
    const std::size_t kept = KeptFields(available);
    if (kept == 0)
        return;
    std::vector<std::uint8_t> record(available);
    stream.ReadBuffer(record.data(), static_cast<std::int32_t>(available));
    DecodeBlock(record.data(), 1, kept);
}

std::size_t RecordLayout::KeptFields(std::size_t available) const
{
    const auto firstMissing = std::find_if(parts_.begin(), parts_.end(),
                                           [available](const Part& part) { return part.byteEnd > available; });
    if (firstMissing == parts_.begin())
        return 0;
    const std::size_t kept = std::prev(firstMissing)->fieldEnd;
    const auto keptValidity = [this, kept](const std::vector<std::uint8_t>* validity) {
        return validity != nullptr
               && std::any_of(fields_.begin(), fields_.begin() + static_cast<std::ptrdiff_t>(kept),
                              [validity](const RecordField& field) { return field.bytes == validity; });
    };
    const bool onlyShownThroughValidity = std::all_of(
        firstMissing, parts_.end(), [&keptValidity](const Part& part) { return keptValidity(part.validity); });
    return onlyShownThroughValidity ? kept : 0;
}

} // namespace zefo::recordings
