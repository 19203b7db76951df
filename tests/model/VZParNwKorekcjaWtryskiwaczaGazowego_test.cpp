/*
 * Checks the gas injector correction. It is one byte centred on 128, where each raw step is 0.787
 * %, so 141 gives 13 × 0.787 = 10.231. Readings are held to ±100 %, or to narrower SetLimits.
 * Writes go through the packet: they are clamped to ±25 %, rounded to the nearest raw step, and
 * read back as that step. Receive stores and decodes a byte, and Confirm fires the packet's
 * success before decoding. Further cases cover writes with no packet or at another index, encoding
 * while a reading is clamped, and a reply or failure during a write.
 */
#include "ModelTestSupport.h"
#include "VZParNwKorekcjaWtryskiwaczaGazowego.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class InjectorCorrection : public ::testing::Test {
protected:
    // A byte as the settings reply stores it, decoded in the next cycle.
    void Receive(std::uint8_t raw)
    {
        correction.SetRawByte(0, raw);
        // Decodes straight away, so GetValue reflects the byte without a cycle.
        correction.DecodeRawData();
    }
    // The write travelled and the controller confirmed it.
    void Confirm()
    {
        // Success is fired before the decode so that the decode reads the written byte.
        packet.SuccessEvent.Fire();
        correction.DecodeRawData();
    }

    RecordingPacket packet;
    TVZPar_NwKorekcjaWtryskiwaczaGazowego correction{&packet};
};

} // namespace

TEST_F(InjectorCorrection, ReadingsAreHeldToTheDecodeLimits)
{
    struct Case {
        std::uint8_t raw;
        double value;
    };
    // Byte 0 gives −128 × 0.787 = −100.736, which is held to −100. Byte 255 gives 127 × 0.787 =
    // 99.949.
    const std::vector<Case> cases = {{128, 0.0}, {141, 10.231}, {0, -100.0}, {1, -99.949}, {255, 99.949}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.raw));
        Receive(c.raw);
        EXPECT_NEAR(correction.GetValue(), c.value, 1e-9);
    }

    correction.SetLimits(-10.0, 10.0);
    // Byte 200 gives 72 × 0.787 = 56.664, which is held to the new upper limit of 10.
    Receive(200);
    EXPECT_EQ(correction.GetValue(), 10.0);
    Receive(56);
    EXPECT_EQ(correction.GetValue(), -10.0);
    // The ranges a view shows are not the kind's.
    EXPECT_EQ(correction.GetMinValue(), 0.0);
    // SetLimits changes the decode clamp but not the values GetMinValue and GetMaxValue report.
    EXPECT_EQ(correction.GetMaxValue(), 0.0);
}

TEST_F(InjectorCorrection, WritesAreHeldToTwentyFivePercentAndReadBackAsTheStoredStep)
{
    struct Case {
        double written;
        std::uint8_t raw;
        double readBack;
    };
    // 30 is held to 25. 25 / 0.787 ≈ 31.8 rounds to 32, so the byte is 160 and reads back as
    // 25.184. 0.39 / 0.787 ≈ 0.496 rounds to 0, while 0.4 gives 0.508, which rounds to 1.
    const std::vector<Case> cases = {
        {30.0, 160, 25.184}, {25.0, 160, 25.184}, {-30.0, 96, -25.184}, {0.787, 129, 0.787},
        {-0.787, 127, -0.787}, {0.0, 128, 0.0},   {0.39, 128, 0.0},     {0.4, 129, 0.787},
    };
    int sends = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        correction.SetValue(c.written);
        // Each write sends once, even when the clamped byte is the same as the previous one.
        EXPECT_EQ(packet.sends, ++sends);
        EXPECT_EQ(correction.GetRawByte(0), c.raw);
        Confirm();
        EXPECT_NEAR(correction.GetValue(), c.readBack, 1e-9);
    }
}

TEST_F(InjectorCorrection, StepsAreOneRawStep)
{
    Receive(128);
    correction.Increment();
    // The stepped value shows before any confirmation.
    EXPECT_NEAR(correction.GetValue(), 0.787, 1e-12);
    EXPECT_EQ(correction.GetRawByte(0), 129);
    Confirm();
    correction.Decrement();
    correction.Decrement();
    EXPECT_EQ(correction.GetRawByte(0), 127);
    // The increment and the two decrements each sent once.
    EXPECT_EQ(packet.sends, 3);
}

TEST_F(InjectorCorrection, WithoutPacketOrAtAnotherIndexAWriteChangesNothing)
{
    TVZPar_NwKorekcjaWtryskiwaczaGazowego loose(nullptr);
    loose.SetRawByte(0, 141);
    loose.DecodeRawData();
    // Without a packet neither SetValue nor Increment changes the value or the byte.
    loose.SetValue(5.0);
    loose.Increment();
    EXPECT_NEAR(loose.GetValue(), 10.231, 1e-9);
    EXPECT_EQ(loose.GetRawByte(0), 141);

    Receive(141);
    // Only index 0 exists, so index 1 sends nothing.
    correction.SetValueAt(1, 5.0);
    EXPECT_EQ(packet.sends, 0);
    EXPECT_EQ(correction.GetRawByte(0), 141);
}

TEST_F(InjectorCorrection, EncodingKeepsTheControllersByteBehindAHeldReading)
{
    // Another injector's write carries this byte too: a reading held to the
    // limits must not be sent back as a different setting.
    correction.SetLimits(-10.0, 10.0);
    for (const std::uint8_t raw : {std::uint8_t{200}, std::uint8_t{0}, std::uint8_t{141}}) {
        SCOPED_TRACE(int(raw));
        Receive(raw);
        // Encoding puts back the received byte, not the clamped 10 or −10.
        correction.EncodeRawData();
        EXPECT_EQ(correction.GetRawByte(0), raw);
    }
}

TEST_F(InjectorCorrection, AReplyDuringTheWriteDoesNotOverwriteItAndAFailureRestores)
{
    Receive(141);
    correction.SetValue(-5.0);
    const std::uint8_t written = correction.GetRawByte(0);
    // −5 / 0.787 ≈ −6.35 rounds to −6, giving 128 − 6 = 122.
    EXPECT_EQ(written, 122);
    correction.SetRawByte(0, 141);
    // While the write is held, a reply does not replace the written byte, and neither does
    // encoding.
    EXPECT_EQ(correction.GetRawByte(0), written);
    correction.EncodeRawData();
    EXPECT_EQ(correction.GetRawByte(0), written);

    packet.FailureEvent.Fire();
    correction.DecodeRawData();
    // A failure restores the byte from before the write, and the next decode shows 10.231 again.
    EXPECT_EQ(correction.GetRawByte(0), 141);
    EXPECT_NEAR(correction.GetValue(), 10.231, 1e-9);
}
