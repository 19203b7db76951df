/*
 * Tests a byte stream that writes and reads little-endian ints and doubles, count-prefixed byte
 * vectors, strings with a length byte padded to a width, and fixed-width strings. It also covers
 * reads of truncated input, appending one stream to another, and saving and loading whole files.
 * The file-backed reader in the last test reads straight from disk. Hex builds expected bytes from
 * readable literals, and StreamOf builds streams preloaded with input.
 */
#include "SerializacjaDanych.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Lets expected encodings be written as hex text, such as "01000000" for the four bytes of int 1.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// Returns a stream holding the given bytes. The tests read from it at once, so reading starts at
// the first of these bytes.
std::unique_ptr<TSerializacjaDanych> StreamOf(const QByteArray& bytes)
{
    auto s = std::make_unique<TSerializacjaDanych>();
    s->SetBytes(bytes);
    return s;
}

} // namespace

TEST(SerializacjaDanych, PrimitivesByteForByte)
{
    struct Case { const char* name; std::function<void(TSerializacjaDanych&)> write; const char* hex; };
    // Worked encodings: "abc" at width 5 is the length byte 03, the three characters and two zero
    // pad bytes, six bytes in all. A string longer than its width keeps all its bytes, so
    // "abcdefg" gives 07 and seven bytes. A fixed string has no length byte and is cut or
    // zero-padded to its width.
    const Case cases[] = {
        {"int 1", [](auto& s) { s.WriteInt(1); }, "01000000"},
        {"int -1", [](auto& s) { s.WriteInt(-1); }, "ffffffff"},
        {"double 1.0", [](auto& s) { s.WriteDouble(1.0); }, "000000000000f03f"},
        {"vector", [](auto& s) { s.WriteVector({0x0A, 0x0B, 0x0C}); }, "030000000a0b0c"},
        {"empty vector", [](auto& s) { s.WriteVector({}); }, "00000000"},
        {"short string", [](auto& s) { s.WriteShortString("abc", 5); }, "036162630000"},
        {"empty short string", [](auto& s) { s.WriteShortString("", 10); }, "0000000000000000000000"},
        {"long short string", [](auto& s) { s.WriteShortString("abcdefg", 5); }, "0761626364656667"},
        {"fixed string", [](auto& s) { s.WriteFixedString("abc", 5); }, "6162630000"},
        {"cut fixed string", [](auto& s) { s.WriteFixedString("abcdef", 3); }, "616263"},
        {"bools and byte", [](auto& s) { s.WriteBool(true); s.WriteBool(false); s.WriteByte(0xAB); }, "0100ab"},
    };
    for (const auto& c : cases) {
        // A fresh stream for each case, so one case's bytes never leak into the next comparison.
        TSerializacjaDanych s;
        c.write(s);
        EXPECT_EQ(s.GetBytes(), Hex(c.hex)) << c.name;
    }
}

TEST(SerializacjaDanych, ReadsReturnWhatWasWritten)
{
    TSerializacjaDanych s;
    s.WriteInt(-123456);
    s.WriteDouble(-2.5);
    s.WriteVector({1, 2, 3});
    s.WriteShortString("abcdefg", 5);
    s.WriteFixedString("xy", 4);
    s.WriteBool(true);
    // Writes leave the position at the end, so the stream must be rewound before reading.
    s.SetPosition(0);
    EXPECT_EQ(s.ReadInt(), -123456);
    EXPECT_EQ(s.ReadDouble(), -2.5);
    EXPECT_EQ(s.ReadVector(), (std::vector<std::uint8_t>{1, 2, 3}));
    // The length byte 7 wins over width 5, matching the uncut write above.
    EXPECT_EQ(s.ReadShortString(5), QByteArray("abcdefg"));
    EXPECT_EQ(s.ReadFixedString(4), QByteArray("xy\0\0", 4));
    EXPECT_EQ(s.ReadBool(), 1);
    // 4 + 8 + 7 + 8 + 4 + 1 bytes were written and all of them were read back.
    EXPECT_EQ(s.GetRemaining(), 0);
}

TEST(SerializacjaDanych, TruncatedDataRaisesWithoutReadingBeyondIt)
{
    auto s = StreamOf(Hex("010203"));
    EXPECT_THROW(s->ReadInt(), EReadError);
    // A failed read still advances past the bytes it found.
    EXPECT_EQ(s->GetRemaining(), 0); // the three bytes were consumed

    // A vector whose count promises more than the stream holds.
    auto v = StreamOf(Hex("05000000aabb"));
    EXPECT_THROW(v->ReadVector(), EReadError);

    // A count above the limit reads as empty and stops on the first data byte.
    TSerializacjaDanych big;
    big.WriteInt(100001);
    big.WriteByte(0x42);
    big.SetPosition(0);
    // The count 100001 yields an empty vector and leaves the position just after the four count
    // bytes, so the next byte is still readable.
    EXPECT_TRUE(big.ReadVector().empty());
    EXPECT_EQ(big.GetPosition(), 4);
    EXPECT_EQ(big.ReadByte(), 0x42);

    // A negative count is refused, not allocated.
    auto negative = StreamOf(Hex("ffffffff"));
    // ffffffff is the count -1, which throws std::length_error rather than EReadError.
    EXPECT_THROW(negative->ReadVector(), std::length_error);
}

TEST(SerializacjaDanych, StringReadsStopAtTheEndOfData)
{
    auto fixed = StreamOf("abcd");
    // The fixed read returns only the four bytes present, not ten.
    EXPECT_EQ(fixed->ReadFixedString(10), QByteArray("abcd"));
    EXPECT_EQ(fixed->GetRemaining(), 0);

    // Width 10 with 3 bytes left whose length byte says 5.
    auto shortString = StreamOf(Hex("056162"));
    // The length byte 5 with only "ab" left yields "ab" plus three zero bytes. The position ends
    // at 4, past the three-byte size.
    EXPECT_EQ(shortString->ReadShortString(10), QByteArray("ab\0\0\0", 5));
    EXPECT_EQ(shortString->GetPosition(), 4);
    try {
        shortString->GetRemaining();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Stream position > size");
    }
}

TEST(SerializacjaDanych, AppendCopiesTheWholeOtherStreamAndKeepsItsPosition)
{
    TSerializacjaDanych a, b, empty;
    a.WriteByte(1);
    b.WriteByte(2);
    b.WriteByte(3);
    b.SetPosition(1);
    // b's position of 1 does not limit the copy, and appending an empty stream adds nothing.
    a.Append(b);
    a.Append(empty);
    EXPECT_EQ(a.GetBytes(), Hex("010203"));
    EXPECT_EQ(b.GetPosition(), 1);
}

TEST(SerializacjaDanych, FilesSaveAtomicallyAndLoadWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("set.bin");
    TSerializacjaDanych s;
    s.WriteInt(7);
    EXPECT_TRUE(s.SaveToFile(path));
    // SaveToFile writes the whole buffer without moving the read/write position.
    EXPECT_EQ(s.GetPosition(), 4); // saving does not move the position

    TSerializacjaDanych loaded;
    loaded.WriteByte(9);
    EXPECT_FALSE(loaded.LoadFromFile(dir.filePath("missing.bin")));
    // A failed load keeps the stream's previous contents.
    EXPECT_EQ(loaded.GetBytes(), Hex("09")); // untouched
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_EQ(loaded.GetPosition(), 0);
    EXPECT_EQ(loaded.ReadInt(), 7);

    // A read-only target is reported by false and left as it was.
    QFile::setPermissions(path, QFile::ReadOwner);
    if (!QFileInfo(path).isWritable()) { // root may write anyway
        TSerializacjaDanych other;
        other.WriteInt(8);
        EXPECT_FALSE(other.SaveToFile(path));
        ASSERT_TRUE(loaded.LoadFromFile(path));
        // The failed save left the file still holding 7.
        EXPECT_EQ(loaded.ReadInt(), 7);
    }
}

TEST(SerializacjaDanychNaPliku, ReadsStraightFromTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rec.bin");
    TSerializacjaDanych s;
    s.WriteInt(42);
    s.WriteShortString("ok", 2);
    ASSERT_TRUE(s.SaveToFile(path));

    TSerializacjaDanychNaPliku file;
    EXPECT_FALSE(file.LoadFromFile(dir.filePath("none")));
    EXPECT_THROW(file.ReadInt(), EReadError); // nothing open: an error, not a crash
    ASSERT_TRUE(file.LoadFromFile(path));
    // 7 bytes: the 4-byte int, the length byte and the two characters.
    EXPECT_EQ(file.GetSize(), 7);
    EXPECT_EQ(file.ReadInt(), 42);
    EXPECT_EQ(file.ReadShortString(2), QByteArray("ok"));
    // Reading past the file's end raises EReadError, as with the in-memory stream.
    EXPECT_THROW(file.ReadByte(), EReadError);
    file.CloseFile();
    // After CloseFile even GetSize throws.
    EXPECT_THROW(file.GetSize(), EReadError);
}
