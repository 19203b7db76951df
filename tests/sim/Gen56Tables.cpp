/*
 * Builds generation 5's tables from generation 4's, and generation 6's from generation 5's, each
 * once on first use. Each one appends single-byte settings to the settings block and checks the
 * resulting image size, throwing std::logic_error on a mismatch. It then adds defaults for the new
 * settings and puts packet 0x1A again so that it lists the grown block. Finally it adds its own
 * write packets; generation 6 also turns packet 0x02 into a reply of settings.
 */
#include "ControllerTables.h"

#include <algorithm>
#include <stdexcept>

namespace zefo {

namespace {

// The flags byte of the settings, the one whose bit 6 is 725.
Gen2PayloadItem& FlagsByte(std::vector<Gen2PayloadItem>& block)
{
    // Bit 1 holds 725 since generation 4's WidenFlagsByte, which also leaves bit 0 as 0.
    const auto flags = std::find_if(block.begin(), block.end(), [](const Gen2PayloadItem& item) {
        return item.kind == Gen2PayloadItem::Kind::Bits && item.bits[1] == 725;
    });
    if (flags == block.end())
        throw std::logic_error("generation-4 settings block without its flags byte");
    // A reference into the block, valid only until the block's vector grows.
    return *flags;
}

void Append(std::vector<Gen2PayloadItem>& block, std::initializer_list<int> numbers)
{
    // Each number becomes one single-byte item, so the image grows by one byte per number.
    for (const int number : numbers)
        block.push_back(Gen2Byte(number));
}

} // namespace

const ControllerTables& Gen5Tables()
{
    static const ControllerTables tables = [] {
        ControllerTables t = Gen4Tables();
        // Firmware 5.2 built 2012-03-14 11:20:30 on model 1, type 2, board 3.
        t.image.firmwareInfo = {5, 2, 14, 3, 0x07, 0xDC, 11, 20, 30, 1, 2, 3};
        t.image.serialNumber = {0x10, 0x05, 0x12, 0x03, 0x19, 0x45, 0x67, 0x85, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        // One byte more: 1346 + 1 = 1347.
        Append(t.image.settingsBlock, {730});
        if (t.image.Size() != 1347)
            throw std::logic_error("generation-5 settings block has the wrong size");
        t.image.addedDefaults.push_back({730, {6}}); // adaptation from about 4.7 %

        // The block now ends with 730, so the full-settings packet is put again with it.
        PutPacket(t.packets, {0x1A, {}, t.image.settingsBlock});
        PutPacket(t.packets, {0x55, {}, Bytes1({730})});
        return t;
    }();
    return tables;
}

const ControllerTables& Gen6Tables()
{
    static const ControllerTables tables = [] {
        ControllerTables t = Gen5Tables();
        // Firmware 6.1 built 2013-09-02 08:15:00 on model 1, type 2, board 4.
        t.image.firmwareInfo = {6, 1, 2, 9, 0x07, 0xDD, 8, 15, 0, 1, 2, 4};
        t.image.serialNumber = {0x10, 0x06, 0x13, 0x09, 0x23, 0x56, 0x78, 0x96, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        std::vector<Gen2PayloadItem>& block = t.image.settingsBlock;
        // Fills the unused bit 0 of the flags byte. This must run before Append, whose push_back
        // may reallocate the block and leave this reference dangling.
        FlagsByte(block).bits[0] = 900;
        // Three bytes more: 1347 + 3 = 1350.
        Append(block, {901, 910, 911});
        if (t.image.Size() != 1350)
            throw std::logic_error("generation-6 settings block has the wrong size");
        t.image.addedDefaults.push_back({901, {123}}); // emulation from 0.6 V, switched off
        t.image.addedDefaults.push_back({910, {128}}); // no demanded correction
        t.image.addedDefaults.push_back({911, {128}});

        PutPacket(t.packets, {0x1A, {}, block});
        // Sends 901's byte, then a byte whose bit 0 carries 900 and whose other bits are zero.
        PutPacket(t.packets, {0x58, {}, {Gen2Byte(901), Gen2Bits({900, 0, 0, 0, 0, 0, 0, 0})}});
        PutPacket(t.packets, {0x59, {}, Bytes1({910, 911})});
        // A reference into t.packets, so the changes below alter the stored 0x02 packet itself.
        DevicePacket& calibrationValues = PacketOf(t.packets, 0x02);
        calibrationValues.reply = DeviceReply::Settings;
        calibrationValues.replySettings = {910, 911};
        return t;
    }();
    return tables;
}

} // namespace zefo
