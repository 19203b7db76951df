#include "Zefo_v4.h"

#include "VZParVector.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v4_Layout.h"

#include <algorithm>
#include <stdexcept>

// Decoding of the generation-4 settings image, live data and OBD correction
// maps into the parameters' raw data; the values follow in the registry's
// decoding pass.

namespace zefo::gen4 {

namespace {

using gen2::Par;
using EKind = TDecodeRow::EKind;
using Rows = std::vector<TDecodeRow>;

TDecodeRow ByteRow(std::uint16_t offset, unsigned number, std::uint16_t index = 0)
{
    return {offset, Par(number), EKind::Byte, index, 0};
}

TDecodeRow BitRow(std::uint16_t offset, unsigned number, std::uint8_t mask, std::uint16_t index = 0)
{
    return {offset, Par(number), EKind::Bit, index, mask};
}

} // namespace

const std::vector<TDecodeRow>& LiveDataRows()
{
    static const Rows rows = {
        ByteRow(68, 719),
        BitRow(69, 684, 0x20),
        BitRow(69, 683, 0x10),
        BitRow(69, 682, 0x08),
        BitRow(69, 681, 0x02),
        BitRow(69, 680, 0x01),
        ByteRow(77, 800),
        ByteRow(78, 801),
        ByteRow(79, 803),
        ByteRow(80, 804),
    };
    return rows;
}

const std::vector<TDecodeRow>& ActiveObdRows()
{
    static const Rows rows = [] {
        Rows all{BitRow(70, 650, 0x80)};
        // The fault count, raw bit 6 from mask 0x40 down to bit 0 from 0x01.
        for (std::uint16_t bit = 7; bit-- > 0;)
            all.push_back(BitRow(70, 651, static_cast<std::uint8_t>(1u << bit), bit));
        for (const TDecodeRow& row : {ByteRow(71, 653), ByteRow(72, 654), ByteRow(73, 660), ByteRow(74, 661),
                                      ByteRow(75, 655, 0), ByteRow(76, 655, 1)})
            all.push_back(row);
        return all;
    }();
    return rows;
}

} // namespace zefo::gen4

namespace {

constexpr unsigned kObdActive = 680;
constexpr unsigned kFaultCount = 651;
constexpr unsigned kObdEngineSpeed = 655;
// Trims that read 0 % while the OBD reading is off.
constexpr unsigned kObdTrims[] = {653, 654, 660, 661, 665, 666};
constexpr std::uint8_t kZeroTrim = 128;

struct TCombinedTrim {
    unsigned result;
    unsigned shortTerm;
    unsigned longTerm;
};
constexpr TCombinedTrim kCombinedTrims[] = {{665, 653, 654}, {666, 660, 661}};

// The generation-2 section sizes give the offsets generation 2 decodes its
// sections at.
constexpr std::array<std::size_t, 8> Generation2SectionOffsets()
{
    std::array<std::size_t, 8> offsets{};
    for (std::size_t i = 1; i < offsets.size(); ++i)
        offsets[i] = offsets[i - 1] + static_cast<std::size_t>(zefo::gen2::kImageSectionSizes[i - 1]);
    return offsets;
}
constexpr std::array<std::size_t, 8> kGeneration2Sections = Generation2SectionOffsets();

constexpr std::size_t kStoredErrorCount = 40;
constexpr unsigned kStoredErrorList = 80;
const TZefo_v2::Bytes kSettingsImageRequest{0xF0, 0x0C, 0x00};

// The OBD correction-map block's header: lowest, highest and step of the
// RPM axis, then of the pressure axis.
constexpr std::size_t kObdMapHeaderSize = 6;
constexpr unsigned kObdMapAxes[kObdMapHeaderSize] = {740, 741, 742, 745, 746, 747};
constexpr unsigned kObdMapBanks[] = {750, 751};

// Points of an axis from its lowest value, highest value and step; 0 for an
// axis the bytes do not describe.
int AxisPoints(std::uint8_t lowest, std::uint8_t highest, std::uint8_t step)
{
    if (step == 0 || highest < lowest)
        return 0;
    return (highest - lowest) / step + 1;
}

} // namespace

std::uint8_t TZefo_v4::CombinedTrimRaw(std::uint8_t first, std::uint8_t second)
{
    const unsigned product = static_cast<unsigned>(first) * second / 128u;
    return static_cast<std::uint8_t>(std::min(product, 255u));
}

void TZefo_v4::SetSettingsImageLayout()
{
    const auto& sizes = zefo::gen2::kImageSectionSizes;
    settingsImageLayout_[kFirmwareInfo] = 0;
    for (std::size_t section = kBootloaderInfo; section <= kStartCode; ++section)
        settingsImageLayout_[section] = settingsImageLayout_[section - 1] + sizes[section - 1];
    settingsImageLayout_[kResetCount] = settingsImageLayout_[kStartCode] + 1;
    settingsImageLayout_[kStoredErrors] = settingsImageLayout_[kStartCode] + 2;
    settingsImageLayout_[kSettings] = settingsImageLayout_[kStoredErrors] + static_cast<std::int32_t>(kStoredErrorCount);
}

void TZefo_v4::StoreGeneration2Section(ImageSection section, const Bytes& data)
{
    const std::size_t from = kGeneration2Sections[section];
    const std::size_t to = from + static_cast<std::size_t>(zefo::gen2::kImageSectionSizes[section]);
    const std::int64_t shift = static_cast<std::int64_t>(GetSectionOffset(section)) - static_cast<std::int64_t>(from);
    std::vector<zefo::gen2::TDecodeRow> rows;
    for (zefo::gen2::TDecodeRow row : zefo::gen2::SettingsImageRows()) {
        if (row.offset < from || row.offset >= to)
            continue;
        row.offset = static_cast<std::uint16_t>(row.offset + shift);
        rows.push_back(row);
    }
    zefo::layout::Store(*this, rows, data);
}

bool TZefo_v4::DecodeSettingsImage(const Bytes& data)
{
    SetSettingsImageLayout();
    if (data.size() < static_cast<std::size_t>(GetSectionOffset(kResetCount)) + 1)
        return false;
    for (const ImageSection section :
         {kFirmwareInfo, kBootloaderInfo, kSerialNumber, kCounters, kStartCode, kResetCount})
        StoreGeneration2Section(section, data);
    const TVZTransmissionCombinedPacket_v2* const imageRequest = FindPacket(kSettingsImageRequest);
    const std::size_t expected =
        imageRequest ? static_cast<std::size_t>(imageRequest->GetReplyLength()) : kSettingsImageSize;
    if (data.size() < expected)
        return false;
    DecodeStoredErrorList(data);
    zefo::layout::Store(*this,
                      zefo::gen2::RowsOfPayload(zefo::gen4::SettingsBlock(),
                                                static_cast<std::size_t>(GetSectionOffset(kSettings))),
                      data);
    return true;
}

void TZefo_v4::DecodeStoredErrorList(const Bytes& data)
{
    TVirtualZefoHardParameter* const errors = FindParameter<TVirtualZefoHardParameter>(kStoredErrorList);
    const std::size_t first = static_cast<std::size_t>(GetSectionOffset(kStoredErrors));
    if (!errors || data.size() < first + kStoredErrorCount)
        return;
    const std::size_t count = std::min(kStoredErrorCount, static_cast<std::size_t>(errors->GetRawByteCount()));
    for (std::size_t i = 0; i < count; ++i)
        errors->SetRawByte(static_cast<unsigned>(i), data[first + i]);
}

void TZefo_v4::DecodeLiveData(const Bytes& data)
{
    TZefo_v3::DecodeLiveData(data);
    const TVZTransmissionCombinedPacket_v2* const request = GetLiveDataPacket();
    const std::size_t expected = request ? static_cast<std::size_t>(request->GetReplyLength()) : kLiveDataSize;
    if (data.size() < expected || data.size() < kLiveDataSize)
        return;
    zefo::layout::Store(*this, zefo::gen4::LiveDataRows(), data);
    const auto raw = [this](unsigned number) -> TVirtualZefoHardParameter& {
        TVirtualZefoHardParameter* const found = FindParameter<TVirtualZefoHardParameter>(number);
        if (!found)
            throw std::logic_error("TZefo_v4: no parameter " + std::to_string(number));
        return *found;
    };
    if (raw(kObdActive).GetRawBit(0) != 0) {
        zefo::layout::Store(*this, zefo::gen4::ActiveObdRows(), data);
        for (const TCombinedTrim& trim : kCombinedTrims)
            raw(trim.result).SetRawByte(0, CombinedTrimRaw(raw(trim.shortTerm).GetRawByte(0),
                                                           raw(trim.longTerm).GetRawByte(0)));
        return;
    }
    TVirtualZefoHardParameter& faults = raw(kFaultCount);
    for (int bit = 0; bit < faults.GetRawBitCount(); ++bit)
        faults.SetRawBitValue(static_cast<unsigned>(bit), 0);
    for (const unsigned number : kObdTrims)
        raw(number).SetRawByte(0, kZeroTrim);
    raw(kObdEngineSpeed).SetRawByte(0, 0);
    raw(kObdEngineSpeed).SetRawByte(1, 0);
}

void TZefo_v4::DecodeObdCorrectionMap(const Bytes& block)
{
    if (block.size() < kObdMapHeaderSize)
        throw std::invalid_argument("TZefo_v4: OBD correction map without its axes");
    const int rpmPoints = AxisPoints(block[0], block[1], block[2]);
    const int pressurePoints = AxisPoints(block[3], block[4], block[5]);
    if (rpmPoints == 0 || pressurePoints == 0)
        throw std::invalid_argument("TZefo_v4: OBD correction map with an axis of no points");
    const std::size_t cells = static_cast<std::size_t>(rpmPoints) * static_cast<std::size_t>(pressurePoints);
    if (block.size() < kObdMapHeaderSize + 2 * cells)
        throw std::invalid_argument("TZefo_v4: OBD correction map shorter than its cells");

    for (std::size_t i = 0; i < kObdMapHeaderSize; ++i)
        FindParameter<TVirtualZefoHardParameter>(kObdMapAxes[i])->SetRawByte(0, block[i]);
    std::size_t next = kObdMapHeaderSize;
    for (const unsigned number : kObdMapBanks) {
        auto* const bank = FindParameter<TVZPar_templateMultiByteWithOffsetParam>(number);
        bank->SetValueCount(static_cast<int>(cells));
        for (std::size_t i = 0; i < cells; ++i)
            bank->SetRawByte(static_cast<unsigned>(i), block[next++]);
    }
}
