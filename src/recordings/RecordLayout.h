#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TSerializacjaDanych;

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

// One field and the channel vector it fills and is written from.
struct RecordField {
    RecordField(FieldType type, std::vector<double>& values, double scale = 1.0)
        : type(type), scale(scale), values(&values)
    {
    }
    RecordField(std::vector<std::uint8_t>& bytes) : type(FieldType::Byte), bytes(&bytes) {}

    FieldType type;
    double scale = 1.0; // value = raw x scale
    std::vector<double>* values = nullptr;
    std::vector<std::uint8_t>* bytes = nullptr;
};

// The record of one file version: the parts of every version up to it, each
// appended after its parent's. Decoding a record appends one sample to every
// channel vector.
//
// A last record cut short keeps its complete parts only where every channel
// it leaves without the sample is shown through a validity byte the record
// still holds: the playback then draws a gap for the missing sample. Where it
// would leave any other channel (or a validity vector) one sample short, the
// record gives no sample at all, so those channels stay of equal length.
class RecordLayout {
public:
    // The own fields of one version, in record order; reserves `reserve`
    // samples in each of their vectors. `validity`, when given, is the byte
    // channel of an earlier part whose sample says whether this part's
    // samples are shown.
    void AddPart(std::vector<RecordField> fields, std::size_t reserve,
                 const std::vector<std::uint8_t>* validity = nullptr);
    // A later version that reads a field of its parent with another scale.
    void Rescale(const std::vector<double>& values, double scale);

    std::size_t Size() const { return size_; }
    std::size_t FieldCount() const { return fields_.size(); }
    // Samples held: the length of the first field's vector.
    std::size_t SampleCount() const;

    // Appends one sample decoded from `Size()` bytes.
    void Decode(const std::uint8_t* record);
    // Writes sample `index` of every vector into `Size()` bytes; throws
    // std::out_of_range, writing nothing, when a vector lacks that sample.
    void Encode(std::size_t index, std::uint8_t* record) const;
    // Empties every vector, keeping its capacity.
    void ClearSamples();

    // One whole record from the stream's position; false when fewer bytes
    // remain, which are then read as a record cut short.
    bool ReadOne(TSerializacjaDanych& stream);
    // Every record from the stream's position to its end, the last one cut
    // short included.
    void ReadAll(TSerializacjaDanych& stream);

private:
    struct Part {
        std::size_t fieldEnd = 0;
        std::size_t byteEnd = 0;
        const std::vector<std::uint8_t>* validity = nullptr;
    };

    void DecodeBlock(const std::uint8_t* records, std::size_t count, std::size_t fieldCount);
    void Reserve(std::size_t samples);
    // The rest of the stream, shorter than a record.
    void ReadCutRecord(TSerializacjaDanych& stream);
    // How many fields a record cut after `available` bytes keeps; 0 for none.
    std::size_t KeptFields(std::size_t available) const;

    std::vector<RecordField> fields_;
    std::vector<Part> parts_;
    std::size_t size_ = 0;
};

// A sample of a byte channel: the value truncated toward zero, held to 0..255.
std::uint8_t ChannelByte(double value);

} // namespace zefo::recordings
