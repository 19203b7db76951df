/*
 * Decodes the generation-4 settings image, live-data frame and OBD correction-map block into the
 * parameters' raw data. The settings-image rows are split once by section offset and cached. This
 * lets DecodeSettingsImage store the identification part of a short image, and the rest only when
 * the whole reply has arrived. Live data stores bytes 70 to 76 only while the OBD reading is
 * active and otherwise resets those values; the combined trims are computed from the trims just
 * stored.
 */
#include "Zefo_v4.h"

#include "GenerationNumbers.h"
#include "VZParVector.h"
#include "VirtualZefoHardParameter.h"
#include "WireRequests.h"
#include "Zefo_v4_Layout.h"

#include <algorithm>
#include <stdexcept>

// Decoding of the generation-4 settings image, live data and OBD correction
// maps into the parameters' raw data; the values follow in the registry's
// decoding pass.

namespace zefo::gen4 {

namespace {

using layout::BitRow;
using layout::ByteRow;
using layout::TDecodeRow;
using Rows = layout::DecodeRows;

// Raw bit `index` of a parameter from the data byte's bits under `mask`.
TDecodeRow BitRowTo(std::size_t offset, unsigned number, std::uint8_t mask, int index)
{
    TDecodeRow row = BitRow(offset, number, mask);
    // Overrides the index that BitRow set, so the bits under mask land at raw bit `index`.
    row.index = static_cast<std::uint16_t>(index);
    return row;
}

} // namespace

const layout::DecodeRows& LiveDataRows()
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

const layout::DecodeRows& ActiveObdRows()
{
    static const Rows rows = [] {
        // Bit 0x80 of byte 70 comes first. 655 takes two bytes: 75 as its byte 0 and 76 as its
        // byte 1.
        Rows all{BitRow(70, 650, 0x80)};
        // The fault count, raw bit 6 from mask 0x40 down to bit 0 from 0x01.
        for (int bit = 7; bit-- > 0;)
            all.push_back(BitRowTo(70, 651, static_cast<std::uint8_t>(1u << bit), bit));
        for (const TDecodeRow& row : {ByteRow(71, 653), ByteRow(72, 654), ByteRow(73, 660), ByteRow(74, 661),
                                      ByteRow(75, 655, 0), ByteRow(76, 655, 1)})
            all.push_back(row);
        return all;
    }();
    return rows;
}

} // namespace zefo::gen4

namespace {

using zefo::gen::kObdActive;
constexpr unsigned kFaultCount = 651;
constexpr unsigned kObdEngineSpeed = 655;
// Trims that read 0 % while the OBD reading is off.
constexpr unsigned kObdTrims[] = {653, 654, 660, 661, 665, 666};
// 128 × 0.7812 = 99.9936, which cancels the trim offset, so raw 128 reads as 0 %.
constexpr std::uint8_t kZeroTrim = 128;

using zefo::gen4::TCombinedTrim;
using zefo::gen4::kCombinedTrims;

// The OBD correction-map block's header: lowest, highest and step of the
// RPM axis, then of the pressure axis.
constexpr std::size_t kObdMapHeaderSize = 6;
constexpr unsigned kObdMapAxes[kObdMapHeaderSize] = {740, 741, 742, 745, 746, 747};
constexpr unsigned kObdMapBanks[] = {750, 751};

// Points of an axis from its lowest value, highest value and step; 0 for an
// axis the bytes do not describe.
int AxisPoints(std::uint8_t lowest, std::uint8_t highest, std::uint8_t step)
{
    // Example: lowest 10, highest 60 and step 10 give 50 / 10 + 1 = 6 points. A zero step, or a
    // highest value below the lowest, gives 0, which the caller rejects.
    if (step == 0 || highest < lowest)
        return 0;
    return (highest - lowest) / step + 1;
}

} // namespace

std::uint8_t TZefo_v4::CombinedTrimRaw(std::uint8_t first, std::uint8_t second)
{
    // Both trims read as raw / 128, so the raw product is first * second / 128. For example, 192
    // and 160 give 240, 128 with any x gives x, and 255 with 255 gives 508, which is limited to
    // 255.
    const unsigned product = static_cast<unsigned>(first) * second / 128u;
    return static_cast<std::uint8_t>(std::min(product, 255u));
}

zefo::layout::DecodeRows TZefo_v4::SettingsImageRows() const
{
    zefo::layout::DecodeRows rows = TZefo_v3::SettingsImageRows();
    // The image carries all eight bits of the level-sensor kind 160.
    for (zefo::layout::TDecodeRow& row : rows) {
        // Only the non-counter rows of 160 are turned from Clear into Bit rows; every other row
        // stays as generation 3 built it.
        if (!row.ref.counter && row.ref.number == 160 && row.kind == zefo::layout::TDecodeRow::EKind::Clear)
            row.kind = zefo::layout::TDecodeRow::EKind::Bit;
    }
    return rows;
}

zefo::layout::DecodeRows TZefo_v4::LiveDataRows() const
{
    zefo::layout::DecodeRows rows = TZefo_v3::LiveDataRows();
    zefo::layout::Append(rows, zefo::gen4::LiveDataRows());
    return rows;
}

const TZefo_v4::TImageRows& TZefo_v4::GetImageRows() const
{
    // Built on the first call and never rebuilt, so the layout and rows must not change after it.
    if (!imageRows_) {
        using zefo::layout::ESection;
        const zefo::layout::SettingsImageLayout layout = GetSettingsImageLayout();
        const auto storedErrors = static_cast<std::size_t>(layout.Offset(ESection::StoredErrors));
        const auto settings = static_cast<std::size_t>(layout.Offset(ESection::Settings));
        TImageRows split;
        for (const zefo::layout::TDecodeRow& row : SettingsImageRows()) {
            // Assumes identification, stored errors and settings lie in that order. Offsets below
            // StoredErrors count as identification, offsets below Settings as stored errors, and
            // the rest as settings.
            if (row.offset < storedErrors)
                split.identification.push_back(row);
            else if (row.offset < settings)
                split.storedErrors.push_back(row);
            else
                split.settings.push_back(row);
        }
        imageRows_ = std::move(split);
    }
    return *imageRows_;
}

bool TZefo_v4::DecodeSettingsImage(const Bytes& data)
{
    using zefo::layout::ESection;
    // The image must reach the first byte of the ResetCount section before anything is stored.
    if (data.size() < static_cast<std::size_t>(GetSectionOffset(ESection::ResetCount)) + 1)
        return false;
    zefo::layout::Store(*this, GetImageRows().identification, data);
    const TVZTransmissionCombinedPacket_v2* const imageRequest = FindPacket(zefo::request::SettingsImage);
    // Uses the settings-image request's reply length when that packet exists, and the layout's
    // size otherwise.
    const std::size_t expected = imageRequest ? static_cast<std::size_t>(imageRequest->GetReplyLength())
                                              : static_cast<std::size_t>(GetSettingsImageLayout().Size());
    if (data.size() < expected)
        return false;
    // Goes through the virtual hook so a subclass can decode the stored errors its own way; the
    // settings follow.
    DecodeStoredErrorList(data);
    zefo::layout::Store(*this, GetImageRows().settings, data);
    return true;
}

void TZefo_v4::DecodeStoredErrorList(const Bytes& data)
{
    zefo::layout::Store(*this, GetImageRows().storedErrors, data);
}

void TZefo_v4::DecodeLiveData(const Bytes& data)
{
    // The generation-2 values, the engine load, the OBD link state and the
    // controller's own trims (LiveDataRows).
    TZefo_v3::DecodeLiveData(data);
    const TVZTransmissionCombinedPacket_v2* const request = GetLiveDataPacket();
    const std::size_t expected = request ? static_cast<std::size_t>(request->GetReplyLength()) : kLiveDataSize;
    // A frame shorter than either the request's reply length or 81 bytes leaves the OBD values as
    // they were.
    if (data.size() < expected || data.size() < kLiveDataSize)
        return;
    const auto raw = [this](unsigned number) -> TVirtualZefoHardParameter& { return RawParameter(number); };
    // Checked after the base decoding has stored this frame's rows.
    if (raw(kObdActive).GetRawBit(0) != 0) {
        zefo::layout::Store(*this, zefo::gen4::ActiveObdRows(), data);
        // Each result is worked out from the trims just stored, for example 665 from 653 and 654.
        for (const TCombinedTrim& trim : kCombinedTrims)
            raw(trim.result).SetRawByte(0, CombinedTrimRaw(raw(trim.shortTerm).GetRawByte(0),
                                                           raw(trim.longTerm).GetRawByte(0)));
        return;
    }
    ClearObdValues();
}

TVirtualZefoHardParameter& TZefo_v4::RawParameter(unsigned number) const
{
    TVirtualZefoHardParameter* const found = FindParameter<TVirtualZefoHardParameter>(number);
    if (!found)
        throw std::logic_error("TZefo_v4: no parameter " + std::to_string(number));
    return *found;
}

void TZefo_v4::ClearObdValues()
{
    const auto raw = [this](unsigned number) -> TVirtualZefoHardParameter& { return RawParameter(number); };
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
    // All checks run before any parameter is written, so a rejected block changes nothing.
    if (block.size() < kObdMapHeaderSize)
        throw std::invalid_argument("TZefo_v4: OBD correction map without its axes");
    const int rpmPoints = AxisPoints(block[0], block[1], block[2]);
    const int pressurePoints = AxisPoints(block[3], block[4], block[5]);
    if (rpmPoints == 0 || pressurePoints == 0)
        throw std::invalid_argument("TZefo_v4: OBD correction map with an axis of no points");
    const std::size_t cells = static_cast<std::size_t>(rpmPoints) * static_cast<std::size_t>(pressurePoints);
    // Each bank needs one byte per cell. For example, 6 and 4 points give 24 cells, so the block
    // must hold 6 + 48 = 54 bytes.
    if (block.size() < kObdMapHeaderSize + 2 * cells)
        throw std::invalid_argument("TZefo_v4: OBD correction map shorter than its cells");

    for (std::size_t i = 0; i < kObdMapHeaderSize; ++i)
        FindParameter<TVirtualZefoHardParameter>(kObdMapAxes[i])->SetRawByte(0, block[i]);
    std::size_t next = kObdMapHeaderSize;
    for (const unsigned number : kObdMapBanks) {
        auto* const bank = FindParameter<TVZPar_templateMultiByteWithOffsetParam>(number);
        // The value count follows this block's cells, and bank 2's bytes follow directly after
        // bank 1's.
        bank->SetValueCount(static_cast<int>(cells));
        for (std::size_t i = 0; i < cells; ++i)
            bank->SetRawByte(static_cast<unsigned>(i), block[next++]);
    }
}
