#include "ModelTestSupport.h"
#include "VZParCodeTable.h"
#include "VirtZefoLangTranslator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

using Entries = std::vector<std::pair<std::uint8_t, double>>;

struct Received {
    std::uint8_t byte;
    double value;
    int sends;
    std::uint8_t byteAfter;
};

// A code table filled as the definitions fill it, then a byte received and decoded.
struct ByteTableCase {
    const char* name;
    Entries entries;
    std::optional<double> defaultFirst; // SetDefaultValue before the first AddValue
    bool clearAndRefill;                // ClearValues, then only the first entry again
    std::uint8_t writeDefault;
    Received received;
};

} // namespace

TEST(OneByteCodeTable, DecodesReceivedCodes)
{
    const Entries fourSeven{{4, 1.0}, {7, 2.0}};
    const ByteTableCase cases[] = {
        {"code in the table", fourSeven, {}, false, 0, {7, 2.0, 0, 7}},
        {"unknown code shows the first value", fourSeven, {}, false, 0, {9, 1.0, 0, 9}},
        {"unknown code writes the default", fourSeven, {}, false, 1, {9, 1.0, 1, 4}},
        {"first value after clearing is the default", fourSeven, {}, true, 0, {9, 1.0, 0, 9}},
        {"default chosen first", fourSeven, 5.0, false, 0, {9, 5.0, 0, 9}},
        {"default without a code is not written", fourSeven, 5.0, false, 1, {9, 5.0, 0, 9}},
        {"no table and no default keep the value", {}, {}, false, 1, {9, -3.0, 0, 9}},
        {"shared value: first code wins on decode", {{1, 5.0}, {2, 5.0}}, {}, false, 0, {2, 5.0, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPacket packet;
        TVZPar_template1ByteCustomParam p(&packet);
        if (c.defaultFirst)
            p.SetDefaultValue(*c.defaultFirst);
        for (const auto& [code, value] : c.entries)
            p.AddValue(code, value);
        if (c.clearAndRefill) {
            p.ClearValues();
            p.AddValue(c.entries.front().first, c.entries.front().second);
        }
        p.SetWriteDefaultOnUnknown(c.writeDefault);
        if (c.entries.empty()) {
            // A value the table cannot have come from: only a decode could change it.
            p.AddValue(0, -3.0);
            p.SetValue(-3.0);
            p.ClearValues();
            p.CommitEdit();
            packet.sends = 0;
        }
        p.SetRawByte(0, c.received.byte);
        p.DecodeRawData();
        EXPECT_EQ(p.GetValue(), c.received.value);
        EXPECT_EQ(packet.sends, c.received.sends);
        EXPECT_EQ(p.GetRawByte(0), c.received.byteAfter);
    }
}

// Counts the unknown-code events and, when told, replaces the raw code the
// way a controller's rule does: raw data unlocked, new code stored and decoded.
struct UnknownCodeListener {
    TVZPar_template1ByteCustomParam* param = nullptr;
    std::optional<std::uint8_t> replacement;
    int events = 0;
    void OnUnknownCode()
    {
        ++events;
        if (!replacement)
            return;
        param->UnlockRawData();
        param->SetRawByte(0, *replacement);
        param->DecodeRawData();
    }
};

TEST(OneByteCodeTable, AnUnknownCodeFiresItsEventAndASubscribersReplacementIsShown)
{
    const struct {
        const char* name;
        std::uint8_t received;
        std::optional<std::uint8_t> replacement;
        int events;
        double value;
        std::uint8_t byteAfter;
        int sends;
    } cases[] = {
        {"code of the table", 7, {}, 0, 2.0, 7, 0},
        {"unknown code, left as it is", 9, {}, 1, 1.0, 4, 1},
        {"unknown code replaced with one of the table", 9, 7, 1, 2.0, 7, 0},
        // The replacement's own decoding fires no second event.
        {"unknown code replaced with another unknown one", 9, 11, 1, 1.0, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPacket packet;
        TVZPar_template1ByteCustomParam p(&packet);
        p.AddValue(4, 1.0);
        p.AddValue(7, 2.0);
        // The default is written back only when no subscriber put a code of
        // the table in place.
        p.SetWriteDefaultOnUnknown(1);
        UnknownCodeListener listener{&p, c.replacement};
        p.UnknownCodeEvent.Add(&listener, &UnknownCodeListener::OnUnknownCode);
        p.SetRawByte(0, c.received);
        p.DecodeRawData();
        EXPECT_EQ(listener.events, c.events);
        EXPECT_EQ(p.GetValue(), c.value);
        EXPECT_EQ(packet.sends, c.sends);
        EXPECT_EQ(p.GetRawByte(0), c.byteAfter);
    }
}

TEST(OneByteCodeTable, WritesOnlyValuesOfTheTable)
{
    RecordingPacket packet;
    TVZPar_template1ByteCustomParam p(&packet);
    p.AddValue(1, 5.0);
    p.AddValue(2, 5.0);
    p.AddValue(4, 1.0);
    p.AddValue(4, 9.0); // code 4 exists: ignored

    p.SetValue(3.0);
    EXPECT_EQ(packet.sends, 0);
    EXPECT_FALSE(p.IsEditing());

    p.SetValue(5.0); // the first code of 5.0
    EXPECT_EQ(p.GetRawByte(0), 1);
    EXPECT_EQ(packet.sends, 1);
    EXPECT_THROW(p.SetValueAt(1, 5.0), std::out_of_range);
    EXPECT_NO_THROW(p.SetValueAt(1, 3.0)); // no entry: nothing to write, nothing raised

    std::vector<std::uint8_t> codes;
    std::vector<double> values;
    p.GetValueTable(codes, values);
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{1, 2, 4}));
    EXPECT_EQ(values, (std::vector<double>{5.0, 5.0, 1.0}));
}

TEST(OneByteCodeTable, EncodeKeepsAnUnknownCodeUnlessTheDefaultIsWrittenBack)
{
    TVZPar_template1ByteCustomParam p(nullptr);
    p.AddValue(1, 5.0);
    p.AddValue(2, 5.0);
    p.SetRawByte(0, 3);
    p.DecodeRawData();
    EXPECT_EQ(p.GetValue(), 5.0); // the default is shown...
    p.EncodeRawData();
    EXPECT_EQ(p.GetRawByte(0), 3); // ...but the controller's own code goes back unchanged

    // A kind told to write its default back mends the code with the last code of the value.
    TVZPar_template1ByteCustomParam writesBack(nullptr);
    writesBack.AddValue(1, 5.0);
    writesBack.AddValue(2, 5.0);
    writesBack.SetWriteDefaultOnUnknown(1);
    writesBack.SetRawByte(0, 3);
    writesBack.DecodeRawData(); // writes the default at once, with its first code
    EXPECT_EQ(writesBack.GetRawByte(0), 1);
    writesBack.SetRawByte(0, 3);
    writesBack.EncodeRawData();
    EXPECT_EQ(writesBack.GetRawByte(0), 2);

    // A code of the table is left as received.
    p.SetRawByte(0, 1);
    p.EncodeRawData();
    EXPECT_EQ(p.GetRawByte(0), 1);
}

TEST(OneByteCodeTable, WithoutADefaultAnUnknownCodeKeepsTheLastValueAndWritesNothing)
{
    RecordingPacket packet;
    TVZPar_template1ByteCustomParam p(&packet);
    p.SetWriteDefaultOnUnknown(1);
    p.AddValue(4, 1.0);
    p.AddValue(7, 2.0);
    p.ForgetDefaultValue();
    p.SetRawByte(0, 7);
    p.DecodeRawData();
    p.SetRawByte(0, 9);
    p.DecodeRawData();
    EXPECT_EQ(p.GetValue(), 2.0);
    EXPECT_EQ(packet.sends, 0);
    p.EncodeRawData();
    EXPECT_EQ(p.GetRawByte(0), 9);
}

TEST(OneByteCodeTable, RemovingTheDefaultsEntryKeepsTheDefault)
{
    TVZPar_template1ByteCustomParam p(nullptr);
    p.AddValue(4, 1.0);
    p.AddValue(7, 2.0);
    p.RemoveValue(1.0);
    p.SetRawByte(0, 4);
    p.DecodeRawData();
    EXPECT_EQ(p.GetValue(), 1.0);

    TVZPar_template1ByteCustomParam copy(nullptr);
    copy.CopyConversionFrom(p);
    copy.SetRawByte(0, 7);
    copy.DecodeRawData();
    EXPECT_EQ(copy.GetValue(), 2.0);
}

TEST(OneByteCodeTable, AnEditSurvivesARepliesAndIsRestoredOnFailure)
{
    RecordingPacket packet;
    TVZPar_template1ByteCustomParam p(&packet);
    p.AddValue(4, 1.0);
    p.AddValue(7, 2.0);
    p.SetRawByte(0, 4);
    p.DecodeRawData();

    p.SetValue(2.0);
    p.SetRawByte(0, 4); // a reply that still carries the old setting
    p.DecodeRawData();
    EXPECT_EQ(p.GetRawByte(0), 7);
    EXPECT_EQ(p.GetValue(), 2.0);

    packet.FailureEvent.Fire();
    p.DecodeRawData();
    EXPECT_EQ(p.GetRawByte(0), 4);
    EXPECT_EQ(p.GetValue(), 1.0);

    p.SetValue(2.0);
    packet.SuccessEvent.Fire();
    p.SetRawByte(0, 4); // after the commit the controller's data count again
    p.DecodeRawData();
    EXPECT_EQ(p.GetValue(), 1.0);
}

TEST(TwoWeightedBytes, DecodesAndEncodesByTruncation)
{
    struct Case {
        double set;
        std::uint8_t low, high;
        double shown; // what the written bytes decode to
    };
    const Case cases[] = {
        {850, 50, 8, 850},
        {2549.7, 49, 25, 2549},   // truncated, not rounded
        {30000, 0, 255, 25500},   // clamped to the maximum
        {-5, 0, 0, 0},            // clamped to the minimum
        {NAN, 0, 0, 0},           // not a number: the minimum
        {99.99, 99, 0, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        RecordingPacket packet;
        TVZPar_template2ByteBCDParam p(&packet, 0, 25500, 1, 100);
        p.SetValue(c.set);
        EXPECT_EQ(p.GetRawByte(0), c.low);
        EXPECT_EQ(p.GetRawByte(1), c.high);
        EXPECT_EQ(packet.sends, 1);
        p.DecodeRawData();
        EXPECT_EQ(p.GetValue(), c.shown);
    }
}

TEST(TwoWeightedBytes, IncrementStepsByTheLowWeight)
{
    TVZPar_template2ByteBCDParam p(nullptr, 0, 25500, 1, 100);
    p.SetRawByte(0, 50);
    p.SetRawByte(1, 8);
    p.DecodeRawData();
    EXPECT_EQ(p.GetValue(), 850);
    p.Increment();
    EXPECT_EQ(p.GetValue(), 851);
    EXPECT_EQ(p.GetRawByte(0), 51);
    p.Decrement();
    p.Decrement();
    EXPECT_EQ(p.GetValue(), 849);
    EXPECT_EQ(p.GetRawByte(0), 49);
    EXPECT_EQ(p.GetRawByte(1), 8);
    EXPECT_THROW(p.SetValueAt(1, 5), std::out_of_range);
}

// Limits beyond what the two bytes hold: the bytes saturate instead of
// keeping their low eight bits, which would write a small, valid, wrong value.
TEST(TwoWeightedBytes, OutOfRangeQuotientsSaturateInsteadOfWrapping)
{
    struct Case {
        double minimum, maximum, lowWeight, highWeight, set;
        std::uint8_t low, high;
    };
    const Case cases[] = {
        {0, 30000, 1, 100, 25600, 100, 255}, // 256 hundreds would wrap to 0
        {0, 30000, 1, 100, 30000, 255, 255},
        {0, 300000, 1, 1000, 1999, 255, 1},  // 999 units would wrap to 231
        {-100, 0, 1, 100, -50, 0, 0},        // negative quotients
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        TVZPar_template2ByteBCDParam p(nullptr, c.minimum, c.maximum, c.lowWeight, c.highWeight);
        p.SetValue(c.set);
        EXPECT_EQ(p.GetRawByte(0), c.low);
        EXPECT_EQ(p.GetRawByte(1), c.high);
    }
}

TEST(TwoWeightedBytes, CopiedConversionAndTheDefaultConstructor)
{
    TVZPar_template2ByteBCDParam empty;
    EXPECT_EQ(empty.GetMaxValue(), 0.0);
    empty.SetValue(500);
    EXPECT_EQ(empty.GetValue(), 0.0);

    const TVZPar_template2ByteBCDParam rpm(nullptr, 0, 7000, 1, 100);
    empty.CopyConversionFrom(rpm);
    EXPECT_EQ(empty.GetMaxValue(), 7000);
    empty.SetValue(6543);
    EXPECT_EQ(empty.GetRawByte(0), 43);
    EXPECT_EQ(empty.GetRawByte(1), 65);
}

TEST(OneByteCodeTableWithNames, CurrentValueNameFollowsTheDecodedValue)
{
    TVirtZefoLangTranslator translator("");
    TVZPar_template1ByteCustomStringParam p(nullptr, translator);
    p.AddValue(0x10, 1.0);
    p.AddValue(0x20, 2.0);
    p.AddValue(0x30, 3.0);
    p.AddValueName(1.0, "one");
    p.AddValueName(2.0, "two");
    p.AddValueNameKey(4.0, "Par101_V4"); // a name without a code

    p.SetRawByte(0, 0x20);
    p.DecodeRawData();
    EXPECT_EQ(p.GetCurrentValueName(), "two");
    p.SetRawByte(0, 0x30);
    p.DecodeRawData();
    EXPECT_EQ(p.GetCurrentValueName(), "TVirtualZefoParamWithString(): No translation for 3");

    TAVirtualZefoParamWithString& names = p;
    std::vector<double> values;
    std::vector<QString> texts;
    names.GetValueNames(values, texts);
    EXPECT_EQ(texts, (std::vector<QString>{"one", "two", "Par101_V4 -Err in transl."}));
}
