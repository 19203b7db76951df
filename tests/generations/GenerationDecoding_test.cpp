// Decoding of the generation-2 settings image, live-data frame and boot-loader
// information reply into the parameters' raw data.

#include "Gen2LayoutTestSupport.h"

#include "Gen2LiveFrame.h"
#include "Gen2SettingsImage.h"

#include <gtest/gtest.h>

namespace {

using gen2test::Bytes;
using gen2test::LayoutZefo;
using gen2test::Pattern;
using gen2test::ReplyFrame;

// Builds `size` bytes of the shared offset pattern, where byte i is i*37+11 modulo 256, or its
// complement when `inverted`. Decoding the plain data and then the inverted data flips every bit,
// so each test can see that a parameter took both states from the reply.
Bytes PatternData(std::size_t size, bool inverted = false)
{
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::uint8_t>(inverted ? ~Pattern(i) : Pattern(i));
    return data;
}

class Gen2Decoding : public ::testing::Test {
protected:
    void SetUp() override { zefo_.Setup(nullptr); }

    // Hands a reply to a packet as the queue does once it passed its checks.
    void Reply(TVZTransmissionCombinedPacket_v2& packet, const Bytes& data)
    {
        // The header command byte is the request's second byte, the same one the packet's expected
        // reply header carries. `CompleteWithReply` then runs the handlers that the build
        // subscribed, as a reply from the wire would.
        packet.CompleteWithReply(ReplyFrame(packet.GetRequest().at(1), data));
    }
    // Finds the packet by its constant request bytes. Two requests with the same bytes would not
    // be told apart here, so the second-queue live packet goes through `Reply` directly.
    void ReplyTo(const Bytes& request, const Bytes& data) { Reply(zefo_.Packet(request), data); }

    std::uint8_t RawByte(unsigned number, unsigned index = 0) const { return zefo_.Raw(number).GetRawByte(index); }
    std::uint8_t RawBit(unsigned number, unsigned index = 0) const { return zefo_.Raw(number).GetRawBit(index); }

    void ExpectImageIn(const Bytes& image) const { gen2test::ExpectImageIn(zefo_, image); }

    // The two constructor arguments stay empty because no port or queue runs in these tests;
    // replies are handed in through `Reply` or the decode calls.
    LayoutZefo zefo_{nullptr, {}};
};

// --- Settings image -----------------------------------------------------------------

TEST_F(Gen2Decoding, SettingsImagePutsEveryByteWhereTheControllerKeepsIt)
{
    // 1021 bytes is the full image length; `AnImageOneByteShortChangesNothing` shows that 1020
    // bytes are refused.
    const Bytes image = PatternData(1021);
    ReplyTo({0xF0, 0x0C, 0x00}, image);
    ExpectImageIn(image);
    // The recorded offsets agree with the rest of this file: 12 is where the boot-loader bytes
    // begin, 42 is where the work-time counters begin, and 339 is where parameter 101 sits.
    EXPECT_EQ(zefo_.settingsImageLayout_, (std::array<std::int32_t, 8>{0, 12, 26, 42, 297, 298, 299, 339}));

    // The worked examples, by data byte.
    EXPECT_EQ(RawByte(41), image[0]);
    // Parameter 35 is kept high byte first: index 1 comes from data byte 4 and index 0 from data
    // byte 5.
    EXPECT_EQ(RawByte(35, 1), image[4]);
    EXPECT_EQ(RawByte(35, 0), image[5]);
    EXPECT_EQ(RawByte(101), image[339]);
    EXPECT_EQ(RawByte(103, 1), image[341]);
    EXPECT_EQ(RawByte(109, 0), image[360]);
    EXPECT_EQ(RawByte(405, 0), image[374]);
    // The 256-byte multiplier map fills data bytes 374 through 629 (374 + 255).
    EXPECT_EQ(RawByte(405, 255), image[629]);
    // The two bytes of 109 are not next to each other: index 0 is at 360 and index 1 is at 633.
    EXPECT_EQ(RawByte(109, 1), image[633]);
    EXPECT_EQ(RawByte(1210, 0), image[647]);
    // 1210 takes 338 bytes from 647, so 1211 starts at 985. 1211 takes 26 bytes, so 1215 starts at
    // 1011, and its index 4 lands on 1015.
    EXPECT_EQ(RawByte(1211, 0), image[985]);
    EXPECT_EQ(RawByte(1215, 4), image[1015]);
    // The eight one-bit parameters packed in data byte 352, listed from bit 7 down to bit 0.
    const unsigned flags[] = {177, 176, 175, 174, 173, 172, 171, 222};
    for (unsigned i = 0; i < 8; ++i)
        EXPECT_EQ(RawBit(flags[i]), (image[352] >> (7 - i)) & 1) << flags[i];
    // Data byte 630 holds four flags in bits 3 to 0; its upper four bits are not checked here.
    EXPECT_EQ(RawBit(224), (image[630] >> 3) & 1);
    EXPECT_EQ(RawBit(170), (image[630] >> 2) & 1);
    EXPECT_EQ(RawBit(221), (image[630] >> 1) & 1);
    EXPECT_EQ(RawBit(220), image[630] & 1);
    EXPECT_EQ(RawByte(117, 0), image[1018]);
    EXPECT_EQ(RawByte(226), image[1020]);
}

TEST_F(Gen2Decoding, BitsTakeBothStatesFromTheImage)
{
    const Bytes image = PatternData(1021);
    ReplyTo({0xF0, 0x0C, 0x00}, image);
    const Bytes inverted = PatternData(1021, true);
    ReplyTo({0xF0, 0x0C, 0x00}, inverted);
    Bytes expected = inverted;
    // The skipped bytes are 613's slot in the image: 42 for the counters' start, plus 20 for five
    // 4-byte counters, plus 33 for 610 to 612 at 11 bytes each.
    if (!zefo_.IsStandIn(613)) {
        // 613 keeps the first date it was given.
        for (std::size_t i = 0; i < 11; ++i)
            expected[42 + 20 + 33 + i] = image[42 + 20 + 33 + i];
    }
    ExpectImageIn(expected);
}

TEST_F(Gen2Decoding, AnImageOneByteShortChangesNothing)
{
    const Bytes first = PatternData(1021);
    ReplyTo({0xF0, 0x0C, 0x00}, first);
    Bytes shorter = PatternData(1020, true);
    // A 1020-byte image is refused as a whole. `ExpectImageIn(first)` then proves that no
    // parameter took any of its bytes.
    EXPECT_FALSE(zefo_.DecodeSettingsImage(shorter));
    ExpectImageIn(first);

    // Longer data: its first 1021 bytes count.
    Bytes longer = PatternData(1021, true);
    longer.push_back(0x77);
    // Extra trailing bytes are accepted, and only the first 1021 bytes are mapped; the appended
    // 0x77 goes nowhere.
    EXPECT_TRUE(zefo_.DecodeSettingsImage(longer));
    EXPECT_EQ(RawByte(226), longer[1020]);
}

TEST_F(Gen2Decoding, TheLevelSensorKindTakesOnlyItsTwoLowBitsFromTheImage)
{
    // All eight bits are set first, so a bit that reads 0 afterwards must have been cleared by the
    // decode and not just left unset.
    for (unsigned k = 0; k < 8; ++k)
        zefo_.Raw(160).SetRawBit(k, 1, 1);
    // The values cover both low bits set, each low bit alone, and only the high six bits set
    // (0xFC). In that last case every bit of 160 must end up cleared.
    for (const std::uint8_t byte : {std::uint8_t(0xFF), std::uint8_t(0x02), std::uint8_t(0x01), std::uint8_t(0xFC)}) {
        Bytes image(1021, 0);
        image[347] = byte;
        EXPECT_TRUE(zefo_.DecodeSettingsImage(image));
        for (unsigned k = 0; k < 8; ++k)
            EXPECT_EQ(RawBit(160, k), k < 2 ? (byte >> k) & 1 : 0) << int(byte) << " bit " << k;
    }
}

TEST_F(Gen2Decoding, AllFourSettingsRepliesAreDecodedAlike)
{
    std::uint8_t value = 1;
    // Four settings read requests share one decoder. Each pass writes a new value into data byte
    // 339, so a reply that decoded nothing would leave the previous pass's value behind.
    for (const Bytes& request :
         {Bytes{0xF0, 0x26}, Bytes{0xF0, 0x0C, 0x00}, Bytes{0xF0, 0x05, 0x00}, Bytes{0xF0, 0x0C, 0x01}}) {
        Bytes image(1021, 0);
        image[339] = ++value;
        ReplyTo(request, image);
        EXPECT_EQ(RawByte(101), value) << int(request[1]) << " " << int(request.back());
    }
}

// --- Live data ---------------------------------------------------------------------

struct LiveByte {
    // Offset of the byte in the 68-byte live frame, and the parameter and raw index it lands in.
    std::size_t offset;
    unsigned number;
    unsigned index;
};
struct LiveBit {
    std::size_t offset;
    std::uint8_t mask;
    unsigned number;
};

// The expected placement of every live-frame byte. The injection-time pairs are low byte first,
// while 1030, 1050 and 1051 are high byte first. Offset 56 feeds index 0 of both 1200 and 1202.
std::vector<LiveByte> LiveBytes()
{
    std::vector<LiveByte> rows = {
        {0, 20, 0},     {38, 1030, 1},  {39, 1030, 0},  {40, 1050, 1},  {41, 1050, 0},  {42, 1051, 1},
        {43, 1051, 0},  {44, 1110, 0},  {45, 1111, 0},  {50, 1080, 0},  {51, 1090, 0},  {52, 1100, 0},
        {53, 1040, 0},  {54, 1041, 0},  {55, 1070, 0},  {56, 1200, 0},  {56, 1202, 0},
    };
    // For n from 0 to 7: 1001 to 1008 come from bytes 6 to 21, and 1021 to 1028 come from bytes 22
    // to 37.
    for (unsigned n = 0; n < 8; ++n) {
        rows.push_back({6 + 2 * n, 1001 + n, 0});
        rows.push_back({7 + 2 * n, 1001 + n, 1});
        rows.push_back({22 + 2 * n, 1021 + n, 0});
        rows.push_back({23 + 2 * n, 1021 + n, 1});
    }
    // The rest of 1200 comes from bytes 57 to 61, and the rest of 1202 from bytes 62 to 66.
    for (unsigned i = 1; i <= 5; ++i) {
        rows.push_back({56 + i, 1200, i});
        rows.push_back({61 + i, 1202, i});
    }
    return rows;
}

std::vector<LiveBit> LiveBits()
{
    std::vector<LiveBit> rows = {{1, 0x04, 1301}, {1, 0x01, 1300}, {2, 0x20, 1311}, {2, 0x02, 1312},
                                 {2, 0x01, 1310}, {3, 0x01, 225},  {67, 0x02, 1203}, {67, 0x01, 1201}};
    // Bit k of byte 4 feeds 1061+k, of byte 46 feeds 1500+k, and of byte 48 feeds 1521+k. Only the
    // low four bits of byte 47 are used, for 1508 to 1511.
    for (unsigned k = 0; k < 8; ++k) {
        const auto mask = static_cast<std::uint8_t>(1u << k);
        rows.push_back({4, mask, 1061 + k});
        rows.push_back({46, mask, 1500 + k});
        rows.push_back({48, mask, 1521 + k});
        if (k < 4)
            rows.push_back({47, mask, 1508 + k});
    }
    return rows;
}

TEST_F(Gen2Decoding, LiveFrameFromEitherQueueFillsTheLiveValues)
{
    // The first pass replies to the main-queue packet and the second to the second-queue live
    // packet with inverted data, so both packets must decode into the same parameters.
    for (const bool inverted : {false, true}) {
        const Bytes frame = PatternData(68, inverted);
        if (inverted)
            Reply(*zefo_.GetLiveDataPacket(), frame);
        else
            ReplyTo({0xF0, 0x01, 0x01}, frame);
        SCOPED_TRACE(inverted ? "second queue" : "main queue");
        for (const LiveByte& row : LiveBytes())
            EXPECT_EQ(RawByte(row.number, row.index), frame[row.offset]) << row.number << "/" << row.index;
        for (const LiveBit& row : LiveBits())
            EXPECT_EQ(RawBit(row.number), (frame[row.offset] & row.mask) ? 1 : 0) << row.number;
    }
}

TEST_F(Gen2Decoding, EngineSpeedBytesGoHighFirstInjectionTimesLowFirst)
{
    Bytes frame(68, 0);
    // The same two byte values are placed in opposite orders, and the raw bytes come out
    // identical. This shows that 1030 is read high byte first and 1001 low byte first.
    frame[38] = 0x0C;
    frame[39] = 0x80;
    frame[6] = 0x80;
    frame[7] = 0x0C;
    zefo_.DecodeLiveData(frame);
    EXPECT_EQ(RawByte(1030, 0), 0x80);
    EXPECT_EQ(RawByte(1030, 1), 0x0C);
    EXPECT_EQ(RawByte(1001, 0), 0x80);
    EXPECT_EQ(RawByte(1001, 1), 0x0C);

    // The simulated controller's engine speed: hundreds, then the rest.
    const auto speed = zefo::Gen2LiveFrame::EncodeEngineSpeed(3280);
    frame[38] = speed[0];
    frame[39] = speed[1];
    zefo_.DecodeLiveData(frame);
    EXPECT_EQ(RawByte(1030, 1), 32);
    EXPECT_EQ(RawByte(1030, 0), 80);
    if (!zefo_.IsStandIn(1030)) {
        zefo_.Process();
        TAVirtualZefoScalarParam* rpm = nullptr;
        ASSERT_TRUE(zefo_.GetScalarParam(1030, rpm));
        EXPECT_DOUBLE_EQ(rpm->GetValue(), 3280.0);
    }
}

TEST_F(Gen2Decoding, AShortLiveFrameIsDroppedWhole)
{
    const Bytes first = PatternData(68);
    zefo_.DecodeLiveData(first);
    Bytes shorter = PatternData(67, true);
    // A 67-byte frame is ignored both when decoded directly and when it comes through the
    // second-queue packet; every live byte keeps the first frame's value.
    zefo_.DecodeLiveData(shorter);
    Reply(*zefo_.GetLiveDataPacket(), shorter);
    for (const LiveByte& row : LiveBytes())
        EXPECT_EQ(RawByte(row.number, row.index), first[row.offset]) << row.number;
}

// --- Boot-loader information ------------------------------------------------------

TEST_F(Gen2Decoding, BootloaderInformationOfFifteenBytesOnly)
{
    // Where reply bytes 0 to 13 land. 50 appears twice because it is two bytes, high byte first.
    // Byte 14 of the 15-byte reply is not checked.
    const unsigned order[] = {56, 57, 52, 51, 50, 50, 53, 54, 55, 45, 46, 47, 48, 58};
    const unsigned index[] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes reply = PatternData(15);
    ReplyTo({0xF0, 0x08, 0x08}, reply);
    for (std::size_t k = 0; k < 14; ++k)
        EXPECT_EQ(RawByte(order[k], index[k]), reply[k]) << order[k];

    // Replies of 14 and 16 bytes are both refused; every parameter keeps the earlier 15-byte
    // reply.
    for (const std::size_t size : {14u, 16u}) {
        ReplyTo({0xF0, 0x08, 0x08}, PatternData(size, true));
        for (std::size_t k = 0; k < 14; ++k)
            EXPECT_EQ(RawByte(order[k], index[k]), reply[k]) << size << " bytes: " << order[k];
    }

    // The image carries the same 14 bytes from data byte 12 on.
    Bytes image(1021, 0);
    // Distinct values 0xA0 to 0xAD show that the image path places the same fourteen bytes in the
    // same order as the boot-loader reply.
    for (std::size_t k = 0; k < 14; ++k)
        image[12 + k] = static_cast<std::uint8_t>(0xA0 + k);
    EXPECT_TRUE(zefo_.DecodeSettingsImage(image));
    for (std::size_t k = 0; k < 14; ++k)
        EXPECT_EQ(RawByte(order[k], index[k]), 0xA0 + k) << order[k];
}

} // namespace
