#include "Zefo_v2.h"

#include "VZInstrukcjaIOS.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoTransmissionQueue_v2.h"
#include "Zefo_v2_Layout.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

// Generation-2 packet set: every request the definition sends, with its reply
// length, time-outs, send limit, pauses and payload, as one table that both
// steps of the build read.

namespace zefo::gen2 {

std::size_t PayloadSize(const std::vector<TPayloadItem>& items)
{
    std::size_t size = 0;
    for (const TPayloadItem& item : items)
        size += item.Size();
    return size;
}

TPayloadItem All(TRef ref, int count) { return {TPayloadItem::EKind::AllBytes, ref, count, {}}; }
TPayloadItem All(unsigned number, int count) { return All(Par(number), count); }
TPayloadItem Byte(unsigned number, int index) { return {TPayloadItem::EKind::Byte, Par(number), index, {}}; }

TPayloadItem Flags(std::array<unsigned, 8> fromBit7)
{
    TPayloadItem item{TPayloadItem::EKind::Bits, {}, 1, {}};
    for (std::size_t i = 0; i < 8; ++i)
        item.bits[i] = TBitRef{Par(fromBit7[i]), 0};
    return item;
}

TPayloadItem LowBit(unsigned number) { return Flags({0, 0, 0, 0, 0, 0, 0, number}); }

TPayloadItem RawBits(unsigned number)
{
    TPayloadItem item{TPayloadItem::EKind::Bits, {}, 1, {}};
    for (int i = 0; i < 8; ++i)
        item.bits[static_cast<std::size_t>(i)] = TBitRef{Par(number), 7 - i};
    return item;
}

} // namespace zefo::gen2

namespace {

using zefo::gen2::All;
using zefo::gen2::Byte;
using zefo::gen2::Flags;
using zefo::gen2::LowBit;
using zefo::gen2::RawBits;
using zefo::gen2::TBitRef;
using zefo::gen2::TPayloadItem;
using zefo::gen2::TRef;
using Items = std::vector<TPayloadItem>;
using Bytes = TZefo_v2::Bytes;

Items Each(std::initializer_list<unsigned> numbers)
{
    Items items;
    for (const unsigned number : numbers)
        items.push_back(All(number));
    return items;
}

Items Range(unsigned first, unsigned last)
{
    Items items;
    for (unsigned number = first; number <= last; ++number)
        items.push_back(All(number));
    return items;
}

// A two-byte value, high byte (raw byte 1) first.
Items HighFirst(unsigned number) { return {Byte(number, 1), Byte(number, 0)}; }

Items Join(std::initializer_list<Items> parts)
{
    Items joined;
    for (const Items& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

} // namespace

namespace zefo::gen2 {

const std::vector<TPayloadItem>& SettingsBlock()
{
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

const std::vector<TPayloadItem>& InformationBlock()
{
    static const Items block = [] {
        Items items;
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

enum class EQueue { Main, Second, Instruction };

struct TPacketRow {
    Bytes request;
    EQueue queue = EQueue::Main;
    std::int32_t replyLength = 0;
    std::int32_t timeout = 50;
    std::int32_t sendLimit = 4;
    std::uint32_t timeoutPause = 100;
    std::uint32_t answerPause = 20;
    Items payload;
    void (TZefo_v2::*handler)() = nullptr;
};


// Request bytes 2..256 of the information-area write: the block, then zeros.
constexpr std::int32_t kInformationWriteBytes = 257;

using THandler = void (TZefo_v2::*)();

// A write: acknowledged without data.
TPacketRow Write(Bytes request, Items payload = {}, std::int32_t timeout = 50)
{
    TPacketRow row;
    row.request = std::move(request);
    row.payload = std::move(payload);
    row.timeout = timeout;
    return row;
}

// A read: a reply with `replyLength` data bytes for `handler`.
TPacketRow Read(Bytes request, std::int32_t replyLength, THandler handler = nullptr, std::int32_t timeout = 50)
{
    TPacketRow row = Write(std::move(request), {}, timeout);
    row.replyLength = replyLength;
    row.handler = handler;
    return row;
}

// The live data of the second queue: one send, no pauses, a lost frame is
// simply skipped until the next request.
TPacketRow SecondQueueLiveData()
{
    TPacketRow row = Read({0xF0, 0x01, 0x01}, 68, &TZefo_v2::OnLiveDataReply, 200);
    row.queue = EQueue::Second;
    row.sendLimit = 0;
    row.timeoutPause = 0;
    row.answerPause = 0;
    return row;
}

TPacketRow InformationWrite()
{
    TPacketRow row = Write({0xF0, 0x3B}, zefo::gen2::InformationBlock(), 500);
    row.queue = EQueue::Instruction;
    row.replyLength = 255;
    return row;
}

const std::vector<TPacketRow>& PacketTable()
{
    constexpr std::int32_t kImage = 1021;
    using Z = TZefo_v2;
    static const std::vector<TPacketRow> rows = {
        SecondQueueLiveData(),
        Read({0xF0, 0x01, 0x01}, 68, &Z::OnMainQueueLiveDataReply),
        Write({0xF0, 0x02}, Each({106, 180, 181, 182, 107})),
        Write({0xF0, 0x03}, {Flags({0, 0, 0, 0, 0, 0, 172, 1310}), Flags({1068, 1067, 1066, 1065, 1064, 1063, 1062, 1061})}),
        Read({0xF0, 0x05, 0x00}, kImage, &Z::OnCalibrationAbortReply),
        Read({0xF0, 0x08, 0x08}, 15, &Z::OnBootloaderInfoReply, 500),
        Write({0xF0, 0x0A}, Each({101})),
        Write({0xF0, 0x0B}, {All(405, 256)}),
        Read({0xF0, 0x0C, 0x00}, kImage, &Z::OnSettingsImageReply),
        Read({0xF0, 0x0C, 0x01}, kImage),
        Write({0xF0, 0x0D}, Join({Range(150, 153), {RawBits(160)}})),
        Write({0xF0, 0x0E}, Each({112})),
        Write({0xF0, 0x0F}, Each({105})),
        Write({0xF0, 0x10, 0x00}),
        Write({0xF0, 0x12}, Each({163})),
        Write({0xF0, 0x13}, Each({161})),
        Write({0xF0, 0x17}, {LowBit(171)}),
        Write({0xF0, 0x18}, Each({162})),
        Write({0xF0, 0x19}, Each({180, 183, 181})),
        Write({0xF0, 0x1A}, zefo::gen2::SettingsBlock(), 500),
        Write({0xF0, 0x1B}, Each({102})),
        Write({0xF0, 0x1E}, Each({107})),
        Write({0xF0, 0x1F}, Each({108})),
        Write({0xF0, 0x20}, Range(450, 459)),
        Write({0xF0, 0x21}, {LowBit(173)}),
        Write({0xF0, 0x22}, HighFirst(109)),
        Write({0xF0, 0x23}, Each({110})),
        Write({0xF0, 0x24}, Each({111})),
        Write({0xF0, 0x25}),
        Read({0xF0, 0x26}, kImage, &Z::OnSettingsReply, 500),
        Write({0xF0, 0x27}, Each({164})),
        Write({0xF0, 0x28}, {LowBit(175)}),
        Write({0xF0, 0x29}, {LowBit(176)}),
        Write({0xF0, 0x2A, 0x02}),
        Write({0xF0, 0x2A, 0x01}),
        Write({0xF0, 0x2B}, Each({106})),
        Write({0xF0, 0x2D}, {LowBit(177)}),
        Write({0xF0, 0x2E}, {LowBit(220)}),
        Write({0xF0, 0x2F}, Each({115})),
        Write({0xF0, 0x30}, Each({116})),
        Write({0xF0, 0x31}, {LowBit(1091)}),
        Write({0xF0, 0x33}, {LowBit(221)}),
        Write({0xF0, 0x34}),
        Write({0xF0, 0x35}, Range(300, 307)),
        Write({0xF0, 0x37}, Each({118})),
        Write({0xF0, 0x38}, Each({119})),
        Write({0xF0, 0x39}, Each({120})),
        Write({0xF0, 0x3A}, Each({121})),
        InformationWrite(),
        Write({0xF0, 0x3C}),
        Write({0xF0, 0x3D}, {LowBit(170)}),
        Write({0xF0, 0x3E}, {All(1210, 338)}),
        Write({0xF0, 0x3F}, {All(1211, 26), All(1215, 5)}, 500),
        Write({0xF0, 0x40}, HighFirst(103)),
        Write({0xF0, 0x41}, HighFirst(104)),
        Write({0xF0, 0x42}, HighFirst(117)),
        Write({0xF0, 0x43}, Each({223})),
        Write({0xF0, 0x44}, Each({226})),
        Write({0xF0, 0x45}, {LowBit(224)}),
    };
    return rows;
}

std::string Describe(const Bytes& request)
{
    std::string text;
    for (const std::uint8_t byte : request) {
        static const char digits[] = "0123456789ABCDEF";
        text += text.empty() ? "" : " ";
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

// Binds one payload entry. Raw data the tables have not registered keep
// their place in the frame as zeros, so the bytes around them stay where the
// controller reads them; a parameter of another size than the layout's is a
// fault of the tables and stops the build.
void Bind(TVZTransmissionCombinedPacket_v2& packet, const TPayloadItem& item, const TZefo_v2& zefo,
          const zefo::gen2::TCounters& counters, const Bytes& request)
{
    switch (item.kind) {
    case TPayloadItem::EKind::AllBytes:
        if (TVirtualZefoHardParameter* const target = zefo::gen2::Resolve(zefo, counters, item.ref)) {
            if (target->GetRawByteCount() != item.count)
                throw std::logic_error("TZefo_v2: packet " + Describe(request) + " expects "
                                       + std::to_string(item.count) + " raw bytes of parameter "
                                       + std::to_string(item.ref.number));
            packet.AssignAllBytes(target);
        } else {
            for (int i = 0; i < item.count; ++i)
                packet.AddByte(0);
        }
        return;
    case TPayloadItem::EKind::Byte:
        if (TVirtualZefoHardParameter* const target = zefo::gen2::Resolve(zefo, counters, item.ref))
            packet.AssignByte(target, item.count);
        else
            packet.AddByte(0);
        return;
    case TPayloadItem::EKind::Bits:
        for (const TBitRef& bit : item.bits) {
            TVirtualZefoHardParameter* const target =
                bit.IsConstant() ? nullptr : zefo::gen2::Resolve(zefo, counters, bit.ref);
            if (target)
                packet.AssignBit(target, bit.index);
            else
                packet.AddBit(0);
        }
        return;
    }
}

} // namespace

void TZefo_v2::CreatePacketSet()
{
    for (const TPacketRow& row : PacketTable()) {
        switch (row.queue) {
        case EQueue::Second:
            liveDataPacket_ = std::make_shared<TVZTransmissionCombinedPacket_v2>(&GetSecondQueue(), kPacketPriority);
            break;
        case EQueue::Instruction:
            AddPacket(row.request, std::make_shared<TVZInstrukcjaIOS>(&GetQueue()));
            break;
        case EQueue::Main:
            AddPacket(row.request);
            break;
        }
    }
}

void TZefo_v2::BindPayload(TVZTransmissionCombinedPacket_v2& packet, const std::vector<TPayloadItem>& items,
                           const Bytes& request) const
{
    for (const TPayloadItem& item : items)
        Bind(packet, item, *this, workTimeCounters_, request);
}

void TZefo_v2::FinishPacketSet()
{
    for (const TPacketRow& row : PacketTable()) {
        TVZTransmissionCombinedPacket_v2& packet =
            row.queue == EQueue::Second ? *liveDataPacket_ : Packet(row.request);
        if (auto* const instruction = dynamic_cast<TVZInstrukcjaIOS*>(&packet))
            instruction->SetOwner(this);
        packet.SetReplyLength(row.replyLength);
        packet.SetReplyTimeout(row.timeout);
        packet.SetMaxRetries(row.sendLimit);
        packet.SetTimeoutPause(row.timeoutPause);
        packet.SetAnswerPause(row.answerPause);
        for (const std::uint8_t byte : row.request)
            packet.AddByte(byte);
        BindPayload(packet, row.payload, row.request);
        if (row.queue == EQueue::Instruction) {
            while (packet.GetByteCount() < kInformationWriteBytes)
                packet.AddByte(0);
        }
        packet.Finish();
        if (row.handler)
            packet.SuccessEvent.Add(this, row.handler);
    }
}
