#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class TVirtualZefoHardParameter;
class TZefo_v2;

// The vocabulary every generation writes its wire layouts in: payload items
// (what a request carries after its constant bytes), decode rows (where a
// reply's data bytes go) and the section layout of the settings image. Each
// names parameters by number. A generation takes its parent's tables and
// adds or replaces rows; the builders below keep those rows short.
namespace zefo::layout {

// Raw data named by number: a registered parameter, or one of the five
// unregistered work-time counters A..E (index 0..4) behind 600..604.
struct TRef {
    unsigned number = 0;
    bool counter = false;
};
constexpr TRef Par(unsigned number) { return {number, false}; }
constexpr TRef Counter(unsigned index) { return {index, true}; }

// One bit of a bit group: raw bit `index` of `ref`; a null ref is a constant 0.
struct TBitRef {
    TRef ref;
    int index = 0;
    bool IsConstant() const { return !ref.counter && ref.number == 0; }
};

// One payload entry after the constant request bytes.
struct TPayloadItem {
    enum class EKind { AllBytes, Byte, Bits };
    EKind kind = EKind::AllBytes;
    TRef ref;
    // AllBytes: the raw byte count the parameter must hold; Byte: the raw
    // byte index.
    int count = 1;
    // Bits: the entry of bit 7 first.
    std::array<TBitRef, 8> bits{};

    std::size_t Size() const { return kind == EKind::AllBytes ? static_cast<std::size_t>(count) : 1; }
};

using Items = std::vector<TPayloadItem>;

std::size_t PayloadSize(const Items& items);

// --- Payload builders ---
// All raw bytes of `ref` (which must hold `count` of them).
TPayloadItem All(TRef ref, int count = 1);
TPayloadItem All(unsigned number, int count = 1);
// Raw byte `index` of a parameter.
TPayloadItem Byte(unsigned number, int index);
// Eight one-bit parameters (raw bit 0 of each), bit 7 first; 0 is a constant
// 0 bit.
TPayloadItem Flags(std::array<unsigned, 8> fromBit7);
// A byte whose bit 0 is the one-bit parameter and the rest 0.
TPayloadItem LowBit(unsigned number);
// The eight raw bits of one parameter, raw bit 7 as bit 7.
TPayloadItem RawBits(unsigned number);
// One byte of each parameter, in order.
Items Each(std::initializer_list<unsigned> numbers);
// One byte of each parameter from `first` to `last`.
Items Range(unsigned first, unsigned last);
// A two-byte value, high byte (raw byte 1) first.
Items HighFirst(unsigned number);
Items Join(std::initializer_list<Items> parts);

// One store of a reply decoder: data byte `offset` goes to raw byte `index`
// of `ref` (Byte), or its bits under `mask` to raw bit `index` (Bit); Clear
// sets raw bit `index` to 0 whatever the data say.
struct TDecodeRow {
    enum class EKind : std::uint8_t { Byte, Bit, Clear };
    std::uint16_t offset = 0;
    TRef ref;
    EKind kind = EKind::Byte;
    std::uint16_t index = 0;
    std::uint8_t mask = 0;
};

using DecodeRows = std::vector<TDecodeRow>;

// --- Decode-row builders ---
// The rows of a payload laid out from data byte `first` on.
DecodeRows RowsOfPayload(const Items& items, std::size_t first);
TDecodeRow ByteRow(std::size_t offset, unsigned number, int index = 0);
TDecodeRow BitRow(std::size_t offset, unsigned number, std::uint8_t mask);
// One data byte to each of `numbers`, from `offset` on.
void Bytes1(DecodeRows& rows, std::size_t offset, std::initializer_list<unsigned> numbers);
// The bits of one data byte, mask 0x80 first, to `numbers`; 0 skips a bit.
void Bits(DecodeRows& rows, std::size_t offset, std::array<unsigned, 8> fromBit7);
// Raw bits 7..0 of one parameter from the same bits of data byte `offset`.
void BitsOf(DecodeRows& rows, std::size_t offset, unsigned number);
// `count` raw bytes of one parameter, raw byte `firstIndex` first.
void Run(DecodeRows& rows, std::size_t offset, unsigned number, int count, int firstIndex = 0);
void Append(DecodeRows& rows, const DecodeRows& more);

// The sections of the settings image, in their order in the image.
enum class ESection : std::size_t {
    FirmwareInfo,
    BootloaderInfo,
    SerialNumber,
    InformationArea,
    StartCode,
    ResetCount,
    StoredErrors,
    Settings,
};
inline constexpr std::size_t kSectionCount = 8;

// The settings image as a generation lays it out: the sections' lengths in
// image order; each offset is the sum of the lengths before it.
struct SettingsImageLayout {
    std::array<std::int32_t, kSectionCount> sectionSizes{};

    std::array<std::int32_t, kSectionCount> Offsets() const;
    std::int32_t Offset(ESection section) const;
    std::int32_t SizeOf(ESection section) const { return sectionSizes[static_cast<std::size_t>(section)]; }
    // The whole image: the reply length of the image reads.
    std::int32_t Size() const;
};

// The raw-data holder `ref` names in `zefo`; null when there is none.
TVirtualZefoHardParameter* Resolve(const TZefo_v2& zefo, TRef ref);

// Stores the rows' data bytes into the parameters; rows beyond `data` or
// naming raw data a parameter does not hold are left out.
void Store(const TZefo_v2& zefo, const DecodeRows& rows, const std::vector<std::uint8_t>& data);

} // namespace zefo::layout
