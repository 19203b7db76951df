/*
 * Checks generation 5 without a port. A subclass opens the lambda-emulation threshold's encode
 * flag so its rounding and top-step rule can be tested alone. The generation-5 definition is then
 * checked for its parameters 686, 730 and 731 and its added injector, sensor and other names.
 * Further tests cover an image one byte longer that ends with the threshold, the open-loop bit in
 * live data, and the threshold's own write packet and its place in the settings frame.
 */
#include "PortlessDefinitionTestSupport.h"

#include "KontrolerMarkiZefo.h"
#include "VZParByte.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"
#include "VZParProgEmulacjiSondyLambda.h"
#include "VirtualZefoParamWithString.h"
#include "Zefo_v5.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Bytes = std::vector<std::uint8_t>;

// --- The lambda-probe emulation threshold ------------------------------------

// The threshold with its encode flag in reach.
class EncodableThreshold : public TVZPar_ProgEmulacjiSondyLambda {
public:
    using TVZPar_ProgEmulacjiSondyLambda::TVZPar_ProgEmulacjiSondyLambda;
    using TVZPar_ProgEmulacjiSondyLambda::SetMustEncode;
};

TEST(LambdaEmulationThreshold, EncodesHalfUpAndHoldsTheTopStepAt255)
{
    // Range 0 to 1.25 in 256 steps of 1.25 / 256 = 0.0048828125.
    EncodableThreshold threshold(nullptr, 0.0, 1.25, 1.25 / 256);
    const struct {
        double value;
        std::uint8_t raw;
        double decoded;
    } cases[] = {
        {1.25, 255, 1.2451171875}, // 256 steps, held at the byte's top
        {0.6, 123, 0.6005859375},  // 122.88 steps
        {0.625, 128, 0.625},
        {2.0, 255, 1.2451171875},  // limited to 1.25 first
        {-1.0, 0, 0.0},            // limited to 0 first
    };
    // A value is first limited to the range, then divided by the step and rounded half up. So 0.6
    // becomes 123, which decodes to 123 × 0.0048828125 = 0.6005859375. The top value, 256 steps,
    // is held at 255 and decodes to 1.2451171875.
    for (const auto& c : cases) {
        threshold.SetValue(c.value);
        EXPECT_EQ(threshold.GetRawByte(0), c.raw) << c.value;
        threshold.DecodeRawData();
        EXPECT_DOUBLE_EQ(threshold.GetValue(), c.decoded) << c.value;
    }

    // 64 × 0.0048828125 = 0.3125.
    threshold.SetRawByte(0, 64);
    threshold.DecodeRawData();
    EXPECT_DOUBLE_EQ(threshold.GetValue(), 0.3125);

    // An encode of the top value writes 255, not the low byte of 256.
    threshold.SetValue(1.25);
    // Clearing the byte first means the 255 can only come from this encode.
    threshold.SetRawByte(0, 0);
    threshold.SetMustEncode(true);
    threshold.EncodeRawData();
    EXPECT_EQ(threshold.GetRawByte(0), 255);
}

// --- Generation 5 ----------------------------------------------------------------

class Generation5 : public gentest::PortlessDefinition<TZefo_v5> {};

TEST_F(Generation5, AddsTheThresholdTheOpenLoopFlagAndItsCodes)
{
    EXPECT_DOUBLE_EQ(Value(1), 5.0);
    EXPECT_NE(dynamic_cast<TKontrolerMarkiZefo_v5*>(zefo_.GetMarki()), nullptr);
    // 686 is the open-loop bit and 730 the threshold, both exercised below.
    for (const unsigned number : {686u, 730u, 731u})
        EXPECT_NE(zefo_.FindParameter<TVirtualZefoHardParameter>(number), nullptr) << number;

    auto& injector = Param<TVirtualZefoParamWithString>(112);
    // The brand puts its own name before type 15's.
    EXPECT_TRUE(injector.GetValueName(15).endsWith(QStringLiteral("VALTEK TYPE 34"))) << injector.GetValueName(15).toStdString();
    EXPECT_EQ(injector.GetValueName(16), QStringLiteral("AEB INJR4 I-PLUS"));
    EXPECT_EQ(Param<TVirtualZefoParamWithString>(161).GetValueName(8), QStringLiteral("QM TYP K07"));

    auto& sensor = Param<TVZPar_CzujnikPoziomuGazu_Rodzaj>(160);
    const struct {
        std::uint8_t code;
        double value;
        const char* name;
    } kinds[] = {{59, 10, "TAA MSG352370 CNG"}, {67, 11, "AEB 806 CNG"}};
    for (const auto& kind : kinds) {
        for (unsigned bit = 0; bit < 8; ++bit)
            sensor.SetRawBitValue(bit, static_cast<std::uint8_t>((kind.code >> bit) & 1));
        sensor.DecodeRawData();
        EXPECT_DOUBLE_EQ(sensor.GetValue(), kind.value) << int(kind.code);
        EXPECT_EQ(sensor.GetCurrentValueName(), QString::fromLatin1(kind.name));
    }
}

TEST_F(Generation5, TheImageEndsWithTheThresholdAndIsReadOnlyWhole)
{
    for (const Bytes& request :
         {Bytes{0xF0, 0x05, 0x00}, Bytes{0xF0, 0x26}, Bytes{0xF0, 0x0C, 0x00}, Bytes{0xF0, 0x0C, 0x01}})
        EXPECT_EQ(zefo_.Packet(request).GetReplyLength(), 1347);

    Param(730).SetRawByte(0, 9);
    Bytes image(1346, 0x33);
    EXPECT_FALSE(zefo_.DecodeSettingsImage(image)) << "the length of generation 4";
    EXPECT_EQ(Param(730).GetRawByte(0), 9);
    EXPECT_EQ(Param(102).GetRawByte(0), 0) << "no setting of a short image is taken";

    // The added last byte, index 1346, is the threshold, and the rest decodes as in generation 4,
    // up to 721's second byte.
    image.push_back(0x2A);
    EXPECT_TRUE(zefo_.DecodeSettingsImage(image));
    EXPECT_EQ(Param(730).GetRawByte(0), 0x2A);
    EXPECT_EQ(Param(721).GetRawByte(1), 0x33);
}

TEST_F(Generation5, LiveDataMask0x40IsTheOpenLoop)
{
    // Only bit 0x40 of byte 69 counts: 0x80 reads 0 and 0x41 still reads 1.
    for (const auto& [flags, openLoop] : {std::pair<std::uint8_t, int>{0x40, 1}, {0x80, 0}, {0x41, 1}}) {
        Bytes frame(81, 0);
        frame[69] = flags;
        zefo_.DecodeLiveData(frame);
        EXPECT_EQ(Param(686).GetRawBit(0), openLoop) << int(flags);
    }
    Param(686).SetRawBitValue(0, 1);
    zefo_.DecodeLiveData(Bytes(80, 0));
    EXPECT_EQ(Param(686).GetRawBit(0), 1) << "a short frame changes nothing";
}

TEST_F(Generation5, TheThresholdIsWrittenAloneAndAtTheEndOfTheSettings)
{
    // The range the application side gives it on OBD-capable hardware.
    Param<zefo::ByteCodedParam>(730).SetLimits(0, 15);
    // 4.6872 encodes as 6 (6 × 0.7812). The 0x55 packet's checksum is the low byte of F0 + 55 + 06
    // = 0x14B, which is 0x4B.
    Param(730).SetValue(4.6872);
    EXPECT_EQ(Request({0xF0, 0x55}), (Bytes{0xF0, 0x55, 0x06, 0x4B}));

    const Bytes frame = Request({0xF0, 0x1A});
    // The settings frame grows by one byte to 1011, with the threshold at 1009 just before the
    // checksum.
    ASSERT_EQ(frame.size(), 1011u);
    EXPECT_EQ(frame[1009], 6);
    EXPECT_EQ(frame[1010], std::accumulate(frame.begin(), frame.end() - 1, 0) & 0xFF);

    // The stand-in has no steps: any value reads 0 and the packet still
    // carries the threshold.
    Param(731).SetValue(5.0);
    EXPECT_DOUBLE_EQ(Value(731), 0.0);
    EXPECT_EQ(Param(731).GetRawByte(0), 0);
    Param(731).DecodeRawData();
    EXPECT_DOUBLE_EQ(Value(731), 0.0);
    EXPECT_EQ(Request({0xF0, 0x55}), (Bytes{0xF0, 0x55, 0x06, 0x4B}));
}

} // namespace
