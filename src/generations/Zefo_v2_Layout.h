#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TVirtualZefoHardParameter;
class TVZPar_template4ByteParam;
class TZefo_v2;

// The generation-2 wire layouts as data: the payload of every packet and the
// positions of the settings image, the live-data frame and the boot-loader
// information reply, each naming parameters by number. The packet builder
// and the reply decoders read these tables; the tests read them too.
namespace zefo::gen2 {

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

std::size_t PayloadSize(const std::vector<TPayloadItem>& items);

// Builders of payload entries.
// All raw bytes of one holder (`count` of them, in order).
TPayloadItem All(TRef ref, int count = 1);
TPayloadItem All(unsigned number, int count = 1);
// Raw byte `index` of one parameter.
TPayloadItem Byte(unsigned number, int index);
// Eight one-bit parameters (raw bit 0 of each), bit 7 first; 0 is a constant
// 0 bit.
TPayloadItem Flags(std::array<unsigned, 8> fromBit7);
// One one-bit parameter in bit 0, the other bits 0.
TPayloadItem LowBit(unsigned number);
// The eight raw bits of one parameter, raw bit 7 as bit 7.
TPayloadItem RawBits(unsigned number);

// Request bytes 2..683 of the settings write 0xF0 0x1A; the settings section
// of the image holds the same bytes.
const std::vector<TPayloadItem>& SettingsBlock();
// Request bytes 2..144 of the information-area write 0xF0 0x3B; the image's
// information area begins with the same bytes.
const std::vector<TPayloadItem>& InformationBlock();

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

// The rows of a payload laid out from data byte `first` on.
std::vector<TDecodeRow> RowsOfPayload(const std::vector<TPayloadItem>& items, std::size_t first);

constexpr std::size_t kSettingsImageSize = 1021;
constexpr std::size_t kLiveDataSize = 68;
constexpr std::size_t kBootloaderInfoSize = 15;

// Section sizes of the settings image, in order: firmware information,
// boot-loader information, serial number, information area, start
// connection code, resets since the last connection, stored error list,
// settings.
constexpr std::array<std::int32_t, 8> kImageSectionSizes{12, 14, 16, 255, 1, 1, 40, 682};

const std::vector<TDecodeRow>& SettingsImageRows();
const std::vector<TDecodeRow>& LiveDataRows();
const std::vector<TDecodeRow>& BootloaderInfoRows();

using TCounters = std::array<std::shared_ptr<TVZPar_template4ByteParam>, 5>;

// The raw-data holder `ref` names in `zefo`; null when there is none.
TVirtualZefoHardParameter* Resolve(const TZefo_v2& zefo, const TCounters& counters, TRef ref);

// Stores the rows' data bytes into the parameters; rows beyond `data` or
// naming raw data a parameter does not hold are left out.
void Store(const TZefo_v2& zefo, const TCounters& counters, const std::vector<TDecodeRow>& rows,
           const std::vector<std::uint8_t>& data);

} // namespace zefo::gen2
