/*
 * Checks three generation-11 parameter types on their own, each built on a RecordingPacket or with
 * none. The injection sequence packs eight 3-bit cylinder numbers into three bytes. The
 * half-sequence enleanment is shown as an on/off switch over a percentage byte. The reserved
 * one-byte slot takes a value only from the settings file. Each test compares raw bytes, decoded
 * values and the packet's send count, so it shows both what reaches the controller and what the
 * program shows.
 */
#include "../model/ModelTestSupport.h"
#include "SerializacjaDanych.h"
#include "VZParByte.h"
#include "Zefo_v11_Parameters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Sequence = std::vector<double>;

// Position i holds cylinder i. Each number is shifted left by 3 × its position, lowest bits first,
// so this encodes as 0x88 0xC6 0xFA.
const Sequence kIdentitySequence = {0, 1, 2, 3, 4, 5, 6, 7};

// The sequence with its packet and the cylinder count it reads on encoding.
struct SequenceFixture {
    explicit SequenceFixture(int cylinders) : count(nullptr, 0, 255, 1), sequence(&packet, &count)
    {
        count.SetRawByte(0, static_cast<std::uint8_t>(cylinders));
        // Decoding here makes the values match the identity bytes that the sequence starts with.
        sequence.DecodeRawData();
    }

    // Members are built in declaration order, so packet and count exist before sequence takes
    // their addresses.
    RecordingPacket packet;
    TVZPar_template1ByteParam count;
    TVZPar_SekwencjaWtrysku sequence;
};

} // namespace

TEST(InjectionSequence, StartsAsTheIdentityInBytesAndValues)
{
    SequenceFixture f(8);
    EXPECT_EQ(RawOf(f.sequence), (Bytes{0x88, 0xC6, 0xFA}));
    EXPECT_EQ(f.sequence.GetSequence(), kIdentitySequence);
}

TEST(InjectionSequence, DecodesThreeBitsPerPositionLowestFirst)
{
    SequenceFixture f(8);
    // The first two positions swapped give 1 + (0 << 3) + (2 << 6) = 0x81 in the first byte,
    // instead of 0x88.
    Receive(f.sequence, {0x81, 0xC6, 0xFA});
    EXPECT_EQ(f.sequence.GetSequence(), (Sequence{1, 0, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(f.sequence.IsChanged());
}

TEST(InjectionSequence, EncodesWhatItAcceptsAndSendsOnce)
{
    struct Case {
        const char* name;
        int cylinders;
        Sequence given;
        Sequence stored;
        Bytes raw;
    };
    // On four cylinders, 3, 2, 1, 0 packs as 3 + (2 << 3) + (1 << 6) = 0x53. Positions 4 to 7 keep
    // their own numbers, so the bytes are 0x53 0xC0 0xFA.
    const Case cases[] = {
        {"swap of the first two, eight cylinders", 8, {1, 0, 2, 3, 4, 5, 6, 7}, {1, 0, 2, 3, 4, 5, 6, 7},
         {0x81, 0xC6, 0xFA}},
        {"positions past four cylinders keep their number", 4, {3, 2, 1, 0, 7, 6, 5, 4}, {3, 2, 1, 0, 4, 5, 6, 7},
         {0x53, 0xC0, 0xFA}},
        {"a cylinder the engine lacks gives the identity", 4, {4, 0, 1, 2, 3, 5, 6, 7}, kIdentitySequence,
         {0x88, 0xC6, 0xFA}},
        {"fractions count by their integer part", 8, {1.9, 0.2, 2, 3, 4, 5, 6, 7}, {1, 0, 2, 3, 4, 5, 6, 7},
         {0x81, 0xC6, 0xFA}},
        {"positions past four cylinders may repeat a number apart", 4, {1, 0, 2, 3, 4, 5, 4, 5},
         {1, 0, 2, 3, 4, 5, 6, 7}, {0x81, 0xC6, 0xFA}},
        {"and may name the cylinders' numbers", 4, {1, 0, 2, 3, 0, 1, 0, 1}, {1, 0, 2, 3, 4, 5, 6, 7},
         {0x81, 0xC6, 0xFA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SequenceFixture f(c.cylinders);
        // An accepted sequence is encoded and sent once. Decoding its bytes again shows the stored
        // values, in which positions past the cylinder count hold their own numbers.
        ASSERT_TRUE(f.sequence.SetSequence(c.given));
        EXPECT_EQ(RawOf(f.sequence), c.raw);
        EXPECT_EQ(f.packet.sends, 1);
        f.sequence.DecodeRawData();
        EXPECT_EQ(f.sequence.GetSequence(), c.stored);
    }
}

TEST(InjectionSequence, RefusesOutOfRangeNumbersEqualNeighboursAndACylinderNamedTwice)
{
    const struct {
        int cylinders;
        Sequence sequence;
    } refused[] = {
        {8, {3, 2, 1, 0, 0, 0, 0, 0}}, // neighbouring duplicates
        {4, {3, 2, 1, 0, 4, 4, 5, 6}}, // neighbouring duplicates past the cylinders too
        {8, {0, 1, 0, 3, 4, 5, 6, 7}}, // a duplicate apart: cylinder 2 would never inject
        {4, {0, 1, 0, 3, 4, 5, 6, 7}},
        {8, {0, 1, 2, 3, 4, 5, 6, 8}}, // above 7
        {4, {0, 1, 2, 3, 4, 5, 6, 8}},
        {8, {-1, 1, 2, 3, 4, 5, 6, 7}},
        {8, {0, 1, 2, 3, 4, 5, 6}}, // seven positions
    };
    // Each refusal leaves the identity bytes and sends nothing. The 0, 1, 0 cases are refused on
    // both counts because cylinder 2 is never named.
    for (const auto& r : refused) {
        SequenceFixture f(r.cylinders);
        EXPECT_FALSE(f.sequence.SetSequence(r.sequence));
        EXPECT_EQ(RawOf(f.sequence), (Bytes{0x88, 0xC6, 0xFA}));
        EXPECT_EQ(f.packet.sends, 0);
    }
}

// Bytes received from the controller or a settings file raise the encode
// flag; the encoding a packet asks for before it goes out then puts the
// positions past the cylinders back at their own numbers, or gives the
// identity when a cylinder's position names one the engine lacks. The
// rewritten bytes are decoded again in the next cycle, so that what is shown
// is what the controller gets.
TEST(InjectionSequence, ReceivedBytesAreTidiedByTheEncodingBeforeTheyGoOut)
{
    const struct {
        const char* name;
        int cylinders;
        Bytes received;
        Bytes sent;
        Sequence shown;
    } cases[] = {
        {"1, 0, 2, 3, 4, 4, 5, 6 on four", 4, {0x81, 0x46, 0xD6}, {0x81, 0xC6, 0xFA}, {1, 0, 2, 3, 4, 5, 6, 7}},
        {"4, 0, 1, 2, 3, 5, 6, 7 on four: a fifth cylinder", 4, {0x44, 0xB4, 0xFA}, {0x88, 0xC6, 0xFA}, kIdentitySequence},
        {"3, 2, 1, 0, 4, 5, 6, 7 on four, tidy already", 4, {0x53, 0xC0, 0xFA}, {0x53, 0xC0, 0xFA},
         {3, 2, 1, 0, 4, 5, 6, 7}},
        {"1, 0, 2, 3, 4, 4, 5, 6 on eight: every position a cylinder's", 8, {0x81, 0x46, 0xD6},
         {0x81, 0x46, 0xD6}, {1, 0, 2, 3, 4, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SequenceFixture f(c.cylinders);
        f.sequence.EncodeRawData(); // the flag raised by the construction
        Receive(f.sequence, c.received);
        f.sequence.LatchChangeFlags();
        f.sequence.EncodeRawData();
        EXPECT_EQ(RawOf(f.sequence), c.sent);
        EXPECT_EQ(f.sequence.GetSequence(), c.shown);
        f.sequence.DecodeRawData();
        EXPECT_EQ(f.sequence.IsChanged(), c.sent != c.received) << "decoded again only when rewritten";
        EXPECT_EQ(f.sequence.GetSequence(), c.shown);
        // Tidying rewrites the bytes without a send of its own; they go out with the packet that
        // asked for the encoding.
        EXPECT_EQ(f.packet.sends, 0);
    }
}

TEST(InjectionSequence, ScalarSettersChangeNothing)
{
    SequenceFixture f(8);
    // None of the single-value setters edits a sequence: the identity bytes stay and nothing is
    // sent.
    f.sequence.SetValue(5.0);
    f.sequence.SetValueAt(3, 0.0);
    f.sequence.Increment();
    f.sequence.Decrement();
    EXPECT_EQ(RawOf(f.sequence), (Bytes{0x88, 0xC6, 0xFA}));
    EXPECT_EQ(f.packet.sends, 0);
}

TEST(InjectionSequence, AFailedWriteRestoresTheBytes)
{
    SequenceFixture f(8);
    ASSERT_TRUE(f.sequence.SetSequence({1, 0, 2, 3, 4, 5, 6, 7}));
    // The fired failure event puts back the bytes held before the set, here the identity.
    f.packet.FailureEvent.Fire();
    EXPECT_EQ(RawOf(f.sequence), (Bytes{0x88, 0xC6, 0xFA}));
}

TEST(HalfSequenceEnleanment, IsASwitchOverTheEnleanmentPercentage)
{
    struct Case {
        const char* name;
        double set;
        double minimum, maximum;
        std::uint8_t raw;
        double reads;
    };
    // Raw 128 reads as off and raw 106 as on. With a maximum of 0 there is no room for the on
    // percentage, so setting on writes the same 128 as off.
    const Case cases[] = {
        {"on writes 17 %", 5.0, 0.0, 50.0, 106, 1.0},
        {"off writes 0 %", 0.0, 0.0, 50.0, 128, 0.0},
        {"on without room writes 0 %", 5.0, 0.0, 0.0, 128, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPacket packet;
        TVZPar_ZubozeniePrzyPolsekwencji p(&packet);
        p.SetLimits(c.minimum, c.maximum);
        p.SetValue(c.set);
        EXPECT_EQ(p.GetRawByte(0), c.raw);
        EXPECT_EQ(packet.sends, 1);
        p.DecodeRawData();
        // Both getters give the switch, 1 or 0, and never the percentage.
        EXPECT_EQ(p.GetValue(), c.reads);
        EXPECT_EQ(p.GetValueAt(0), c.reads);
    }
}

TEST(HalfSequenceEnleanment, ReadsOnOnlyAwayFromZero)
{
    TVZPar_ZubozeniePrzyPolsekwencji p(nullptr);
    // Raw 128 reads as off, while raw 0 reads as on.
    Receive(p, {128}); // 0.0064 %
    EXPECT_EQ(p.GetValue(), 0.0);
    Receive(p, {0}); // 100 %
    EXPECT_EQ(p.GetValue(), 1.0);
}

TEST(ReservedSlot, TakesASettingsEntryOnlyWhenPresentAndActive)
{
    struct Case {
        const char* name;
        bool active;
        std::uint8_t present;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {"absent in the file", true, 0, 7},
        {"slot not in use", false, 1, 7},
        {"present and in use", true, 1, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The slot starts at 7, so an entry that is not taken shows as the byte staying 7.
        TVZPar_reserverd1ByteForParam slot(nullptr);
        Receive(slot, {7});
        slot.SetActive(c.active);
        TSerializacjaDanych stream;
        // An entry is a presence flag and a byte. Both are read either way, which leaves the
        // stream at position 2, on the next entry's 0x55.
        stream.WriteByte(c.present);
        stream.WriteByte(200);
        stream.WriteByte(0x55); // the next entry
        stream.SetPosition(0);
        slot.ReadFromSettings(stream);
        EXPECT_EQ(slot.GetRawByte(0), c.expected);
        EXPECT_EQ(stream.GetPosition(), 2);
    }
}

TEST(ReservedSlot, CannotBeEditedByValue)
{
    RecordingPacket packet;
    TVZPar_reserverd1ByteForParam slot(&packet);
    slot.SetActive(true);
    // Value setters are ignored even while the slot is active: the byte stays 0 and nothing is
    // sent.
    slot.SetValue(9.0);
    slot.SetValueAt(0, 9.0);
    EXPECT_EQ(slot.GetRawByte(0), 0);
    EXPECT_EQ(packet.sends, 0);
}
