// Generation 7 against its simulated controller over a pseudo-terminal: the
// full read with the map clears before it, the 3D maps gathered block by
// block from the live data and read whole, and a setting's own write.

#include "DefinitionOnWireTestSupport.h"

#include "Gen7Controller.h"
#include "VZParMapa3D.h"
#include "Zefo_v7.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Gen7Wire = gentest::OnWire<TZefo_v7, zefo::Gen7Controller>;

// Each cell of the program's map holds the device's cell and flag.
void ExpectSameMap(const TVZPar_template3DMap& map, const zefo::Gen7Map& device)
{
    for (std::size_t k = 0; k < zefo::Gen7Map::kCells; ++k) {
        const int index = static_cast<int>(k);
        EXPECT_EQ(std::lround(map.GetCellValue(index) * 10), device.cells[k]) << k;
        EXPECT_EQ(map.IsCellFlagSet(index), static_cast<bool>(device.collected[k])) << k;
    }
}

TEST_F(Gen7Wire, AFullReadClearsTheMapsWhichTheLiveDataBringBackWhole)
{
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    EXPECT_EQ(controller_.MapClears(), 2);
    RunOnce();
    EXPECT_DOUBLE_EQ(Value(41), 7);
    EXPECT_NEAR(Value(1320), 1.6, 1e-9);

    for (std::size_t frame = 0; frame < zefo::Gen7Map::kBlocks; ++frame) {
        ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x01, 0x01}))) << frame;
        RunOnce();
    }
    const zefo::Gen7Map petrol = controller_.PetrolMap();
    ASSERT_TRUE(petrol.IsComplete()) << "the device's map is filled again, not empty";
    ExpectSameMap(zefo_.GetPetrolMap3D(), petrol);
    ExpectSameMap(zefo_.GetGasMap3D(), controller_.GasMap());
}

TEST_F(Gen7Wire, TheMapReadsBringTheWholeMapsAndASettingHasItsOwnWrite)
{
    controller_.StartThread();
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x5A, 0x01})));
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x5A, 0x02})));
    RunOnce();
    ExpectSameMap(zefo_.GetPetrolMap3D(), zefo::Gen7Controller::CarPetrolMap());
    ExpectSameMap(zefo_.GetGasMap3D(), zefo::Gen7Controller::CarGasMap());

    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x69, 0x00})));
    RunOnce();
    EXPECT_EQ(Param(1362).GetRawByte(0), 5);

    Param(1324).SetValue(1300);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(controller_.Setting(1324), 13);
}

TEST_F(Gen7Wire, TurboSetByTheUserClearsBothMapsAndWidensThePressureAxis)
{
    controller_.StartThread();
    Param(173).SetValue(1);
    ASSERT_TRUE(RunUntilIdle());
    RunOnce();
    EXPECT_EQ(controller_.MapClears(), 2);
    for (const TVZPar_template3DMap* map : {&zefo_.GetPetrolMap3D(), &zefo_.GetGasMap3D()}) {
        EXPECT_DOUBLE_EQ(map->GetX(0), 20.0);
        EXPECT_DOUBLE_EQ(map->GetX(1), 30.0);
        EXPECT_DOUBLE_EQ(map->GetX(18), 200.0);
    }
    // The same value again changes nothing.
    Param(173).SetValue(1);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(controller_.MapClears(), 2);
}

} // namespace
