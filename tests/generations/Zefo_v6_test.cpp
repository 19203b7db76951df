/*
 * Checks the generation-6 definition with no port attached. It covers the registry building it,
 * the parameters, value names and conversions it adds, and how its 1350-byte settings image is
 * decoded and refused when a byte short. It also covers one live-data flag byte and the frames of
 * its own writes and of the full settings write. gtest gives each TEST_F a new fixture, and the
 * Generation6 fixture adds one step that sets ranges and releases a hold before the values the
 * tests then set.
 */
#include "PortlessDefinitionTestSupport.h"

#include "GenerationRegistry.h"
#include "KontrolerMarkiZefo.h"
#include "ParameterRules.h"
#include "VZParByte.h"
#include "VirtualZefoParamWithString.h"
#include "Zefo_v6.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Bytes = std::vector<std::uint8_t>;

class Generation6 : public gentest::PortlessDefinition<TZefo_v6> {
protected:
    // The ranges an application side that offers the threshold and the
    // emulation gives them, and the emulation no longer held off.
    void OfferThresholdAndEmulation()
    {
        // 730 is read in steps of 0.7812, so 4.6872 later is raw 6, inside 0 to 15; the 0.6 later
        // given to 901 lies under its 1.25 limit.
        Param<zefo::ByteCodedParam>(730).SetLimits(0, 15);
        Param<zefo::ByteCodedParam>(901).SetLimits(0, 1.25);
        zefo::rules::HoldBit(zefo_, 900, 0, false);
    }
};

// Construct returns a TZefo_v2 pointer, so the dynamic casts show the concrete class; generation 5
// must not come out as a v6.
TEST(BuiltInGenerations, BuildGenerations5And6)
{
    const zefo::GenerationRegistry& generations = zefo::GenerationRegistry::BuiltIn();
    const std::unique_ptr<TZefo_v2> fifth = generations.Construct(5, {});
    const std::unique_ptr<TZefo_v2> sixth = generations.Construct(6, {});
    EXPECT_NE(dynamic_cast<TZefo_v5*>(fifth.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TZefo_v6*>(fifth.get()), nullptr);
    EXPECT_NE(dynamic_cast<TZefo_v6*>(sixth.get()), nullptr);
}

TEST_F(Generation6, AddsTheEmulationTheCorrectionsTheirRangesAndFourInjectorTypes)
{
    EXPECT_DOUBLE_EQ(Value(1), 6.0);
    EXPECT_NE(dynamic_cast<TKontrolerMarkiZefo_v6*>(zefo_.GetMarki()), nullptr);
    for (const unsigned number : {687u, 900u, 901u, 910u, 911u, 914u, 915u, 916u, 917u})
        EXPECT_NE(zefo_.FindParameter<TVirtualZefoHardParameter>(number), nullptr) << number;
    auto& injector = Param<TVirtualZefoParamWithString>(112);
    // The brand names types 17 and 18 its own way.
    EXPECT_FALSE(injector.GetValueName(17).isEmpty());
    EXPECT_FALSE(injector.GetValueName(18).isEmpty());
    EXPECT_EQ(injector.GetValueName(19), QStringLiteral("QM-V05"));
    EXPECT_EQ(injector.GetValueName(20), QStringLiteral("QM-V05 BFC"));

    const struct {
        unsigned number;
        std::uint8_t raw;
        double value;
    } conversions[] = {{910, 128, 0.0}, {911, 96, -24.9984}, {914, 135, 7.0}, {917, 98, -30.0}, {901, 64, 0.3125}};
    for (const auto& c : conversions)
        EXPECT_NEAR(Decoded(c.number, {c.raw}), c.value, 1e-9) << c.number;
}

TEST_F(Generation6, TheImageCarriesTheEmulationAndTheDemandedCorrections)
{
    for (const Bytes& request :
         {Bytes{0xF0, 0x05, 0x00}, Bytes{0xF0, 0x26}, Bytes{0xF0, 0x0C, 0x00}, Bytes{0xF0, 0x0C, 0x01}})
        EXPECT_EQ(zefo_.Packet(request).GetReplyLength(), 1350);
    // These flags are set to 1 first so that decoding the image's zero bytes visibly clears them.
    const unsigned flags[] = {725, 720, 715, 224, 170, 221, 220};
    for (const unsigned number : flags)
        Param(number).SetRawBitValue(0, 1);

    Bytes image(1350, 0);
    // Byte 630 carries 900 as 0x80, and the last four bytes are 730, 901, 910 and 911 in that
    // order; 0x90 = 144 later reads 144 × 0.7812 − 99.9936 = 12.4992.
    image[630] = 0x80;
    image[1346] = 0x11;
    image[1347] = 0x40;
    image[1348] = 0x80;
    image[1349] = 0x90;
    ASSERT_TRUE(zefo_.DecodeSettingsImage(image));
    EXPECT_EQ(Param(900).GetRawBit(0), 1);
    for (const unsigned number : flags)
        EXPECT_EQ(Param(number).GetRawBit(0), 0) << number;
    EXPECT_EQ(Param(730).GetRawByte(0), 0x11);
    zefo_.Process();
    EXPECT_DOUBLE_EQ(Value(901), 0.3125);
    EXPECT_NEAR(Value(910), 0.0, 1e-9);
    EXPECT_NEAR(Value(911), 12.4992, 1e-9);

    // One byte short: nothing of the settings changes.
    image[630] = 0;
    image[1346] = 0x22;
    image.pop_back();
    // A 1349-byte image is refused as a whole, so the changes to bytes 630 and 1346 just above
    // never reach 900 or 730.
    EXPECT_FALSE(zefo_.DecodeSettingsImage(image));
    EXPECT_EQ(Param(900).GetRawBit(0), 1);
    EXPECT_EQ(Param(730).GetRawByte(0), 0x11);
    EXPECT_EQ(Param(901).GetRawByte(0), 0x40);
    EXPECT_EQ(Param(910).GetRawByte(0), 0x80);
    EXPECT_EQ(Param(911).GetRawByte(0), 0x90);
}

TEST_F(Generation6, LiveDataMask0x80IsTheMissingOpenLoopState)
{
    // Bit 0x80 of byte 69 drives 687 and bit 0x40 drives 686, each on its own: 0xC0 sets both,
    // 0x80 only 687.
    const struct {
        std::uint8_t flags;
        int openLoop;
        int noInformation;
    } cases[] = {{0xC0, 1, 1}, {0x80, 0, 1}, {0x40, 1, 0}};
    for (const auto& c : cases) {
        Bytes frame(81, 0);
        frame[69] = c.flags;
        zefo_.DecodeLiveData(frame);
        EXPECT_EQ(Param(686).GetRawBit(0), c.openLoop) << int(c.flags);
        EXPECT_EQ(Param(687).GetRawBit(0), c.noInformation) << int(c.flags);
    }
}

TEST_F(Generation6, TheEmulationAndTheCorrectionsHaveTheirOwnWrites)
{
    OfferThresholdAndEmulation();
    Param(901).SetValue(0.6);
    Param(900).SetValue(1);
    // 0.6 × 256 / 1.25 = 122.88 goes out as 0x7B, 900 as 0x80, and the last byte is the low byte
    // of the sum of the others (0x243 → 0x43).
    EXPECT_EQ(Request({0xF0, 0x58}), (Bytes{0xF0, 0x58, 0x7B, 0x80, 0x43}));
    Param(910).SetValue(0.0);
    Param(911).SetValue(0.0);
    EXPECT_EQ(Request({0xF0, 0x59}), (Bytes{0xF0, 0x59, 0x80, 0x80, 0x49}));
    EXPECT_EQ(zefo_.Packet({0xF0, 0x02}).GetReplyLength(), 2);

    // A calibration-values reply without its two bytes changes neither bank.
    Param(910).SetRawByte(0, 0x11);
    Param(911).SetRawByte(0, 0x22);
    EXPECT_NO_THROW(zefo_.OnDemandedCorrectionsReply());
    EXPECT_EQ(Param(910).GetRawByte(0), 0x11);
    EXPECT_EQ(Param(911).GetRawByte(0), 0x22);
}

TEST_F(Generation6, TheSettingsWriteCarriesTheEmulationBitAndTheAddedBytes)
{
    OfferThresholdAndEmulation();
    for (const unsigned number : {725u, 720u, 715u, 224u, 170u, 221u, 220u})
        Param(number).SetValue(0);
    Param(900).SetValue(1);
    Param(730).SetValue(4.6872);
    Param(901).SetValue(0.6);
    Param(910).SetValue(-24.9984);
    Param(911).SetValue(12.4992);
    const Bytes frame = Request({0xF0, 0x1A});
    ASSERT_EQ(frame.size(), 1014u);
    EXPECT_EQ(frame[293], 0x80);
    // 4.6872 / 0.7812 = 6 for 730, 0.6 gives 123 for 901, −24.9984 gives 96 for 910, and (12.4992
    // + 99.9936) / 0.7812 = 144 for 911.
    EXPECT_EQ(Bytes(frame.begin() + 1009, frame.begin() + 1013), (Bytes{6, 123, 96, 144}));
    // The final byte is the sum of every byte before it, kept to its low eight bits.
    EXPECT_EQ(frame[1013], std::accumulate(frame.begin(), frame.end() - 1, 0) & 0xFF);
}

} // namespace
