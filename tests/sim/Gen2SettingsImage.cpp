/*
 * Models a controller's memory: a byte image laid out by a SettingsImageLayout, plus a map of
 * values kept outside it. Gen2ImageLayout describes generation 2 once, with its settings block as
 * a list of payload items, and BuildLocations turns a layout into a table from parameter number to
 * image offsets or to one byte and bit mask, walking the identity, information-area and settings
 * sections in image order. The constructor builds that table and then fills the image with a
 * default installation through SetRawByte and SetRawBit. Store writes request payloads through the
 * same accessors, so a payload lands at the offsets AddSettings assigned. Numbers with no byte
 * location in the table are kept in outside_, keyed by number and raw byte index.
 */
#include "Gen2SettingsImage.h"

#include "ByteOrder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zefo {

Gen2PayloadItem Gen2Byte(int number, std::size_t rawByte)
{
    Gen2PayloadItem item;
    item.kind = Gen2PayloadItem::Kind::RawByte;
    item.number = number;
    item.index = rawByte;
    return item;
}

// The byte count travels in index, which Size returns for AllBytes items.
Gen2PayloadItem Gen2AllBytes(int number, std::size_t count)
{
    Gen2PayloadItem item;
    item.kind = Gen2PayloadItem::Kind::AllBytes;
    item.number = number;
    item.index = count;
    return item;
}

Gen2PayloadItem Gen2Bits(std::array<int, 8> fromBit7)
{
    Gen2PayloadItem item;
    item.kind = Gen2PayloadItem::Kind::Bits;
    item.bits = fromBit7;
    return item;
}

// RawByte and Bits items count one byte each, AllBytes items their count: {Gen2Byte(101),
// Gen2AllBytes(405, 256)} gives 257.
std::size_t Gen2PayloadSize(const std::vector<Gen2PayloadItem>& items)
{
    std::size_t size = 0;
    for (const Gen2PayloadItem& item : items)
        size += item.Size();
    return size;
}

namespace {

using Location = Gen2SettingsImage::Location;

// Position 0 of a bits array is bit 7, so 0 maps to 0x80 and 7 to 0x01.
std::uint8_t BitMask(std::size_t fromBit7) { return static_cast<std::uint8_t>(0x80u >> fromBit7); }

// Appends to the parameter's list, creating the entry if needed, so a second call extends rather
// than replaces it.
void AddRange(std::map<int, Location>& table, int number, std::size_t offset, std::size_t count)
{
    Location& location = table[number];
    for (std::size_t i = 0; i < count; ++i)
        location.bytes.push_back(offset + i);
}

// Growing the list fills the new slots with offset 0; a parameter whose raw byte 1 is placed first
// (103, 104, 109, 117) gets its real raw byte 0 offset only when the later item is met, far away
// in the settings block.
void AddByte(std::map<int, Location>& table, int number, std::size_t rawByte, std::size_t offset)
{
    Location& location = table[number];
    if (location.bytes.size() <= rawByte)
        location.bytes.resize(rawByte + 1);
    location.bytes[rawByte] = offset;
}

// Replaces the whole location; one-bit parameters sharing a byte differ only in mask.
void AddBit(std::map<int, Location>& table, int number, std::size_t offset, std::uint8_t mask)
{
    table[number] = Location {{offset}, mask};
}

// Parameters of the identity sections: raw bytes in image order. The
// two-byte years arrive high byte first.
void AddIdentity(std::map<int, Location>& table, const ImageSections& sections)
{
    struct Entry {
        int number;
        std::size_t rawByte;
    };
    const Entry firmware[] = {{41, 0}, {42, 0}, {37, 0}, {36, 0}, {35, 1}, {35, 0},
                              {38, 0}, {39, 0}, {40, 0}, {30, 0}, {31, 0}, {32, 0}};
    const Entry bootloader[] = {{56, 0}, {57, 0}, {52, 0}, {51, 0}, {50, 1}, {50, 0}, {53, 0},
                                {54, 0}, {55, 0}, {45, 0}, {46, 0}, {47, 0}, {48, 0}, {58, 0}};
    // Entries take consecutive offsets, so parameter 35 gets raw byte 1 at firmwareInfo+4 and raw
    // byte 0 at +5, the year's high byte coming first; parameter 50 is placed the same way in the
    // boot-loader section.
    std::size_t offset = sections.firmwareInfo;
    for (const Entry& e : firmware)
        AddByte(table, e.number, e.rawByte, offset++);
    offset = sections.bootloaderInfo;
    for (const Entry& e : bootloader)
        AddByte(table, e.number, e.rawByte, offset++);
    AddRange(table, 13, sections.serialNumber, 16);
}

void AddInformationArea(std::map<int, Location>& table, const ImageSections& sections)
{
    const int entries[] = {610, 611, 612, 613, 614, 615, 620, 621, 622, 623, 624};
    // The first 20 bytes are the five four-byte working-time counters; in generation 2 the eleven
    // 11-byte entries start at 62, and the shared bit byte lands at 183 with parameter 640 at 184.
    std::size_t offset = sections.informationArea + 5 * 4;
    for (const int number : entries) {
        AddRange(table, number, offset, 11);
        offset += 11;
    }
    AddBit(table, 630, offset, 0x01);
    AddBit(table, 631, offset, 0x02);
    AddRange(table, 640, offset + 1, 1);
    AddRange(table, 21, sections.startConnectionCode, 1);
    AddRange(table, 15, sections.resetCount, 1);
    // A layout with errorListSize 0 has no parameter 80 at all.
    if (sections.errorListSize > 0)
        AddRange(table, 80, sections.errorList, sections.errorListSize);
}

// The running offset starts at the settings section and advances by each item's size, exactly as
// Store advances through a payload, so a settings byte's image offset is settings plus its payload
// position. Zero entries in a bits item are constant bits and get no location.
void AddSettings(std::map<int, Location>& table, const SettingsImageLayout& layout)
{
    std::size_t offset = layout.sections.settings;
    for (const Gen2PayloadItem& item : layout.settingsBlock) {
        switch (item.kind) {
        case Gen2PayloadItem::Kind::RawByte:
            AddByte(table, item.number, item.index, offset);
            break;
        case Gen2PayloadItem::Kind::AllBytes:
            AddRange(table, item.number, offset, item.index);
            break;
        case Gen2PayloadItem::Kind::Bits:
            for (std::size_t bit = 0; bit < 8; ++bit)
                if (item.bits[bit] != 0)
                    AddBit(table, item.bits[bit], offset, BitMask(bit));
            break;
        }
        offset += item.Size();
    }
}

} // namespace

const std::vector<Gen2PayloadItem>& Gen2SettingsImage::SettingsBlock() { return Gen2ImageLayout().settingsBlock; }

// Built once on first use; if the items do not add up to kSize - kSettings = 682 bytes the first
// call throws std::logic_error. The list here sums to 682, with 405 (256), 1210 (338), 1211 (26)
// and 1215 (5) taking 625 of them.
const SettingsImageLayout& Gen2ImageLayout()
{
    static const SettingsImageLayout layout = [] {
        SettingsImageLayout l;
        // Firmware 2.5 built 2008-03-14 10:30:00 on model 1, type 1, board 1.
        l.firmwareInfo = {2, 5, 14, 3, 0x07, 0xD8, 10, 30, 0, 1, 1, 1};
        l.serialNumber = {0x10, 0x02, 0x08, 0x03, 0x28, 0x12, 0x34, 0x52, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        std::vector<Gen2PayloadItem> b = {Gen2Byte(101), Gen2Byte(102), Gen2Byte(103, 1), Gen2Byte(104, 1)};
        for (const int n : {150, 151, 152, 153, 160, 161, 162, 163, 164})
            b.push_back(Gen2Byte(n));
        // One byte: 177 in bit 7 down to 171 in bit 1, and 222 in bit 0.
        b.push_back(Gen2Bits({177, 176, 175, 174, 173, 172, 171, 222}));
        for (const int n : {105, 106, 180, 181, 182, 107, 108})
            b.push_back(Gen2Byte(n));
        b.push_back(Gen2Byte(109, 0));
        for (const int n : {110, 111, 112, 450, 451, 452, 453, 454, 455, 456, 457, 458, 459})
            b.push_back(Gen2Byte(n));
        b.push_back(Gen2AllBytes(405, 256));
        // Only the low four bits carry parameters; bits 7..4 are always zero.
        b.push_back(Gen2Bits({0, 0, 0, 0, 224, 170, 221, 220}));
        b.push_back(Gen2Byte(115));
        b.push_back(Gen2Byte(116));
        b.push_back(Gen2Byte(109, 1));
        for (int n = 300; n <= 307; ++n)
            b.push_back(Gen2Byte(n));
        b.push_back(Gen2Byte(117, 1));
        for (const int n : {118, 119, 120, 121})
            b.push_back(Gen2Byte(n));
        b.push_back(Gen2AllBytes(1210, 338));
        b.push_back(Gen2AllBytes(1211, 26));
        b.push_back(Gen2AllBytes(1215, 5));
        // Raw byte 0 of 103, 104 and 117 sits near the end of the block, far from their raw byte
        // 1.
        b.push_back(Gen2Byte(103, 0));
        b.push_back(Gen2Byte(104, 0));
        b.push_back(Gen2Byte(117, 0));
        b.push_back(Gen2Byte(223));
        b.push_back(Gen2Byte(226));
        l.settingsBlock = std::move(b);
        if (l.Size() != Gen2SettingsImage::kSize)
            throw std::logic_error("generation-2 settings block has the wrong size");
        return l;
    }();
    return layout;
}

// Sections are added in image order; a number met again is extended by AddByte or AddRange but
// replaced by AddBit.
Gen2SettingsImage::LocationTable Gen2SettingsImage::BuildLocations(const SettingsImageLayout& layout)
{
    LocationTable table;
    AddIdentity(table, layout.sections);
    AddInformationArea(table, layout.sections);
    AddSettings(table, layout);
    return table;
}

// Uses one image of the default generation-2 layout, built on first call, so the answer never
// depends on another layout.
std::optional<Gen2SettingsImage::Location> Gen2SettingsImage::Find(int number)
{
    static const Gen2SettingsImage gen2;
    return gen2.LocationOf(number);
}

// Keeps a pointer to the layout, which must outlive this image; locations_ and image_ are declared
// before FillDefaults needs them.
Gen2SettingsImage::Gen2SettingsImage(const SettingsImageLayout& layout)
    : layout_(&layout)
    , locations_(BuildLocations(layout))
    , image_(layout.Size(), 0)
{
    FillDefaults();
}

std::optional<Gen2SettingsImage::Location> Gen2SettingsImage::LocationOf(int number) const
{
    const auto found = locations_.find(number);
    if (found == locations_.end())
        return std::nullopt;
    return found->second;
}

// For a byte location, an index past its bytes reads 0. A one-bit parameter or an unknown number
// is looked up in outside_, so RawByte on a bit parameter does not read the image bit.
std::uint8_t Gen2SettingsImage::RawByte(int number, std::size_t index) const
{
    const std::optional<Location> location = LocationOf(number);
    if (location && !location->IsBit())
        return index < location->bytes.size() ? image_[location->bytes[index]] : 0;
    const auto found = outside_.find({number, index});
    return found == outside_.end() ? 0 : found->second;
}

// The checked at() calls throw std::out_of_range for an index past the location's bytes, unlike
// RawByte, which returns 0 there.
void Gen2SettingsImage::SetRawByte(int number, std::uint8_t value, std::size_t index)
{
    const std::optional<Location> location = LocationOf(number);
    if (!location || location->IsBit()) {
        outside_[{number, index}] = value;
        return;
    }
    image_.at(location->bytes.at(index)) = value;
}

// The fallback reads outside_ at index 0, where SetRawBit keeps 1 or 0 for numbers without a bit
// location.
bool Gen2SettingsImage::RawBit(int number) const
{
    const std::optional<Location> location = LocationOf(number);
    if (location && location->IsBit())
        return (image_[location->bytes[0]] & location->mask) != 0;
    return RawByte(number) != 0;
}

void Gen2SettingsImage::SetRawBit(int number, bool set)
{
    const std::optional<Location> location = LocationOf(number);
    if (!location || !location->IsBit()) {
        outside_[{number, 0}] = set ? 1 : 0;
        return;
    }
    std::uint8_t& byte = image_[location->bytes[0]];
    // Only the parameter's mask changes; the other bits of the shared byte are kept.
    byte = static_cast<std::uint8_t>(set ? byte | location->mask : byte & ~location->mask);
}

bool Gen2SettingsImage::Store(const std::vector<Gen2PayloadItem>& items, const Bytes& payload, std::size_t from)
{
    // The length check comes first, so a short payload stores nothing; from skips the bytes before
    // the payload.
    if (payload.size() < from + Gen2PayloadSize(items))
        return false;
    std::size_t at = from;
    for (const Gen2PayloadItem& item : items) {
        switch (item.kind) {
        case Gen2PayloadItem::Kind::RawByte:
            SetRawByte(item.number, payload[at], item.index);
            break;
        case Gen2PayloadItem::Kind::AllBytes:
            for (std::size_t i = 0; i < item.index; ++i)
                SetRawByte(item.number, payload[at + i], i);
            break;
        case Gen2PayloadItem::Kind::Bits:
            for (std::size_t bit = 0; bit < 8; ++bit)
                if (item.bits[bit] != 0)
                    SetRawBit(item.bits[bit], (payload[at] & BitMask(bit)) != 0);
            break;
        }
        at += item.Size();
    }
    return true;
}

// Counter i occupies informationArea+4i..+4i+3, least significant byte first: 120 hours is 864000
// half seconds, stored as 00 2F 0D 00.
std::uint32_t Gen2SettingsImage::Counter(int index) const
{
    const std::size_t offset = layout_->sections.informationArea + 4 * static_cast<std::size_t>(index);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(image_.at(offset + i)) << (8 * i);
    return value;
}

void Gen2SettingsImage::SetCounter(int index, std::uint32_t halfSeconds)
{
    PutLittleEndian(image_, layout_->sections.informationArea + 4 * static_cast<std::size_t>(index), halfSeconds, 4);
}

// Copies the boot-loader section up to the serial number (14 bytes in generation 2) and appends
// the zero spare byte, giving kBootloaderReplySize.
Bytes Gen2SettingsImage::BootloaderReply() const
{
    const ImageSections& at = layout_->sections;
    Bytes reply(image_.begin() + static_cast<std::ptrdiff_t>(at.bootloaderInfo),
                image_.begin() + static_cast<std::ptrdiff_t>(at.serialNumber));
    reply.push_back(0x00);
    return reply;
}

Bytes Gen2SettingsImage::InformationArea() const
{
    const auto from = image_.begin() + static_cast<std::ptrdiff_t>(layout_->sections.informationArea);
    // Generation 2 returns bytes 42..296: counters, dated entries, the bit byte and parameter 640.
    return Bytes(from, from + static_cast<std::ptrdiff_t>(layout_->sections.informationAreaSize));
}

void Gen2SettingsImage::FillDefaults()
{
    const ImageSections& at = layout_->sections;
    // Boot loader 1.2 built 2008-01-02 09:15:30, four-cylinder hardware,
    // asking for a PC program of major version 2.
    const Bytes bootloader = {1, 2, 2, 1, 0x07, 0xD8, 9, 15, 30, 1, 1, 1, 4, 2};
    const Bytes& firmware = layout_->firmwareInfo;
    std::copy(firmware.begin(), firmware.end(), image_.begin() + static_cast<std::ptrdiff_t>(at.firmwareInfo));
    std::copy(bootloader.begin(), bootloader.end(), image_.begin() + static_cast<std::ptrdiff_t>(at.bootloaderInfo));
    const Bytes& serial = layout_->serialNumber;
    std::copy(serial.begin(), serial.end(), image_.begin() + static_cast<std::ptrdiff_t>(at.serialNumber));

    // Information area: 120 h on petrol, 1500 h on gas, service after 2000 h.
    const std::uint32_t hours[] = {120, 1500, 118, 1490, 2000};
    // Hours times 7200 gives half seconds; the largest, 2000 hours, is 14400000 and fits the four
    // bytes.
    for (int i = 0; i < 5; ++i)
        SetCounter(i, hours[i] * 3600 * 2);
    struct Dated {
        int number;
        int year, month, day, hour, minute;
    };
    const Dated dates[] = {{610, 2008, 4, 2, 8, 5},   {611, 2008, 4, 2, 9, 40},  {612, 2008, 4, 2, 9, 12},
                           {613, 2011, 6, 20, 16, 3}, {614, 2008, 4, 2, 9, 20},  {620, 2008, 4, 2, 9, 20},
                           {621, 2009, 5, 11, 14, 2}, {622, 2011, 6, 20, 16, 10}};
    for (const Dated& d : dates) {
        // Relies on AddInformationArea having placed every number listed. Each entry gets a
        // two-byte little-endian year, then month, day, hour, minute and a zero; its last four
        // bytes stay zero.
        const std::size_t offset = LocationOf(d.number)->bytes[0];
        PutLittleEndian(image_, offset, static_cast<std::uint32_t>(d.year), 2);
        const int rest[] = {d.month, d.day, d.hour, d.minute, 0};
        for (std::size_t i = 0; i < 5; ++i)
            image_[offset + 2 + i] = static_cast<std::uint8_t>(rest[i]);
    }
    SetRawBit(630, true);
    SetRawByte(640, 1);
    SetRawByte(21, 0x5A);
    // One stored error (pressure below the minimum), then the end mark.
    if (at.errorListSize > 0) {
        std::fill_n(image_.begin() + static_cast<std::ptrdiff_t>(at.errorList),
                    static_cast<std::ptrdiff_t>(at.errorListSize), 0xFF);
        // Filled only when the layout has an error list; every byte after the first stays 0xFF.
        image_[at.errorList] = 4;
    }

    // Settings, as raw bytes.
    struct Setting {
        int number;
        std::uint8_t raw;
    };
    const Setting settings[] = {
        {101, 1},   // 2 cylinders per coil
        {102, 3},   // 4 cylinders
        {105, 35},  // reducer at 35 degC before gas
        {106, 100}, // working pressure 1.00 bar
        {107, 50},  // minimum pressure 0.50 bar
        {108, 50},  // 500 ms off-delay at a pressure error
        {110, 10},  // 100 ms between injectors
        {111, 15},  // 1.5 ms opening and closing
        {112, 1},   // injector type
        {115, 200}, // 2000 ms
        {116, 30},  // limitation from 3.0 ms
        {118, 0xF6}, // gas at least -10 degC
        {119, 128}, // limitation duty about 50 %
        {120, 0},   // lambda probe kind
        {121, 34},  // RPM signal threshold about 2 V
        {150, 25},  {151, 75}, {152, 125}, {153, 175}, // LED thresholds 0.5 to 3.5 V
        {160, 1},   // level sensor kind
        {161, 3},   {162, 3}, // temperature sensor kinds
        {163, 4},   {164, 4}, // pressure sensor kinds
        {180, 30},  // calibration: 3.0 ms
        {181, 120}, // calibration multiplier 1.20
        {182, 30},  // calibration at 30 degC
        {223, 0},   // control mode
        {226, 20},  // heating 2.0 s
    };
    // Numbers without a byte location in this layout go to outside_ instead of the image.
    for (const Setting& s : settings)
        SetRawByte(s.number, s.raw);
    // Engine-speed pairs: hundreds, then the rest.
    struct Speed {
        int number;
        int rpm;
    };
    for (const Speed& s : {Speed {103, 1800}, Speed {104, 7000}, Speed {117, 500}}) {
        // 1800 rpm gives raw byte 1 = 18 and raw byte 0 = 0; 7000 gives 70 and 0; 500 gives 5 and
        // 0.
        SetRawByte(s.number, static_cast<std::uint8_t>(s.rpm / 100), 1);
        SetRawByte(s.number, static_cast<std::uint8_t>(s.rpm % 100), 0);
    }
    SetRawByte(109, 60, 0); // 30 s to gas after start, in half seconds
    SetRawByte(109, 0, 1);
    // Sets bits in the settings section's bits bytes: 174 and 172 in the first, 222 in its bit 0,
    // 220 in the second byte's bit 0.
    for (const int n : {174, 172, 222, 220})
        SetRawBit(n, true);
    const std::uint8_t points[] = {12, 12, 13, 13, 14, 14, 13, 13, 12, 12};
    for (int i = 0; i < 10; ++i)
        SetRawByte(450 + i, points[i]);
    for (std::size_t i = 0; i < 256; ++i)
        SetRawByte(405, static_cast<std::uint8_t>(110 + i * 30 / 255), i);
    const std::uint8_t corrections[] = {128, 131, 125, 128, 128, 128, 128, 128};
    for (int i = 0; i < 8; ++i)
        SetRawByte(300 + i, corrections[i]);
    for (std::size_t i = 0; i < 338; ++i)
        SetRawByte(1210, 128, i);
    for (std::size_t i = 0; i < 26; ++i)
        SetRawByte(1211, static_cast<std::uint8_t>(128 + (i < 10 ? 10 - i : 0)), i);
    const std::uint8_t anchors[] = {108, 128, 148, 168, 188}; // -20 to 60 degC
    for (std::size_t i = 0; i < 5; ++i)
        SetRawByte(1215, anchors[i], i);
    // Parameter 183 has no location in the generation-2 table, so this value lives in outside_.
    SetRawByte(183, 5); // calibration hysteresis 0.5 ms

    // Applied last, so a later generation's defaults override the generation-2 ones; for a one-bit
    // location only the first raw byte decides, and numbers with no location go to outside_.
    for (const SettingsImageLayout::Default& d : layout_->addedDefaults) {
        const std::optional<Location> location = LocationOf(d.number);
        if (location && location->IsBit()) {
            SetRawBit(d.number, d.raw.at(0) != 0);
            continue;
        }
        for (std::size_t i = 0; i < d.raw.size(); ++i)
            SetRawByte(d.number, d.raw[i], i);
    }
}

} // namespace zefo
