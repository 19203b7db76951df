/*
 * Checks generation 8's definition without a port: the built-in registry builds it, its
 * injector-type table and names, how its settings convert between raw bytes and values, the
 * request each setting and map write sends, the settings image and live frame it decodes, and the
 * replies of its own reads. Each fixture test works on one definition, so a value set early in a
 * test shows up in the frames built later in it. The image keeps the settings section at its end
 * and the settings write carries that same section, so image and frame offsets differ by a fixed
 * amount.
 */
#include "PortlessDefinitionTestSupport.h"

#include "GenerationRegistry.h"
#include "GenerationsTestSupport.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v8.h"
#include "VZParCodeTable.h"
#include "VZParDisable.h"
#include "VZParMapa3D.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoParamWithString.h"
#include "Zefo_v8.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The settings section fills the image's last 1228 bytes (339 + 1228 = 1567), the same 1228 bytes
// the 1231-byte settings write carries between its two-byte head and its checksum.
constexpr std::size_t kGeneration8ImageSize = 1567;
// Where the settings section of the image begins.
constexpr std::size_t kFirstSetting = 339;

class Generation8 : public gentest::PortlessDefinition<TZefo_v8> {
protected:
    TKontrolerZefo_v8& Kontroler() { return *zefo_.GetKontrolerV8(); }
};
using gentest::WithChecksum;

// Construct(8) must give the generation-8 class through its base pointer; Newest only has to reach
// 8, so later generations may register above it.
TEST(BuiltInGenerations, Generation8IsBuilt)
{
    const std::unique_ptr<TZefo_v2> eighth = zefo::GenerationRegistry::BuiltIn().Construct(8, {});
    EXPECT_NE(dynamic_cast<TZefo_v8*>(eighth.get()), nullptr);
    EXPECT_GE(zefo::GenerationRegistry::BuiltIn().Newest(), 8u);
}

TEST_F(Generation8, ReworksTheInjectorTypes)
{
    EXPECT_DOUBLE_EQ(Value(1), 8.0);
    EXPECT_NE(dynamic_cast<TKontrolerMarkiZefo_v8*>(zefo_.GetMarki()), nullptr);
    ASSERT_NE(zefo_.GetKontrolerV8(), nullptr);
    auto& types = Param<TVZPar_template1ByteCustomStringParam>(112);
    std::vector<std::uint8_t> codes;
    std::vector<double> values;
    types.GetValueTable(codes, values);
    for (const std::uint8_t withdrawn : {2, 4, 5, 10, 14})
        EXPECT_EQ(std::count(codes.begin(), codes.end(), withdrawn), 0) << int(withdrawn);
    for (int added = 23; added <= 30; ++added)
        EXPECT_EQ(std::count(codes.begin(), codes.end(), added), 1) << int(added);
    // 3 and 25 carry the brand's names once the firmware is known.
    EXPECT_EQ(types.GetValueName(23), QStringLiteral("HANA 2000/2001 GREEN"));
    EXPECT_EQ(types.GetValueName(29), QStringLiteral("Matrix HD544 (2ohm)"));
    EXPECT_EQ(types.GetValueName(30), QStringLiteral("HANA 2000/2001 BLUE"));

    // Language files rename codes 0 and 27, so the same code reads differently after each load;
    // the brand names above are checked before any file is set.
    zefo_.SetLanguageFile(gentest::DataFile("lang_gen8_a.lng"));
    EXPECT_EQ(types.GetValueName(0), QStringLiteral("Not chosen"));
    EXPECT_EQ(types.GetValueName(27), QStringLiteral("Other"));
    zefo_.SetLanguageFile(gentest::DataFile("lang_gen8_b.lng"));
    EXPECT_EQ(types.GetValueName(0), QStringLiteral("Brak"));
    EXPECT_EQ(types.GetValueName(27), QStringLiteral("Inny"));
}

TEST_F(Generation8, ConvertsItsSettings)
{
    // Raw bytes decoded one at a time: 1216 and 828 centre on 128 (128 gives 0, 0 gives about
    // -100), 1217 steps 0.02 per raw (150 gives 3.0) and 2202 steps 100 per raw (30 gives 3000).
    const struct {
        unsigned number;
        std::uint8_t raw;
        double value;
    } decoded[] = {
        {1216, 128, 0.0}, {1216, 0, -100.0}, {828, 128, 0.0},      {828, 0, -99.9936},
        {828, 255, 99.2124}, {823, 255, 4.999785}, {1217, 150, 3.0}, {2202, 30, 3000.0},
    };
    for (const auto& c : decoded)
        EXPECT_NEAR(Decoded(c.number, {c.raw}), c.value, 1e-6) << c.number << " raw " << int(c.raw);
    // The other way round: 823 takes 2.5 to 128 and 5.0 to 255, and 2200 takes 10.0 to 50.
    for (const auto& [number, value, raw] : {std::tuple {823u, 2.5, 128}, {823u, 5.0, 255}, {2200u, 10.0, 50}}) {
        Param(number).SetValue(value);
        EXPECT_EQ(Param(number).GetRawByte(0), raw) << number << " = " << value;
    }
    // Raw 0 switches the limit off, raw 125 its temperature condition.
    Decoded(2200, {0});
    EXPECT_FALSE(Param<TVZPar_template1OffsetByteWithDisable>(2200).IsParamEnabled());
    Decoded(2201, {125});
    EXPECT_FALSE(Param<TVZPar_template1ByteZnakWithDisable>(2201).IsParamEnabled());
    // Any raw value other than 125 enables the condition again, so the disabled state does not
    // stick.
    Decoded(2201, {40});
    EXPECT_TRUE(Param<TVZPar_template1ByteZnakWithDisable>(2201).IsParamEnabled());
}

TEST_F(Generation8, EachSettingHasItsOwnWrite)
{
    const struct {
        unsigned number;
        double value;
        Bytes frame;
    } cases[] = {
        {825, 1, {0xF0, 0x74, 0x01}},  {825, 0, {0xF0, 0x74, 0x00}}, {1400, 1, {0xF0, 0x75, 0x01}},
        {2120, 1, {0xF0, 0x77, 0x01}}, {2205, 0, {0xF0, 0x7C, 0x00}}, {823, 2.5, {0xF0, 0x70, 0x80}},
    };
    // Each case sets one value and builds the request from its two command bytes alone; the
    // expected frame is those bytes, the value's single raw byte and a checksum, so 823 at 2.5
    // sends the 0x80 seen in the conversion test.
    for (const auto& c : cases) {
        Param(c.number).SetValue(c.value);
        const Bytes request(c.frame.begin(), c.frame.begin() + 2);
        EXPECT_EQ(Request(request), WithChecksum(c.frame)) << c.number;
    }
    Param(1216).SetValueAt(125, 100.0);
    Param(1217).SetValueAt(9, 3.0);
    // Both maps go in one request: 126 cells of 1216, then 10 of 1217, then the checksum, so cell
    // 125 of 1216 sits at 2 + 125 and cell 9 of 1217 at 2 + 126 + 9.
    const Bytes map = Request({0xF0, 0x73});
    ASSERT_EQ(map.size(), 2u + 126 + 10 + 1);
    EXPECT_EQ(map[2 + 125], 255);
    EXPECT_EQ(map[2 + 126 + 9], 150);
    // The F0 78 request carries 96 data bytes, as many as the 828 map read back in the reply test.
    EXPECT_EQ(Request({0xF0, 0x78}).size(), 2u + 96 + 1);
}

TEST_F(Generation8, RequestFramesOfTheChangedPackets)
{
    // Until the controller is identified the limit's request has no data.
    EXPECT_EQ(Request({0xF0, 0x7B}), WithChecksum({0xF0, 0x7B}));
    // 194 goes out in hundredths: 0.98 lands as 98 in byte 7 of the nine-byte calibration request.
    Param(194).SetValue(0.98);
    const Bytes calibration = Request({0xF0, 0x02});
    ASSERT_EQ(calibration.size(), 9u);
    EXPECT_EQ(calibration[7], 98);
    // Asking for the image with 0x00 still sends 0x01, so both forms yield the same frame.
    EXPECT_EQ(Request({0xF0, 0x0C, 0x00}), WithChecksum({0xF0, 0x0C, 0x01}));
    EXPECT_EQ(Request({0xF0, 0x0C, 0x01}), WithChecksum({0xF0, 0x0C, 0x01}));
    EXPECT_EQ(Request({0xF0, 0x1A}).size(), 1231u);
    // Each of these four requests waits for a full 1567-byte image in reply.
    for (const Bytes& request :
         {Bytes{0xF0, 0x05, 0x00}, Bytes{0xF0, 0x26}, Bytes{0xF0, 0x0C, 0x00}, Bytes{0xF0, 0x0C, 0x01}})
        EXPECT_EQ(zefo_.Packet(request).GetReplyLength(), static_cast<int>(kGeneration8ImageSize));
}

TEST_F(Generation8, TheSettingsWriteCarriesTheGeneration8Settings)
{
    Param(1405).SetValue(1);
    Param(823).SetValue(2.5);
    Param(1402).SetValue(70);
    Param(1216).SetValueAt(0, 100.0);
    Param(194).SetValue(1.0);
    Param(825).SetValue(1);
    Param(2205).SetValue(1);
    // The frame offsets are the image setting offsets plus two for the head: 1405's flags byte is
    // setting 1054, frame byte 1056.
    const Bytes frame = Request({0xF0, 0x1A});
    ASSERT_EQ(frame.size(), 1231u);
    EXPECT_EQ(frame[1056] & 0x80, 0x80); // 1405 in bit 7 of the flags byte
    EXPECT_EQ(frame[1057], 128);         // 823
    EXPECT_EQ(frame[1063], 70);          // 1402
    EXPECT_EQ(frame[1092], 255);         // 1216, first cell
    EXPECT_EQ(frame[1228], 100);         // 194
    EXPECT_EQ(frame[1229], 0x11);        // 2205 in bit 4, 825 in bit 0
}

TEST_F(Generation8, TheImageCarriesTheGeneration8SettingsAndAShortImageDecodesNothing)
{
    // image[0] holds the raw byte that Param 41 reads back as 8 after the decode.
    Bytes image(kGeneration8ImageSize, 0);
    image[0] = 8;
    image[kFirstSetting + 1054] = 0x80; // 1405
    image[kFirstSetting + 1055] = 128;  // 823
    image[kFirstSetting + 1062] = 50;   // 2200
    image[kFirstSetting + 1090] = 255;  // 1216, first cell
    image[kFirstSetting + 1226] = 98;   // 194
    // 0x1F sets bits 0 to 4 of the last byte, one for each of the five flags checked below; 0xE0
    // later clears all five while setting only bits above them.
    image[kFirstSetting + 1227] = 0x1F;
    ASSERT_TRUE(zefo_.DecodeSettingsImage(image));
    zefo_.Process();
    EXPECT_EQ(Param(1405).GetRawBit(0), 1);
    EXPECT_EQ(Param(823).GetRawByte(0), 128);
    EXPECT_NEAR(Value(2200), 10.0, 1e-9);
    EXPECT_EQ(Param(1216).GetRawByte(0), 255);
    EXPECT_NEAR(Value(194), 0.98, 1e-9);
    for (const unsigned flag : {825u, 1400u, 2120u, 831u, 2205u})
        EXPECT_EQ(Param(flag).GetRawBit(0), 1) << flag;

    image[kFirstSetting + 1227] = 0xE0;
    ASSERT_TRUE(zefo_.DecodeSettingsImage(image));
    for (const unsigned flag : {825u, 1400u, 2120u, 831u, 2205u})
        EXPECT_EQ(Param(flag).GetRawBit(0), 0) << flag;

    // One byte short: nothing of it, not even the identification.
    const Bytes shorter(kGeneration8ImageSize - 1, 0x55);
    // The short image is refused as a whole, so 41, 823 and 1216 keep the bytes of the previous
    // decode rather than taking 0x55.
    EXPECT_FALSE(zefo_.DecodeSettingsImage(shorter));
    EXPECT_EQ(Param(41).GetRawByte(0), 8);
    EXPECT_EQ(Param(823).GetRawByte(0), 128);
    EXPECT_EQ(Param(1216).GetRawByte(0), 255);
}

TEST_F(Generation8, TheLiveFrameCarriesTheGeneration8States)
{
    // Eighty zero bytes with a few state bits set; 0x88 sets two bits of byte 3, one for 827 and
    // one for 1385.
    Bytes frame(80, 0);
    frame[2] = 0x10; // 821
    frame[3] = 0x88; // 827 and 1385
    frame[47] = 0x10; // 1513
    zefo_.DecodeLiveData(frame);
    zefo_.Process();
    EXPECT_DOUBLE_EQ(Value(821), 1.0);
    EXPECT_DOUBLE_EQ(Value(827), 1.0);
    EXPECT_DOUBLE_EQ(Value(1385), 1.0);
    EXPECT_EQ(Param(1513).GetRawBit(0), 1);
    EXPECT_DOUBLE_EQ(Value(1513), 0.0); // a current error reads 1 from a clear bit
}

TEST_F(Generation8, BlocksWithBit1CarryTheAssistantInsteadOfTheMapFlags)
{
    const struct {
        std::uint8_t header;
        int assistantRawBit; // -1: untouched
        bool gasApproximation;
        int blockStart;
    } cases[] = {
        {0x82, 1, false, 8},  // block 2: the assistant, the flags left alone
        {0x02, 0, false, 8},
        {0x83, -1, false, 12}, // block 3: nothing beyond the block
        {0x80, -1, true, 0},   // block 0: as generation 7
    };
    // A fresh definition per case, so a header decoded in one case cannot leave its block or flags
    // for the next.
    for (const auto& c : cases) {
        TZefo_v8 zefo(nullptr, {});
        zefo.Setup(nullptr);
        auto& assistant = gentest::ParameterOf<TVirtualZefoHardParameter>(zefo, 813);
        assistant.SetRawBit(0, 1, 1);
        assistant.SetRawBit(0, 0, 1);
        Bytes frame(80, 0);
        // Byte 56 is the block header: in these cases the block start is four times the block
        // number (2 gives 8, 3 gives 12), only 0x80 allows gas approximation, and for block 2 bit
        // 7 becomes the assistant's raw bit (0x82 gives 1, 0x02 gives 0).
        frame[56] = c.header;
        zefo.DecodeLiveData(frame);
        SCOPED_TRACE(int(c.header));
        if (c.assistantRawBit >= 0)
            EXPECT_EQ(assistant.GetRawBit(0), c.assistantRawBit);
        else
            EXPECT_EQ(assistant.GetRawBit(0), 0);
        EXPECT_EQ(zefo.GetGasMap3D().IsApproximationAllowed(), c.gasApproximation);
        EXPECT_FALSE(zefo.GetGasMap3D().IsStatusFlagSet());
        EXPECT_EQ(zefo.GetGasMap3D().GetBlockStart(), c.blockStart);
    }
}

TEST_F(Generation8, TheRepliesOfItsReads)
{
    // Five bytes give 40 bits, one per curve, bit 0 of byte 0 first: 0x01 marks index 0 and 0x80
    // in byte 4 marks 4 × 8 + 7 = 39; indices 40 and 41 lie past the reply and read unavailable.
    Reply({0xF0, 0x76, 0x00}, {0x01, 0x00, 0x00, 0x00, 0x80});
    for (int index = 0; index < 42; ++index)
        EXPECT_EQ(Kontroler().IsInjectorCurveAvailable(index), index == 0 || index == 39) << index;

    Reply({0xF0, 0x7A, 0x00}, {0x1F});
    for (const unsigned flag : {825u, 1400u, 2120u, 831u, 2205u})
        EXPECT_EQ(Param(flag).GetRawBit(0), 1) << flag;
    // 0x20 lies above the five flag bits, so the same read clears all five.
    Reply({0xF0, 0x7A, 0x00}, {0x20});
    for (const unsigned flag : {825u, 1400u, 2120u, 831u, 2205u})
        EXPECT_EQ(Param(flag).GetRawBit(0), 0) << flag;

    Reply({0xF0, 0x71, 0x00}, {200});
    EXPECT_EQ(Param(823).GetRawByte(0), 200);
    // iota fills 100 to 195, so the first and last of the 96 cells show the reply is copied in
    // order.
    Bytes map(96);
    std::iota(map.begin(), map.end(), std::uint8_t{100});
    Reply({0xF0, 0x6F, 0x00}, map);
    EXPECT_EQ(Param(828).GetRawByte(0), 100);
    EXPECT_EQ(Param(828).GetRawByte(95), 195);
}

} // namespace
