#pragma once

#include "ControllerSimulator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zefo {

// One entry of a request payload as a generation-2 controller reads it: a
// raw byte of a parameter, several raw bytes of one parameter, or one byte
// whose eight bits belong to up to eight one-bit parameters. Parameters are
// named by their number.
struct Gen2PayloadItem {
    enum class Kind { RawByte, AllBytes, Bits };
    Kind kind = Kind::RawByte;
    int number = 0;
    std::size_t index = 0; // RawByte: raw byte index; AllBytes: byte count
    // Bits: the parameter of bit 7 first, bit 0 last; 0 is a constant zero bit.
    std::array<int, 8> bits {};

    std::size_t Size() const { return kind == Kind::AllBytes ? index : 1; }
};

Gen2PayloadItem Gen2Byte(int number, std::size_t rawByte = 0);
Gen2PayloadItem Gen2AllBytes(int number, std::size_t count);
Gen2PayloadItem Gen2Bits(std::array<int, 8> fromBit7);
std::size_t Gen2PayloadSize(const std::vector<Gen2PayloadItem>& items);

// Where a controller of generations 2 and later keeps each section of its
// settings image. The settings section runs to the end of the image.
struct ImageSections {
    std::size_t firmwareInfo = 0;    // 12 bytes
    std::size_t bootloaderInfo = 12; // 14 bytes
    std::size_t serialNumber = 26;   // 16 bytes
    std::size_t informationArea = 42;
    std::size_t informationAreaSize = 255;
    std::size_t startConnectionCode = 297;
    std::size_t resetCount = 298;
    std::size_t errorList = 299;
    std::size_t errorListSize = 40; // 0: the image holds no stored error list
    std::size_t settings = 339;
};

// The settings image of one generation as data: its sections, the payload of
// its full settings write (which the settings section holds in the same
// order) and the identity it reports.
struct SettingsImageLayout {
    ImageSections sections;
    std::vector<Gen2PayloadItem> settingsBlock;
    // The 12 identification bytes of the running firmware: major and minor
    // version, build day, month, year (high byte first), hour, minute,
    // second, model, controller type, board version.
    Bytes firmwareInfo;
    // The 16 bytes of the serial number: production line, model, the
    // production date as BCD year (from 2000), month and day, a BCD running
    // number, then unused bytes at 0xFF. Binary, not text.
    Bytes serialNumber;
    // Raw bytes of the settings a later generation adds (for a one-bit
    // parameter the first byte tells the bit), set over the generation-2
    // installation.
    struct Default {
        int number;
        Bytes raw;
    };
    std::vector<Default> addedDefaults;

    std::size_t Size() const { return sections.settings + Gen2PayloadSize(settingsBlock); }
};

const SettingsImageLayout& Gen2ImageLayout();

// The memory of a controller: its settings image (identity, boot-loader
// information, serial number, information area, connection code, reset
// count, stored error list and the settings) laid out as its generation's
// layout says, plus the few values it keeps outside the image (the
// calibration hysteresis, the fast-reading switch of the level sensor, the
// gas/petrol key and the gas-injector activity bits).
//
// Not thread-safe: the owner serialises access.
class Gen2SettingsImage {
public:
    // The generation-2 image.
    static constexpr std::size_t kSize = 1021;
    static constexpr std::size_t kFirmwareInfo = ImageSections {}.firmwareInfo;
    static constexpr std::size_t kBootloaderInfo = ImageSections {}.bootloaderInfo;
    static constexpr std::size_t kSerialNumber = ImageSections {}.serialNumber;
    static constexpr std::size_t kInformationArea = ImageSections {}.informationArea;
    static constexpr std::size_t kInformationAreaSize = ImageSections {}.informationAreaSize;
    static constexpr std::size_t kStartConnectionCode = ImageSections {}.startConnectionCode;
    static constexpr std::size_t kResetCount = ImageSections {}.resetCount;
    static constexpr std::size_t kErrorList = ImageSections {}.errorList;
    static constexpr std::size_t kSettings = ImageSections {}.settings;
    static constexpr std::size_t kSettingsSize = kSize - kSettings;
    // The five working-time counters A to E (petrol, gas, petrol and gas up
    // to the last connection, service interval), 4 bytes little-endian each,
    // in half seconds, at the start of the information area.
    static constexpr std::size_t kCounters = kInformationArea;
    // The boot-loader information reply: 14 bytes as in the image, then one
    // spare byte.
    static constexpr std::size_t kBootloaderReplySize = 15;

    // Where a parameter's raw data sit in the image: the offset of raw byte
    // 0, 1, ... (a two-byte value may have its bytes far apart); for a
    // one-bit parameter the single byte and the bit's mask.
    struct Location {
        std::vector<std::size_t> bytes;
        std::uint8_t mask = 0;
        bool IsBit() const { return mask != 0; }
    };

    // The payload of the generation-2 full settings write: the 682 bytes
    // that the image holds from kSettings on, in the same order.
    static const std::vector<Gen2PayloadItem>& SettingsBlock();
    // Where the generation-2 image holds a parameter; nullopt for a
    // parameter it does not hold.
    static std::optional<Location> Find(int number);

    // A realistic four-cylinder LPG installation, calibrated, with the
    // layout's identity. Settings the layout adds to generation 2's read 0.
    explicit Gen2SettingsImage(const SettingsImageLayout& layout = Gen2ImageLayout());

    const SettingsImageLayout& Layout() const { return *layout_; }
    // Where this image holds a parameter.
    std::optional<Location> LocationOf(int number) const;

    const Bytes& Image() const { return image_; }
    std::uint8_t At(std::size_t offset) const { return image_.at(offset); }
    void Set(std::size_t offset, std::uint8_t value) { image_.at(offset) = value; }

    // A parameter's raw byte or bit, from the image or from the values kept
    // outside it. Unknown numbers read 0 and are kept outside the image.
    std::uint8_t RawByte(int number, std::size_t index = 0) const;
    void SetRawByte(int number, std::uint8_t value, std::size_t index = 0);
    bool RawBit(int number) const;
    void SetRawBit(int number, bool set);

    // Stores a request payload (the bytes after lead and command byte, or
    // after the constant third byte) item by item; false when it is short.
    bool Store(const std::vector<Gen2PayloadItem>& items, const Bytes& payload, std::size_t from);

    // Working-time counter 0..4 (A..E) in half seconds.
    std::uint32_t Counter(int index) const;
    void SetCounter(int index, std::uint32_t halfSeconds);

    Bytes BootloaderReply() const;
    Bytes InformationArea() const;

private:
    using LocationTable = std::map<int, Location>;
    static LocationTable BuildLocations(const SettingsImageLayout& layout);
    void FillDefaults();

    const SettingsImageLayout* layout_;
    LocationTable locations_;
    Bytes image_;
    std::map<std::pair<int, std::size_t>, std::uint8_t> outside_;
};

} // namespace zefo
