/*
 * Builds the generation-8 tables from a copy of the generation-7 ones, then derives generation 9,
 * generation 10 and the long-image variant, each from a copy of the previous. Generation 8 renames
 * some settings slots in place, adds new items to the settings block and checks the resulting
 * image size. It then adds defaults and packets. The later generations change only the identity or
 * one packet field. Each result is a function-local static built by its lambda on the first call.
 */
#include "ControllerTables.h"

#include <algorithm>
#include <stdexcept>

namespace zefo {

namespace {

// Generation 8 keeps these places of the generation-7 settings for its own.
void Reuse(std::vector<Gen2PayloadItem>& block, int earlier, int now)
{
    // Only non-Bits items are matched, and only the first with that number is renamed; an absent
    // number throws, so a generation-7 block that lacks one of these settings fails at the first
    // call.
    const auto found = std::find_if(block.begin(), block.end(), [earlier](const Gen2PayloadItem& item) {
        return item.kind != Gen2PayloadItem::Kind::Bits && item.number == earlier;
    });
    if (found == block.end())
        throw std::logic_error("generation-7 settings block without the setting asked for");
    found->number = now;
}

} // namespace

const ControllerTables& Gen8Tables()
{
    static const ControllerTables tables = [] {
        ControllerTables t = Gen7Tables();
        // Firmware 8.7 built 2016-03-14 09:30:00 on model 1, type 3, board 4.
        t.image.firmwareInfo = {8, 7, 14, 3, 0x07, 0xE0, 9, 30, 0, 1, 3, 4};
        t.image.serialNumber = {0x10, 0x08, 0x16, 0x03, 0x08, 0x78, 0x91, 0x28, 0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        std::vector<Gen2PayloadItem>& block = t.image.settingsBlock;
        // The adaptation-flags item is found by its second bit being 815; its first bit, 0 in
        // generation 7, becomes setting 1405.
        const auto flags = std::find_if(block.begin(), block.end(), [](const Gen2PayloadItem& item) {
            return item.kind == Gen2PayloadItem::Kind::Bits && item.bits[1] == 815;
        });
        if (flags == block.end())
            throw std::logic_error("generation-7 settings block without its adaptation flags");
        flags->bits[0] = 1405;
        for (const auto& [earlier, now] : {std::pair {1322, 823}, {1350, 1402}, {1351, 2200}, {1352, 2201},
                                           {1353, 2202}})
            Reuse(block, earlier, now);
        block.push_back(Gen2AllBytes(1216, 126));
        block.push_back(Gen2AllBytes(1217, 10));
        block.push_back(Gen2Byte(194));
        block.push_back(Gen2Bits({0, 0, 0, 2205, 831, 2120, 1400, 825}));
        // Renaming leaves the size unchanged, so the four new items make up the gap: 1429 + 126 +
        // 10 + 1 + 1 = 1567.
        if (t.image.Size() != 1567)
            throw std::logic_error("generation-8 settings block has the wrong size");
        t.image.addedDefaults.push_back({823, {23}});   // 0.45 V
        t.image.addedDefaults.push_back({1402, {60}});  // hot start from 60 degC
        t.image.addedDefaults.push_back({2200, {50}});  // 10 ms
        t.image.addedDefaults.push_back({2201, {40}});  // up to 40 degC
        t.image.addedDefaults.push_back({2202, {30}});  // up to 3000 rpm
        t.image.addedDefaults.push_back({1216, Bytes(126, 128)});
        t.image.addedDefaults.push_back({1217, {0, 20, 40, 60, 80, 100, 110, 120, 130, 140}});
        t.image.addedDefaults.push_back({194, {98}});   // 0.98 bar
        t.image.addedDefaults.push_back({1400, {1}});

        // The settings write is put again so it carries the edited block, not the generation-7
        // one.
        PutPacket(t.packets, {0x1A, {}, block});
        // The existing 0x02 packet gains setting 194 as its last byte.
        PacketOf(t.packets, 0x02).payload.push_back(Gen2Byte(194));
        PutPacket(t.packets, {0x70, {}, Bytes1({823})});
        PutPacket(t.packets, {0x71, {0x00}, {}, DeviceReply::Settings, DeviceAction::None, 0, {823}});
        PutPacket(t.packets, {0x72, {}, Bytes1({182})});
        // 0x73 carries both new arrays, 126 then 10 bytes, in block order.
        PutPacket(t.packets, {0x73, {}, {Gen2AllBytes(1216, 126), Gen2AllBytes(1217, 10)}});
        for (const auto& [command, number] : {std::pair {0x74, 825}, {0x75, 1400}, {0x77, 2120}, {0x7C, 2205}})
            PutPacket(t.packets, {static_cast<std::uint8_t>(command), {}, {LowBit(number)}});
        return t;
    }();
    return tables;
}

const ControllerTables& Gen9Tables()
{
    static const ControllerTables tables = [] {
        // Only firmware and serial differ from generation 8, so sizes and packets stay the same.
        ControllerTables t = Gen8Tables();
        // Firmware 9.2 built 2018-06-05 14:00:00 on model 1, type 3, board 4.
        t.image.firmwareInfo = {9, 2, 5, 6, 0x07, 0xE2, 14, 0, 0, 1, 3, 4};
        t.image.serialNumber = {0x10, 0x09, 0x18, 0x06, 0x11, 0x89, 0x12, 0x39, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        return t;
    }();
    return tables;
}

const ControllerTables& Gen10Tables()
{
    static const ControllerTables tables = [] {
        ControllerTables t = Gen9Tables();
        // Firmware 10.1 built 2020-02-11 11:10:00 on model 1, type 3, board 4.
        t.image.firmwareInfo = {10, 1, 11, 2, 0x07, 0xE4, 11, 10, 0, 1, 3, 4};
        t.image.serialNumber = {0x10, 0x10, 0x20, 0x02, 0x26, 0x91, 0x23, 0x41, 0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        return t;
    }();
    return tables;
}

// Gen10Controller picks these tables when built with longImage, and then appends the zero byte to
// its image.
const ControllerTables& Gen10LongImageTables()
{
    static const ControllerTables tables = [] {
        ControllerTables t = Gen10Tables();
        // The settings write ends with the image's trailing zero byte.
        PacketOf(t.packets, 0x1A).verbatim = 1;
        return t;
    }();
    return tables;
}

} // namespace zefo
