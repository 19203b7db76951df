// The generation-7 device of the simulator on the line: its image, the
// 80-byte live frames walking through the blocks of its 3D maps, the maps
// collected as the engine runs, the map and other reads, the clears and its
// writes.

#include "Gen7Controller.h"
#include "RawLine.h"

#include <gtest/gtest.h>

namespace {

using namespace simtest;

using Gen7WireTest = DeviceWireTest<zefo::Gen7Controller>;

TEST_F(Gen7WireTest, TheImageEndsWithTheGeneration7Settings)
{
    const Bytes image = ReadImage();
    ASSERT_EQ(image.size(), 1429u);
    EXPECT_EQ(image[0], 7);
    EXPECT_EQ(image[1350 + 45], 10) << "1320";
    EXPECT_EQ(image[1428], 100) << "1381, last value";
}

TEST_F(Gen7WireTest, LiveFramesWalkTheBlocksAndFlagTheCompleteMaps)
{
    // A petrol map collected whole, a gas map with one cell of the first block.
    zefo::Gen7Map petrol;
    for (std::size_t k = 0; k < zefo::Gen7Map::kCells; ++k)
        petrol.Collect(k, static_cast<std::uint8_t>(20 + k));
    zefo::Gen7Map gas;
    gas.Collect(3, 77);
    controller_.SetMaps(petrol, gas);
    for (std::size_t block = 0; block < 3; ++block) {
        const Bytes live = DataOf(Exchange({0xF0, 0x01, 0x01}));
        ASSERT_EQ(live.size(), 80u);
        EXPECT_EQ(live[56] & 0x3F, block);
        EXPECT_EQ(live[56] & 0xC0, 0x40) << "only the petrol map complete";
        EXPECT_EQ(live[57], 20 + 4 * block);
        EXPECT_EQ(live[61 + 3], block == 0 ? 77 : 0);
        EXPECT_EQ(live[65], block == 0 ? 0xD5 : 0x55) << "petrol cells in the even bits, gas cell 3 in bit 7";
    }
}

// Both maps start empty; the running engine collects the cell of its working
// point (rows of 500 rpm from 500, columns of 5 kPa from 10, or of 10 kPa
// from 20 on a turbocharged engine) with the time it needs at the cell's
// pressure: the petrol time 0.8 ms + 0.06 ms per kPa on petrol, and on gas
// that time by the multiplier, plus 1.5 ms for the injector to open.
TEST_F(Gen7WireTest, TheRunningEngineCollectsTheCellOfItsWorkingPointOnTheMapOfItsFuel)
{
    const struct {
        int rpm;
        bool turbo;
        std::size_t cell;
        std::uint8_t petrol;
        std::uint8_t gas;
    } cases[] = {
        // 1000 rpm, about 38 kPa: row 1, the column of 35 kPa: 2.9 ms.
        {1000, false, 5 + 19 * 1, 29, 0},
        // 2600 rpm, about 62 kPa: row 4, the column of 60 kPa: 4.4 ms, on
        // gas 4.4 x 1.15 + 1.5 = 6.6 ms.
        {2600, false, 10 + 19 * 4, 44, 66},
        {2600, true, 4 + 19 * 4, 44, 66},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rpm);
        zefo::Gen7Controller controller(3);
        controller.SetSettingBit(173, c.turbo);
        controller.SetRpm(c.rpm);
        controller.Advance(1000);
        EXPECT_EQ(controller.GasMap().collected.count(), 0u) << "a cold engine runs on petrol";
        if (c.gas != 0) {
            controller.SetReducerTemperature(70);
            controller.Advance(30000);
            ASSERT_TRUE(controller.Live().valveOpen);
        }
        for (const auto& [map, tenths] : {std::pair {controller.PetrolMap(), c.petrol}, {controller.GasMap(), c.gas}}) {
            EXPECT_EQ(map.collected.count(), tenths == 0 ? 0u : 1u);
            EXPECT_EQ(map.collected[c.cell], tenths != 0);
            EXPECT_EQ(map.cells[c.cell], tenths);
        }
    }
}

TEST_F(Gen7WireTest, AClearEmptiesAMapThatTheRunningEngineFillsAgain)
{
    controller_.SetRpm(1000);
    controller_.Advance(1000);
    Bytes map = DataOf(Exchange({0xF0, 0x5A, 0x01}));
    ASSERT_EQ(map.size(), 257u);
    const std::size_t cell = 5 + 19;
    EXPECT_EQ(map[cell / 8], 1u << (cell % 8));
    EXPECT_EQ(map[29 + cell], 29);

    EXPECT_EQ(Exchange({0xF0, 0x2A, 0x01}).size(), 5u);
    EXPECT_EQ(controller_.MapClears(), 1);
    map = DataOf(Exchange({0xF0, 0x5A, 0x01}));
    EXPECT_EQ(Bytes(map.begin(), map.end()), Bytes(257, 0));
    controller_.SetRpm(2600);
    controller_.Advance(1000);
    EXPECT_EQ(controller_.PetrolMap().collected.count(), 1u);
    EXPECT_TRUE(controller_.PetrolMap().collected[10 + 19 * 4]);
}

TEST_F(Gen7WireTest, WritesAreStoredAndReadsAnswerFromTheState)
{
    struct Case {
        Bytes request;
        int number;
        std::uint8_t raw;
    };
    const Case cases[] = {
        {{0xF0, 0x61, 30}, 1320, 30},  {{0xF0, 0x62, 12}, 1324, 12}, {{0xF0, 0x65, 50}, 1330, 50},
        {{0xF0, 0x6A, 0x00, 9}, 1355, 9}, {{0xF0, 0x6A, 0x01, 8}, 1355, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Exchange(c.request).size(), 5u) << c.number;
        EXPECT_EQ(controller_.Setting(c.number), c.raw) << c.number;
    }
    EXPECT_EQ(Exchange({0xF0, 0x63, 0x01}).size(), 5u);
    EXPECT_TRUE(controller_.SettingBit(1326));
    EXPECT_EQ(Exchange({0xF0, 0x4D, 0x06}).size(), 5u);
    EXPECT_TRUE(controller_.SettingBit(813));
    EXPECT_TRUE(controller_.SettingBit(1232));
    EXPECT_FALSE(controller_.SettingBit(720));

    Bytes mapWrite{0xF0, 0x5C};
    mapWrite.resize(2 + 257, 0);
    mapWrite[2] = 0x01;
    mapWrite[2 + 29] = 77;
    EXPECT_EQ(Exchange(mapWrite).size(), 5u);
    EXPECT_EQ(controller_.GasMap().cells[0], 77);
    EXPECT_EQ(controller_.GasMap().collected.count(), 1u);

    EXPECT_EQ(DataOf(Exchange({0xF0, 0x69, 0x00})).size(), 25u);
    controller_.SetStartsInEmergency(4);
    EXPECT_EQ(DataOf(Exchange({0xF0, 0x6B, 0x00})), Bytes{4});
    EXPECT_EQ(controller_.StartsInEmergency(), 4) << "writing the limit keeps the count";
    EXPECT_EQ(Exchange({0xF0, 0x6A, 0x01, 9}).size(), 5u);
    EXPECT_EQ(DataOf(Exchange({0xF0, 0x6B, 0x00})), Bytes{0}) << "the reset clears the count";
    EXPECT_EQ(DataOf(Exchange({0xF0, 0x6E, 0x00})).size(), 5u);
    EXPECT_EQ(DataOf(Exchange({0xF0, 0x5D})).size(), 338u);
    EXPECT_EQ(DataOf(Exchange({0xF0, 0x5E})).size(), 43u);
}

} // namespace
