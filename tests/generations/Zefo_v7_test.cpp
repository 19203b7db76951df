/*
 * Checks the generation-7 definition with no port attached. It covers the registry building it,
 * the parameters it drops and adds, its one-byte conversions both ways, and the frames of its
 * single-setting writes and of the full settings write measured against a generation-6 one. It
 * also covers how it decodes its 1429-byte settings image, its 80-byte live frames with their map
 * blocks and trims, and the limit, start-count, LED and map replies. Short images, frames and
 * replies are checked to leave values untouched, and cases that must not share state build their
 * own definition.
 */
#include "PortlessDefinitionTestSupport.h"

#include "GenerationRegistry.h"
#include "KontrolerMarkiZefo.h"
#include "ParameterRules.h"
#include "VZParMapa3D.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoParamWithString.h"
#include "Zefo_v7.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Where the generation-7 settings begin in the image: right after
// generation 6's.
constexpr std::size_t kGeneration7ImageSize = 1429;
// 1350 is generation 6's image length and 1350 + 79 = 1429; the same 79 bytes also lengthen the
// settings write frame.
constexpr std::size_t kFirstAdded = 1350;
constexpr std::size_t kGeneration7Settings = 79;

using Generation7 = gentest::PortlessDefinition<TZefo_v7>;
using gentest::WithChecksum;

TEST(BuiltInGenerations, Generation7IsBuilt)
{
    const zefo::GenerationRegistry& generations = zefo::GenerationRegistry::BuiltIn();
    const std::unique_ptr<TZefo_v2> seventh = generations.Construct(7, {});
    EXPECT_NE(dynamic_cast<TZefo_v7*>(seventh.get()), nullptr);
}

TEST_F(Generation7, ReplacesTheMapPointsAndAddsItsTypesAndSensorKind)
{
    EXPECT_DOUBLE_EQ(Value(1), 7.0);
    EXPECT_NE(dynamic_cast<TKontrolerMarkiZefo_v7*>(zefo_.GetMarki()), nullptr);
    for (const unsigned number : {1200u, 1201u, 1202u, 1203u})
        EXPECT_FALSE(zefo_.HasParameter(number)) << number;
    for (const unsigned number : {1204u, 1205u, 1220u, 1221u, 1230u, 1512u})
        EXPECT_TRUE(zefo_.HasParameter(number)) << number;
    auto& injector = Param<TVirtualZefoParamWithString>(112);
    EXPECT_EQ(injector.GetValueName(21), QStringLiteral("REG-RAIL-SL (Fast REG)"));
    EXPECT_EQ(injector.GetValueName(22), QStringLiteral("HANA 2000/2001 RED"));
    EXPECT_EQ(Param<TVirtualZefoParamWithString>(162).GetValueName(10), QStringLiteral("REG RAIL SL"));
}

TEST_F(Generation7, ConvertsItsOneByteSettings)
{
    // 806 uses the correction scale raw × 0.7812 − 99.9936, so 0 gives −99.9936. 1320 fits 1.5 +
    // raw / 100 (10 → 1.6). 1330 reads 100 / raw held to two decimals (30 → 3.33), and 1324 is
    // hundreds of rpm.
    const struct {
        unsigned number;
        std::uint8_t raw;
        double value;
    } decoded[] = {
        {806, 128, 0.0}, {806, 0, -99.9936}, {807, 128, 0.0},  {1320, 10, 1.6},  {1324, 13, 1300.0},
        {1328, 2, 1.5625}, {1330, 10, 10.0}, {1330, 100, 1.0}, {1330, 30, 3.33}, {1334, 4, 4.0},
    };
    for (const auto& c : decoded)
        EXPECT_NEAR(Decoded(c.number, {c.raw}), c.value, 1e-9) << c.number << " raw " << int(c.raw);

    const struct {
        unsigned number;
        double value;
        std::uint8_t raw;
    } encoded[] = {{1320, 1.6, 10}, {1320, 2.5, 100}, {1330, 10.0, 10}, {1330, 1.0, 100}, {1324, 1300.0, 13}};
    // Encoding reverses these: 2.5 on 1320 gives 100, and 1.0 on 1330 gives 100 / 1.0 = 100.
    for (const auto& c : encoded) {
        Param(c.number).SetValue(c.value);
        EXPECT_EQ(Param(c.number).GetRawByte(0), c.raw) << c.number << " = " << c.value;
    }
}

TEST_F(Generation7, EachSettingHasItsOwnWrite)
{
    Param(1326).SetValue(1);
    EXPECT_EQ(Request({0xF0, 0x63}), WithChecksum({0xF0, 0x63, 0x01}));
    Param(1326).SetValue(0);
    EXPECT_EQ(Request({0xF0, 0x63}), WithChecksum({0xF0, 0x63, 0x00}));
    Param(1330).SetValue(10.0);
    EXPECT_EQ(Request({0xF0, 0x65}), WithChecksum({0xF0, 0x65, 10}));

    // The adaptation switch carries 813 (a clear bit reads 1) in bit 2, the
    // 3D adaptation in bit 1 and the generation-4 adaptation in bit 0, which
    // hardware with the OBD adapter leaves free.
    zefo::rules::HoldBit(zefo_, 720, 0, false);
    // 813 counts inverted, so it sets bit 2 only when 0: 813 = 0 with 1232 and 720 both 1 gives
    // 0x04 + 0x02 + 0x01 = 0x07.
    const struct {
        double assistant, adaptation3D, adaptation;
        std::uint8_t byte;
    } switches[] = {{1, 0, 0, 0x00}, {0, 0, 0, 0x04}, {1, 1, 0, 0x02}, {1, 0, 1, 0x01}, {0, 1, 1, 0x07}};
    for (const auto& c : switches) {
        Param(813).SetValue(c.assistant);
        Param(1232).SetValue(c.adaptation3D);
        Param(720).SetValue(c.adaptation);
        EXPECT_EQ(Request({0xF0, 0x4D}), WithChecksum({0xF0, 0x4D, c.byte}))
            << c.assistant << c.adaptation3D << c.adaptation;
    }
}

TEST_F(Generation7, TheSettingsWriteIsGeneration6sPlusTheAddedSettings)
{
    // The generation-6 frame comes from a separate default definition in its own scope and is used
    // only for its length.
    Bytes sixth;
    {
        TZefo_v6 previous(nullptr, {});
        previous.Setup(nullptr);
        previous.Packet({0xF0, 0x1A}).BuildFrame();
        sixth = previous.Packet({0xF0, 0x1A}).GetRequest();
    }
    Param(1230).SetValueAt(0, 1);
    Param(1230).SetValueAt(337, 1);
    Param(1326).SetValue(1);
    Param(1333).SetValue(1);
    Param(813).SetValue(1); // a clear bit
    Param(1320).SetValue(1.6);
    Param(1355).SetValue(3);
    Param(1381).SetValueAt(11, 9);
    const Bytes frame = Request({0xF0, 0x1A});
    ASSERT_EQ(frame.size(), sixth.size() + kGeneration7Settings);
    // The slice leaves out the frame's final byte, so added[0] is the first of the 79 generation-7
    // bytes.
    const Bytes added(frame.end() - 1 - kGeneration7Settings, frame.end() - 1);
    EXPECT_EQ(added[0], 0x01);  // cell 0 of the lock map in bit 0
    // Lock-map cell n lands in byte n / 8 at bit n % 8: 337 = 42 × 8 + 1.
    EXPECT_EQ(added[42], 0x02); // cell 337
    EXPECT_EQ(added[43], 0x06); // 1333 in bit 2, 1326 in bit 1
    EXPECT_EQ(added[45], 10);   // 1320
    EXPECT_EQ(added[54], 3);    // 1355
    EXPECT_EQ(added[78], 9);    // 1381, last value
}

TEST_F(Generation7, TheImageCarriesTheAddedSettingsAndAShortImageDecodesNothing)
{
    for (const Bytes& request :
         {Bytes{0xF0, 0x05, 0x00}, Bytes{0xF0, 0x26}, Bytes{0xF0, 0x0C, 0x00}, Bytes{0xF0, 0x0C, 0x01}})
        EXPECT_EQ(zefo_.Packet(request).GetReplyLength(), static_cast<int>(kGeneration7ImageSize));
    Bytes image(kGeneration7ImageSize, 0);
    image[0] = 7;
    image[kFirstAdded] = 0x01;
    // 0x62 sets three bits at once, and 813 among them reads 0 because it counts inverted.
    image[kFirstAdded + 43] = 0x62; // 815, 813 and 1326
    image[kFirstAdded + 45] = 10;   // 1320
    image[kFirstAdded + 48] = 100;  // 1330
    image[kFirstAdded + 78] = 9;    // 1381, last value
    ASSERT_TRUE(zefo_.DecodeSettingsImage(image));
    zefo_.Process();
    EXPECT_DOUBLE_EQ(Param(1230).GetValueAt(0), 1.0);
    EXPECT_DOUBLE_EQ(Param(1230).GetValueAt(1), 0.0);
    EXPECT_DOUBLE_EQ(Value(815), 1.0);
    EXPECT_DOUBLE_EQ(Value(813), 0.0); // a set bit reads 0
    EXPECT_DOUBLE_EQ(Value(1326), 1.0);
    EXPECT_DOUBLE_EQ(Value(1232), 0.0);
    EXPECT_NEAR(Value(1320), 1.6, 1e-9);
    EXPECT_NEAR(Value(1330), 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(Param(1381).GetValueAt(11), 9.0);

    // One byte short: not even the identification changes.
    Bytes shorter(kGeneration7ImageSize - 1, 0x55);
    // A 1428-byte image of 0x55 would change every setting if decoded, yet all values from the
    // earlier decode stay, down to byte 0's 7.
    EXPECT_FALSE(zefo_.DecodeSettingsImage(shorter));
    EXPECT_EQ(Param(41).GetRawByte(0), 7);
    EXPECT_EQ(Param(1320).GetRawByte(0), 10);
    EXPECT_EQ(Param(1230).GetRawByte(0), 0x01);
}

TEST_F(Generation7, ALiveFrameShorterThan80BytesIsIgnoredAndALongerOneReadAs80)
{
    // 80 bytes is the live length: a 79-byte frame is dropped entirely, while from an 81-byte
    // frame the extra 0xEE is not read.
    EXPECT_EQ(zefo_.Packet({0xF0, 0x01, 0x01}).GetReplyLength(), 80);
    Bytes frame(79, 0);
    frame[0] = 0x21;
    frame[3] = 0x50; // 811 and 1340
    frame[2] = 0x08; // 1512
    zefo_.DecodeLiveData(frame);
    EXPECT_NE(Param(20).GetRawByte(0), 0x21);
    EXPECT_EQ(Param(1512).GetRawBit(0), 0);

    frame.resize(81, 0);
    // 128 in byte 79 is the zero point of 806's correction scale.
    frame[79] = 128;
    frame[80] = 0xEE;
    zefo_.DecodeLiveData(frame);
    zefo_.Process();
    EXPECT_EQ(Param(20).GetRawByte(0), 0x21);
    EXPECT_EQ(Param(1512).GetRawBit(0), 1);
    EXPECT_EQ(Param(1340).GetRawBit(0), 1);
    EXPECT_EQ(Param(811).GetRawBit(0), 1);
    EXPECT_NEAR(Value(806), 0.0, 1e-9);
}

TEST_F(Generation7, TheBlockHeaderFlagsFollowTheBlocksParity)
{
    // Byte 56's low bits give the block, four cells each (0xC2 → 2 → cell 8). On odd blocks bits 6
    // and 7 set the petrol and gas status flags, and on even blocks they allow approximation
    // instead. A new definition per case keeps one case's flags out of the next.
    const struct {
        std::uint8_t header;
        bool petrolStatus, gasStatus, petrolApproximation, gasApproximation;
        int blockStart;
    } cases[] = {
        {0x41, true, false, false, false, 4},
        {0x80, false, false, false, true, 0},
        {0xC2, false, false, true, true, 8},
        {0x83, false, true, false, false, 12},
    };
    for (const auto& c : cases) {
        TZefo_v7 zefo(nullptr, {});
        zefo.Setup(nullptr);
        Bytes frame(80, 0);
        frame[56] = c.header;
        zefo.DecodeLiveData(frame);
        EXPECT_EQ(zefo.GetPetrolMap3D().IsStatusFlagSet(), c.petrolStatus) << int(c.header);
        EXPECT_EQ(zefo.GetGasMap3D().IsStatusFlagSet(), c.gasStatus) << int(c.header);
        EXPECT_EQ(zefo.GetPetrolMap3D().IsApproximationAllowed(), c.petrolApproximation) << int(c.header);
        EXPECT_EQ(zefo.GetGasMap3D().IsApproximationAllowed(), c.gasApproximation) << int(c.header);
        EXPECT_EQ(zefo.GetPetrolMap3D().GetBlockStart(), c.blockStart) << int(c.header);
        EXPECT_EQ(zefo.GetGasMap3D().GetBlockStart(), c.blockStart) << int(c.header);
    }
}

TEST_F(Generation7, TheBlockCellsGoToTheirMapsWithTheirFlags)
{
    zefo_.Process();
    Bytes frame(80, 0);
    frame[56] = 2; // cells 8 to 11
    // Bytes 57–60 hold the block's petrol cells and 61–64 its gas cells, in tenths (13 → 1.3).
    // Byte 65 holds the flags, petrol in the low bits and gas in the high, so 0x81 marks petrol
    // cell 8 and gas cell 11.
    for (std::size_t i = 0; i < 4; ++i) {
        frame[57 + i] = static_cast<std::uint8_t>(10 + i);
        frame[61 + i] = static_cast<std::uint8_t>(20 + i);
    }
    frame[65] = 0x81; // gas cell 3, petrol cell 0
    zefo_.DecodeLiveData(frame);
    zefo_.Process();
    const TVZPar_template3DMap& petrol = zefo_.GetPetrolMap3D();
    const TVZPar_template3DMap& gas = zefo_.GetGasMap3D();
    EXPECT_NEAR(petrol.GetCellValue(8), 1.0, 1e-9);
    EXPECT_NEAR(petrol.GetCellValue(11), 1.3, 1e-9);
    EXPECT_NEAR(gas.GetCellValue(9), 2.1, 1e-9);
    EXPECT_TRUE(petrol.IsCellFlagSet(8));
    EXPECT_FALSE(petrol.IsCellFlagSet(11));
    EXPECT_TRUE(gas.IsCellFlagSet(11));
    EXPECT_FALSE(gas.IsCellFlagSet(8));
}

TEST_F(Generation7, TheResultingTrimsFollowTheInverseCorrectionSwitch)
{
    // Byte 67 is the OBD reading's on bit, and 69 and 70 are the short and long trims. With the
    // switch at 0 the result is long + short − 128 (128 + 100 − 128 = 100), and at 1 it is long +
    // 128 − short (128 + 128 − 100 = 156). Sums past 255 give 255 rather than wrapping. With the
    // reading off the result is the long trim and 653 shows 128.
    const struct {
        double inverse;
        std::uint8_t active, shortTerm, longTerm, result;
    } cases[] = {
        {1, 0x01, 100, 128, 156},
        {0, 0x01, 100, 128, 100},
        {0, 0x01, 255, 255, 255}, // beyond the byte: limited, not wrapped
        {1, 0x01, 0, 255, 255},
        {1, 0x00, 100, 128, 128}, // the OBD reading off: no correction
    };
    for (const auto& c : cases) {
        Param(1336).SetValue(c.inverse);
        zefo_.Process();
        Bytes frame(80, 0);
        frame[67] = c.active;
        frame[69] = c.shortTerm;
        frame[70] = c.longTerm;
        zefo_.DecodeLiveData(frame);
        EXPECT_EQ(Param(665).GetRawByte(0), c.result)
            << c.inverse << " " << int(c.active) << " " << int(c.shortTerm) << " " << int(c.longTerm);
        if (c.active)
            EXPECT_EQ(Param(653).GetRawByte(0), c.shortTerm);
        else
            EXPECT_EQ(Param(653).GetRawByte(0), 128);
    }
}

TEST_F(Generation7, RepliesShorterThanExpectedAreDropped)
{
    // The limits reply needs 25 bytes: filled with 1, 2, …, 1360 takes byte 0, 1361's byte 11 is
    // reply byte 23 and 1362 the last. A 24-byte reply is dropped whole.
    Bytes limits(25);
    std::iota(limits.begin(), limits.end(), std::uint8_t{1});
    Reply({0xF0, 0x69, 0x00}, limits);
    EXPECT_EQ(Param(1360).GetRawByte(0), 1);
    EXPECT_EQ(Param(1361).GetRawByte(11), 24);
    EXPECT_EQ(Param(1362).GetRawByte(0), 25);

    Reply({0xF0, 0x69, 0x00}, Bytes(24, 0xAA));
    EXPECT_EQ(Param(1360).GetRawByte(0), 1);
    EXPECT_EQ(Param(1362).GetRawByte(0), 25);

    // The start-count reply needs one byte, so an empty one leaves 7.
    Reply({0xF0, 0x6B, 0x00}, {7});
    EXPECT_EQ(Param(1356).GetRawByte(0), 7);
    Reply({0xF0, 0x6B, 0x00}, {});
    EXPECT_EQ(Param(1356).GetRawByte(0), 7);
}

TEST_F(Generation7, TheLedReplyGivesTheThresholdsAndAllBitsOfTheSensorKind)
{
    // The first four bytes go to 150–153 in order, and the fifth goes to 160 with all its bits,
    // here 0x05.
    Reply({0xF0, 0x6E, 0x00}, {1, 2, 3, 4, 0x05});
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(Param(150 + i).GetRawByte(0), i + 1);
    EXPECT_EQ(RawBits(160), 0x05);
}

TEST_F(Generation7, TheMapRepliesFillTheMapsAndTheLockMap)
{
    // A map reply is 257 bytes: the collected bits start at byte 0, and 228 one-byte cells in
    // tenths start at byte 29, so 255 on the last cell reads 25.5. 0x02 fills the gas map, and
    // petrol cell 0 stays 0.
    Bytes map(257, 0);
    map[0] = 0x01;       // cell 0 collected
    map[29] = 25;        // cell 0: 2.5 ms
    map[29 + 227] = 255; // last cell: the top of the range
    Reply({0xF0, 0x5A, 0x02}, map);
    // The 43-byte lock reply puts byte 1 bit 7 on cell 1 × 8 + 7 = 15.
    Bytes locks(43, 0);
    locks[1] = 0x80; // cell 15
    Reply({0xF0, 0x5E}, locks);
    zefo_.Process();
    EXPECT_NEAR(zefo_.GetGasMap3D().GetCellValue(0), 2.5, 1e-9);
    EXPECT_NEAR(zefo_.GetGasMap3D().GetCellValue(227), 25.5, 1e-9);
    EXPECT_TRUE(zefo_.GetGasMap3D().IsCellFilled(0));
    EXPECT_NEAR(zefo_.GetPetrolMap3D().GetCellValue(0), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(Param(1230).GetValueAt(15), 1.0);
    EXPECT_DOUBLE_EQ(Param(1230).GetValueAt(14), 0.0);
}

} // namespace
