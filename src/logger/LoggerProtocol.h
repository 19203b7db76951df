#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The data logger's mailbox blocks: what goes into a request, what a reply
// holds, its configuration record and the texts made from replies.
namespace zefo::logger {

inline constexpr std::size_t kBlockSize = 512;
inline constexpr std::size_t kCrcOffset = 510;
inline constexpr std::size_t kMaxPayload = 509;
inline constexpr std::size_t kReplyDataSize = 509;

using Block = std::array<std::uint8_t, kBlockSize>;

// The codes the program sends.
namespace command {
inline constexpr std::uint8_t SetClock = 1;
inline constexpr std::uint8_t Command2 = 2;
inline constexpr std::uint8_t Version = 63;
inline constexpr std::uint8_t Status = 69;
inline constexpr std::uint8_t FirmwareWaiting = 70;
inline constexpr std::uint8_t Reset = 254;
} // namespace command

// The status code of command 69 that makes the program reset the logger.
inline constexpr std::uint8_t kStatusAskingReset = 125;

// CRC-16/XMODEM (polynomial 0x1021, initial 0, no reflection, no final XOR).
using CrcTable = std::array<std::uint16_t, 256>;
CrcTable BuildCrcTable();
std::uint16_t ComputeCrc(std::span<const std::uint8_t> data);

// The code, the payload, zeros up to byte 509 and the CRC of bytes 0..509,
// low byte first. A payload longer than 509 bytes throws std::invalid_argument.
Block BuildRequestBlock(std::uint8_t code, std::span<const std::uint8_t> payload);

// A reply block as read: `complete` is false when fewer than 512 bytes came
// or the read failed (missing bytes count as 0).
struct ReplyBlock {
    Block bytes{};
    bool complete = false;

    std::uint8_t Status() const { return bytes[0]; }
    std::uint16_t Crc() const { return static_cast<std::uint16_t>(bytes[kCrcOffset] | bytes[kCrcOffset + 1] << 8); }
    // Complete, with a CRC that holds and status 1.
    bool IsValid() const;
    // Bytes 1..509.
    std::vector<std::uint8_t> Data() const;
};

// The payload of command 1: day, month, year modulo 100, hour, minute, second.
std::vector<std::uint8_t> ClockPayload(const QDateTime& localTime);

// Firmware newer than 42.18 answers on the raw volume.
bool IsExtendedFirmware(std::uint8_t major, std::uint8_t minor);
// The version byte with a point before its last digit, then the build: 42 and 19
// give "4.2.19", 7 and 3 ".7.3".
QString FirmwareVersionText(std::uint8_t major, std::uint8_t minor);

// CONFIG.DAT: signature 55 AA AC AC at 1, a value at 5, the reply's byte offset
// on the volume at 9, the CRC of bytes 0..12 at 13 (all little-endian).
struct LoggerConfig {
    std::uint32_t configValue = 0;
    std::uint32_t replyOffset = 0;
};
inline constexpr std::size_t kConfigSize = 15;
std::optional<LoggerConfig> ParseConfig(std::span<const std::uint8_t> bytes);

// Seconds since 1980-01-01 00:00:00 as "Y-M-D h:m:s" without leading zeros.
struct LoggerTime {
    int year = 1980;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
bool IsLeapYear(int year);
LoggerTime DecodeLoggerTime(std::uint32_t seconds);
QString FormatLoggerTime(std::uint32_t seconds);

// The text of a status reply's data: code/byte/16-bit value/time.
QString StatusText(std::span<const std::uint8_t> data);

} // namespace zefo::logger
