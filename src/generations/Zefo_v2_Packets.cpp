/*
 * The generation-2 packet set is defined as one list of PacketRow values and built in two passes
 * over it. CreatePacketSet stores the rows in packetRows_ and creates one packet object per row on
 * its queue. FinishPacketSet needs every parameter table already built. It walks the same rows to
 * set reply length, time-outs, send limit and pauses, then writes the request bytes and binds each
 * payload entry to its parameter's raw data. It then pads the packet, finishes it, attaches the
 * reply handler and finally clears the rows. A payload entry that names absent raw data or a
 * mismatched size throws std::logic_error through TableFault.
 */
#include "Zefo_v2.h"

#include "VZInstrukcjaIOS.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoTransmissionQueue_v2.h"
#include "WireRequests.h"
#include "Zefo_v2_Layout.h"

#include <stdexcept>
#include <string>
#include <utility>

// Generation-2 packet set: every request the definition sends, with its reply
// length, time-outs, send limit, pauses and payload, as one table that both
// steps of the build read.

namespace {

using namespace zefo::layout;
using Bytes = TZefo_v2::Bytes;
using zefo::PacketQueue;
using zefo::PacketRow;
using zefo::ReadPacket;
using zefo::WritePacket;

} // namespace

namespace zefo::gen2 {

// Entry order is wire order and must match the settings section of the image. Byte(n, i) takes raw
// byte i of a multi-byte value. So raw byte 1 of 103 and 104 goes out near the start, and their
// byte 0 near the end, as with 117 and with 109. Adding an entry also means changing the 682 of
// the settings section in kImageSectionSizes.
const std::vector<TPayloadItem>& SettingsBlock()
{
    // This function-local static is built on the first call, once even under concurrent first
    // calls. Every later call returns a reference to the same vector.
    static const Items block = Join({
        Each({101, 102}),
        {Byte(103, 1), Byte(104, 1)},
        Range(150, 153),
        {RawBits(160)},
        Range(161, 164),
        {Flags({177, 176, 175, 174, 173, 172, 171, 222})},
        Each({105, 106, 180, 181, 182, 107, 108}),
        {Byte(109, 0)},
        Range(110, 112),
        Range(450, 459),
        {All(405, 256)},
        {Flags({0, 0, 0, 0, 224, 170, 221, 220})},
        Each({115, 116}),
        {Byte(109, 1)},
        Range(300, 307),
        {Byte(117, 1)},
        Range(118, 121),
        {All(1210, 338), All(1211, 26), All(1215, 5)},
        {Byte(103, 0), Byte(104, 0), Byte(117, 0)},
        Each({223, 226}),
    });
    return block;
}

// The layout is five four-byte work-time counters, then all 11 bytes of each of eleven numbered
// values, which gives 20 + 121 = 141 bytes. After them come one flag byte with 631 and 630 in its
// last two places, and then all of 640. 616 to 619 are skipped.
const std::vector<TPayloadItem>& InformationBlock()
{
    // An immediately invoked lambda fills the static once, on first use.
    static const Items block = [] {
        Items items;
        // Counter(k) names work-time counter k, not a parameter. DescribeRef reports such refs
        // under that wording.
        for (unsigned counter = 0; counter < 5; ++counter)
            items.push_back(All(Counter(counter), 4));
        for (const unsigned number : {610u, 611u, 612u, 613u, 614u, 615u, 620u, 621u, 622u, 623u, 624u})
            items.push_back(All(number, 11));
        items.push_back(Flags({0, 0, 0, 0, 0, 0, 631, 630}));
        items.push_back(All(640));
        return items;
    }();
    return block;
}

} // namespace zefo::gen2

namespace {

// The live data of the second queue: one send, no pauses, a lost frame is
// simply skipped until the next request.
PacketRow SecondQueueLiveData()
{
    PacketRow row = ReadPacket(zefo::request::LiveData, 68, &TZefo_v2::OnLiveDataReply, 200);
    // Only this row uses the second queue. It gets its own packet in liveDataPacket_, apart from
    // the request-keyed set that holds the main-queue LiveData row with the same request bytes.
    row.queue = PacketQueue::Second;
    row.sendLimit = 0;
    row.timeoutPause = 0;
    row.answerPause = 0;
    return row;
}

// The block, then zeros up to the length of the image's information area.
PacketRow InformationWrite(Items block, std::int32_t informationAreaSize)
{
    PacketRow row = WritePacket(zefo::request::InformationWrite, std::move(block), 500);
    // Instruction rows become TVZInstrukcjaIOS packets, which FinishPacketSet gives this object as
    // owner.
    row.queue = PacketQueue::Instruction;
    row.replyLength = 255;
    // The two counts are the two request bytes plus the information area. With the generation-2
    // area of 255 this is 257, and FinishPacketSet adds zero bytes after the 0xF0 0x3B block until
    // the packet reaches that length.
    row.paddedLength = 2 + informationAreaSize;
    return row;
}

[[noreturn]] void TableFault(const Bytes& request, const std::string& what)
{
    // The message reads, for example, "TZefo_v2: packet <request> names parameter 405, which no
    // table built".
    throw std::logic_error("TZefo_v2: packet " + zefo::request::Describe(request) + " " + what);
}

std::string DescribeRef(TRef ref)
{
    return (ref.counter ? "work-time counter " : "parameter ") + std::to_string(ref.number);
}

// The raw data a payload entry names. Every one must exist by the time the
// payloads are bound: a frame with zeros in place of a setting would write
// those zeros over the controller's.
TVirtualZefoHardParameter& Target(const TZefo_v2& zefo, TRef ref, const Bytes& request)
{
    // Resolve returns null when no table made raw data for the ref. That becomes a table fault,
    // not a packet with an empty slot.
    TVirtualZefoHardParameter* const target = Resolve(zefo, ref);
    if (!target)
        TableFault(request, "names " + DescribeRef(ref) + ", which no table built");
    return *target;
}

// Binds one payload entry; raw data of another size than the layout's is a
// fault of the tables and stops the build.
void Bind(TVZTransmissionCombinedPacket_v2& packet, const TPayloadItem& item, const TZefo_v2& zefo,
          const Bytes& request)
{
    switch (item.kind) {
    case TPayloadItem::EKind::AllBytes: {
        TVirtualZefoHardParameter& target = Target(zefo, item.ref, request);
        // AllBytes needs an exact match. All(1210, 338) fails unless 1210 has exactly 338 raw
        // bytes.
        if (target.GetRawByteCount() != item.count)
            TableFault(request, "expects " + std::to_string(item.count) + " raw bytes of " + DescribeRef(item.ref));
        packet.AssignAllBytes(&target);
        return;
    }
    case TPayloadItem::EKind::Byte: {
        TVirtualZefoHardParameter& target = Target(zefo, item.ref, request);
        // For Byte entries count holds the byte index. Byte(109, 1) therefore needs at least two
        // raw bytes of 109.
        if (item.count >= target.GetRawByteCount())
            TableFault(request, "expects raw byte " + std::to_string(item.count) + " of " + DescribeRef(item.ref));
        packet.AssignByte(&target, item.count);
        return;
    }
    case TPayloadItem::EKind::Bits:
        for (const TBitRef& bit : item.bits) {
            // A constant bit has no target and always goes out as 0.
            if (bit.IsConstant()) {
                packet.AddBit(0);
                continue;
            }
            TVirtualZefoHardParameter& target = Target(zefo, bit.ref, request);
            // The bit index must lie below the target's raw bit count.
            if (bit.index >= target.GetRawBitCount())
                TableFault(request, "expects raw bit " + std::to_string(bit.index) + " of " + DescribeRef(bit.ref));
            packet.AssignBit(&target, bit.index);
        }
        return;
    }
}

} // namespace

// kImageSectionSizes gives the layout. For generation 2 its sections add up to 1021,
// kSettingsImageSize.
zefo::layout::SettingsImageLayout TZefo_v2::GetSettingsImageLayout() const { return zefo::gen2::ImageLayout(); }

// Returns a copy of the static block. PacketRows calls this member, so an override changes the
// settings write payload.
zefo::layout::Items TZefo_v2::SettingsBlock() const { return zefo::gen2::SettingsBlock(); }

zefo::layout::Items TZefo_v2::InformationBlock() const { return zefo::gen2::InformationBlock(); }

// Row order is only list order, and both passes walk it the same way. Each image-sized read takes
// its reply length from the layout, so a changed section layout changes all five. A row with no
// payload, such as ClearGasMap or 0xF0 0x34, sends its request bytes alone.
zefo::PacketRows TZefo_v2::PacketRows() const
{
    const SettingsImageLayout layout = GetSettingsImageLayout();
    const std::int32_t kImage = layout.Size();
    using Z = TZefo_v2;
    return {
        SecondQueueLiveData(),
        ReadPacket(zefo::request::LiveData, 68, &Z::OnMainQueueLiveDataReply),
        WritePacket(zefo::request::CalibrationWrite, Each({106, 180, 181, 182, 107})),
        WritePacket({0xF0, 0x03}, {Flags({0, 0, 0, 0, 0, 0, 172, 1310}), Flags({1068, 1067, 1066, 1065, 1064, 1063, 1062, 1061})}),
        ReadPacket(zefo::request::CalibrationAbort, kImage, &Z::OnCalibrationAbortReply),
        ReadPacket(zefo::request::BootloaderInfo, 15, &Z::OnBootloaderInfoReply, 500),
        WritePacket({0xF0, 0x0A}, Each({101})),
        WritePacket({0xF0, 0x0B}, {All(405, 256)}),
        ReadPacket(zefo::request::SettingsImage, kImage, &Z::OnSettingsImageReply),
        ReadPacket(zefo::request::SettingsImagePart1, kImage, &Z::OnSettingsImagePart1Reply),
        WritePacket({0xF0, 0x0D}, Join({Range(150, 153), {RawBits(160)}})),
        WritePacket({0xF0, 0x0E}, Each({112})),
        WritePacket({0xF0, 0x0F}, Each({105})),
        WritePacket(zefo::request::CurrentErrors),
        WritePacket({0xF0, 0x12}, Each({163})),
        WritePacket({0xF0, 0x13}, Each({161})),
        WritePacket({0xF0, 0x17}, {LowBit(171)}),
        WritePacket({0xF0, 0x18}, Each({162})),
        WritePacket(zefo::request::CalibrationValues, Each({180, 183, 181})),
        WritePacket(zefo::request::SettingsWrite, SettingsBlock(), 500),
        WritePacket({0xF0, 0x1B}, Each({102})),
        WritePacket({0xF0, 0x1E}, Each({107})),
        WritePacket({0xF0, 0x1F}, Each({108})),
        WritePacket({0xF0, 0x20}, Range(450, 459)),
        WritePacket({0xF0, 0x21}, {LowBit(173)}),
        WritePacket({0xF0, 0x22}, HighFirst(109)),
        WritePacket({0xF0, 0x23}, Each({110})),
        WritePacket({0xF0, 0x24}, Each({111})),
        WritePacket(zefo::request::CalibrationStart),
        ReadPacket(zefo::request::AllSettings, kImage, &Z::OnSettingsReply, 500),
        WritePacket({0xF0, 0x27}, Each({164})),
        WritePacket({0xF0, 0x28}, {LowBit(175)}),
        WritePacket({0xF0, 0x29}, {LowBit(176)}),
        WritePacket(zefo::request::ClearGasMap),
        WritePacket(zefo::request::ClearPetrolMap),
        WritePacket({0xF0, 0x2B}, Each({106})),
        WritePacket({0xF0, 0x2D}, {LowBit(177)}),
        WritePacket({0xF0, 0x2E}, {LowBit(220)}),
        WritePacket({0xF0, 0x2F}, Each({115})),
        WritePacket({0xF0, 0x30}, Each({116})),
        WritePacket({0xF0, 0x31}, {LowBit(1091)}),
        WritePacket({0xF0, 0x33}, {LowBit(221)}),
        WritePacket({0xF0, 0x34}),
        WritePacket({0xF0, 0x35}, Range(300, 307)),
        WritePacket({0xF0, 0x37}, Each({118})),
        WritePacket({0xF0, 0x38}, Each({119})),
        WritePacket({0xF0, 0x39}, Each({120})),
        WritePacket({0xF0, 0x3A}, Each({121})),
        InformationWrite(InformationBlock(), layout.SizeOf(ESection::InformationArea)),
        WritePacket({0xF0, 0x3C}),
        WritePacket({0xF0, 0x3D}, {LowBit(170)}),
        WritePacket(zefo::request::WriteRpmCorrectionMap, {All(1210, 338)}),
        WritePacket({0xF0, 0x3F}, {All(1211, 26), All(1215, 5)}, 500),
        WritePacket({0xF0, 0x40}, HighFirst(103)),
        WritePacket({0xF0, 0x41}, HighFirst(104)),
        WritePacket({0xF0, 0x42}, HighFirst(117)),
        WritePacket({0xF0, 0x43}, Each({223})),
        WritePacket({0xF0, 0x44}, Each({226})),
        WritePacket({0xF0, 0x45}, {LowBit(224)}),
    };
}

// Only the packet objects are made here. Bytes, settings and handlers wait for FinishPacketSet,
// because binding needs the parameter tables.
void TZefo_v2::CreatePacketSet()
{
    packetRows_ = PacketRows();
    for (const PacketRow& row : packetRows_) {
        switch (row.queue) {
        case PacketQueue::Second:
            // A second row on this queue would replace the pointer, so only one may use it.
            liveDataPacket_ = std::make_shared<TVZTransmissionCombinedPacket_v2>(&GetSecondQueue(), kPacketPriority);
            break;
        case PacketQueue::Instruction:
            AddPacket(row.request, std::make_shared<TVZInstrukcjaIOS>(&GetQueue()));
            break;
        case PacketQueue::Main:
            // Main rows get the default packet object, registered under their request bytes.
            // FinishPacketSet looks them up by the same bytes.
            AddPacket(row.request);
            break;
        }
    }
}

void TZefo_v2::BindPayload(TVZTransmissionCombinedPacket_v2& packet, const zefo::layout::Items& items,
                           const Bytes& request) const
{
    // Entries are appended in order, so item order is byte order after the request bytes.
    for (const TPayloadItem& item : items)
        Bind(packet, item, *this, request);
}

void TZefo_v2::FinishPacketSet()
{
    for (const PacketRow& row : packetRows_) {
        // The second-queue row is reached through liveDataPacket_. All the others are reached by
        // their request bytes.
        TVZTransmissionCombinedPacket_v2& packet =
            row.queue == PacketQueue::Second ? *liveDataPacket_ : Packet(row.request);
        if (auto* const instruction = dynamic_cast<TVZInstrukcjaIOS*>(&packet))
            instruction->SetOwner(this);
        packet.SetReplyLength(row.replyLength);
        packet.SetReplyTimeout(row.timeout);
        packet.SetMaxRetries(row.sendLimit);
        packet.SetTimeoutPause(row.timeoutPause);
        packet.SetAnswerPause(row.answerPause);
        packet.SetVariableLength(row.variableLength);
        // A non-empty sentRequest replaces the bytes sent. Lookup and fault messages still use
        // row.request.
        for (const std::uint8_t byte : row.sentRequest.empty() ? row.request : row.sentRequest)
            packet.AddByte(byte);
        BindPayload(packet, row.payload, row.request);
        // Rows with paddedLength at or below the current byte count get no padding.
        while (packet.GetByteCount() < row.paddedLength)
            packet.AddByte(0);
        packet.Finish();
        // Rows without a handler, such as most writes, get no success callback.
        if (row.handler)
            packet.SuccessEvent.Add(this, row.handler);
    }
    // The rows are only needed for the two passes. A repeated FinishPacketSet finds nothing to do.
    packetRows_.clear();
}
