/*
 * Checks TBuffer's typed reads and writes, which advance a byte position and throw, leaving the
 * position unchanged, when too few bytes remain. Also checks its byte swapping and its copying
 * into another buffer.
 */
#include "Buffer.h"

#include <gtest/gtest.h>

TEST(Buffer, TypedReadsAreBoundsTested)
{
    TBuffer buffer;
    buffer.fromVector({0x78, 0x56, 0x34, 0x12});
    std::uint32_t pos = 0;
    std::int32_t value = 0;
    // Bytes are read low byte first: 78 56 34 12 gives 0x12345678, and pos moves by four.
    buffer.valueFromBuffer(pos, value);
    EXPECT_EQ(value, 0x12345678);
    EXPECT_EQ(pos, 4u);

    std::uint8_t byte = 0;
    try {
        buffer.valueFromBuffer(pos, byte);
        FAIL();
    } catch (const TBuffer::EEndOfBuffer& e) {
        EXPECT_STREQ(e.what(), "QM ZEFO exception; End of buffer exception; Zbyt malo danych w buforze!");
    }
    EXPECT_EQ(pos, 4u);

    pos = 3;
    // Two bytes written from position 3 of a four-byte buffer would end one byte past the end.
    EXPECT_THROW(buffer.valueToBuffer(pos, std::uint16_t{1}), TBuffer::EZefo);
    EXPECT_EQ(pos, 3u);
}

TEST(Buffer, ByteSwapAndCopies)
{
    std::uint16_t word = 0x1234;
    EXPECT_EQ(*TBuffer::byteSwap(&word), 0x3412);
    std::uint32_t dword = 0x11223344;
    EXPECT_EQ(*TBuffer::byteSwap(&dword), 0x44332211u);

    TBuffer source;
    source.fromVector({1, 2, 3});
    TBuffer target(2), empty(0);
    std::uint32_t pos = 1;
    // The copy takes as many bytes as the target holds, starting at pos: two bytes from position 1
    // give {2, 3} and leave pos at 3.
    source.bufferFromBuffer(pos, &target);
    EXPECT_EQ(pos, 3u);
    std::vector<std::uint8_t> out;
    target.toVector(out);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{2, 3}));
    source.bufferFromBuffer(pos, &empty); // nothing to copy, even at the end
    EXPECT_EQ(pos, 3u);
    EXPECT_THROW(source.bufferFromBuffer(pos, &target), TBuffer::EEndOfBuffer);
}
