#pragma once

#include "ChannelSamples.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TSerializacjaDanych;

namespace zefo::recordings {

// One field and the channel it fills and is written from.
struct RecordField {
    RecordField(FieldType type, ChannelSamples& values, double scale = 1.0)
        : type(type), scale(scale), values(&values)
    {
    }
    // A byte channel: its byte stored unchanged.
    RecordField(ChannelSamples& bytes) : type(FieldType::Byte), values(&bytes) {}

    FieldType type;
    double scale = 1.0; // value = raw x scale
    ChannelSamples* values = nullptr;
};

// The record of one file version: the parts of every version up to it, each
// appended after its parent's. Decoding a record appends one sample to every
// channel.
//
// A last record cut short keeps its complete parts only where every channel
// it leaves without the sample is shown through a validity byte the record
// still holds: the playback then draws a gap for the missing sample. Where it
// would leave any other channel (or a validity channel) one sample short, the
// record gives no sample at all, so those channels stay of equal length.
class RecordLayout {
public:
    // The own fields of one version, in record order; reserves `reserve`
    // appended samples in each of their channels. `validity`, when given, is
    // the byte channel of an earlier part whose sample says whether this
    // part's samples are shown.
    void AddPart(std::vector<RecordField> fields, std::size_t reserve, const ChannelSamples* validity = nullptr);
    // A later version that reads a field of its parent with another scale.
    void Rescale(const ChannelSamples& values, double scale);

    std::size_t Size() const { return size_; }
    std::size_t FieldCount() const { return fields_.size(); }
    const std::vector<RecordField>& Fields() const { return fields_; }
    // Samples held: the length of the first field's channel.
    std::size_t SampleCount() const;

    // Appends one sample decoded from `Size()` bytes.
    void Decode(const std::uint8_t* record);
    // Writes sample `index` of every channel into `Size()` bytes; throws
    // std::out_of_range, writing nothing, when a channel lacks that sample.
    void Encode(std::size_t index, std::uint8_t* record) const;
    // Empties every channel, keeping its room for appended samples.
    void ClearSamples();

    // One whole record from the stream's position; false when fewer bytes
    // remain, which are then read as a record cut short.
    bool ReadOne(TSerializacjaDanych& stream);
    // Every record from the stream's position to its end, the last one cut
    // short included. When `image` is given the stream must be reading it:
    // the channels then read their samples in place instead of copying them.
    void ReadAll(TSerializacjaDanych& stream, const std::shared_ptr<const FileImage>& image = nullptr);

private:
    struct Part {
        std::size_t fieldEnd = 0;
        std::size_t byteEnd = 0;
        const ChannelSamples* validity = nullptr;
    };

    void DecodeBlock(const std::uint8_t* records, std::size_t count, std::size_t fieldCount);
    // `count` records in place in `image`, and the first `cutFields` fields of
    // a record cut short after them.
    void ReferBlock(const std::shared_ptr<const FileImage>& image, const std::uint8_t* records, std::size_t count,
                    std::size_t cutFields);
    void ReserveDecoded(std::size_t samples);
    // The rest of the stream, shorter than a record.
    void ReadCutRecord(TSerializacjaDanych& stream);
    // How many fields a record cut after `available` bytes keeps; 0 for none.
    std::size_t KeptFields(std::size_t available) const;

    std::vector<RecordField> fields_;
    std::vector<Part> parts_;
    std::size_t size_ = 0;
};

} // namespace zefo::recordings
