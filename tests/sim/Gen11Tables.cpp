#include "ControllerTables.h"

#include <algorithm>
#include <stdexcept>

namespace zefo {

namespace {

ControllerTables MakeGen11Tables(bool variant)
{
    ControllerTables t = Gen10Tables();
    // Firmware 11.2 built 2019-09-05 14:20:00 on model 1, type 3, board 3
    // (board 2 in the variant).
    t.image.firmwareInfo = {11, 2, 5, 9, 0x07, 0xE3, 14, 20, 0, 1, 3, static_cast<std::uint8_t>(variant ? 2 : 3)};
    t.image.serialNumber = {0x10, 0x11, 0x19, 0x09, 0x17, 0x12, 0x34, 0x11, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    t.image.sections.errorListSize = 0;
    t.image.sections.settings = t.image.sections.errorList;
    // The half-sequence enleanment is the same setting under its new number,
    // in the block and among the defaults alike.
    std::vector<Gen2PayloadItem>& block = t.image.settingsBlock;
    for (Gen2PayloadItem& item : block) {
        if (item.kind != Gen2PayloadItem::Kind::Bits && item.number == 702)
            item.number = 703;
    }
    for (SettingsImageLayout::Default& setting : t.image.addedDefaults) {
        if (setting.number == 702)
            setting.number = 703;
    }
    if (block.back().kind != Gen2PayloadItem::Kind::Bits)
        throw std::logic_error("generation-8 settings block without its option flags at the end");
    block.back() = Gen2Bits({0, 0, 2206, 2205, 831, 2120, 1400, 825});
    block.push_back(Gen2Byte(2208));
    block.push_back(Gen2Byte(2209));
    block.push_back(Gen2Byte(2210));
    block.push_back(Gen2AllBytes(2240, 3));
    if (!variant)
        block.push_back(Gen2Byte(2999));
    if (t.image.Size() != (variant ? 1533u : 1534u))
        throw std::logic_error("generation-11 settings block has the wrong size");
    t.image.addedDefaults.push_back({2208, {20}});
    t.image.addedDefaults.push_back({2209, {0}});
    t.image.addedDefaults.push_back({2210, {0}});
    t.image.addedDefaults.push_back({2240, {0x88, 0xC6, 0xFA}}); // 0, 1, 2, ... 7
    if (!variant)
        t.image.addedDefaults.push_back({2999, {3}});

    PutPacket(t.packets, {0x1A, {}, block});
    PutPacket(t.packets, {0x4A, {}, Bytes1({703})});
    PutPacket(t.packets, {0x7E, {}, {LowBit(2206)}});
    PutPacket(t.packets, {0x7F, {}, Bytes1({2208})});
    PutPacket(t.packets, {0x81, {}, {Gen2AllBytes(2240, 3)}});
    PutPacket(t.packets, {0x83, {}, Bytes1({2999})});
    // The lambda emulation's map lives outside the image. On the board that
    // emulates the probe (the variant) its 26 settings are the image's first
    // row of the RPM correction map, which the full settings write carries
    // too; elsewhere they are kept outside the image.
    PutPacket(t.packets, {0xB4, {}, {Gen2AllBytes(905, 156)}});
    constexpr int kRpmCorrectionMap = 1210;
    constexpr std::size_t kLambdaSettings = 26;
    PutPacket(t.packets, {0xB6, {}, variant ? std::vector{Gen2AllBytes(kRpmCorrectionMap, kLambdaSettings)}
                                            : Range(2400, 2425)});
    return t;
}

} // namespace

const ControllerTables& Gen11Tables(bool variant)
{
    static const ControllerTables tables = MakeGen11Tables(false);
    static const ControllerTables variantTables = MakeGen11Tables(true);
    return variant ? variantTables : tables;
}

} // namespace zefo
