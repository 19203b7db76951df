/*
 * Describes one file version's record as typed fields in order, each bound to the channel it
 * fills, grouped into parts that mark where each version's fields end. ReadOne and ReadAll decode
 * whole records field by field, then pass any shorter tail to ReadCutRecord, where KeptFields
 * decides how many leading fields the tail may still give. When given a loaded file image that
 * matches the stream, ReadAll lets the channels refer to its bytes instead of copying them. Encode
 * writes one sample of every channel back, scaled and saturated to each field's stored range.
 */
#include "RecordLayout.h"

#include "FileImage.h"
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
    // Example: scale 2 and value 7 give 3.5 units, rounded half up to 4.
    const double units = scale < 1.0 ? value * std::round(1.0 / scale) : value / scale;
    return raw::Saturate(raw::RoundHalfUp(units), lowest, highest);
}

void StoreLittleEndian(std::uint64_t raw, std::uint8_t* bytes, std::size_t size)
{
    // 0x1234 with size 2 stores 0x34, then 0x12.
    for (std::size_t i = 0; i < size; ++i, raw >>= 8)
        bytes[i] = static_cast<std::uint8_t>(raw);
}

} // namespace

void RecordLayout::AddPart(std::vector<RecordField> fields, std::size_t reserve, const ChannelSamples* validity)
{
    for (const RecordField& field : fields) {
        // `size_` is the running record length, so each part's `byteEnd` is its end offset in the
        // whole record.
        size_ += FieldSize(field.type);
        field.values->reserve(reserve);
    }
    fields_.insert(fields_.end(), fields.begin(), fields.end());
    // Ends are cumulative: after parts of 3 and 2 fields, the second part's `fieldEnd` is 5.
    parts_.push_back({fields_.size(), size_, validity});
}

void RecordLayout::Rescale(const ChannelSamples& values, double scale)
{
    // Every field of that channel is rescaled, which changes decoding and Encode alike.
    for (RecordField& field : fields_)
        if (field.values == &values)
            field.scale = scale;
}

std::size_t RecordLayout::SampleCount() const { return fields_.empty() ? 0 : fields_.front().values->size(); }

void RecordLayout::Decode(const std::uint8_t* record) { DecodeBlock(record, 1, fields_.size()); }

// Field by field over a block of records: one dispatch per field and block.
// Fields are kept in their stored width and scaled when read. Only the first
// `fieldCount` fields are decoded.
void RecordLayout::DecodeBlock(const std::uint8_t* records, std::size_t count, std::size_t fieldCount)
{
    std::size_t offset = 0;
    for (std::size_t f = 0; f < fieldCount; ++f) {
        const RecordField& field = fields_[f];
        field.values->AppendDecoded(field.type, field.scale, records + offset, size_, count);
        offset += FieldSize(field.type);
    }
}

void RecordLayout::ReferBlock(const std::shared_ptr<const FileImage>& image, const std::uint8_t* records,
                              std::size_t count, std::size_t cutFields)
{
    std::size_t offset = 0;
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        const RecordField& field = fields_[f];
        // The cut record follows the `count` whole ones at stride `size_`, so its kept fields are
        // read as one more sample.
        const std::size_t samples = count + (f < cutFields ? 1 : 0);
        field.values->ReferDecoded(image, field.type, field.scale, records + offset, size_, samples);
        offset += FieldSize(field.type);
    }
}

void RecordLayout::Encode(std::size_t index, std::uint8_t* record) const
{
    for (const RecordField& field : fields_)
        if (index >= field.values->size())
            throw std::out_of_range("a channel lacks the sample to be recorded");

    for (const RecordField& field : fields_) {
        const std::size_t size = FieldSize(field.type);
        const double value = (*field.values)[index];
        switch (field.type) {
        case FieldType::UInt8:
        case FieldType::UInt16:
        case FieldType::UInt32: {
            // For a field of FieldSize 2 this is 65535; larger values are clamped rather than
            // wrapped.
            const std::int64_t highest = (std::int64_t {1} << (8 * size)) - 1;
            StoreLittleEndian(static_cast<std::uint64_t>(Raw(value, field.scale, 0, highest)), record, size);
            break;
        }
        case FieldType::Int8:
            *record = static_cast<std::uint8_t>(Raw(value, field.scale, -128, 127));
            break;
        case FieldType::TruncatedUInt8:
        case FieldType::Byte:
            *record = ChannelByte(value);
            break;
        case FieldType::Double:
            // The double's own bytes are copied in the machine's byte order.
            std::memcpy(record, &value, sizeof value);
            break;
        }
        record += size;
    }
}

void RecordLayout::ClearSamples()
{
    for (const RecordField& field : fields_)
        field.values->clear();
}

void RecordLayout::ReserveDecoded(std::size_t samples)
{
    for (const RecordField& field : fields_)
        field.values->ReserveDecoded(field.type, field.scale, samples);
}

bool RecordLayout::ReadOne(TSerializacjaDanych& stream)
{
    // A negative remaining count is taken as 0.
    if (static_cast<std::size_t>(std::max(stream.GetRemaining(), 0)) < size_) {
        ReadCutRecord(stream);
        return false;
    }
    std::vector<std::uint8_t> record(size_);
    stream.ReadBuffer(record.data(), static_cast<std::int32_t>(size_));
    Decode(record.data());
    return true;
}

void RecordLayout::ReadAll(TSerializacjaDanych& stream, const std::shared_ptr<const FileImage>& image)
{
    // An empty layout has no record to read and would divide by zero below.
    if (size_ == 0)
        return;
    const auto remaining = static_cast<std::size_t>(std::max(stream.GetRemaining(), 0));
    // Example: a record size of 20 with 1050 bytes left gives 52 whole records and a 10-byte cut
    // record.
    std::size_t left = remaining / size_;
    // The stream must span the whole image, so its position is also an offset into
    // `image->Data()`.
    if (image && static_cast<std::size_t>(stream.GetSize()) == image->Size()) {
        const auto position = static_cast<std::size_t>(stream.GetPosition());
        const std::size_t cutBytes = remaining - left * size_;
        const std::size_t cutFields = cutBytes > 0 ? KeptFields(cutBytes) : 0;
        ReferBlock(image, image->Data() + position, left, cutFields);
        // A cut record whose fields are all dropped stays unread, as the stream path leaves it.
        const std::size_t read = left * size_ + (cutFields > 0 ? cutBytes : 0);
        // The stream moves past what was referred to, as if it had been read.
        stream.SetPosition(static_cast<std::int32_t>(position + read));
        return;
    }
    // Room for exactly what the stream holds: a count the file can fill.
    ReserveDecoded(SampleCount() + left);
    // One buffer of at most 512 records is reused for every block.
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
    // Only a tail shorter than one record is read here.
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
    // A tail shorter than the first part keeps nothing.
    if (firstMissing == parts_.begin())
        return 0;
    const std::size_t kept = std::prev(firstMissing)->fieldEnd;
    // Example: with part ends at bytes 10, 14 and 20 and 12 bytes available, part one's fields are
    // kept only if parts two and three each name a validity channel among them.
    const auto keptValidity = [this, kept](const ChannelSamples* validity) {
        return validity != nullptr
               && std::any_of(fields_.begin(), fields_.begin() + static_cast<std::ptrdiff_t>(kept),
                              [validity](const RecordField& field) { return field.values == validity; });
    };
    const bool onlyShownThroughValidity = std::all_of(
        firstMissing, parts_.end(), [&keptValidity](const Part& part) { return keptValidity(part.validity); });
    return onlyShownThroughValidity ? kept : 0;
}

} // namespace zefo::recordings
