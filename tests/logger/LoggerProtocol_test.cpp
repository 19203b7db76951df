/*
 * Checks the pure protocol helpers without a logger. It covers request block layout and CRC, clock
 * payloads, logger time and firmware version text, the config record and the status text. Each
 * test builds its input in memory and compares against fixed expected values. Config builds a
 * well-formed config record so that single bytes can be broken on purpose.
 */
#include "LoggerProtocol.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace zefo::logger;

TEST(LoggerProtocol, VersionRequestIsCodeZerosAndCrcLowByteFirst)
{
    const Block block = BuildRequestBlock(command::Version, {});
    // Byte 0 holds the command code. Every byte up to kCrcOffset stays zero when there is no
    // payload. The CRC fills the last two bytes, low byte first.
    EXPECT_EQ(block[0], 63);
    for (std::size_t i = 1; i < kCrcOffset; ++i)
        ASSERT_EQ(block[i], 0) << i;
    EXPECT_EQ(block[510], 0x52);
    EXPECT_EQ(block[511], 0x57);
}

TEST(LoggerProtocol, CrcIsXmodem)
{
    const std::array<std::uint8_t, 9> check{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // "123456789" is the usual check string of CRC-16/XMODEM, and 0x31C3 is its expected check
    // value. Entry 1 of the table equals the polynomial 0x1021.
    EXPECT_EQ(ComputeCrc(check), 0x31C3);
    EXPECT_EQ(BuildCrcTable()[1], 0x1021);
}

TEST(LoggerProtocol, ClockPayloadIsPlainNumbers)
{
    const auto payload = ClockPayload(QDateTime(QDate(2014, 3, 5), QTime(14, 7, 9)));
    // Each field is a plain byte, not BCD. The fields are day 5, month 3, year 14 as two digits,
    // then 14:07:09.
    EXPECT_EQ(payload, (std::vector<std::uint8_t>{0x05, 0x03, 0x0E, 0x0E, 0x07, 0x09}));
    const Block block = BuildRequestBlock(command::SetClock, payload);
    // The payload follows the code byte, taking block bytes 1 to 6.
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + 1, block.begin() + 7), payload);
}

TEST(LoggerProtocol, PayloadLongerThanTheBlockIsRefused)
{
    // One code byte plus 510 payload bytes would reach past kCrcOffset, so BuildRequestBlock
    // throws rather than overwrite the CRC.
    const std::vector<std::uint8_t> payload(510, 1);
    EXPECT_THROW(BuildRequestBlock(2, payload), std::invalid_argument);
}

TEST(LoggerProtocol, LoggerTimeCountsFrom1980)
{
    // Times print without zero padding. 59 days land on 29 February because 1980 is a leap year.
    // 366 + 3 × 365 = 1461 days reach 1984-1-1, and 3661 s adds 1:1:1.
    const struct {
        std::uint32_t seconds;
        const char* text;
    } cases[] = {
        {0, "1980-1-1 0:0:0"},
        {86399, "1980-1-1 23:59:59"},
        {59 * 86400, "1980-2-29 0:0:0"},
        {366 * 86400, "1981-1-1 0:0:0"},
        {(366 + 365 + 365 + 365) * 86400 + 3661, "1984-1-1 1:1:1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatLoggerTime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(LoggerProtocol, FirmwareVersionPicksTheProtocolAndItsText)
{
    // Only versions after 42.18 are extended. The major's last digit is split off by a dot: 42
    // gives "4.2", 100 gives "10.0", and 7 gives ".7" with nothing before the dot.
    const struct {
        std::uint8_t major, minor;
        bool extended;
        const char* text;
    } cases[] = {
        {42, 18, false, "4.2.18"}, {42, 19, true, "4.2.19"}, {43, 0, true, "4.3.0"},
        {100, 0, true, "10.0.0"},  {7, 3, false, ".7.3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsExtendedFirmware(c.major, c.minor), c.extended) << int(c.major) << '.' << int(c.minor);
        EXPECT_EQ(FirmwareVersionText(c.major, c.minor), QString::fromLatin1(c.text));
    }
}

namespace {

std::vector<std::uint8_t> Config(std::uint32_t offset)
{
    // Bytes 0–4 are the signature and byte 5 is the config value. Bytes 9–12 hold the offset,
    // least significant byte first. The CRC over the first 13 bytes follows at bytes 13–14, low
    // byte first.
    std::vector<std::uint8_t> bytes{0x00, 0x55, 0xAA, 0xAC, 0xAC, 0x07, 0, 0, 0};
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(offset >> shift));
    const std::uint16_t crc = ComputeCrc(std::span(bytes).first(13));
    bytes.push_back(static_cast<std::uint8_t>(crc));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    return bytes;
}

} // namespace

TEST(LoggerProtocol, ConfigRecordNeedsLengthCrcAndSignature)
{
    const auto good = Config(0x12345);
    const auto config = ParseConfig(good);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->replyOffset, 0x12345u);
    EXPECT_EQ(config->configValue, 7u);

    auto longer = good;
    longer.push_back(0xEE);
    // Extra bytes after the 15-byte record are accepted, but 14 bytes are too few.
    EXPECT_TRUE(ParseConfig(longer));
    EXPECT_FALSE(ParseConfig(std::span(good).first(14)));
    auto badCrc = good;
    badCrc[13] ^= 1;
    EXPECT_FALSE(ParseConfig(badCrc));
    // A signature that differs, with a CRC that holds for it.
    auto badSignature = Config(0x12345);
    // The CRC is recomputed so that only the signature check can reject this record.
    badSignature[4] = 0xAD;
    const std::uint16_t crc = ComputeCrc(std::span(badSignature).first(13));
    badSignature[13] = static_cast<std::uint8_t>(crc);
    badSignature[14] = static_cast<std::uint8_t>(crc >> 8);
    EXPECT_FALSE(ParseConfig(badSignature));
}

TEST(LoggerProtocol, StatusTextJoinsTheReplyFields)
{
    std::vector<std::uint8_t> data(509, 0);
    data[0] = 7;
    data[1] = 3;
    data[2] = 0x34;
    data[3] = 0x12;
    // Multi-byte fields are little-endian. Bytes 2–3 give 0x1234 = 4660, bytes 4–7 give 86399 s,
    // and the text joins code, byte 1, 4660 and the time with "/".
    data[4] = 0x7F; // 86399 = 0x0001517F
    data[5] = 0x51;
    data[6] = 0x01;
    EXPECT_EQ(StatusText(data), QStringLiteral("7/3/4660/1980-1-1 23:59:59"));
}
