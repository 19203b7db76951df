/*
 * Decodes generation-7 settings images, live frames and read replies. DecodeLiveData rejects short
 * frames and runs generation 2's decoding, skipping generations 3 to 6. It then reads the 3D-map
 * block at bytes 56 to 65 and, only while the OBD reading is active, the OBD values and the
 * combined trims derived from them. The success handlers pass each reply through CompleteReplyOf,
 * which empties an incomplete reply, and then copy the bytes into parameters.
 */
#include "Zefo_v7.h"

#include "GenerationNumbers.h"
#include "VZParMapa3D.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v2_Layout.h"
#include "WireRequests.h"
#include "Zefo_v4_Layout.h"

#include <algorithm>

// Decoding of the generation-7 settings image, live data and reads into the
// parameters' raw data; the values follow in the registry's decoding pass.

namespace {

using zefo::layout::BitRow;
using zefo::layout::ByteRow;
using Rows = zefo::layout::DecodeRows;
using zefo::request::Request;

// The generation-2 frame holds the same values up to this byte.
constexpr std::size_t kMapBlockHeader = 56;
// Petrol cells are bytes 57 to 60 and gas cells bytes 61 to 64, one byte per cell.
constexpr std::size_t kPetrolBlockBytes = 57;
constexpr std::size_t kGasBlockBytes = 61;
// One byte of flag bits for the 4 cells of both maps.
constexpr std::size_t kBlockFlagBits = 65;
// The low six header bits give blocks 0 to 63; bit 7 belongs to gas and bit 6 to petrol.
constexpr std::uint8_t kBlockNumberMask = 0x3F;
constexpr std::uint8_t kGasFlagMask = 0x80;
constexpr std::uint8_t kPetrolFlagMask = 0x40;
constexpr int kBlockCells = 4;

// The OBD values sit two bytes earlier than in the generation-4 frame.
constexpr std::size_t kObdShift = 2;

using zefo::gen::kObdActive;
// The row Par_OBD_OdwrotnaKorekcjaOBD of the generation-7 parameters.
constexpr unsigned kInverseObdCorrection = 1336;

using zefo::gen4::TCombinedTrim;
using zefo::gen4::kCombinedTrims;

// Built once. Keeps generation 2's rows below byte 56 and adds the generation-7 rows, not
// generation 6's list. Byte 67 has 687 in bit 7 and 686 in bit 6, the masks generations 6 and 5
// used. Bytes 75 to 79 end exactly at the 80-byte frame.
const Rows& LiveDataRows()
{
    static const Rows rows = [] {
        Rows all;
        for (const zefo::layout::TDecodeRow& row : zefo::gen2::LiveDataRows()) {
            if (row.offset < kMapBlockHeader)
                all.push_back(row);
        }
        all.push_back(BitRow(2, 1512, 0x08));
        all.push_back(BitRow(3, 1340, 0x10));
        all.push_back(BitRow(3, 811, 0x40));
        all.push_back(ByteRow(66, 719));
        zefo::layout::Bits(all, 67, {687, 686, 684, 683, 682, 0, 681, 680});
        zefo::layout::Bytes1(all, 75, {800, 801, 803, 804, 806});
        return all;
    }();
    return rows;
}

const Rows& ActiveObdRows()
{
    static const Rows rows = [] {
        // Every generation-4 offset moves down by 2, so an offset of 10 becomes 8.
        Rows shifted = zefo::gen4::ActiveObdRows();
        for (zefo::layout::TDecodeRow& row : shifted)
            row.offset = static_cast<std::uint16_t>(row.offset - kObdShift);
        return shifted;
    }();
    return rows;
}

// A trim product as a raw trim byte, limited to what the byte holds.
std::uint8_t LimitedTrim(unsigned first, unsigned second)
{
    // The product is divided by 128, so 140 × 100 / 128 = 109 with truncation. 200 × 200 / 128 =
    // 312 is held at 255.
    return static_cast<std::uint8_t>(std::min(first * second / 128u, 255u));
}

} // namespace

// Replaces the inherited rows instead of extending them.
zefo::layout::DecodeRows TZefo_v7::LiveDataRows() const { return ::LiveDataRows(); }

bool TZefo_v7::DecodeSettingsImage(const Bytes& data)
{
    // When no image packet exists, the layout size sets the minimum length. A short image decodes
    // nothing and returns false.
    const TVZTransmissionCombinedPacket_v2* const imageRequest = FindPacket(zefo::request::SettingsImage);
    const std::size_t expected = imageRequest ? static_cast<std::size_t>(imageRequest->GetReplyLength())
                                              : static_cast<std::size_t>(GetSettingsImageLayout().Size());
    if (data.size() < expected)
        return false;
    return TZefo_v6::DecodeSettingsImage(data);
}

void TZefo_v7::DecodeLiveData(const Bytes& data)
{
    const TVZTransmissionCombinedPacket_v2* const request = GetLiveDataPacket();
    // The frame must be at least 80 bytes even if the packet expects fewer, because the block and
    // OBD decoders index bytes of the generation-7 frame. A short frame is ignored silently.
    const std::size_t expected = request ? static_cast<std::size_t>(request->GetReplyLength()) : kLiveDataSize;
    if (data.size() < std::max(expected, kLiveDataSize))
        return;
    TZefo_v2::DecodeLiveData(data);
    DecodeMapBlock(data);
    DecodeObdValues(data);
}

void TZefo_v7::DecodeMapBlock(const Bytes& data)
{
    const std::uint8_t header = data[kMapBlockHeader];
    // Both maps take the same block number from the low six bits.
    const auto block = static_cast<std::uint8_t>(header & kBlockNumberMask);
    gasMap3D_->SetBlockNumber(block);
    petrolMap3D_->SetBlockNumber(block);
    DecodeMapBlockHeader(header);
    const std::uint8_t flags = data[kBlockFlagBits];
    for (int cell = 0; cell < kBlockCells; ++cell) {
        petrolMap3D_->SetBlockByte(cell, data[kPetrolBlockBytes + static_cast<std::size_t>(cell)]);
        gasMap3D_->SetBlockByte(cell, data[kGasBlockBytes + static_cast<std::size_t>(cell)]);
    }
    // Two bits per cell, the gas cell's above the petrol cell's.
    for (int cell = kBlockCells; cell-- > 0;) {
        // Cell 3 uses gas 0x80 and petrol 0x40; cell 0 uses gas 0x02 and petrol 0x01.
        gasMap3D_->SetBlockFlagBit(cell, flags, static_cast<std::uint8_t>(0x02u << (2 * cell)));
        petrolMap3D_->SetBlockFlagBit(cell, flags, static_cast<std::uint8_t>(0x01u << (2 * cell)));
    }
}

void TZefo_v7::DecodeMapBlockHeader(std::uint8_t header)
{
    // The parity of the block decides what the two top bits carry.
    if ((header & 1) == 0) {
        // Bit 7 of the header belongs to gas and bit 6 to petrol.
        gasMap3D_->SetApproximationFlag(header, kGasFlagMask);
        petrolMap3D_->SetApproximationFlag(header, kPetrolFlagMask);
    } else {
        gasMap3D_->SetStatusFlag(header, kGasFlagMask);
        petrolMap3D_->SetStatusFlag(header, kPetrolFlagMask);
    }
}

void TZefo_v7::DecodeObdValues(const Bytes& data)
{
    const auto raw = [this](unsigned number) -> TVirtualZefoHardParameter& { return RawParameter(number); };
    // While OBD is inactive, the OBD values are cleared and the trims are left uncomputed.
    if (raw(kObdActive).GetRawBit(0) == 0) {
        ClearObdValues();
        return;
    }
    zefo::layout::Store(*this, ActiveObdRows(), data);
    // A controller with the inverse correction reports its short-term trim
    // mirrored about 128.
    const auto* const inverse = FindParameter<TVirtualZefoScalarParam>(kInverseObdCorrection);
    // Inverted only when 1336 exists and reads exactly 1.0.
    const bool inverted = inverse && inverse->GetValue() == 1.0;
    for (const TCombinedTrim& trim : kCombinedTrims) {
        const unsigned shortTerm = raw(trim.shortTerm).GetRawByte(0);
        const unsigned longTerm = raw(trim.longTerm).GetRawByte(0);
        // With short 140 and long 100, normal gives 140 × 100 / 128 = 109. Inverted uses 256 − 140
        // = 116, giving 100 × 116 / 128 = 90. A short trim of 0 gives 256.
        raw(trim.result).SetRawByte(0, inverted ? LimitedTrim(longTerm, 256u - shortTerm)
                                                : LimitedTrim(shortTerm, longTerm));
    }
}

TZefo_v2::Bytes TZefo_v7::CompleteReplyOf(const Request& request) const
{
    const TVZTransmissionCombinedPacket_v2& packet = Packet(request);
    Bytes data = packet.GetReplyData();
    // A negative reply length counts as 0, so any reply passes.
    if (data.size() < static_cast<std::size_t>(std::max(packet.GetReplyLength(), 0)))
        data.clear();
    return data;
}

void TZefo_v7::StoreWholeReply(const Request& request, unsigned number)
{
    const Bytes data = CompleteReplyOf(request);
    auto* const target = FindParameter<TVirtualZefoHardParameter>(number);
    if (data.empty() || !target)
        return;
    // Copies up to the shorter of reply and parameter; extra reply bytes are dropped.
    const std::size_t count = std::min(data.size(), static_cast<std::size_t>(target->GetRawByteCount()));
    for (std::size_t i = 0; i < count; ++i)
        target->SetRawByte(static_cast<unsigned>(i), data[i]);
}

// The whole map image goes into parameter 1220; the gas map below goes into 1221.
void TZefo_v7::OnPetrolMap3DReply() { StoreWholeReply(zefo::request::ReadPetrolMap3D, 1220); }

void TZefo_v7::OnGasMap3DReply() { StoreWholeReply(zefo::request::ReadGasMap3D, 1221); }

void TZefo_v7::OnRpmCorrectionMapReply() { StoreWholeReply(zefo::request::ReadRpmCorrectionMap, 1210); }

void TZefo_v7::OnAdaptationLocksReply() { StoreWholeReply(zefo::request::ReadAdaptationLocks, 1230); }

void TZefo_v7::OnAdaptationPressureLimitsReply()
{
    const Bytes data = CompleteReplyOf(zefo::request::ReadAdaptationLimits);
    if (data.empty())
        return;
    Rows rows;
    // 1360 takes bytes 0 to 11, 1361 bytes 12 to 23, and 1362 byte 24, so 25 bytes in all.
    zefo::layout::Run(rows, 0, 1360, 12);
    zefo::layout::Run(rows, 12, 1361, 12);
    rows.push_back(ByteRow(24, 1362));
    zefo::layout::Store(*this, rows, data);
}

void TZefo_v7::OnEmergencyStartCountReply()
{
    const Bytes data = CompleteReplyOf(zefo::request::ReadEmergencyStarts);
    // A one-byte reply gives the emergency-start count.
    if (!data.empty())
        zefo::layout::Store(*this, {ByteRow(0, 1356)}, data);
}

void TZefo_v7::OnLedThresholdsReply()
{
    const Bytes data = CompleteReplyOf(zefo::request::ReadLedThresholds);
    if (data.empty())
        return;
    Rows rows;
    // Bytes 0 to 3 go to 150 to 153, and byte 4 is split into the bits of 160, which is 5 bytes in
    // all.
    zefo::layout::Bytes1(rows, 0, {150, 151, 152, 153});
    zefo::layout::BitsOf(rows, 4, 160);
    zefo::layout::Store(*this, rows, data);
}
