#include "ModelTestSupport.h"
#include "VZParDisable.h"

#include <gtest/gtest.h>

namespace {

// Parameter 1320: minimum 1.6, maximum 2.5, step 0.01, offset 1.5, code 0.
struct EmptyingPressure {
    RecordingPacket packet;
    TVZPar_template1OffsetByteWithDisable p{&packet, 1.6, 2.5, 0.01, 1.5};
    EmptyingPressure() { p.SetDisableCode(0); }
};

} // namespace

TEST(OffsetByteWithDisable, ReadsTheStateFromTheByte)
{
    struct Case {
        std::uint8_t byte;
        bool enabled;
        double value;
    };
    for (const Case& c : {Case{0, false, 0.0}, Case{50, true, 2.0}, Case{100, true, 2.5}}) {
        EmptyingPressure e;
        Receive(e.p, {c.byte});
        EXPECT_EQ(e.p.IsParamEnabled(), c.enabled) << int(c.byte);
        EXPECT_DOUBLE_EQ(e.p.GetValue(), c.value) << int(c.byte);
        EXPECT_DOUBLE_EQ(e.p.GetValueAt(0), c.value) << int(c.byte);
    }
}

TEST(OffsetByteWithDisable, SwitchingOffAndOnRestoresTheLastValue)
{
    EmptyingPressure e;
    Receive(e.p, {50});
    EXPECT_DOUBLE_EQ(e.p.GetValue(), 2.0); // shown, and so remembered

    e.p.SetParamEnabled(0);
    EXPECT_EQ(e.p.GetRawByte(0), 0);
    EXPECT_EQ(e.packet.sends, 1);
    EXPECT_DOUBLE_EQ(e.p.GetValue(), 0.0);
    e.packet.SuccessEvent.Fire();
    e.p.DecodeRawData();
    EXPECT_FALSE(e.p.IsParamEnabled());

    e.p.SetValue(2.2); // dropped while disabled
    e.p.Increment();
    EXPECT_EQ(e.packet.sends, 1);
    EXPECT_EQ(e.p.GetRawByte(0), 0);

    e.p.SetParamEnabled(0); // the state it already has: nothing, not even a send
    EXPECT_EQ(e.packet.sends, 1);

    e.p.SetParamEnabled(1);
    EXPECT_EQ(e.p.GetRawByte(0), 50);
    EXPECT_EQ(e.packet.sends, 2);
    EXPECT_DOUBLE_EQ(e.p.GetValue(), 2.0);
}

TEST(OffsetByteWithDisable, EnablingANewParameterWritesTheMinimum)
{
    EmptyingPressure e;
    e.p.SetParamEnabled(0);
    e.p.SetParamEnabled(1); // nothing remembered: 0.0, raised to 1.6
    EXPECT_EQ(e.p.GetRawByte(0), 10);
    EXPECT_DOUBLE_EQ(e.p.GetValue(), 1.6);
}

TEST(OffsetByteWithDisable, ValuesNearTheCodeNumberAreNotRemembered)
{
    // Parameter 1355: 1..255, step 1, offset 0, code 0; a second code 255.
    TVZPar_template1OffsetByteWithDisable p(nullptr, 0.0, 255.0, 1.0, 0.0);
    p.SetDisableCode(0);
    p.AddDisableCode(255);
    for (std::uint8_t code : {std::uint8_t{0}, std::uint8_t{255}}) {
        Receive(p, {code});
        EXPECT_FALSE(p.IsParamEnabled()) << int(code);
    }
    p.SetParamEnabled(1);
    p.SetParamEnabled(0);
    EXPECT_EQ(p.GetRawByte(0), 0); // the first code is the one written

    p.SetEnabledValue(7.0);
    p.SetParamEnabled(1);
    p.SetValue(0.04); // raw 0: within a tenth of a step of the code number
    EXPECT_DOUBLE_EQ(p.GetValue(), 0.04);
    p.SetParamEnabled(0);
    p.SetParamEnabled(1);
    EXPECT_EQ(p.GetRawByte(0), 7); // 7 stayed the remembered value
}

TEST(OffsetByteWithDisable, WithoutCodesEveryDecodeEnables)
{
    // Parameter 2208: no code set.
    TVZPar_template1OffsetByteWithDisable p(nullptr, 0.0, 255.0, 1.0, 0.0);
    Receive(p, {9});
    p.SetParamEnabled(0);
    EXPECT_EQ(p.GetRawByte(0), 0);
    p.DecodeRawData(); // the send asked for a decode
    EXPECT_TRUE(p.IsParamEnabled());
    EXPECT_DOUBLE_EQ(p.GetValue(), 0.0);
}

TEST(OffsetByteWithDisable, EncodeWritesTheCodeWhileDisabled)
{
    EmptyingPressure e;
    Receive(e.p, {0});
    e.p.AttachToOwner(nullptr); // asks for an encode
    e.p.EncodeRawData();
    EXPECT_EQ(e.p.GetRawByte(0), 0);

    Receive(e.p, {200}); // 3.5, above the maximum: enabled, encode clamps
    e.p.EncodeRawData();
    EXPECT_EQ(e.p.GetRawByte(0), 100);
    EXPECT_DOUBLE_EQ(e.p.GetValue(), 2.5);
}

// A disable whose packet fails is undone: the old byte comes back and the
// next decode enables the parameter again with the old value.
TEST(OffsetByteWithDisable, FailedDisableRestoresTheValue)
{
    EmptyingPressure e;
    Receive(e.p, {50});
    e.p.SetParamEnabled(0);
    e.p.SetRawByte(0, 60); // a reply during the edit is held off
    e.packet.FailureEvent.Fire();
    e.p.DecodeRawData();
    EXPECT_TRUE(e.p.IsParamEnabled());
    EXPECT_EQ(e.p.GetRawByte(0), 50);
    EXPECT_DOUBLE_EQ(e.p.GetValue(), 2.0);
}

TEST(ByteZnakWithDisable, CodeAndSignedValues)
{
    // Parameter 2201: 15..80, step 1, code 125.
    RecordingPacket packet;
    TVZPar_template1ByteZnakWithDisable p(&packet, 15.0, 80.0, 1.0);
    p.SetDisableCode(125);
    p.SetUnitKind(0);

    Receive(p, {0x7D});
    EXPECT_FALSE(p.IsParamEnabled());
    EXPECT_DOUBLE_EQ(p.GetValue(), 125.0);

    Receive(p, {0x28});
    EXPECT_TRUE(p.IsParamEnabled());
    EXPECT_DOUBLE_EQ(p.GetValue(), 40.0);

    p.SetParamEnabled(0);
    EXPECT_EQ(p.GetRawByte(0), 0x7D);
    p.SetValue(50.0);
    EXPECT_EQ(packet.sends, 1);
    p.SetParamEnabled(1);
    EXPECT_EQ(p.GetRawByte(0), 0x28); // 40 remembered
    p.Increment();
    EXPECT_EQ(p.GetRawByte(0), 0x29);
    EXPECT_EQ(packet.sends, 3);
}
