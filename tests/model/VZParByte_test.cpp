/*
 * Exercises the byte-coded numeric parameter kinds: how each decodes its raw bytes, and how a set
 * value is clamped, rounded and written. It also covers how steps move the value, how conversion
 * setters ask for a new decode, and how an edit is held against replies while its packet is under
 * way. Maker and InverseMaker build factories that give each case a fresh parameter on a chosen
 * packet. Write runs one set through a RecordingPacket and reports the bytes, the send count and
 * the value the next decode reads back.
 */
#include "ModelTestSupport.h"
#include "VZParByte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using Make = std::function<std::unique_ptr<zefo::ByteCodedParam>(TVirtualZefoTransmissionPacket*)>;

// The constructor arguments are captured by value, so one factory can build any number of
// independent parameters, each bound to the packet it is handed.
template <typename Kind, typename... Args>
Make Maker(Args... args)
{
    return [=](TVirtualZefoTransmissionPacket* packet) { return std::make_unique<Kind>(packet, args...); };
}

// The precision is set after construction. The inverse kind shows a byte as its third argument
// divided by that byte, rounded to this precision, so with 100 and 0.01 byte 30 shows 3.33.
Make InverseMaker(double minimum, double maximum, double step, double precision)
{
    return [=](TVirtualZefoTransmissionPacket* packet) {
        auto p = std::make_unique<TVZPar_template1ByteFunkcjaOdwroconaParam>(packet, minimum, maximum, step, 0.0);
        p->SetPrecision(precision);
        return p;
    };
}

// A write of one value: the bytes written, and the value the next cycle's
// decode reads back from them.
struct Written {
    Bytes bytes;
    double readBack;
    // How many times the parameter asked its packet to send during the write.
    int sends;
};

Written Write(const Make& make, double value)
{
    RecordingPacket packet;
    auto p = make(&packet);
    // The first decode settles the parameter on its all-zero raw bytes, so the set starts from a
    // decoded value.
    p->DecodeRawData();
    p->SetValue(value);
    // The bytes are taken before the second decode, so they are exactly what the set itself wrote.
    Written w{RawOf(*p), 0.0, packet.sends};
    p->DecodeRawData(); // Send asked for it
    w.readBack = p->GetValue();
    return w;
}

// Worked numbers for the shared kinds: one byte 7 × 0.5 = 3.5; signed 0xF6 is -10 × 0.5 = -5.0;
// the offset kind reads 130 - 128 = 2.0.
const Make OneByteHalf = Maker<TVZPar_template1ByteParam>(0.0, 127.5, 0.5);
const Make TwoByteCents = Maker<TVZPar_template2ByteParam>(0.0, 99.99, 0.01);
const Make FourByteHalf = Maker<TVZPar_template4ByteParam>(0.0, 1000.0, 0.5);
const Make SignedHalf = Maker<TVZPar_template1ByteZnakParam>(-64.0, 63.5, 0.5);
const Make OffsetByte = Maker<TVZPar_template1ByteWithOffsetParam>(-30.0, 30.0, 1.0, -128.0);
const Make Inverse = InverseMaker(1.0, 10.0, 100.0, 0.01);

} // namespace

TEST(ByteCodedParam, DecodesEachKindsBytes)
{
    struct Case {
        const char* name;
        Make make;
        Bytes bytes;
        double value;
    };
    // Two-byte values are little-endian: 0x012C = 300 × 0.01 = 3.0. The four-byte top is
    // 4294967295 × 0.5 = 2147483647.5. Decoding clamps to neither limit. The inverse kind's byte 0
    // reads 100 × 9999999999999 instead of dividing by zero.
    const Case cases[] = {
        {"one byte, step 0.5", OneByteHalf, {7}, 3.5},
        {"two bytes, step 0.01", TwoByteCents, {0x2C, 0x01}, 3.0},
        {"two bytes, top", TwoByteCents, {0xFF, 0xFF}, 655.35}, // decoding does not clamp
        {"four bytes", FourByteHalf, {0x15, 0, 0, 0}, 10.5},
        {"four bytes, unsigned top", FourByteHalf, {0xFF, 0xFF, 0xFF, 0xFF}, 2147483647.5},
        {"signed F6", SignedHalf, {0xF6}, -5.0},
        {"signed 80", SignedHalf, {0x80}, -64.0},
        {"signed 7F", SignedHalf, {0x7F}, 63.5},
        {"offset -128", OffsetByte, {130}, 2.0},
        {"inverse 30", Inverse, {30}, 3.33},
        {"inverse 0", Inverse, {0}, 100.0 * 9999999999999.0},
    };
    for (const Case& c : cases) {
        auto p = c.make(nullptr);
        Receive(*p, c.bytes);
        // Every kind here holds a single value.
        EXPECT_DOUBLE_EQ(p->GetValue(), c.value) << c.name;
        EXPECT_EQ(p->GetValueCount(), 1) << c.name;
    }
}

TEST(ByteCodedParam, SetsRoundAndClampEachKindsOwnWay)
{
    struct Case {
        const char* name;
        Make make;
        double set;
        Bytes bytes;
        double readBack;
    };
    const Make OneByteWide = Maker<TVZPar_template1ByteParam>(0.0, 300.0, 1.0);
    // Rounding differs by kind. The unsigned kinds round half up (3.75 / 0.5 = 7.5 gives 8). The
    // signed and offset kinds round half to even (-10.5 gives -10, 0.5 + 128 = 128.5 gives 128). A
    // value above the maximum is clamped first (1e9 to 99.99, raw 9999 = 0x270F), and NaN falls to
    // the minimum. OneByteWide's 300 stops at raw 255 because its maximum lies beyond one byte.
    // The inverse kind clamps 0.2 to its minimum 1.0, which is byte 100.
    const Case cases[] = {
        {"one byte: 3.74 / 0.5 = 7.48", OneByteHalf, 3.74, {7}, 3.5},
        {"one byte: half up", OneByteHalf, 3.75, {8}, 4.0},
        {"one byte: raw above 255 is 255", OneByteWide, 300.0, {255}, 255.0},
        {"one byte: below the minimum", OneByteHalf, -3.0, {0}, 0.0},
        {"one byte: not a number", Maker<TVZPar_template1ByteParam>(2.0, 10.0, 1.0),
         std::numeric_limits<double>::quiet_NaN(), {2}, 2.0},
        {"one byte: above the maximum", OneByteHalf, 200.0, {255}, 127.5},
        {"two bytes: 2.56 -> 256", TwoByteCents, 2.56, {0x00, 0x01}, 2.56},
        {"two bytes: 3.0 -> 300", TwoByteCents, 3.0, {0x2C, 0x01}, 3.0},
        {"two bytes: maximum", TwoByteCents, 1e9, {0x0F, 0x27}, 99.99},
        {"four bytes: 10.3 -> 21", FourByteHalf, 10.3, {0x15, 0, 0, 0}, 10.5},
        {"four bytes: half up", FourByteHalf, 10.25, {0x15, 0, 0, 0}, 10.5},
        {"signed: -10.5 to even -10", SignedHalf, -5.25, {0xF6}, -5.0},
        {"signed: -11.5 to even -12", SignedHalf, -5.75, {0xF4}, -6.0},
        {"signed: 10.5 to even 10", SignedHalf, 5.25, {0x0A}, 5.0},
        {"signed: minimum", SignedHalf, -100.0, {0x80}, -64.0},
        {"offset: 128.5 to even 128", OffsetByte, 0.5, {128}, 0.0},
        {"offset: 129.5 to even 130", OffsetByte, 1.5, {130}, 2.0},
        {"offset: maximum", OffsetByte, 99.0, {158}, 30.0},
        {"inverse: 3.333 -> 3.33, byte 30", Inverse, 3.333, {30}, 3.33},
        {"inverse: 3.339 rounds to 3.34, byte 30", Inverse, 3.339, {30}, 3.33},
        {"inverse: minimum", Inverse, 0.2, {100}, 1.0},
    };
    for (const Case& c : cases) {
        const Written w = Write(c.make, c.set);
        EXPECT_EQ(w.bytes, c.bytes) << c.name;
        EXPECT_DOUBLE_EQ(w.readBack, c.readBack) << c.name;
        // Each write sends exactly once, whether or not it was clamped.
        EXPECT_EQ(w.sends, 1) << c.name;
    }
}

TEST(ByteCodedParam, SetStoresTheClampedValueUntilTheDecode)
{
    TVZPar_template1ByteParam p(nullptr, 0.0, 127.5, 0.5);
    // The clamped 5.03 is stored unrounded while the byte already holds 5.03 / 0.5 = 10.06 rounded
    // to 10. The shown value becomes the byte's 5.0 only at the next decode.
    p.SetValue(5.03);
    EXPECT_DOUBLE_EQ(p.GetValue(), 5.03); // stored as set
    EXPECT_EQ(p.GetRawByte(0), 10);
    p.DecodeRawData();
    EXPECT_DOUBLE_EQ(p.GetValue(), 5.0); // what the byte holds

    TVZPar_template1ByteFunkcjaOdwroconaParam inverse(nullptr, 1.0, 10.0, 100.0, 0.0);
    inverse.SetPrecision(0.01);
    inverse.SetValue(3.339);
    EXPECT_DOUBLE_EQ(inverse.GetValue(), 3.34); // rounded to the precision before it is stored
    inverse.SetValue(3.334);
    EXPECT_DOUBLE_EQ(inverse.GetValue(), 3.33);
}

TEST(ByteCodedParam, AnIndexOtherThanZeroChangesNothing)
{
    RecordingPacket packet;
    TVZPar_template2ByteParam p(&packet, 0.0, 99.99, 0.01);
    try {
        // An index other than zero throws std::out_of_range before anything is sent, locked for
        // editing or written.
        p.SetValueAt(1, 3.0);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "vector");
    }
    EXPECT_EQ(packet.sends, 0);
    EXPECT_FALSE(p.IsEditing());
    EXPECT_EQ(RawOf(p), (Bytes{0, 0}));
}

// Limits and steps that reach beyond what the bytes hold: the raw number stops
// at the end of the range instead of wrapping round onto a valid setting at
// the other end (256 -> 0, 65536 -> 0, 128 -> -128 ...).
TEST(ByteCodedParam, RawNumbersBeyondTheBytesStopAtTheEnd)
{
    struct Case {
        const char* name;
        Make make;
        double set;
        Bytes bytes;
    };
    // Worked numbers for each case. Offset 0 with 256 steps stops at 255. -1 under a zero-based
    // byte stops at 0. 2147483648 / 0.5 = 4294967296 is one past 0xFFFFFFFF. Signed 128 becomes
    // 0x7F and -129 becomes 0x80. The inverse kind's value 0 gives byte 255 instead of a division
    // by zero.
    const Case cases[] = {
        {"offset kind above offset + 255 steps", Maker<TVZPar_template1ByteWithOffsetParam>(0.0, 300.0, 1.0, 0.0),
         256.0, {255}},
        {"one byte with a negative minimum", Maker<TVZPar_template1ByteParam>(-10.0, 10.0, 1.0), -1.0, {0}},
        {"two bytes, 65536", Maker<TVZPar_template2ByteParam>(0.0, 70000.0, 1.0), 65536.0, {0xFF, 0xFF}},
        {"four bytes, the counters' limits", Maker<TVZPar_template4ByteParam>(0.0, 4294967296.0, 0.5),
         2147483648.0, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"signed, 128", Maker<TVZPar_template1ByteZnakParam>(-200.0, 200.0, 1.0), 128.0, {0x7F}},
        {"signed, -129", Maker<TVZPar_template1ByteZnakParam>(-200.0, 200.0, 1.0), -129.0, {0x80}},
        {"inverse at its offset", InverseMaker(0.0, 10.0, 100.0, 0.01), 0.0, {255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Write(c.make, c.set).bytes, c.bytes) << c.name;
}

TEST(ByteCodedParam, EncodeClampsTheStoredValueExceptForTheOneByteKind)
{
    // Receive decodes without clamping, so a received 100.00 above the maximum stays 100.0 until
    // EncodeRawData. That call clamps the stored value to 99.99 and rewrites raw 9999. The
    // one-byte kind instead keeps 50 above its maximum 10, exactly as received.
    TVZPar_template2ByteParam two(nullptr, 0.0, 99.99, 0.01);
    Receive(two, {0x00, 0x01});
    two.EncodeRawData();
    EXPECT_EQ(RawOf(two), (Bytes{0x00, 0x01})); // a received 2.56 encodes to the same bytes
    Receive(two, {0x10, 0x27});                   // 100.00, above the maximum
    EXPECT_DOUBLE_EQ(two.GetValue(), 100.0);
    two.EncodeRawData();
    EXPECT_DOUBLE_EQ(two.GetValue(), 99.99);
    EXPECT_EQ(RawOf(two), (Bytes{0x0F, 0x27}));

    TVZPar_template1ByteParam one(nullptr, 0.0, 10.0, 1.0);
    Receive(one, {50});
    one.EncodeRawData();
    EXPECT_DOUBLE_EQ(one.GetValue(), 50.0);
    EXPECT_EQ(one.GetRawByte(0), 50);

    // Encoding runs only when asked for.
    two.SetLimits(0.0, 50.0);
    two.EncodeRawData();
    EXPECT_EQ(RawOf(two), (Bytes{0x0F, 0x27}));
}

TEST(ByteCodedParam, StepsAndWhatGetStepAnswers)
{
    struct Case {
        const char* name;
        Make make;
        double step, getStep;
    };
    const Case cases[] = {
        {"one byte", OneByteHalf, 0.5, 0.5},
        {"two bytes", TwoByteCents, 0.01, 0.01},
        {"four bytes", FourByteHalf, 0.5, 1.0},
        {"signed", SignedHalf, 0.5, 1.0},
        {"offset", Maker<TVZPar_template1ByteWithOffsetParam>(-30.0, 30.0, 0.5, -64.0), 0.5, 0.5},
    };
    for (const Case& c : cases) {
        auto p = c.make(nullptr);
        p->DecodeRawData();
        // Start from zero when the range spans it, otherwise from the minimum. One Increment and
        // two Decrements then end one step below the start, unless the start is the minimum, where
        // the second Decrement is clamped.
        const double start = p->GetMinValue() < 0.0 && p->GetMaxValue() > 0.0 ? 0.0 : p->GetMinValue();
        p->SetValue(start);
        p->Increment();
        EXPECT_NEAR(p->GetValue(), start + c.step, 1e-12) << c.name;
        p->Decrement();
        p->Decrement();
        EXPECT_NEAR(p->GetValue(), c.make(nullptr)->GetMinValue() < start ? start - c.step : start, 1e-12)
            << c.name;
        // GetStep answers 1.0 for the four-byte and signed kinds, although their Increment moves
        // by 0.5.
        EXPECT_DOUBLE_EQ(p->GetStep(), c.getStep) << c.name;
    }

    RecordingPacket packet;
    // At the maximum 127.5 (byte 255) an Increment is clamped back to 127.5, yet it still sends.
    TVZPar_template1ByteParam top(&packet, 0.0, 127.5, 0.5);
    top.SetValue(127.5);
    top.Increment();
    EXPECT_DOUBLE_EQ(top.GetValue(), 127.5);
    EXPECT_EQ(top.GetRawByte(0), 255);
    EXPECT_EQ(packet.sends, 2); // sent again although clamped
}

TEST(ByteCodedParam, InverseStepsMoveTheByte)
{
    struct Case {
        const char* name;
        std::uint8_t from;
        bool increment;
        double value;
        std::uint8_t byte;
    };
    // Steps move the byte by one or more rather than adding to the value. From byte 30 (3.33) up
    // goes to byte 29, where 100 / 29 = 3.448 shows 3.45. From 9.09 (byte 11) down goes to byte 12
    // (8.33). At the maximum 10.0 (byte 10) an Increment is clamped back to byte 10.
    const Case cases[] = {
        {"3.33 up", 30, true, 3.45, 29},
        {"9.09 down", 11, false, 8.33, 12},
        {"10.0 up is clamped back", 10, true, 10.0, 10},
    };
    for (const Case& c : cases) {
        TVZPar_template1ByteFunkcjaOdwroconaParam p(nullptr, 1.0, 10.0, 100.0, 0.0);
        p.SetPrecision(0.01);
        Receive(p, {c.from});
        if (c.increment)
            p.Increment();
        else
            p.Decrement();
        EXPECT_DOUBLE_EQ(p.GetValue(), c.value) << c.name;
        EXPECT_EQ(p.GetRawByte(0), c.byte) << c.name;
    }
}

TEST(ByteCodedParam, InverseStepSkipsBytesCloserThanThePrecision)
{
    // With a coarse precision the neighbouring bytes of a large byte differ by
    // less than it: 100/200 = 0.5, 100/199 = 0.5025 ... are skipped until a
    // value at least 0.1 away.
    TVZPar_template1ByteFunkcjaOdwroconaParam p(nullptr, 0.0, 100.0, 100.0, 0.0);
    p.SetPrecision(0.1);
    Receive(p, {200});
    EXPECT_DOUBLE_EQ(p.GetValue(), 0.5);
    p.Increment();
    EXPECT_NEAR(p.GetValue(), 0.6, 1e-12);
    EXPECT_EQ(p.GetRawByte(0), 167);

    // Byte 255 reads 0.4 (0.392 rounded), whose own byte is 250; every byte
    // from there to the end of the range lies within the precision, so the
    // step ends at byte 255 and its value rounds back to 0.4.
    Receive(p, {255});
    p.Decrement();
    EXPECT_DOUBLE_EQ(p.GetValue(), 0.4);
    EXPECT_EQ(p.GetRawByte(0), 250);
}

TEST(ByteCodedParam, ConversionSettersAskForADecodeButOffsetWaits)
{
    TVZPar_template1ByteWithOffsetParam p(nullptr, -30.0, 30.0, 1.0, -128.0);
    Receive(p, {130});
    EXPECT_DOUBLE_EQ(p.GetValue(), 2.0);

    // SetOffset asks for no decode, so the value stays 2.0 until ForceUpdate makes the next decode
    // use 130 - 120 = 10.0.
    p.SetOffset(-120.0);
    p.DecodeRawData();
    EXPECT_DOUBLE_EQ(p.GetValue(), 2.0); // the old value until new raw data arrive
    p.ForceUpdate();
    p.DecodeRawData();
    EXPECT_DOUBLE_EQ(p.GetValue(), 10.0);

    int changes = 0;
    p.ChangeEvent.Add(TVirtualZefoClosure(&changes, 1, [&changes] { ++changes; }));
    p.SetLimits(-5.0, 5.0); // excludes the present 10.0: decoded again, not clamped
    p.DecodeRawData();
    EXPECT_DOUBLE_EQ(p.GetValue(), 10.0);
    EXPECT_EQ(changes, 1);

    // SetStep asks for a decode: 2 × 130 - 120 = 140, and the change event fires a second time.
    p.SetStep(2.0);
    p.DecodeRawData();
    EXPECT_DOUBLE_EQ(p.GetValue(), 2.0 * 130 - 120.0);
    EXPECT_EQ(changes, 2);

    TVZPar_template1ByteParam model(nullptr, 1.0, 20.0, 0.25);
    // Limits and the step 0.25 come from the model while the offset stays -120, giving 0.25 × 130
    // - 120 = -87.5.
    p.CopyConversionFrom(model);
    EXPECT_DOUBLE_EQ(p.GetMinValue(), 1.0);
    EXPECT_DOUBLE_EQ(p.GetMaxValue(), 20.0);
    p.DecodeRawData();
    EXPECT_DOUBLE_EQ(p.GetValue(), 0.25 * 130 - 120.0); // the offset is not copied
    EXPECT_EQ(changes, 3);
}

TEST(ByteCodedParam, TwoByteRawValueIsTheSixteenBitNumber)
{
    TVZPar_template2ByteParam p;
    // The two-byte kind answers the little-endian number 0x012C = 300, while the four-byte kind
    // answers only its first byte 0x2C.
    Receive(p, {0x2C, 0x01});
    EXPECT_EQ(p.GetRawValue(), 300);
    TVZPar_template4ByteParam four;
    Receive(four, {0x2C, 0x01, 0, 0});
    EXPECT_EQ(four.GetRawValue(), 0x2C); // the base's first byte
}

TEST(ByteCodedParam, DefaultConstructedKindsHoldZeroAndDoNotBreakOnAZeroStep)
{
    TVZPar_template1ByteParam one;
    TVZPar_template2ByteParam two;
    TVZPar_template4ByteParam four;
    TVZPar_template1ByteZnakParam sign;
    for (zefo::ByteCodedParam* p : std::vector<zefo::ByteCodedParam*>{&one, &two, &four, &sign}) {
        p->DecodeRawData();
        // Default construction leaves both limits at 0, so 5.0 clamps to 0. The encode then writes
        // zero bytes without failing on the zero step.
        p->SetValue(5.0); // limits 0 and 0
        EXPECT_DOUBLE_EQ(p->GetValue(), 0.0);
        p->EncodeRawData();
        for (int i = 0; i < p->GetRawByteCount(); ++i)
            EXPECT_EQ(p->GetRawByte(static_cast<unsigned>(i)), 0);
    }
}

// A local edit is held against incoming replies while its packet is under way
// and restored when the packet fails.
TEST(ByteCodedParam, EditHeldByTheLockAndRestoredOnFailure)
{
    RecordingPacket packet;
    TVZPar_template2ByteParam p(&packet, 0.0, 99.99, 0.01);
    Receive(p, {0x2C, 0x01});

    // 2.56 is written as raw 256, bytes 0x00 0x01, and that locks the raw data. The reply 0x0010
    // during the edit is therefore ignored. On failure the next decode restores bytes 0x2C 0x01
    // and 3.0. After SuccessEvent the same reply reads 16 × 0.01 = 0.16.
    p.SetValue(2.56);
    EXPECT_EQ(packet.sends, 1);
    Receive(p, {0x10, 0x00}); // a reply of live data during the edit
    EXPECT_EQ(RawOf(p), (Bytes{0x00, 0x01}));
    EXPECT_DOUBLE_EQ(p.GetValue(), 2.56);

    packet.FailureEvent.Fire();
    p.DecodeRawData();
    EXPECT_DOUBLE_EQ(p.GetValue(), 3.0);
    EXPECT_EQ(RawOf(p), (Bytes{0x2C, 0x01}));

    p.SetValue(2.56);
    packet.SuccessEvent.Fire();
    Receive(p, {0x10, 0x00}); // unlocked again
    EXPECT_DOUBLE_EQ(p.GetValue(), 0.16);
}
