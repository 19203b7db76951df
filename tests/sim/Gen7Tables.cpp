/*
 * Builds the generation-7 controller tables once by copying the generation-6 tables and extending
 * them. The copy gets a new firmware and serial identity, more items in the settings block,
 * default values for the settings those items add, and the packets that read or write them. The
 * lambda runs on the first call and fills a function-local static. Every later call, and
 * Gen8Tables, which copies the result, sees that same object.
 */
#include "ControllerTables.h"

#include <stdexcept>

namespace zefo {

const ControllerTables& Gen7Tables()
{
    static const ControllerTables tables = [] {
        ControllerTables t = Gen6Tables();
        // Firmware 7.5 built 2014-05-20 10:45:00 on model 1, type 3, board 4.
        t.image.firmwareInfo = {7, 5, 20, 5, 0x07, 0xDE, 10, 45, 0, 1, 3, 4};
        t.image.serialNumber = {0x10, 0x07, 0x14, 0x05, 0x12, 0x67, 0x89, 0x17, 0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        std::vector<Gen2PayloadItem>& block = t.image.settingsBlock;
        block.push_back(Gen2AllBytes(1230, 43));
        block.push_back(Gen2Bits({0, 815, 813, 1357, 1336, 1333, 1326, 1232}));
        for (const int number : {1322, 1320, 1324, 1328, 1330, 1334, 1350, 1351, 1352, 1353, 1355})
            block.push_back(Gen2Byte(number));
        block.push_back(Gen2AllBytes(1380, 12));
        block.push_back(Gen2AllBytes(1381, 12));
        // A guard on the item list above: any change that makes the image other than 1429 bytes
        // throws on the first call.
        if (t.image.Size() != 1429)
            throw std::logic_error("generation-7 settings block has the wrong size");
        t.image.addedDefaults.push_back({1320, {10}});  // release at 1.6 bar
        t.image.addedDefaults.push_back({1324, {15}});  // OBD adaptation from 1500 rpm
        t.image.addedDefaults.push_back({1330, {20}});  // 5 per second
        t.image.addedDefaults.push_back({1334, {1}});
        t.image.addedDefaults.push_back({1355, {5}});
        t.image.addedDefaults.push_back({1380, {20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42}});
        t.image.addedDefaults.push_back({1381, {60, 64, 68, 72, 76, 80, 84, 88, 92, 96, 98, 100}});

        PutPacket(t.packets, {0x1A, {}, block});
        PutPacket(t.packets, {0x4D, {}, {Gen2Bits({0, 0, 0, 0, 0, 813, 1232, 720})}});
        PutPacket(t.packets, {0x5F, {}, {Gen2AllBytes(1230, 43)}});
        // Each pair maps a command code to the one setting its packet carries as a single byte.
        for (const auto& [command, number] : {std::pair {0x61, 1320}, {0x62, 1324}, {0x64, 1328}, {0x65, 1330},
                                              {0x67, 1334}})
            PutPacket(t.packets, {static_cast<std::uint8_t>(command), {}, Bytes1({number})});
        // These commands carry only the low bit of their setting.
        for (const auto& [command, number] : {std::pair {0x63, 1326}, {0x66, 1333}, {0x68, 1336}, {0x6C, 1357},
                                              {0x6D, 815}})
            PutPacket(t.packets, {static_cast<std::uint8_t>(command), {}, {LowBit(number)}});
        return t;
    }();
    return tables;
}

} // namespace zefo
