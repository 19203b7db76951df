#include "ModelTestSupport.h"
#include "VZParBits.h"
#include "VirtZefoLangTranslator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

using Bits = std::vector<std::uint8_t>;
using Entries = std::vector<std::pair<std::uint8_t, double>>;

template <typename P>
void ReceiveBits(P& p, const Bits& bits)
{
    for (unsigned i = 0; i < bits.size(); ++i)
        p.SetRawBitValue(i, bits[i]);
    p.DecodeRawData();
}

template <typename P>
Bits RawBits(const P& p)
{
    Bits bits;
    for (int i = 0; i < p.GetRawBitCount(); ++i)
        bits.push_back(p.GetRawBit(static_cast<unsigned>(i)));
    return bits;
}

} // namespace

TEST(MultiBitNumber, DecodesAndEncodesWithHalfToEven)
{
    struct Case {
        double set;
        Bits bits; // element 0 first
        double shown;
    };
    const Case cases[] = {
        {5, {1, 0, 1, 0, 0, 0, 0}, 5},
        {5.5, {0, 1, 1, 0, 0, 0, 0}, 6}, // half to even
        {4.5, {0, 0, 1, 0, 0, 0, 0}, 4},
        {6.5, {0, 1, 1, 0, 0, 0, 0}, 6},
        {127, {1, 1, 1, 1, 1, 1, 1}, 127},
        {-3, {0, 0, 0, 0, 0, 0, 0}, 0},   // clamped to the minimum
        {NAN, {0, 0, 0, 0, 0, 0, 0}, 0},
        // The maximum 128 does not fit 7 bits: it is held at 127 rather than
        // dropping to 0 errors.
        {128, {1, 1, 1, 1, 1, 1, 1}, 127},
        {500, {1, 1, 1, 1, 1, 1, 1}, 127},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        RecordingPacket packet;
        TVZPar_templateMultiBitValueParam p(&packet, 7, 0, 128, 1, 0);
        p.SetValue(c.set);
        EXPECT_EQ(RawBits(p), c.bits);
        EXPECT_EQ(packet.sends, 1);
        p.DecodeRawData();
        EXPECT_EQ(p.GetValue(), c.shown);
    }
}

TEST(MultiBitNumber, ReceivedValueEncodesBackUnchangedAndOffsetAndStepApply)
{
    TVZPar_templateMultiBitValueParam p(nullptr, 7, 0, 128, 1, 0);
    ReceiveBits(p, {1, 0, 1, 0, 0, 0, 0});
    EXPECT_EQ(p.GetValue(), 5);
    p.EncodeRawData();
    EXPECT_EQ(RawBits(p), (Bits{1, 0, 1, 0, 0, 0, 0}));

    p.SetOffset(-10);
    p.SetStep(0.5);
    p.DecodeRawData(); // the setters ask for a decode
    EXPECT_EQ(p.GetValue(), -7.5);
    EXPECT_EQ(p.GetStep(), 0.5);
    p.SetLimits(-10, 100);
    p.Increment();
    EXPECT_EQ(p.GetValue(), -7.0);
    EXPECT_EQ(RawBits(p), (Bits{0, 1, 1, 0, 0, 0, 0}));
    EXPECT_THROW(p.SetValueAt(1, 0), std::out_of_range);

    TVZPar_templateMultiBitValueParam none(nullptr, 0, 0, 1, 1, 0);
    EXPECT_THROW(none.DecodeRawData(), std::out_of_range);
}

TEST(OneBit, SenseAndIgnoredWrites)
{
    RecordingPacket packet;
    TVZPar_template1BitParam inverted(&packet, 1);
    EXPECT_EQ(inverted.GetRawBit(0), 1); // a new parameter reads 0.0 in either sense
    inverted.DecodeRawData();
    EXPECT_EQ(inverted.GetValue(), 0.0);
    ReceiveBits(inverted, {0});
    EXPECT_EQ(inverted.GetValue(), 1.0);

    inverted.SetValue(0.5);
    inverted.SetValueAt(1, 1.0);
    EXPECT_EQ(packet.sends, 0);
    inverted.SetValue(0.0);
    EXPECT_EQ(inverted.GetRawBit(0), 1);
    EXPECT_EQ(packet.sends, 1);

    inverted.Increment();
    EXPECT_EQ(packet.sends, 1);

    // Changing the sense decodes the same raw bit the other way round.
    inverted.CommitEdit();
    inverted.SetInverted(0);
    inverted.DecodeRawData();
    EXPECT_EQ(inverted.GetValue(), 1.0);
}

TEST(OneBit, ForcedValueIsImposedAgainOnEncode)
{
    RecordingPacket packet;
    TVZPar_template1BitParam p(&packet, 0);
    p.SetForcedValue(1, 0);
    p.SetValue(1.0);
    EXPECT_EQ(p.GetValue(), 0.0);
    EXPECT_EQ(p.GetRawBit(0), 0);
    EXPECT_EQ(packet.sends, 1);
    packet.SuccessEvent.Fire();

    ReceiveBits(p, {1}); // shown as received
    EXPECT_EQ(p.GetValue(), 1.0);
    p.EncodeRawData();
    EXPECT_EQ(p.GetValue(), 0.0);
    EXPECT_EQ(p.GetRawBit(0), 0);
    EXPECT_EQ(packet.sends, 3); // the set, and once more

    p.EnableForcedValue(0);
    packet.SuccessEvent.Fire();
    p.SetValue(1.0);
    EXPECT_EQ(p.GetRawBit(0), 1);
}

namespace {

struct BitTableCase {
    const char* name;
    Entries entries;
    double removed; // NaN: nothing removed
    std::uint8_t writeDefault;
    Bits received;
    double value;
    int sends;
    Bits bitsAfter;
};

} // namespace

TEST(MultiBitCodeTable, DecodesReceivedCodes)
{
    const Entries table{{0, 10.0}, {1, 20.0}, {3, 30.0}};
    const BitTableCase cases[] = {
        {"code 3", table, NAN, 0, {1, 1}, 30.0, 0, {1, 1}},
        {"code 1", table, NAN, 0, {1, 0}, 20.0, 0, {1, 0}},
        {"unknown code 2 shows the first value", table, NAN, 0, {0, 1}, 10.0, 0, {0, 1}},
        {"unknown code 2 writes the default's code", table, NAN, 1, {0, 1}, 10.0, 1, {0, 0}},
        {"a second entry for code 1 is ignored", {{0, 10.0}, {1, 20.0}, {3, 30.0}, {1, 25.0}}, NAN, 0, {1, 0},
         20.0, 0, {1, 0}},
        {"removing the default moves it", table, 10.0, 0, {0, 1}, 20.0, 0, {0, 1}},
        {"removed code no longer decodes", table, 10.0, 0, {0, 0}, 20.0, 0, {0, 0}},
        {"empty table shows -1", {}, NAN, 0, {1, 1}, -1.0, 0, {1, 1}},
        {"empty table with write-default only sends", {}, NAN, 1, {1, 1}, -1.0, 1, {1, 1}},
        {"shared value decodes by code", {{1, 5.0}, {2, 5.0}}, NAN, 0, {0, 1}, 5.0, 0, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPacket packet;
        TVZPar_templateMultiBitParam p(&packet, 2);
        for (const auto& [code, value] : c.entries)
            p.AddValue(code, value);
        if (!std::isnan(c.removed))
            p.RemoveValue(c.removed);
        p.SetWriteDefaultOnUnknown(c.writeDefault);
        ReceiveBits(p, c.received);
        EXPECT_EQ(p.GetValue(), c.value);
        EXPECT_EQ(packet.sends, c.sends);
        EXPECT_EQ(RawBits(p), c.bitsAfter);
    }
}

TEST(MultiBitCodeTable, WritesTheFirstCodeAndKeepsAnUnknownCodeOnEncode)
{
    RecordingPacket packet;
    TVZPar_templateMultiBitParam p(&packet, 2);
    p.AddValue(1, 5.0);
    p.AddValue(2, 5.0);
    p.SetValue(5.0);
    EXPECT_EQ(RawBits(p), (Bits{1, 0}));
    EXPECT_EQ(packet.sends, 1);
    packet.SuccessEvent.Fire();

    // Code 3 is not in the table: the default is shown, but the encode before
    // a request that carries these bits (a write of another parameter of the
    // packet) sends the controller's own code back.
    ReceiveBits(p, {1, 1});
    EXPECT_EQ(p.GetValue(), 5.0);
    p.EncodeRawData();
    EXPECT_EQ(RawBits(p), (Bits{1, 1}));

    p.SetValue(7.0); // not in the table: nothing written, still sent
    EXPECT_EQ(p.GetValue(), 5.0);
    EXPECT_EQ(RawBits(p), (Bits{1, 1}));
    EXPECT_EQ(packet.sends, 2);
    p.SetValueAt(1, 5.0); // ignored
    EXPECT_EQ(packet.sends, 2);
}

// A kind told to write its default back mends an unknown code with the last
// code of the value, as the one-byte table does.
TEST(MultiBitCodeTable, EncodeWritesTheLastCodeOnlyWhenTheDefaultIsWrittenBack)
{
    TVZPar_templateMultiBitParam p(nullptr, 2);
    p.AddValue(1, 5.0);
    p.AddValue(2, 5.0);
    p.SetWriteDefaultOnUnknown(1);
    ReceiveBits(p, {1, 1}); // writes the default at once, with its first code
    EXPECT_EQ(RawBits(p), (Bits{1, 0}));
    p.SetRawBitValue(0, 1);
    p.SetRawBitValue(1, 1);
    p.EncodeRawData();
    EXPECT_EQ(RawBits(p), (Bits{0, 1}));
}

// A code wider than the raw bits would be written as its low bits, which is
// another entry's code: such entries are never written.
TEST(MultiBitCodeTable, ACodeWiderThanTheBitsIsNeverWritten)
{
    RecordingPacket packet;
    TVZPar_templateMultiBitParam p(&packet, 2);
    p.AddValue(0, 10.0);
    p.AddValue(4, 40.0); // 4 in two bits would be 0, the code of 10.0
    p.AddValue(1, 40.0);
    p.SetValue(40.0);
    EXPECT_EQ(RawBits(p), (Bits{1, 0})); // the first code that fits
    packet.SuccessEvent.Fire();

    TVZPar_templateMultiBitParam only(&packet, 2);
    only.AddValue(0, 10.0);
    only.AddValue(4, 40.0);
    ReceiveBits(only, {1, 0});
    only.SetValue(40.0);
    EXPECT_EQ(RawBits(only), (Bits{1, 0}));
    EXPECT_EQ(only.GetValue(), 10.0); // code 1 is unknown: the default
}

TEST(MultiBitCodeTable, BitCountAndCopiedConversion)
{
    TVZPar_templateMultiBitParam p(nullptr, 2);
    ReceiveBits(p, {1, 1});
    p.SetBitCount(3);
    EXPECT_EQ(RawBits(p), (Bits{1, 1, 0}));
    p.SetBitCount(1);
    EXPECT_EQ(RawBits(p), (Bits{1}));

    TVZPar_templateMultiBitParam wide(nullptr, 4);
    wide.AddValue(1, 1.0);
    wide.AddValue(9, 9.0);
    p.CopyConversionFrom(wide);
    EXPECT_EQ(p.GetRawBitCount(), 1); // raw bits keep their length
    p.ForceUpdate();
    p.DecodeRawData(); // reads only the bit it has
    EXPECT_EQ(p.GetValue(), 1.0);

    p.ClearValues();
    p.AddValue(0, 3.0); // the default set before stays: 1.0
    ReceiveBits(p, {1});
    EXPECT_EQ(p.GetValue(), 1.0);
}

TEST(MultiBitCodeTable, AnEditSurvivesARepliesAndIsRestoredOnFailure)
{
    RecordingPacket packet;
    TVZPar_templateMultiBitParam p(&packet, 1);
    p.AddValue(0, 0.0);
    p.AddValue(1, 1.0);
    p.SetValue(1.0);
    ReceiveBits(p, {0}); // ignored while the edit holds
    EXPECT_EQ(p.GetValue(), 1.0);
    packet.FailureEvent.Fire();
    p.DecodeRawData();
    EXPECT_EQ(p.GetValue(), 0.0);
    EXPECT_EQ(RawBits(p), (Bits{0}));
}

TEST(MultiBitCodeTableWithNames, OnOffOption)
{
    TVirtZefoLangTranslator translator("");
    TVZPar_templateMultiBitStringParam p(nullptr, 1, translator);
    p.AddValue(0, 0.0);
    p.AddValue(1, 1.0);
    p.AddValueName(0.0, "off");
    p.AddValueName(1.0, "on");
    ReceiveBits(p, {1});
    EXPECT_EQ(p.GetCurrentValueName(), "on");
}
