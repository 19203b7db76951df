/*
 * Defines the generation-2 command table: for each command byte a byte list, the payload items its
 * request carries, and optionally a reply kind, an action and a size. The helpers build payload
 * item lists and let callers find or replace a packet by command. The table is built once and
 * holds the generation-2 layout, whose settings block is reused as the payload of command 0x1A, so
 * a full settings write maps onto the image in order.
 */
#include "ControllerTables.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zefo {

// Only bit 0 carries the parameter; the other seven bits are constant zeros, so its mask is 0x01.
Gen2PayloadItem LowBit(int number) { return Gen2Bits({0, 0, 0, 0, 0, 0, 0, number}); }

// One item per number, each its raw byte 0, in the given order.
std::vector<Gen2PayloadItem> Bytes1(std::initializer_list<int> numbers)
{
    std::vector<Gen2PayloadItem> items;
    for (const int n : numbers)
        items.push_back(Gen2Byte(n));
    return items;
}

// Raw byte 1 is sent before raw byte 0, as the engine-speed and delay pairs are kept.
std::vector<Gen2PayloadItem> HighFirst(int number) { return {Gen2Byte(number, 1), Gen2Byte(number, 0)}; }

// Inclusive at both ends: Range(450, 459) gives ten items, and first > last gives none.
std::vector<Gen2PayloadItem> Range(int first, int last)
{
    std::vector<Gen2PayloadItem> items;
    for (int n = first; n <= last; ++n)
        items.push_back(Gen2Byte(n));
    return items;
}

// Returns the first packet with the command, or throws std::logic_error; the reference is
// invalidated if the vector later reallocates, as PutPacket's push_back can do.
DevicePacket& PacketOf(std::vector<DevicePacket>& packets, std::uint8_t command)
{
    const auto found = std::find_if(packets.begin(), packets.end(),
                                    [command](const DevicePacket& packet) { return packet.command == command; });
    if (found == packets.end())
        throw std::logic_error("packet table without the command asked for");
    return *found;
}

// Replaces the first packet with the same command, otherwise appends, so each call leaves at most
// as many entries per command as before plus one new command.
void PutPacket(std::vector<DevicePacket>& packets, DevicePacket packet)
{
    const auto same = std::find_if(packets.begin(), packets.end(),
                                   [&](const DevicePacket& p) { return p.command == packet.command; });
    if (same == packets.end())
        packets.push_back(std::move(packet));
    else
        *same = std::move(packet);
}

const ControllerTables& Gen2Tables()
{
    using A = DeviceAction;
    using R = DeviceReply;
    // Built on first call; it calls Gen2ImageLayout, whose size check can throw. Several bit
    // parameters here (1310, 1061..1068, 1091) have no location in the generation-2 image, so
    // storing them puts them in outside_.
    static const ControllerTables tables {
        Gen2ImageLayout(),
        {
            {0x01, {0x01}, {}, R::Live},
            {0x02, {}, Bytes1({106, 180, 181, 182, 107}), R::Ack, A::FinishCalibration},
            {0x03, {}, {Gen2Bits({0, 0, 0, 0, 0, 0, 172, 1310}), Gen2Bits({1068, 1067, 1066, 1065, 1064, 1063, 1062, 1061})},
             R::Ack, A::GasKey},
            {0x05, {0x00}, {}, R::Image, A::AbortCalibration},
            {0x08, {0x08}, {}, R::Bootloader},
            {0x0A, {}, Bytes1({101})},
            {0x0B, {}, {Gen2AllBytes(405, 256)}},
            {0x0C, {0x00, 0x01}, {}, R::Image},
            {0x0D, {}, Bytes1({150, 151, 152, 153, 160})},
            {0x0E, {}, Bytes1({112})},
            {0x0F, {}, Bytes1({105})},
            {0x10, {0x00}, {}, R::Ack, A::ClearErrors},
            {0x12, {}, Bytes1({163})},
            {0x13, {}, Bytes1({161})},
            {0x17, {}, {LowBit(171)}},
            {0x18, {}, Bytes1({162})},
            {0x19, {}, Bytes1({180, 183, 181}), R::Ack, A::CalibrationValues},
            {0x1A, {}, Gen2ImageLayout().settingsBlock},
            {0x1B, {}, Bytes1({102})},
            {0x1E, {}, Bytes1({107})},
            {0x1F, {}, Bytes1({108})},
            {0x20, {}, Range(450, 459)},
            {0x21, {}, {LowBit(173)}},
            {0x22, {}, HighFirst(109)},
            {0x23, {}, Bytes1({110})},
            {0x24, {}, Bytes1({111})},
            {0x25, {}, {}, R::Ack, A::StartCalibration},
            {0x26, {}, {}, R::Image},
            {0x27, {}, Bytes1({164})},
            {0x28, {}, {LowBit(175)}},
            {0x29, {}, {LowBit(176)}},
            {0x2A, {0x01, 0x02}, {}, R::Ack, A::ClearMap},
            {0x2B, {}, Bytes1({106})},
            {0x2D, {}, {LowBit(177)}},
            {0x2E, {}, {LowBit(220)}},
            {0x2F, {}, Bytes1({115})},
            {0x30, {}, Bytes1({116})},
            {0x31, {}, {LowBit(1091)}},
            {0x33, {}, {LowBit(221)}},
            {0x34, {}, {}},
            {0x35, {}, Range(300, 307)},
            {0x37, {}, Bytes1({118})},
            {0x38, {}, Bytes1({119})},
            {0x39, {}, Bytes1({120})},
            {0x3A, {}, Bytes1({121})},
            {0x3B, {}, {}, R::InformationArea, A::WriteInformationArea, Gen2ImageLayout().sections.informationAreaSize},
            {0x3C, {}, {}},
            {0x3D, {}, {LowBit(170)}},
            {0x3E, {}, {Gen2AllBytes(1210, 338)}},
            {0x3F, {}, {Gen2AllBytes(1211, 26), Gen2AllBytes(1215, 5)}},
            {0x40, {}, HighFirst(103)},
            {0x41, {}, HighFirst(104)},
            {0x42, {}, HighFirst(117)},
            {0x43, {}, Bytes1({223})},
            {0x44, {}, Bytes1({226})},
            {0x45, {}, {LowBit(224)}},
        },
    };
    return tables;
}

} // namespace zefo
