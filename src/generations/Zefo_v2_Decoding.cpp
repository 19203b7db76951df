#include "Zefo_v2.h"

#include "VZParByte.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v2_Layout.h"

#include <numeric>

// Decoding of the settings image, the live-data frame and the boot-loader
// information reply into the parameters' raw data. Each layout is a table of
// rows read by one routine; the values follow in the registry's decoding pass.

namespace zefo::gen2 {

namespace {

using Rows = std::vector<TDecodeRow>;
using EKind = TDecodeRow::EKind;

constexpr std::array<std::size_t, 8> SectionOffsets()
{
    std::array<std::size_t, 8> offsets{};
    std::size_t offset = 0;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        offsets[i] = offset;
        offset += static_cast<std::size_t>(kImageSectionSizes[i]);
    }
    return offsets;
}

constexpr std::array<std::size_t, 8> kSection = SectionOffsets();
static_assert(kSection[7] + kImageSectionSizes[7] == kSettingsImageSize);

TDecodeRow ByteRow(std::size_t offset, unsigned number, int index = 0)
{
    return {static_cast<std::uint16_t>(offset), Par(number), EKind::Byte, static_cast<std::uint16_t>(index), 0};
}

TDecodeRow BitRow(std::size_t offset, unsigned number, std::uint8_t mask)
{
    return {static_cast<std::uint16_t>(offset), Par(number), EKind::Bit, 0, mask};
}

// One data byte to each of `numbers`, from `offset` on.
void Bytes1(Rows& rows, std::size_t offset, std::initializer_list<unsigned> numbers)
{
    for (const unsigned number : numbers)
        rows.push_back(ByteRow(offset++, number));
}

// The bits of one data byte, mask 0x80 first, to `numbers`; 0 skips a bit.
void Bits(Rows& rows, std::size_t offset, std::array<unsigned, 8> fromBit7)
{
    for (std::size_t i = 0; i < 8; ++i) {
        if (fromBit7[i] != 0)
            rows.push_back(BitRow(offset, fromBit7[i], static_cast<std::uint8_t>(0x80 >> i)));
    }
}

// `count` raw bytes of one parameter, raw byte `firstIndex` first.
void Run(Rows& rows, std::size_t offset, unsigned number, int count, int firstIndex = 0)
{
    for (int i = 0; i < count; ++i)
        rows.push_back(ByteRow(offset + static_cast<std::size_t>(i), number, firstIndex + i));
}

// Data bytes 0..11 of the image and of the boot-loader reply: version,
// compile date and time with the two-byte year high byte first, model, type
// and board, as the eleven parameters of `numbers` take them.
Rows IdentityRows(std::size_t offset, const std::array<unsigned, 11>& numbers)
{
    Rows rows;
    Bytes1(rows, offset, {numbers[0], numbers[1], numbers[2], numbers[3]});
    rows.push_back(ByteRow(offset + 4, numbers[4], 1));
    rows.push_back(ByteRow(offset + 5, numbers[4], 0));
    for (std::size_t i = 6; i < 12; ++i)
        rows.push_back(ByteRow(offset + i, numbers[i - 1]));
    return rows;
}

Rows BootloaderRowsAt(std::size_t offset)
{
    Rows rows = IdentityRows(offset, {56, 57, 52, 51, 50, 53, 54, 55, 45, 46, 47});
    Bytes1(rows, offset + 12, {48, 58});
    return rows;
}

void Append(Rows& rows, const Rows& more) { rows.insert(rows.end(), more.begin(), more.end()); }

} // namespace

std::vector<TDecodeRow> RowsOfPayload(const std::vector<TPayloadItem>& items, std::size_t first)
{
    Rows rows;
    std::size_t offset = first;
    for (const TPayloadItem& item : items) {
        switch (item.kind) {
        case TPayloadItem::EKind::AllBytes:
            for (int i = 0; i < item.count; ++i)
                rows.push_back({static_cast<std::uint16_t>(offset + static_cast<std::size_t>(i)), item.ref,
                                EKind::Byte, static_cast<std::uint16_t>(i), 0});
            break;
        case TPayloadItem::EKind::Byte:
            rows.push_back({static_cast<std::uint16_t>(offset), item.ref, EKind::Byte,
                            static_cast<std::uint16_t>(item.count), 0});
            break;
        case TPayloadItem::EKind::Bits:
            for (std::size_t i = 0; i < 8; ++i) {
                const TBitRef& bit = item.bits[i];
                if (!bit.IsConstant())
                    rows.push_back({static_cast<std::uint16_t>(offset), bit.ref, EKind::Bit,
                                    static_cast<std::uint16_t>(bit.index), static_cast<std::uint8_t>(0x80 >> i)});
            }
            break;
        }
        offset += item.Size();
    }
    return rows;
}

const std::vector<TDecodeRow>& SettingsImageRows()
{
    static const Rows rows = [] {
        Rows all = IdentityRows(kSection[0], {41, 42, 37, 36, 35, 38, 39, 40, 30, 31, 32});
        Append(all, BootloaderRowsAt(kSection[1]));
        Run(all, kSection[2], 13, 16);
        Append(all, RowsOfPayload(InformationBlock(), kSection[3]));
        all.push_back(ByteRow(kSection[4], 21));
        all.push_back(ByteRow(kSection[5], 15));
        Run(all, kSection[6], 80, 40);
        // The settings as the settings write sends them, except that the
        // image carries only the two low bits of the level-sensor kind 160
        // and the others read as cleared.
        for (TDecodeRow row : RowsOfPayload(SettingsBlock(), kSection[7])) {
            if (!row.ref.counter && row.ref.number == 160 && row.index >= 2)
                row.kind = EKind::Clear;
            all.push_back(row);
        }
        return all;
    }();
    return rows;
}

const std::vector<TDecodeRow>& LiveDataRows()
{
    static const Rows rows = [] {
        Rows all;
        all.push_back(ByteRow(0, 20));
        Bits(all, 1, {0, 0, 0, 0, 0, 1301, 0, 1300});
        Bits(all, 2, {0, 0, 1311, 0, 0, 0, 1312, 1310});
        Bits(all, 3, {0, 0, 0, 0, 0, 0, 0, 225});
        Bits(all, 4, {1068, 1067, 1066, 1065, 1064, 1063, 1062, 1061});
        // Injection times little-endian.
        for (unsigned n = 0; n < 8; ++n) {
            Run(all, 6 + 2 * n, 1001 + n, 2);
            Run(all, 22 + 2 * n, 1021 + n, 2);
        }
        // Engine speed and the pressures: raw byte 1 comes first.
        for (const auto& [offset, number] : {std::pair{38u, 1030u}, {40u, 1050u}, {42u, 1051u}}) {
            all.push_back(ByteRow(offset, number, 1));
            all.push_back(ByteRow(offset + 1, number, 0));
        }
        Bytes1(all, 44, {1110, 1111});
        Bits(all, 46, {1507, 1506, 1505, 1504, 1503, 1502, 1501, 1500});
        Bits(all, 47, {0, 0, 0, 0, 1511, 1510, 1509, 1508});
        Bits(all, 48, {1528, 1527, 1526, 1525, 1524, 1523, 1522, 1521});
        Bytes1(all, 50, {1080, 1090, 1100, 1040, 1041, 1070});
        // One start point for both maps, then five values of each.
        all.push_back(ByteRow(56, 1200));
        all.push_back(ByteRow(56, 1202));
        Run(all, 57, 1200, 5, 1);
        Run(all, 62, 1202, 5, 1);
        Bits(all, 67, {0, 0, 0, 0, 0, 0, 1203, 1201});
        return all;
    }();
    return rows;
}

const std::vector<TDecodeRow>& BootloaderInfoRows()
{
    static const Rows rows = BootloaderRowsAt(0);
    return rows;
}

TVirtualZefoHardParameter* Resolve(const TZefo_v2& zefo, const TCounters& counters, TRef ref)
{
    if (ref.counter)
        return ref.number < counters.size() ? counters[ref.number].get() : nullptr;
    return zefo.FindParameter<TVirtualZefoHardParameter>(ref.number);
}

void Store(const TZefo_v2& zefo, const TCounters& counters, const std::vector<TDecodeRow>& rows,
           const std::vector<std::uint8_t>& data)
{
    for (const TDecodeRow& row : rows) {
        TVirtualZefoHardParameter* const target = row.offset < data.size() ? Resolve(zefo, counters, row.ref) : nullptr;
        if (!target)
            continue;
        const std::uint8_t byte = data[row.offset];
        switch (row.kind) {
        case EKind::Byte:
            if (row.index < target->GetRawByteCount())
                target->SetRawByte(row.index, byte);
            break;
        case EKind::Bit:
            if (row.index < target->GetRawBitCount())
                target->SetRawBit(row.index, byte, row.mask);
            break;
        case EKind::Clear:
            if (row.index < target->GetRawBitCount())
                target->SetRawBit(row.index, 0, 1);
            break;
        }
    }
}

} // namespace zefo::gen2

namespace {

const TZefo_v2::Bytes kSettingsImageRequest{0xF0, 0x0C, 0x00};
const TZefo_v2::Bytes kAllSettingsRequest{0xF0, 0x26};
const TZefo_v2::Bytes kCalibrationAbortRequest{0xF0, 0x05, 0x00};
const TZefo_v2::Bytes kMainQueueLiveDataRequest{0xF0, 0x01, 0x01};
const TZefo_v2::Bytes kBootloaderInfoRequest{0xF0, 0x08, 0x08};

TZefo_v2::Bytes ReplyDataOf(const TVZTransmissionCombinedPacket_v2* packet)
{
    return packet ? packet->GetReplyData() : TZefo_v2::Bytes{};
}

} // namespace

void TZefo_v2::OnSettingsReply() { DecodeSettingsImage(ReplyDataOf(FindPacket(kAllSettingsRequest))); }

void TZefo_v2::OnSettingsImageReply() { DecodeSettingsImage(ReplyDataOf(FindPacket(kSettingsImageRequest))); }

void TZefo_v2::OnCalibrationAbortReply() { DecodeSettingsImage(ReplyDataOf(FindPacket(kCalibrationAbortRequest))); }

bool TZefo_v2::DecodeSettingsImage(const Bytes& data)
{
    const TVZTransmissionCombinedPacket_v2* const measure = FindPacket(kSettingsImageRequest);
    const std::size_t expected =
        measure ? static_cast<std::size_t>(measure->GetReplyLength()) : zefo::gen2::kSettingsImageSize;
    if (data.size() < expected)
        return false;
    std::int32_t offset = 0;
    for (std::size_t i = 0; i < settingsImageLayout_.size(); ++i) {
        settingsImageLayout_[i] = offset;
        offset += zefo::gen2::kImageSectionSizes[i];
    }
    zefo::gen2::Store(*this, workTimeCounters_, zefo::gen2::SettingsImageRows(), data);
    return true;
}

void TZefo_v2::OnLiveDataReply() { DecodeLiveData(ReplyDataOf(liveDataPacket_.get())); }

void TZefo_v2::OnMainQueueLiveDataReply() { DecodeLiveData(ReplyDataOf(FindPacket(kMainQueueLiveDataRequest))); }

void TZefo_v2::DecodeLiveData(const Bytes& data)
{
    const std::size_t expected =
        liveDataPacket_ ? static_cast<std::size_t>(liveDataPacket_->GetReplyLength()) : zefo::gen2::kLiveDataSize;
    if (data.size() < expected)
        return;
    zefo::gen2::Store(*this, workTimeCounters_, zefo::gen2::LiveDataRows(), data);
}

void TZefo_v2::OnBootloaderInfoReply()
{
    const Bytes data = ReplyDataOf(FindPacket(kBootloaderInfoRequest));
    if (data.size() != zefo::gen2::kBootloaderInfoSize)
        return;
    zefo::gen2::Store(*this, workTimeCounters_, zefo::gen2::BootloaderInfoRows(), data);
}
