/*
 * Builds the generation-11 decode tables from generation 10's and fills parameters from the
 * generation-11 replies. Each reply handler takes the complete reply of its request and does
 * nothing on an empty one. Handlers that store bytes look parameters up by number and skip any
 * that are absent. Live data goes through the generation-2 decoder first, then through the
 * map-block and OBD decoders on a copy shifted to generation 7's offsets. The
 * errors-and-freeze-frame layout is a fixed table built once.
 */
#include "Zefo_v11.h"

#include "GenerationNumbers.h"
#include "Zefo_v11_Parameters.h"

#include "VirtualZefoScalarParam.h"
#include "WireRequests.h"

#include <algorithm>

// Decoding of the generation-11 live data and reads into the parameters'
// raw data; the settings image follows from the settings block.

namespace {

using zefo::layout::BitRow;
using zefo::layout::ByteRow;
using Rows = zefo::layout::DecodeRows;

// Live-frame bytes 46 to 49 of the earlier frames held error bits; from
// byte 50 on generation 11 sends the same values four bytes earlier.
constexpr std::size_t kFirstErrorByte = 46;
// Example: a generation-10 row at byte 60 is read from byte 56 here.
constexpr std::size_t kFirstMovedByte = 50;
constexpr std::size_t kFrameShift = 4;

using zefo::gen::kStoredErrorList;
using zefo::gen::kRpmCorrectionMap;
using zefo::gen::kLambdaEmulationMap;
// OnRpmCorrectionMapReply leaves the map's raw bytes 0 to 25 untouched.
constexpr std::size_t kLambdaEmulationRow = 26;
constexpr unsigned kReserved1 = 2209;
constexpr unsigned kReserved2 = 2210;
using zefo::gen::kGasOnly;
// Bit 5 of option-flags byte 0.
constexpr std::uint8_t kGasOnlyMask = 0x20;

const Rows& ErrorsAndFreezeFrameRows()
{
    // Built on the first call and then shared by every instance.
    static const Rows rows = [] {
        Rows all;
        zefo::layout::Bits(all, 0, {1507, 1506, 1505, 1504, 1503, 1502, 1501, 1500});
        zefo::layout::Bits(all, 1, {1516, 1515, 1514, 1513, 1511, 1510, 1509, 1508});
        zefo::layout::Bits(all, 2, {0, 0, 0, 0, 0, 1519, 1518, 1517});
        zefo::layout::Bits(all, 3, {1528, 1527, 1526, 1525, 1524, 1523, 1522, 1521});
        zefo::layout::Bits(all, 4, {1538, 1537, 1536, 1535, 1534, 1533, 1532, 1531});
        zefo::layout::Run(all, 5, kStoredErrorList, 40);
        all.push_back(BitRow(45, 2990, 0x01));
        all.push_back(ByteRow(46, 2991));
        for (unsigned n = 0; n < 8; ++n) {
            // For n = 3: bytes 53 and 54 fill 3004, and bytes 69 and 70 fill 3024. The two runs
            // cover bytes 47 to 62 and 63 to 78 back to back.
            zefo::layout::Run(all, 47 + 2 * n, 3001 + n, 2);
            zefo::layout::Run(all, 63 + 2 * n, 3021 + n, 2);
        }
        // Engine speed and the pressures: raw byte 1 comes first.
        for (const auto& [offset, number] : {std::pair{79u, 3030u}, {81u, 3050u}, {83u, 3051u}}) {
            // Example: reply bytes 81 and 82 become raw bytes 1 and 0 of parameter 3050.
            all.push_back(ByteRow(offset, number, 1));
            all.push_back(ByteRow(offset + 1, number, 0));
        }
        zefo::layout::Bytes1(all, 85, {3110, 3111, 3080});
        zefo::layout::Run(all, 88, 3600, 4);
        // Bytes 92 to 95 end the table exactly at kErrorsReplySize, 96.
        zefo::layout::Run(all, 92, 3601, 4);
        return all;
    }();
    return rows;
}

} // namespace

zefo::layout::DecodeRows TZefo_v11::LiveDataRows() const
{
    Rows rows;
    // The row is taken by value, so moving its offset leaves generation 10's table unchanged.
    for (zefo::layout::TDecodeRow row : TZefo_v10::LiveDataRows()) {
        if (row.offset >= kFirstErrorByte && row.offset < kFirstMovedByte)
            continue;
        if (row.offset >= kFirstMovedByte)
            row.offset = static_cast<std::uint16_t>(row.offset - kFrameShift);
        rows.push_back(row);
    }
    rows.push_back(BitRow(1, 2247, 0x40));
    // Bytes 76 and 77 are the last two of the 78-byte frame.
    zefo::layout::Run(rows, 76, 1601, 2);
    return rows;
}

zefo::layout::DecodeRows TZefo_v11::SettingsImageRows() const
{
    // The image holds no stored error list.
    Rows rows = TZefo_v10::SettingsImageRows();
    std::erase_if(rows, [](const zefo::layout::TDecodeRow& row) {
        // Only stored-error-list rows whose ref has no counter are removed.
        return !row.ref.counter && row.ref.number == kStoredErrorList;
    });
    return rows;
}

void TZefo_v11::DecodeLiveData(const Bytes& data)
{
    const TVZTransmissionCombinedPacket_v2* const request = GetLiveDataPacket();
    // The frame must reach both the packet's reply length and 78 bytes. Example: with a reply
    // length of 80, a 78-byte frame is dropped.
    const std::size_t expected = request ? static_cast<std::size_t>(request->GetReplyLength()) : kLiveDataSize;
    if (data.size() < std::max(expected, kLiveDataSize))
        return;
    TZefo_v2::DecodeLiveData(data);
    // The map block and the OBD values as generation 7 reads them.
    Bytes generation7Frame(kFrameShift + data.size(), 0);
    std::copy(data.begin(), data.end(), generation7Frame.begin() + kFrameShift);
    DecodeMapBlock(generation7Frame);
    DecodeObdValues(generation7Frame);
}

void TZefo_v11::DecodeStoredErrorList(const Bytes&) {}

void TZefo_v11::OnRpmCorrectionMapReply()
{
    const Bytes data = CompleteReplyOf(zefo::request::ReadRpmCorrectionMap);
    auto* const map = FindParameter<TVirtualZefoHardParameter>(kRpmCorrectionMap);
    if (data.empty() || !map)
        return;
    // The count is bounded by both the reply and the map. A short reply updates only the bytes it
    // carries.
    const std::size_t count = std::min(data.size(), static_cast<std::size_t>(map->GetRawByteCount()));
    for (std::size_t i = kLambdaEmulationRow; i < count; ++i)
        map->SetRawByte(static_cast<unsigned>(i), data[i]);
}

void TZefo_v11::OnOptionFlagsReply()
{
    const Bytes data = CompleteReplyOf(zefo::request::ReadOptionFlags);
    if (data.empty())
        return;
    // Generation 10's handling runs only after the empty check, and bit 5 is stored after it.
    TZefo_v10::OnOptionFlagsReply();
    zefo::layout::Store(*this, {BitRow(0, kGasOnly, kGasOnlyMask)}, data);
}

void TZefo_v11::OnReservedFlagsReply()
{
    const Bytes data = CompleteReplyOf(zefo::request::ReadReservedFlags);
    if (data.empty())
        return;
    // These flags decide whether a settings file may restore each slot.
    if (auto* const slot = FindParameter<TVZPar_reserverd1ByteForParam>(kReserved1))
        slot->SetActive((data[0] & 0x01) != 0);
    if (auto* const slot = FindParameter<TVZPar_reserverd1ByteForParam>(kReserved2))
        slot->SetActive((data[0] & 0x02) != 0);
    // Both slots are updated before the event fires, so its handlers see the new flags.
    if ((data[0] & 0x03) != 0)
        ReservedFlagsEvent.Fire();
}

void TZefo_v11::OnErrorsAndFreezeFrameReply()
{
    const Bytes data = CompleteReplyOf(zefo::request::ReadErrorsAndFreezeFrame);
    if (data.empty())
        return;
    // Decoded and shown again even when the bytes did not change.
    for (const unsigned number : {kStoredErrorList, 2990u, 2991u}) {
        if (auto* const param = FindParameter<TVirtualZefoScalarParam>(number))
            param->ForceUpdate();
    }
    // Storing follows ForceUpdate, so the bytes just stored are decoded even if they match the old
    // ones.
    zefo::layout::Store(*this, ErrorsAndFreezeFrameRows(), data);
}

void TZefo_v11::OnLambdaEmulationMapReply()
{
    StoreWholeReply(zefo::request::ReadLambdaEmulationMap, kLambdaEmulationMap);
}
