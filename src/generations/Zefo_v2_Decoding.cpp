/*
 * Turns controller replies into the raw data of the parameters they carry. Free functions in
 * zefo::gen2 build the generation-2 row tables, and the member accessors (overridable per
 * generation) answer copies of them. GetDecodeTables asks those accessors once per object and
 * caches the result. Each reply handler takes its packet's reply bytes and checks the length. If
 * the length passes, zefo::layout::Store applies the cached rows; converting them into values is
 * left to the registry's decoding pass.
 */
#include "Zefo_v2.h"

#include "VZParByte.h"
#include "VirtualZefoHardParameter.h"
#include "WireRequests.h"
#include "Zefo_v2_Layout.h"

#include <algorithm>


// Decoding of the settings image, the live-data frame and the boot-loader
// information reply into the parameters' raw data. Each layout is a table of
// rows read by one routine; the values follow in the registry's decoding pass.

namespace zefo::gen2 {

namespace {

using namespace zefo::layout;
using Rows = DecodeRows;
using EKind = TDecodeRow::EKind;

// Data bytes 0..11 of the image and of the boot-loader reply: version,
// compile date and time with the two-byte year high byte first, model, type
// and board, as the eleven parameters of `numbers` take them.
Rows IdentityRows(std::size_t offset, const std::array<unsigned, 11>& numbers)
{
    // Bytes 4 and 5 both feed numbers[4], high byte first: year 2023 (0x07E7) arrives as 0x07 at
    // offset + 4 into index 1 and 0xE7 at offset + 5 into index 0.
    Rows rows;
    Bytes1(rows, offset, {numbers[0], numbers[1], numbers[2], numbers[3]});
    rows.push_back(ByteRow(offset + 4, numbers[4], 1));
    rows.push_back(ByteRow(offset + 5, numbers[4], 0));
    // The i - 1 shift reflects the year taking two bytes but one number: byte offset + 6 goes to
    // numbers[5], offset + 11 to numbers[10].
    for (std::size_t i = 6; i < 12; ++i)
        rows.push_back(ByteRow(offset + i, numbers[i - 1]));
    return rows;
}

Rows BootloaderRowsAt(std::size_t offset)
{
    Rows rows = IdentityRows(offset, {56, 57, 52, 51, 50, 53, 54, 55, 45, 46, 47});
    // Bytes 12 and 13 go past the shared identity bytes; only the boot-loader carries them.
    Bytes1(rows, offset + 12, {48, 58});
    return rows;
}

std::size_t At(const SettingsImageLayout& layout, ESection section)
{
    return static_cast<std::size_t>(layout.Offset(section));
}

} // namespace

layout::DecodeRows SettingsImageRowsFor(const layout::SettingsImageLayout& layout,
                                        const std::vector<TPayloadItem>& information,
                                        const std::vector<TPayloadItem>& settings)
{
    // The image's firmware section and boot-loader section share IdentityRows and differ only in
    // their numbers and offsets.
    Rows all = IdentityRows(At(layout, ESection::FirmwareInfo), {41, 42, 37, 36, 35, 38, 39, 40, 30, 31, 32});
    Append(all, BootloaderRowsAt(At(layout, ESection::BootloaderInfo)));
    // Sixteen serial bytes into parameter 13, matching its count of 16 in the identity table; 40
    // stored-error bytes likewise go into 80.
    Run(all, At(layout, ESection::SerialNumber), 13, 16);
    Append(all, RowsOfPayload(information, At(layout, ESection::InformationArea)));
    all.push_back(ByteRow(At(layout, ESection::StartCode), 21));
    all.push_back(ByteRow(At(layout, ESection::ResetCount), 15));
    Run(all, At(layout, ESection::StoredErrors), 80, 40);
    // The settings as the settings write sends them, except that the image
    // carries only the two low bits of the level-sensor kind 160 and the
    // others read as cleared.
    for (TDecodeRow row : RowsOfPayload(settings, At(layout, ESection::Settings))) {
        // Only rows of parameter 160 that do not refer to a counter are touched; indexes 0 and 1
        // keep their decoding and indexes 2 and up are cleared.
        if (!row.ref.counter && row.ref.number == 160 && row.index >= 2)
            row.kind = EKind::Clear;
        all.push_back(row);
    }
    return all;
}

const std::vector<TDecodeRow>& SettingsImageRows()
{
    static_assert(std::size(kImageSectionSizes) == kSectionCount);
    // Built once per process from the generation-2 layout and blocks; the member SettingsImageRows
    // instead asks the virtual layout and blocks.
    static const Rows rows = SettingsImageRowsFor(ImageLayout(), InformationBlock(), SettingsBlock());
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
            // The two runs tile bytes 6 to 37: n = 7 puts 1008 at 20 and 21 and 1028 at 36 and 37.
            Run(all, 6 + 2 * n, 1001 + n, 2);
            Run(all, 22 + 2 * n, 1021 + n, 2);
        }
        // Engine speed and the pressures: raw byte 1 comes first.
        for (const auto& [offset, number] : {std::pair{38u, 1030u}, {40u, 1050u}, {42u, 1051u}}) {
            // Bytes 38 and 39 of 0x0C 0x80 store engine speed raw 0x0C80, that is 3200.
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
        // Byte 56 fills index 0 of both maps; bytes 57 to 61 fill 1200 indexes 1 to 5, and bytes
        // 62 to 66 do the same for 1202.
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

} // namespace zefo::gen2

namespace {

TZefo_v2::Bytes ReplyDataOf(const TVZTransmissionCombinedPacket_v2* packet)
{
    // A missing packet gives empty data, which every length check below rejects.
    return packet ? packet->GetReplyData() : TZefo_v2::Bytes{};
}

} // namespace

// The all-settings reply and calibration-abort reply decode with the image rows, just as the two
// image replies do.
void TZefo_v2::OnSettingsReply() { DecodeSettingsImage(ReplyDataOf(FindPacket(zefo::request::AllSettings))); }

void TZefo_v2::OnSettingsImageReply() { DecodeSettingsImage(ReplyDataOf(FindPacket(zefo::request::SettingsImage))); }

void TZefo_v2::OnSettingsImagePart1Reply()
{
    DecodeSettingsImage(ReplyDataOf(FindPacket(zefo::request::SettingsImagePart1)));
}

void TZefo_v2::OnCalibrationAbortReply() { DecodeSettingsImage(ReplyDataOf(FindPacket(zefo::request::CalibrationAbort))); }

zefo::layout::DecodeRows TZefo_v2::SettingsImageRows() const
{
    return zefo::gen2::SettingsImageRowsFor(GetSettingsImageLayout(), InformationBlock(), SettingsBlock());
}

zefo::layout::DecodeRows TZefo_v2::LiveDataRows() const { return zefo::gen2::LiveDataRows(); }

zefo::layout::DecodeRows TZefo_v2::BootloaderInfoRows() const { return zefo::gen2::BootloaderInfoRows(); }

const TZefo_v2::DecodeTables& TZefo_v2::GetDecodeTables() const
{
    // Filled on first use and never rebuilt. A call made while a base constructor runs would reach
    // only the generation-2 accessors, not a later generation's overrides.
    if (!decodeTables_)
        decodeTables_ = DecodeTables{SettingsImageRows(), LiveDataRows(), BootloaderInfoRows()};
    return *decodeTables_;
}

std::size_t TZefo_v2::ReplyLengthOf(const TVZTransmissionCombinedPacket_v2* packet)
{
    // A negative reply length counts as 0.
    return packet ? static_cast<std::size_t>(std::max(packet->GetReplyLength(), 0)) : 0;
}

bool TZefo_v2::DecodeSettingsImage(const Bytes& data)
{
    const zefo::layout::SettingsImageLayout layout = GetSettingsImageLayout();
    const TVZTransmissionCombinedPacket_v2* const measure = FindPacket(zefo::request::SettingsImage);
    // The image packet's reply length applies to every reply decoded here, whichever packet
    // brought it. Shorter data returns false with settingsImageLayout_ untouched; longer data is
    // accepted.
    const std::size_t expected = measure ? ReplyLengthOf(measure) : static_cast<std::size_t>(layout.Size());
    if (data.size() < expected)
        return false;
    settingsImageLayout_ = layout.Offsets();
    zefo::layout::Store(*this, GetDecodeTables().settingsImage, data);
    return true;
}

void TZefo_v2::OnLiveDataReply() { DecodeLiveData(ReplyDataOf(liveDataPacket_.get())); }

void TZefo_v2::OnMainQueueLiveDataReply() { DecodeLiveData(ReplyDataOf(FindPacket(zefo::request::LiveData))); }

void TZefo_v2::DecodeLiveData(const Bytes& data)
{
    // The second-queue packet's length also applies to main-queue replies; short data is ignored
    // without a trace.
    const std::size_t expected = liveDataPacket_ ? ReplyLengthOf(liveDataPacket_.get()) : zefo::gen2::kLiveDataSize;
    if (data.size() < expected)
        return;
    zefo::layout::Store(*this, GetDecodeTables().liveData, data);
}

void TZefo_v2::OnBootloaderInfoReply()
{
    const TVZTransmissionCombinedPacket_v2* const packet = FindPacket(zefo::request::BootloaderInfo);
    const Bytes data = ReplyDataOf(packet);
    // Unlike the image and live data, the boot-loader reply must match its length exactly; a
    // longer reply is dropped.
    if (data.size() != ReplyLengthOf(packet))
        return;
    zefo::layout::Store(*this, GetDecodeTables().bootloaderInfo, data);
}
