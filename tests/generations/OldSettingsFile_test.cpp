// The old 700-byte settings file: a fixture laid out byte by byte, applied to
// the parameters at its fixed offsets.

#include "EventCounterTestSupport.h"
#include "SettingsFileTestSupport.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace ustest;

// Reads the byte as unsigned, so file bytes above 0x7F compare equal to the raw bytes the
// parameters return instead of turning negative as a char.
std::uint8_t At(const QByteArray& file, int offset) { return static_cast<std::uint8_t>(file[offset]); }

// One row of the byte layout: the file offset, the parameter number it feeds, and which raw byte
// of that parameter receives it.
struct TByteAt {
    int offset;
    int number;
    unsigned rawByte;
};

// The raw bytes the old file sets, by offset.
std::vector<TByteAt> ByteLayout()
{
    // Some parameters take bytes from two places: 103, 104 and 117 take raw byte 1 near the front
    // of the file and raw byte 0 from offsets 695 to 697, and 109 takes raw bytes 0 and 1 from the
    // neighbouring offsets 311 and 312.
    std::vector<TByteAt> rows = {
        {12, 101, 0}, {13, 102, 0}, {14, 103, 1}, {15, 104, 1}, {17, 150, 0}, {18, 151, 0}, {19, 152, 0},
        {20, 153, 0}, {22, 161, 0}, {23, 162, 0}, {24, 163, 0}, {25, 164, 0}, {27, 105, 0}, {28, 106, 0},
        {30, 180, 0}, {32, 181, 0}, {34, 182, 0}, {35, 107, 0}, {37, 108, 0}, {39, 110, 0}, {40, 111, 0},
        {41, 112, 0}, {309, 115, 0}, {310, 116, 0}, {311, 109, 0}, {312, 109, 1}, {321, 117, 1},
        {322, 118, 0}, {323, 119, 0}, {324, 120, 0}, {325, 121, 0}, {695, 103, 0}, {696, 104, 0},
        {697, 117, 0}, {698, 223, 0}, {699, 226, 0}};
    // The loops add whole blocks. Offsets 42 to 51 feed parameters 450 to 459, one byte each.
    // Offsets 52 to 307 fill the 256 raw bytes of parameter 405 in order, so offset 59 is its raw
    // byte 7. Offsets 313 to 320 feed parameters 300 to 307.
    for (int i = 0; i < 10; ++i)
        rows.push_back({42 + i, 450 + i, 0});
    for (unsigned i = 0; i < 256; ++i)
        rows.push_back({52 + static_cast<int>(i), 405, i});
    for (int i = 0; i < 8; ++i)
        rows.push_back({313 + i, 300 + i, 0});
    return rows;
}

// One row of the bit layout: a file byte, a single-bit mask within it, and the parameter whose raw
// bit 0 that bit sets.
struct TBitAt {
    int offset;
    std::uint8_t mask;
    int number;
};

// Offset 26 carries all eight of its bits, while offset 308 uses only its low four, so its high
// nibble can change without effect.
const TBitAt kBitLayout[] = {{26, 1, 222},  {26, 2, 171},  {26, 4, 172},  {26, 8, 173},  {26, 16, 174},
                             {26, 32, 175}, {26, 64, 176}, {26, 128, 177}, {308, 1, 220}, {308, 2, 221},
                             {308, 4, 170}, {308, 8, 224}};

// Loads the unchanged fixture into an offline definition and checks every row of both layouts,
// plus the firmware record the load fills in.
TEST(OldSettingsFile, EveryByteLandsWhereTheLayoutPutsIt)
{
    const QByteArray file = OldFile();
    const std::unique_ptr<TZefo_v2> offline = Offline();
    ASSERT_TRUE(Kontroler(*offline).HasCylinderVariants());
    gentest::EventCounter written;
    // Counts settings-written events, so the test can show the load raises exactly one.
    Kontroler(*offline).SettingsWrittenEvent.Add(&written, &gentest::EventCounter::Count);

    TInfoOFirmware fileFirmware;
    // The year is set before the load and is still 2001 afterwards, so the load leaves that field
    // of the caller's record as it was.
    fileFirmware.year = 2001;
    {
        TSerializacjaDanych stream;
        stream.SetBytes(file);
        // Starts at -1, so the expectation of 0 shows that the load wrote the version.
        std::int32_t formatVersion = -1;
        ASSERT_EQ(Kontroler(*offline).LoadSettings(stream, formatVersion, fileFirmware), 0);
        EXPECT_EQ(formatVersion, 0);
    }
    EXPECT_EQ(Kontroler(*offline).GetSettingsFormatVersion(), 0);
    EXPECT_EQ(written.count, 1);
    EXPECT_EQ(fileFirmware.model, 1);
    EXPECT_EQ(fileFirmware.type, 0);
    EXPECT_EQ(fileFirmware.board, 11);
    EXPECT_EQ(fileFirmware.year, 2001);
    EXPECT_EQ(Kontroler(*offline).ClassifyFirmware(fileFirmware), 2);

    for (const TByteAt& row : ByteLayout())
        EXPECT_EQ(Hard(*offline, row.number).GetRawByte(row.rawByte), At(file, row.offset))
            << "offset " << row.offset << ", parameter " << row.number;
    for (const TBitAt& row : kBitLayout)
        EXPECT_EQ(Hard(*offline, row.number).GetRawBit(0), (At(file, row.offset) & row.mask) ? 1 : 0)
            << "offset " << row.offset << ", parameter " << row.number;
    // Parameter 160 is in neither layout, yet it reads 0, 1 and then zeros after the load.
    EXPECT_EQ(Raw(*offline, 160), (Bytes{0, 1, 0, 0, 0, 0, 0, 0}));
    // Unregisters the counter before it goes out of scope.
    Kontroler(*offline).SettingsWrittenEvent.Remove(&written, &gentest::EventCounter::Count);
}

// 103 takes raw byte 1 from offset 14 and raw byte 0 from offset 695. Writing 0x12 at 14 and 0x34
// at 695 therefore gives raw bytes {0x34, 0x12}.
TEST(OldSettingsFile, HundredsAndUnitsOfTheTwoByteValuesComeFromTwoPlaces)
{
    QByteArray file = OldFile();
    file[14] = 0x12;
    file[695] = 0x34;
    file[38] = 0x01; // parameter 115 takes offset 309 in the end
    file[309] = 0x09;
    const std::unique_ptr<TZefo_v2> offline = Offline();
    ASSERT_EQ(Load(*offline, file), 0);
    EXPECT_EQ(Raw(*offline, 103), (Bytes{0x34, 0x12}));
    EXPECT_EQ(Raw(*offline, 115), Bytes{0x09});
}

// Inverts offsets the layouts do not read, namely 16, 29, 31, 33, 36 and 326 to 694, and flips the
// unused high nibble of 308. Two definitions loaded from the plain file and the altered one must
// then give equal snapshots.
TEST(OldSettingsFile, BytesOutsideTheLayoutChangeNothing)
{
    QByteArray other = OldFile();
    for (const int offset : {16, 29, 31, 33, 36})
        other[offset] = char(~other[offset]);
    for (int offset = 326; offset <= 694; ++offset)
        other[offset] = char(~other[offset]);
    other[308] = char(At(other, 308) ^ 0xF0);

    const std::unique_ptr<TZefo_v2> one = Offline();
    const std::unique_ptr<TZefo_v2> two = Offline();
    ASSERT_EQ(Load(*one, OldFile()), 0);
    ASSERT_EQ(Load(*two, other), 0);
    EXPECT_EQ(Snapshot(*one), Snapshot(*two));
}

// Each of four files returns 1 and leaves the snapshot untouched: one byte short, one byte long, a
// generation byte of 3 at offset 11, and a file cut to 11 bytes.
TEST(OldSettingsFile, AFileOfAnotherSizeOrGenerationIsRefused)
{
    QByteArray generation3 = OldFile();
    generation3[11] = 3;
    QByteArray longer = OldFile();
    longer.append('\0');
    const QByteArray cases[] = {OldFile().left(699), longer, generation3, OldFile().left(11)};
    for (const QByteArray& file : cases) {
        const std::unique_ptr<TZefo_v2> offline = Offline();
        const QByteArray before = Snapshot(*offline);
        EXPECT_EQ(Load(*offline, file), 1) << file.size();
        EXPECT_EQ(Snapshot(*offline), before);
    }
}

// After a file of hardware type 1, the old file is refused with 3 and changes nothing. Allowing
// conversion lets exactly one load through, and the next load returns 3 again.
TEST(OldSettingsFile, AControllerWithoutCylinderVariantsNeedsConversionEachTime)
{
    const std::unique_ptr<TZefo_v2> offline = Offline();
    ASSERT_EQ(Load(*offline, FileOf({2, 0, 1})), 0);
    ASSERT_EQ(Kontroler(*offline).GetHardwareType(), 1);
    ASSERT_FALSE(Kontroler(*offline).HasCylinderVariants());

    const QByteArray before = Snapshot(*offline);
    EXPECT_EQ(Load(*offline, OldFile()), 3);
    EXPECT_EQ(Snapshot(*offline), before);
    Kontroler(*offline).AllowSettingsConversion();
    EXPECT_EQ(Load(*offline, OldFile()), 0);
    EXPECT_EQ(Hard(*offline, 102).GetRawByte(0), At(OldFile(), 13));
    EXPECT_EQ(Load(*offline, OldFile()), 3);
}

TEST_F(SettingsWire, AnOldFileIsWrittenToTheControllerWithoutAWritePending)
{
    SetControllerIdentity({1, 0, 10});
    ReadController();
    QByteArray file = OldFile();
    file[14] = 0x15; // within what the hundreds and units of 103 hold
    file[695] = 0x22;
    const zefo::Bytes image = controller_.Image();
    const std::size_t before = RequestCount();
    ASSERT_EQ(Load(zefo_, file), 0);
    EXPECT_FALSE(Kontroler(zefo_).IsSettingsWritePending());
    TVZTransmissionCombinedPacket_v2& write = zefo_.Packet({0xF0, 0x1A});
    // Waits for the combined 0xF0 0x1A packet to complete successfully.
    ASSERT_TRUE(RunUntil([&] { return write.WasSuccessful(); }));
    EXPECT_TRUE(WritesSince(before).count(0x1A));
    // The file's values reach the controller, not the ones it had.
    for (const auto& [number, rawByte, offset] : {std::tuple{405, 7, 59}, std::tuple{226, 0, 699},
                                                  std::tuple{103, 0, 695}, std::tuple{103, 1, 14}}) {
        // Each checked byte differs from what the controller held before the load, so equality
        // with the file afterwards proves the value came from the file.
        EXPECT_NE(image.at(zefo::Gen2SettingsImage::Find(number)->bytes.at(rawByte)), At(file, offset)) << number;
        EXPECT_EQ(controller_.Setting(number, rawByte), At(file, offset)) << number;
    }
}

} // namespace
