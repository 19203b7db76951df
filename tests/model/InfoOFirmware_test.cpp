/*
 * Tests the conversion of TInfoOFirmware to and from its byte form of exactly kSize bytes. A new
 * record encodes as all zeros, kRecord decodes into its fields and encodes back unchanged, and
 * FromBytes refuses any other length with TBuffer::EZefo.
 */
#include "Buffer.h"
#include "InfoOFirmware.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Model 3, type 0x0102, board 0x01020304, cylinder variant -1, generation 10,
// sub-version 255, compiled 2024-12-31 23:59:58.
const std::vector<std::uint8_t> kRecord = {
    0x03, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01,
    0xFF, 0xFF, 0xFF, 0xFF, 0x0A, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00,
    0xE8, 0x07, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00,
    0x17, 0x00, 0x00, 0x00, 0x3B, 0x00, 0x00, 0x00, 0x3A, 0x00, 0x00, 0x00,
};

} // namespace

TEST(InfoOFirmware, NewRecordIsAllZeroWithNoSupportedGeneration)
{
    const TInfoOFirmware info;
    EXPECT_EQ(info.generation, 0);
    EXPECT_EQ(info.ToBytes(), std::vector<std::uint8_t>(TInfoOFirmware::kSize, 0));
}

TEST(InfoOFirmware, DecodesAndEncodesTheFortyEightByteForm)
{
    // Checked first so that the field checks never run on a table of the wrong length.
    ASSERT_EQ(kRecord.size(), TInfoOFirmware::kSize);
    const TInfoOFirmware info = TInfoOFirmware::FromBytes(kRecord);
    EXPECT_EQ(info.model, 3);
    EXPECT_EQ(info.type, 0x0102);
    EXPECT_EQ(info.board, 0x01020304);
    EXPECT_EQ(info.cylinderVariant, -1);
    EXPECT_EQ(info.generation, 10);
    EXPECT_EQ(info.subVersion, 255);
    EXPECT_EQ(info.year, 2024);
    EXPECT_EQ(info.month, 12);
    EXPECT_EQ(info.day, 31);
    EXPECT_EQ(info.hour, 23);
    EXPECT_EQ(info.minute, 59);
    EXPECT_EQ(info.second, 58);

    // Encoding the decoded record gives back every original byte, so FromBytes and ToBytes use the
    // same layout.
    EXPECT_EQ(info.ToBytes(), kRecord);
}

TEST(InfoOFirmware, RefusesAByteFormOfAnotherLength)
{
    // Too short and too long are both refused: the length must equal kSize exactly.
    for (const std::size_t size : {std::size_t{0}, TInfoOFirmware::kSize - 1, TInfoOFirmware::kSize + 1}) {
        const std::vector<std::uint8_t> bytes(size, 0);
        EXPECT_THROW(TInfoOFirmware::FromBytes(bytes), TBuffer::EZefo) << size;
    }
}
