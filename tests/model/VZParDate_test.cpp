/*
 * Covers the date-and-time parameter kinds and the seconds converter. TVZPar_DataCzas decodes
 * seven bytes into six values: a little-endian two-byte year, then one byte each for month, day,
 * hour, minute and second. TVZPar_ObszarCzas adds four tag bytes as values 6 to 9, and its
 * write-locked variant keeps only the first reading it receives. TVZParConv_SekNaHHMMSS reads a
 * four-byte half-second counter as total seconds, seconds, minutes and hours, and writes any set
 * back through that source parameter.
 */
#include "ModelTestSupport.h"
#include "SerializacjaDanych.h"
#include "VZParByte.h"
#include "VZParDate.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {


// The year is little-endian: 0xDF, 0x07 is 0x07DF.
const Bytes MayNineteenth{0xDF, 0x07, 0x05, 0x13, 0x0E, 0x1E, 0x2D}; // 2015-05-19 14:30:45

// Reads each value by index, so a whole parameter compares against one vector.
std::vector<double> ValuesOf(const TVirtualZefoScalarParam& p)
{
    std::vector<double> values;
    for (int i = 0; i < p.GetValueCount(); ++i)
        values.push_back(p.GetValueAt(static_cast<unsigned>(i)));
    return values;
}

// a is taken by value, so it can be appended to and returned without touching the caller's bytes.
Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(DataCzas, DecodesTheSevenBytes)
{
    TVZPar_DataCzas p(nullptr);
    EXPECT_EQ(p.GetRawByteCount(), 7);
    // Seven raw bytes give six values because the year takes two bytes.
    EXPECT_EQ(p.GetValueCount(), 6);
    Receive(p, MayNineteenth);
    EXPECT_EQ(ValuesOf(p), (std::vector<double>{2015, 5, 19, 14, 30, 45}));
    EXPECT_EQ(p.GetYear(), 2015);
    EXPECT_EQ(p.GetMonth(), 5);
    EXPECT_EQ(p.GetDay(), 19);
    EXPECT_EQ(p.GetHour(), 14);
    EXPECT_EQ(p.GetMinute(), 30);
    EXPECT_EQ(p.GetSecond(), 45);
}

TEST(DataCzas, SetsWriteTheFieldsRoundedHalfUp)
{
    struct Case {
        const char* name;
        unsigned index;
        double value;
        Bytes bytes;
        double readBack;
    };
    // Year 2015.6 rounds half up to 2016, written as 0xE0 0x07. Year 2015.4 rounds down and leaves
    // the received bytes unchanged.
    const Case cases[] = {
        {"year 2015.6 -> 2016", 0, 2015.6, {0xE0, 0x07, 0x05, 0x13, 0x0E, 0x1E, 0x2D}, 2016},
        {"year 2015.4 stays", 0, 2015.4, MayNineteenth, 2015},
        {"month 13 stands: the year is in range", 1, 13, {0xDF, 0x07, 0x0D, 0x13, 0x0E, 0x1E, 0x2D}, 13},
        {"second 0", 5, 0, {0xDF, 0x07, 0x05, 0x13, 0x0E, 0x1E, 0x00}, 0},
        // Values beyond what a field's bytes take stop at the end instead of
        // wrapping: month 257 would otherwise be written as a valid January.
        {"month 257 stops at 255", 1, 257, {0xDF, 0x07, 0xFF, 0x13, 0x0E, 0x1E, 0x2D}, 255},
        {"hour -2 stops at 0", 3, -2, {0xDF, 0x07, 0x05, 0x13, 0x00, 0x1E, 0x2D}, 0},
        {"year 70000 stops at 65535", 0, 70000, {0xFF, 0xFF, 0x05, 0x13, 0x0E, 0x1E, 0x2D}, 65535},
    };
    for (const Case& c : cases) {
        RecordingPacket packet;
        TVZPar_DataCzas p(&packet);
        Receive(p, MayNineteenth);
        p.SetValueAt(c.index, c.value);
        EXPECT_EQ(RawOf(p), c.bytes) << c.name;
        // Each field set is one write and sends once.
        EXPECT_EQ(packet.sends, 1) << c.name;
        p.DecodeRawData();
        EXPECT_DOUBLE_EQ(p.GetValueAt(c.index), c.readBack) << c.name;
    }
}

TEST(DataCzas, ASetWithEveryFieldOutOfRangeIsRefused)
{
    RecordingPacket packet;
    TVZPar_DataCzas p(&packet);
    // Year 20000, month 0, day 30, hour 60, minute 60, second 60: none within its range.
    const Bytes outOfRange{0x20, 0x4E, 0x00, 0x1E, 0x3C, 0x3C, 0x3C};
    Receive(p, outOfRange);

    // Month 13 is refused because, with it, every field lies out of range. No byte, send or edit
    // follows, and index 1 keeps the decoded 0.
    p.SetMonth(13);
    EXPECT_DOUBLE_EQ(p.GetValueAt(1), 0.0);
    EXPECT_EQ(RawOf(p), outOfRange);
    EXPECT_EQ(packet.sends, 0);
    EXPECT_FALSE(p.IsEditing());
    EXPECT_FALSE(p.IsWriteRequested());

    p.SetMonth(12); // one field in range lets the set stand
    EXPECT_EQ(p.GetRawByte(2), 12);
    EXPECT_EQ(packet.sends, 1);

    p.SetValueAt(6, 1.0); // no such field: nothing happens
    EXPECT_EQ(packet.sends, 1);
}

TEST(DataCzas, EditHeldByTheLockAndRestoredOnFailure)
{
    RecordingPacket packet;
    TVZPar_DataCzas p(&packet);
    Receive(p, MayNineteenth);

    // SetHour(15) writes byte 0x0F and locks the raw data, so the reply's hour 16 and minute 0 are
    // ignored. On failure the next decode restores the received bytes and hour 14.
    p.SetHour(15);
    Receive(p, {0xDF, 0x07, 0x05, 0x13, 0x10, 0x00, 0x00}); // a reply during the edit
    EXPECT_EQ(p.GetHour(), 15);
    EXPECT_EQ(p.GetMinute(), 30);

    packet.FailureEvent.Fire();
    p.DecodeRawData();
    EXPECT_EQ(RawOf(p), MayNineteenth);
    EXPECT_EQ(p.GetHour(), 14);
}

TEST(ObszarCzas, DecodesAndWritesTheTags)
{
    RecordingPacket packet;
    TVZPar_ObszarCzas p(&packet);
    EXPECT_EQ(p.GetRawByteCount(), 11);
    EXPECT_EQ(p.GetValueCount(), 10);
    int changes = 0;
    // One receive of eleven bytes fires the change event once.
    p.ChangeEvent.Add(TVirtualZefoClosure(&changes, 1, [&changes] { ++changes; }));
    Receive(p, Concat(MayNineteenth, {0x01, 0x02, 0xAB, 0xFF}));
    EXPECT_EQ(ValuesOf(p), (std::vector<double>{2015, 5, 19, 14, 30, 45, 1, 2, 0xAB, 0xFF}));
    EXPECT_EQ(changes, 1);

    p.SetValueAt(7, 0x33);        // a tag: no range test
    p.SetValueAt(8, 256.0);       // stops at 255 rather than wrapping to 0
    p.SetValueAt(9, 9.5);         // half up
    EXPECT_EQ(RawOf(p), Concat(MayNineteenth, {0x01, 0x33, 0xFF, 0x0A}));
    // Each SetValueAt is its own write, so three sets send three times. 9.5 rounds half up to
    // 0x0A.
    EXPECT_EQ(packet.sends, 3);
    p.SetValueAt(10, 1.0); // past the tags: nothing
    EXPECT_EQ(packet.sends, 3);
}

TEST(ObszarCzas, ClearAreaWritesEveryFieldSeparately)
{
    RecordingPacket packet;
    TVZPar_ObszarCzas p(&packet);
    Receive(p, Concat(MayNineteenth, {0x01, 0x02, 0x03, 0x04}));
    // The ten values are written one by one, each sent separately, leaving all eleven bytes at 0.
    p.ClearArea();
    EXPECT_EQ(packet.sends, 10);
    EXPECT_EQ(RawOf(p), Bytes(11, 0));
    EXPECT_EQ(ValuesOf(p), std::vector<double>(10, 0.0));
}

TEST(ObszarCzas, WriteLockedAreaTakesOnlyTheFirstReading)
{
    RecordingPacket packet;
    TVZPar_ObszarCzasDataZBlokadaZapisu p(&packet);
    const Bytes first = Concat(MayNineteenth, {0, 0, 0, 7});
    Receive(p, first); // eleven bytes offered, some equal to what is held: all count
    // This second reading differs in every byte yet changes nothing, since the area keeps the
    // first eleven bytes it took.
    Receive(p, Concat({0xE0, 0x07}, Bytes(9, 1)));
    EXPECT_EQ(RawOf(p), first);
    EXPECT_EQ(p.GetYear(), 2015);
    p.SetRawBit(0, 0xFF, 1);
    p.SetRawBitValue(0, 1);

    p.SetDay(20); // local sets still write
    EXPECT_EQ(p.GetRawByte(3), 20);
    EXPECT_EQ(packet.sends, 1);
}

namespace {

// The work-time counters: four bytes, step 0.5.
struct Counter {
    // source is declared before conv, so it is built first and destroyed after the converter. The
    // converter works on the source's value index 0.
    TVZPar_template4ByteParam source{nullptr, 0.0, 4294967296.0, 0.5};
    TVZParConv_SekNaHHMMSS conv{&source, 0};

    void ReceiveRaw(std::uint32_t raw)
    {
        // The counter is stored little-endian, byte 0 lowest.
        for (unsigned i = 0; i < 4; ++i)
            source.SetRawByte(i, static_cast<std::uint8_t>(raw >> (8 * i)));
    }
    void Cycle()
    {
        // Latching before the decode makes IsChanged report only what this decode found, so a
        // second cycle with no new bytes reads false.
        conv.LatchChangeFlags();
        conv.DecodeRawData();
    }
};

} // namespace

TEST(SekNaHHMMSS, SplitsTheSourcesSeconds)
{
    Counter c;
    int changes = 0;
    c.conv.ChangeEvent.Add(TVirtualZefoClosure(&changes, 1, [&changes] { ++changes; }));
    c.Cycle();
    c.Cycle();
    EXPECT_FALSE(c.conv.IsChanged());
    EXPECT_FALSE(c.source.IsChanged());

    changes = 0;
    // Raw 7451 × 0.5 = 3725.5 s, shown as a total of 3725, which is 1 h 2 min 5 s.
    c.ReceiveRaw(7451); // 3725.5 s
    c.Cycle();
    EXPECT_EQ(ValuesOf(c.conv), (std::vector<double>{3725, 5, 2, 1}));
    EXPECT_TRUE(c.conv.IsChanged());
    EXPECT_GE(changes, 1);
    // Only indices 0 to 3 exist.
    EXPECT_THROW(c.conv.GetValueAt(4), std::out_of_range);

    c.Cycle();
    EXPECT_FALSE(c.conv.IsChanged());
}

TEST(SekNaHHMMSS, SetsWriteTheSourceAndReadItBack)
{
    struct Case {
        const char* name;
        unsigned index;
        double value;
        double sourceValue;
        std::vector<double> values;
        std::vector<double> afterCycle; // as decoded from the bytes written
    };
    // Worked numbers, all starting from 1 h 2 min 5 s. Minutes 75 stop at 60: 3600 + 3600 + 5 =
    // 7205, shown as 2 h 0 min 5 s. 59 s gives 3600 + 120 + 59 = 3779. 10 h gives 36000 + 125 =
    // 36125. For the top case, the values before the cycle still follow the total that was set.
    // After the cycle they follow raw 0xFFFFFFFF, and 2147483647 s = 596523 h 14 min 7 s.
    const Case cases[] = {
        {"75 minutes are 60: one more hour", 2, 75, 7205, {7205, 5, 0, 2}, {7205, 5, 0, 2}},
        {"seconds", 1, 59, 3779, {3779, 59, 2, 1}, {3779, 59, 2, 1}},
        {"hours", 3, 10, 36125, {36125, 5, 2, 10}, {36125, 5, 2, 10}},
        {"a negative total is 0", 0, -5, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        // 2^32 seconds are 2^33 half-second units: the counter's four bytes
        // stop at their top (2147483647.5 s) instead of wrapping round to 0.
        {"the total's top", 0, 4294967296.0, 4294967296.0, {4294967295, 15, 28, 1193046},
         {2147483647, 7, 14, 596523}},
    };
    for (const Case& c : cases) {
        Counter counter;
        counter.ReceiveRaw(7450); // 3725 s: 1 h 2 min 5 s
        counter.Cycle();
        counter.conv.SetValueAt(c.index, c.value);
        EXPECT_DOUBLE_EQ(counter.source.GetValue(), c.sourceValue) << c.name;
        EXPECT_EQ(ValuesOf(counter.conv), c.values) << c.name;
        counter.Cycle();
        EXPECT_EQ(ValuesOf(counter.conv), c.afterCycle) << c.name;
    }
    Counter counter;
    // An out-of-range index throws before the source is put into an edit.
    EXPECT_THROW(counter.conv.SetValueAt(4, 1.0), std::out_of_range);
    EXPECT_FALSE(counter.source.IsEditing());
}

TEST(SekNaHHMMSS, EitherTheSourceOrTheConverterMayBeDestroyedFirst)
{
    auto source = std::make_unique<TVZPar_template4ByteParam>(nullptr, 0.0, 4294967296.0, 0.5);
    auto converter = std::make_unique<TVZParConv_SekNaHHMMSS>(source.get(), 0);
    // Destroying the converter first removes its handler from the source's ChangeEvent, so a later
    // Fire reaches no destroyed object. The second half destroys the source first and still
    // expects the converter to be destroyed without error.
    converter.reset();
    EXPECT_EQ(source->ChangeEvent.GetCount(), 0);
    source->ChangeEvent.Fire();

    converter = std::make_unique<TVZParConv_SekNaHHMMSS>(source.get(), 0);
    source.reset();
    EXPECT_NO_THROW(converter.reset());
}

TEST(SekNaHHMMSS, ParameterBlocksAreTheSources)
{
    Counter saved;
    saved.ReceiveRaw(0x01020304);
    TSerializacjaDanych stream;
    // Saving through the converter writes 4 + 4 + 4 bytes. Loading puts the counter into the
    // source's raw bytes, low byte first, so after a cycle the total is 0x01020304 / 2 seconds.
    saved.conv.SaveToStream(stream);
    EXPECT_EQ(stream.GetSize(), 4 + 4 + 4);

    Counter loaded;
    stream.SetPosition(0);
    loaded.conv.LoadFromStream(stream);
    EXPECT_EQ(RawOf(loaded.source), (Bytes{0x04, 0x03, 0x02, 0x01}));
    loaded.Cycle();
    EXPECT_DOUBLE_EQ(loaded.conv.GetValue(), 0x01020304 / 2);
}
