#include "ControllerTables.h"

#include <algorithm>
#include <stdexcept>

namespace zefo {

namespace {

// The flags byte of the settings: generation 4 uses three bits that
// generation 2 leaves 0 (the one holding the heater switch 224).
void WidenFlagsByte(std::vector<Gen2PayloadItem>& block)
{
    const auto flags = std::find_if(block.begin(), block.end(), [](const Gen2PayloadItem& item) {
        return item.kind == Gen2PayloadItem::Kind::Bits && item.bits[4] == 224;
    });
    if (flags == block.end())
        throw std::logic_error("generation-2 settings block without its flags byte");
    *flags = Gen2Bits({0, 725, 720, 715, 224, 170, 221, 220});
}

Gen2PayloadItem Banks() { return Gen2Bits({2018, 2017, 2016, 2015, 2014, 2013, 2012, 2011}); }

std::vector<Gen2PayloadItem> AddedSettings()
{
    return {Gen2Byte(700), Gen2Byte(701), Gen2AllBytes(705, 256), Gen2Byte(710), Gen2Byte(702),
            Gen2AllBytes(706, 61), Gen2Byte(723), Banks(), Gen2Byte(721, 0), Gen2Byte(721, 1)};
}

// Address tables of the correction map: entry i holds the axis segment it
// falls in, a segment every 10 injection-time entries (0.1 ms each) and
// every 5 speed entries (100 rpm each). The controller keeps an
// injection-time segment as it is and a speed segment as 13 times its number.
Bytes AddressTable(std::size_t size, std::size_t step, std::size_t last, std::size_t rawPerSegment)
{
    Bytes table(size);
    for (std::size_t i = 0; i < size; ++i)
        table[i] = static_cast<std::uint8_t>(std::min(i / step, last) * rawPerSegment);
    return table;
}

} // namespace

const ControllerTables& Gen4Tables()
{
    static const ControllerTables tables = [] {
        ControllerTables t = Gen3Tables();
        // Firmware 4.2 built 2011-02-08 09:40:20 on model 1, type 2, board 3.
        t.image.firmwareInfo = {4, 2, 8, 2, 0x07, 0xDB, 9, 40, 20, 1, 2, 3};
        t.image.serialNumber = {0x10, 0x04, 0x11, 0x02, 0x14, 0x34, 0x56, 0x74, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        std::vector<Gen2PayloadItem>& block = t.image.settingsBlock;
        WidenFlagsByte(block);
        const std::vector<Gen2PayloadItem> added = AddedSettings();
        block.insert(block.end(), added.begin(), added.end());
        if (t.image.Size() != 1346)
            throw std::logic_error("generation-4 settings block has the wrong size");
        t.image.addedDefaults = {
            {700, {10}},                         // additional injections cut at 1.0
            {701, {115}},                        // about 10 % leaner after start
            {702, {122}},                        // about 5 % leaner at half sequence
            {705, AddressTable(256, 10, 25, 1)},
            {706, AddressTable(61, 5, 12, 13)},
            {710, {90}},                         // at most 90 % load on gas
            {715, {1}},                          // speed filter on
            {720, {1}},                          // adaptation on
            {723, {109}},                        // about 15 % leaner after a power drop
            {2013, {1}},                         // injectors 3 and 4 on bank 2
            {2014, {1}},
            {721, {0x96, 0x00}},                 // for 1.5 s
        };

        PutPacket(t.packets, {0x1A, {}, block});
        PutPacket(t.packets, {0x46, {}, Bytes1({700})});
        PutPacket(t.packets, {0x47, {}, Bytes1({701})});
        PutPacket(t.packets, {0x48, {}, {Gen2AllBytes(705, 256)}});
        PutPacket(t.packets, {0x49, {}, Bytes1({710})});
        PutPacket(t.packets, {0x4A, {}, Bytes1({702})});
        PutPacket(t.packets, {0x4B, {}, {Gen2AllBytes(706, 61)}});
        PutPacket(t.packets, {0x4C, {}, {LowBit(715)}});
        PutPacket(t.packets, {0x4D, {}, {LowBit(720)}});
        PutPacket(t.packets, {0x4E, {}, Bytes1({723})});
        PutPacket(t.packets, {0x50, {}, {LowBit(725)}});
        PutPacket(t.packets, {0x51, {}, {Banks()}});
        PutPacket(t.packets, {0x53, {}, {Gen2Byte(721, 0), Gen2Byte(721, 1)}});
        return t;
    }();
    return tables;
}

} // namespace zefo
