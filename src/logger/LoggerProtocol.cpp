/*
 * Implements the mailbox block format: one table-driven CRC-16 guards request blocks, reply blocks
 * and the 15-byte CONFIG.DAT record. Requests are built and replies checked here, and logger times
 * counted in seconds from the start of 1980 become calendar fields and the text of a status reply.
 */
#include "LoggerProtocol.h"

#include <algorithm>
#include <stdexcept>

namespace zefo::logger {

namespace {

constexpr std::uint16_t kPolynomial = 0x1021;
constexpr std::array<std::uint8_t, 4> kConfigSignature{0x55, 0xAA, 0xAC, 0xAC};

// The caller keeps at + 3 in range: ParseConfig has checked 15 bytes and reads at 5 and 9,
// StatusText reads at 4 of 509 data bytes.
std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8
         | static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

int DaysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month runs 1 to 12; DecodeLoggerTime never reaches 13, since its remaining days are below
    // the year's length and December ends its loop.
    return month == 2 && IsLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

} // namespace

CrcTable BuildCrcTable()
{
    // Entry i is the CRC register after feeding byte i from a zero register, most significant bit
    // first.
    CrcTable table{};
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        std::uint16_t crc = 0;
        std::uint16_t data = static_cast<std::uint16_t>(i << 8);
        for (int step = 0; step < 8; ++step) {
            const bool feedback = ((crc ^ data) & 0x8000) != 0;
            crc = static_cast<std::uint16_t>(crc << 1);
            if (feedback)
                crc ^= kPolynomial;
            data = static_cast<std::uint16_t>(data << 1);
        }
        table[i] = crc;
    }
    return table;
}

std::uint16_t ComputeCrc(std::span<const std::uint8_t> data)
{
    static const CrcTable table = BuildCrcTable();
    std::uint16_t crc = 0;
    for (const std::uint8_t byte : data)
        crc = static_cast<std::uint16_t>(table[(byte ^ (crc >> 8)) & 0xFF] ^ (crc << 8));
    return crc;
}

Block BuildRequestBlock(std::uint8_t code, std::span<const std::uint8_t> payload)
{
    if (payload.size() > kMaxPayload)
        throw std::invalid_argument("logger request payload longer than 509 bytes");
    // Zero-initialized, so bytes after the payload up to 509 stay zero.
    Block block{};
    block[0] = code;
    std::copy(payload.begin(), payload.end(), block.begin() + 1);
    // The CRC covers bytes 0 to 509, code and payload, and is stored low byte first.
    const std::uint16_t crc = ComputeCrc(std::span(block).first(kCrcOffset));
    block[kCrcOffset] = static_cast<std::uint8_t>(crc & 0xFF);
    block[kCrcOffset + 1] = static_cast<std::uint8_t>(crc >> 8);
    return block;
}

bool ReplyBlock::IsValid() const
{
    return complete && Status() == 1 && ComputeCrc(std::span(bytes).first(kCrcOffset)) == Crc();
}

std::vector<std::uint8_t> ReplyBlock::Data() const
{
    // Bytes 1 to 509: the status byte and the CRC are left out.
    return {bytes.begin() + 1, bytes.begin() + 1 + kReplyDataSize};
}

std::vector<std::uint8_t> ClockPayload(const QDateTime& localTime)
{
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    // Example: 2024 becomes 24.
    return {static_cast<std::uint8_t>(date.day()), static_cast<std::uint8_t>(date.month()),
            static_cast<std::uint8_t>(date.year() % 100), static_cast<std::uint8_t>(time.hour()),
            static_cast<std::uint8_t>(time.minute()), static_cast<std::uint8_t>(time.second())};
}

bool IsExtendedFirmware(std::uint8_t major, std::uint8_t minor)
{
    // Example: 42.18 gives false, 42.19 and 43.0 give true.
    return major > 42 || (major == 42 && minor > 18);
}

QString FirmwareVersionText(std::uint8_t major, std::uint8_t minor)
{
    QString version = QString::number(major);
    // A point before the last digit: "42" becomes "4.2", "7" becomes ".7".
    version.insert(version.size() - 1, QLatin1Char('.'));
    return version + QLatin1Char('.') + QString::number(minor);
}

std::optional<LoggerConfig> ParseConfig(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kConfigSize)
        return std::nullopt;
    // The stored CRC sits at bytes 13 and 14 and covers bytes 0 to 12; it is checked before the
    // signature.
    const std::uint16_t stored = static_cast<std::uint16_t>(bytes[13] | bytes[14] << 8);
    if (ComputeCrc(bytes.first(13)) != stored)
        return std::nullopt;
    if (!std::equal(kConfigSignature.begin(), kConfigSignature.end(), bytes.begin() + 1))
        return std::nullopt;
    return LoggerConfig{Le32(bytes, 5), Le32(bytes, 9)};
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

LoggerTime DecodeLoggerTime(std::uint32_t seconds)
{
    constexpr std::uint32_t kDay = 24 * 60 * 60;
    LoggerTime time;
    std::uint32_t days = seconds / kDay;
    std::uint32_t rest = seconds % kDay;
    // Whole years are taken off from 1980 on. Example: 31622400 seconds are 366 days, one leap
    // year, leaving 0 days of 1981, so 1981-1-1 0:0:0.
    for (;;) {
        const std::uint32_t yearDays = IsLeapYear(time.year) ? 366 : 365;
        if (days < yearDays)
            break;
        days -= yearDays;
        ++time.year;
    }
    for (;;) {
        const auto monthDays = static_cast<std::uint32_t>(DaysInMonth(time.year, time.month));
        if (days < monthDays)
            break;
        days -= monthDays;
        ++time.month;
    }
    // Remaining days count from 0, the day of the month from 1.
    time.day = static_cast<int>(days) + 1;
    time.hour = static_cast<int>(rest / 3600);
    rest %= 3600;
    time.minute = static_cast<int>(rest / 60);
    time.second = static_cast<int>(rest % 60);
    return time;
}

QString FormatLoggerTime(std::uint32_t seconds)
{
    const LoggerTime t = DecodeLoggerTime(seconds);
    return QStringLiteral("%1-%2-%3 %4:%5:%6").arg(t.year).arg(t.month).arg(t.day).arg(t.hour).arg(t.minute).arg(t.second);
}

QString StatusText(std::span<const std::uint8_t> data)
{
    // Byte 0 is the code, byte 1 shown as is, bytes 2 and 3 a little-endian value, bytes 4 to 7
    // the logger time.
    const auto value = static_cast<std::uint16_t>(data[2] | data[3] << 8);
    return QStringLiteral("%1/%2/%3/%4").arg(data[0]).arg(data[1]).arg(value).arg(FormatLoggerTime(Le32(data, 4)));
}

} // namespace zefo::logger
