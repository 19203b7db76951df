// The generation-7 device of the simulator on the line: its image, the
// 80-byte live frames walking through the blocks of its 3D maps, the map and
// other reads, the clears and its writes.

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
    for (std::size_t block = 0; block < 3; ++block) {
        const Bytes live = DataOf(Exchange({0xF0, 0x01, 0x01}));
        ASSERT_EQ(live.size(), 80u);
        EXPECT_EQ(live[56] & 0x3F, block);
        EXPECT_EQ(live[56] & 0xC0, 0xC0) << "both maps complete";
        EXPECT_EQ(live[57], zefo::Gen7Controller::CarPetrolMap().cells[4 * block]);
        EXPECT_EQ(live[61 + 3], zefo::Gen7Controller::CarGasMap().cells[4 * block + 3]);
        EXPECT_EQ(live[65], 0xFF);
    }
}

TEST_F(Gen7WireTest, AClearEmptiesAMapThatTheLiveFramesFillAgain)
{
    Bytes map = DataOf(Exchange({0xF0, 0x5A, 0x01}));
    ASSERT_EQ(map.size(), 257u);
    EXPECT_EQ(map[0], 0xFF);
    EXPECT_EQ(map[29], zefo::Gen7Controller::CarPetrolMap().cells[0]);

    EXPECT_EQ(Exchange({0xF0, 0x2A, 0x01}).size(), 5u);
    EXPECT_EQ(controller_.MapClears(), 1);
    map = DataOf(Exchange({0xF0, 0x5A, 0x01}));
    EXPECT_EQ(Bytes(map.begin(), map.end()), Bytes(257, 0));
    EXPECT_EQ(DataOf(Exchange({0xF0, 0x5A, 0x02}))[0], 0xFF) << "the gas map stays";

    const Bytes live = DataOf(Exchange({0xF0, 0x01, 0x01}));
    EXPECT_EQ(live[56], 0x80) << "block 0, the petrol map not complete";
    EXPECT_EQ(controller_.PetrolMap().collected.count(), 4u);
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
