#pragma once

#include "ControllerSimulator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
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

// The memory of a generation-2 controller: its 1021-byte settings image
// (identity, boot-loader information, serial number, information area,
// connection code, reset count, stored error list and the settings), plus the
// few values it keeps outside the image (the calibration hysteresis, the
// fast-reading switch of the level sensor, the gas/petrol key and the
// gas-injector activity bits).
//
// Not thread-safe: the owner serialises access.
class Gen2SettingsImage {
public:
    static constexpr std::size_t kSize = 1021;
    static constexpr std::size_t kFirmwareInfo = 0;
    static constexpr std::size_t kBootloaderInfo = 12;
    static constexpr std::size_t kSerialNumber = 26;
    static constexpr std::size_t kInformationArea = 42;
    static constexpr std::size_t kInformationAreaSize = 255;
    static constexpr std::size_t kStartConnectionCode = 297;
    static constexpr std::size_t kResetCount = 298;
    static constexpr std::size_t kErrorList = 299;
    static constexpr std::size_t kSettings = 339;
    static constexpr std::size_t kSettingsSize = 682;
    // The five working-time counters A to E (petrol, gas, petrol and gas up
    // to the last connection, service interval), 4 bytes little-endian each,
    // in half seconds.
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

    // The payload of the full settings write: the 682 bytes that the image
    // holds from kSettings on, in the same order.
    static const std::vector<Gen2PayloadItem>& SettingsBlock();
    // nullopt for a parameter the image does not hold.
    static std::optional<Location> Find(int number);

    // A realistic four-cylinder LPG installation, calibrated, firmware 2.5.
    Gen2SettingsImage();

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
    void FillDefaults();

    Bytes image_;
    std::map<std::pair<int, std::size_t>, std::uint8_t> outside_;
};

} // namespace zefo
