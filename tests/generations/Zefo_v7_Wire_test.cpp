// Generation 7 against its simulated controller over a pseudo-terminal: the
// full read with the map clears before it, the 3D maps gathered block by
// block from the live data and read whole, a setting's own write, and the
// OBD adaptation threshold that the controller's lowest speed on gas raises.

#include "DefinitionOnWireTestSupport.h"

#include "Gen7Controller.h"
#include "KontrolerZefo_v7.h"
#include "SerializacjaDanych.h"
#include "VZParBits.h"
#include "VZParMapa3D.h"
#include "Zefo_v7.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Binds the generation-7 definition to the generation-7 simulated controller.
class Gen7Wire : public gentest::OnWire<TZefo_v7, zefo::Gen7Controller> {
protected:
    // The cast is by reference, so a controller of another type throws std::bad_cast rather than
    // yielding null.
    TKontrolerZefo_v7& Kontroler() { return dynamic_cast<TKontrolerZefo_v7&>(*zefo_.GetKontroler()); }
    // The simulated hardware type has no VLM2, which holds the 3D adaptation
    // switch off; the identification may hold it again.
    void AllowAdaptation3D() { dynamic_cast<TVZPar_template1BitParam&>(Param(1232)).EnableForcedValue(0); }
    // A map counts as empty only when every cell reads 0.0 and none has its flag set; the first
    // cell that breaks this ends the scan with false.
    static bool Empty(const TVZPar_template3DMap& map)
    {
        for (int i = 0; i < map.GetCellCount(); ++i) {
            if (map.GetCellValue(i) != 0.0 || map.IsCellFlagSet(i))
                return false;
        }
        return true;
    }
};
using Heads = std::vector<std::vector<std::uint8_t>>;

// Each cell of the program's map holds the device's cell and flag.
void ExpectSameMap(const TVZPar_template3DMap& map, const zefo::Gen7Map& device)
{
    // The program keeps cells as the device's tenths: a device cell of 25 must read 2.5, so the
    // value is scaled by ten and rounded before comparing, and the flag must match the device's
    // collected bit.
    for (std::size_t k = 0; k < zefo::Gen7Map::kCells; ++k) {
        const int index = static_cast<int>(k);
        EXPECT_EQ(std::lround(map.GetCellValue(index) * 10), device.cells[k]) << k;
        EXPECT_EQ(map.IsCellFlagSet(index), static_cast<bool>(device.collected[k])) << k;
    }
}

// The engine runs at two working points on petrol, then on gas at the second.
void DriveOverTwoWorkingPoints(zefo::Gen7Controller& controller)
{
    // The map tests expect two collected petrol cells and one gas cell after this sequence of 1000
    // and 31000 simulator steps.
    controller.SetRpm(1000);
    controller.Advance(1000);
    controller.SetRpm(2600);
    controller.SetReducerTemperature(70);
    controller.Advance(31000);
}

TEST_F(Gen7Wire, AFullReadClearsTheMapsWhichTheLiveDataBringBackAsTheEngineFillsThem)
{
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    EXPECT_EQ(controller_.MapClears(), 2);
    RunOnce();
    EXPECT_DOUBLE_EQ(Value(41), 7);
    EXPECT_NEAR(Value(1320), 1.6, 1e-9);

    DriveOverTwoWorkingPoints(controller_);
    // Each live frame carries one block of cells, so kBlocks frames, each followed by a RunOnce,
    // bring the whole map across.
    for (std::size_t frame = 0; frame < zefo::Gen7Map::kBlocks; ++frame) {
        ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x01, 0x01}))) << frame;
        RunOnce();
    }
    const zefo::Gen7Map petrol = controller_.PetrolMap();
    ASSERT_EQ(petrol.collected.count(), 2u) << "the device's map is filled again, not empty";
    ASSERT_EQ(controller_.GasMap().collected.count(), 1u);
    ExpectSameMap(zefo_.GetPetrolMap3D(), petrol);
    ExpectSameMap(zefo_.GetGasMap3D(), controller_.GasMap());
}

TEST_F(Gen7Wire, TheMapReadsBringTheWholeMapsAndASettingHasItsOwnWrite)
{
    DriveOverTwoWorkingPoints(controller_);
    controller_.StartThread();
    // The 0x5A reads with 0x01 and 0x02 each bring one whole map; 0x02 is the gas map, as the
    // map-reply test in the portless tests shows.
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x5A, 0x01})));
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x5A, 0x02})));
    RunOnce();
    ExpectSameMap(zefo_.GetPetrolMap3D(), controller_.PetrolMap());
    ExpectSameMap(zefo_.GetGasMap3D(), controller_.GasMap());
    // With 19 cells to a row, cell 10 + 19 × 4 = 86 is column 10 of row 4.
    EXPECT_TRUE(zefo_.GetGasMap3D().IsCellFilled(10 + 19 * 4)) << "2600 rpm at about 62 kPa";

    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x69, 0x00})));
    RunOnce();
    EXPECT_EQ(Param(1362).GetRawByte(0), 5);

    // 1324 is kept in hundreds of rpm, so 1300 goes out as 13 through the setting's own write.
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
        // With turbo the pressure axis runs in tens from 20: point 18 is 20 + 18 × 10 = 200.
        EXPECT_DOUBLE_EQ(map->GetX(0), 20.0);
        EXPECT_DOUBLE_EQ(map->GetX(1), 30.0);
        EXPECT_DOUBLE_EQ(map->GetX(18), 200.0);
    }
    for (const TVZPar_template3DMap* map : {&zefo_.GetPetrolMap3D(), &zefo_.GetGasMap3D()})
        EXPECT_TRUE(Empty(*map)) << "the program's copies are emptied with the clears";
    // The same value again changes nothing.
    Param(173).SetValue(1);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(controller_.MapClears(), 2);
}

TEST_F(Gen7Wire, EachSettingsImageIsFollowedByTheStartCountTheMapsAndTheLimits)
{
    controller_.SetStartsInEmergency(4);
    DriveOverTwoWorkingPoints(controller_);
    controller_.StartThread();
    const std::size_t before = controller_.Simulator().Requests().size();
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x0C, 0x00})));
    ASSERT_TRUE(RunUntilIdle());
    RunOnce();
    // After the image come the emergency start count, map 0x02 before map 0x01, then the limits;
    // only the first three bytes of each request are compared.
    EXPECT_EQ(RequestHeads(before, 3),
              (Heads{{0xF0, 0x0C, 0x00}, {0xF0, 0x6B, 0x00}, {0xF0, 0x5A, 0x02}, {0xF0, 0x5A, 0x01}, {0xF0, 0x69, 0x00}}));
    EXPECT_DOUBLE_EQ(Value(1356), 4);
    ExpectSameMap(zefo_.GetPetrolMap3D(), controller_.PetrolMap());
}

TEST_F(Gen7Wire, ThePollReadsTheLimitsAndWithThe3DAdaptationTheRpmCorrectionsInTurn)
{
    controller_.StartThread();
    // Each call settles the switch write and the reads it triggers before taking the count, so
    // only the four poll ticks' requests are compared.
    const auto pollHeads = [this](bool adaptation3D) {
        AllowAdaptation3D();
        Param(1232).SetValue(adaptation3D ? 1 : 0);
        EXPECT_TRUE(RunUntilIdle());
        RunOnce();
        EXPECT_TRUE(RunUntilIdle());
        const std::size_t before = controller_.Simulator().Requests().size();
        for (int tick = 0; tick < 4; ++tick) {
            Kontroler().PollAdaptationData();
            EXPECT_TRUE(RunUntilIdle());
        }
        return RequestHeads(before, 2);
    };
    const std::vector<std::uint8_t> limits{0xF0, 0x69};
    const std::vector<std::uint8_t> corrections{0xF0, 0x5D};
    // Without the 3D adaptation every tick reads the limits; with it the rpm corrections (0x5D)
    // take every other tick, starting with the first.
    EXPECT_EQ(pollHeads(false), (Heads{limits, limits, limits, limits}));
    EXPECT_EQ(pollHeads(true), (Heads{corrections, limits, corrections, limits}));
}

TEST_F(Gen7Wire, SwitchingThe3DAdaptationOnReadsTheRpmCorrectionsAndTellsTheWindow)
{
    controller_.StartThread();
    gentest::EventCounter switchedOn;
    // The counter is a local, so its handler is removed at the end, before the counter goes out of
    // scope.
    Kontroler().Adaptation3DSwitchedEvent.Add(&switchedOn, &gentest::EventCounter::Count);
    const std::size_t before = controller_.Simulator().Requests().size();
    AllowAdaptation3D();
    Param(1232).SetValue(1);
    ASSERT_TRUE(RunUntilIdle());
    RunOnce();
    ASSERT_TRUE(RunUntilIdle());
    const Heads heads = RequestHeads(before, 2);
    // Switching on must trigger exactly one corrections read among all requests since the count
    // was taken.
    EXPECT_EQ(std::count(heads.begin(), heads.end(), std::vector<std::uint8_t>{0xF0, 0x5D}), 1);
    EXPECT_EQ(switchedOn.count, 1);
    Param(1232).SetValue(0);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(switchedOn.count, 1) << "switching off tells nothing";
    Kontroler().Adaptation3DSwitchedEvent.Remove(&switchedOn, &gentest::EventCounter::Count);
}

TEST_F(Gen7Wire, ResettingTheEmergencyStartsOnTheControllerZeroesTheShownCount)
{
    controller_.SetStartsInEmergency(3);
    controller_.StartThread();
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x6B, 0x00})));
    RunOnce();
    ASSERT_DOUBLE_EQ(Value(1356), 3);
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x6A, 0x01})));
    // Checked with no RunOnce after the reset reply, so the shown count drops to zero on the reply
    // itself.
    EXPECT_DOUBLE_EQ(Value(1356), 0);
}

TEST_F(Gen7Wire, LoadedSettingsCountAsWrittenOnceBothMapsAreWritten)
{
    controller_.StartThread();
    TSerializacjaDanych file;
    Kontroler().SaveSettings(file);
    ASSERT_TRUE(RunUntilIdle());
    gentest::EventCounter written;
    // The save and its requests are settled before the counter is attached, so only the load's
    // write can count.
    Kontroler().SettingsWrittenEvent.Add(&written, &gentest::EventCounter::Count);

    file.SetPosition(0);
    const std::size_t before = controller_.Simulator().Requests().size();
    std::int32_t formatVersion = 0;
    TInfoOFirmware fileFirmware;
    ASSERT_EQ(Kontroler().LoadSettings(file, formatVersion, fileFirmware), 0);
    // LoadSettings itself reports nothing written; that waits for the requests it queues to
    // complete.
    EXPECT_EQ(written.count, 0);
    ASSERT_TRUE(RunUntilIdle());
    RunOnce();
    const Heads heads = RequestHeads(before, 2);
    const auto settingsWrite = std::find(heads.begin(), heads.end(), std::vector<std::uint8_t>{0xF0, 0x1A});
    ASSERT_NE(settingsWrite, heads.end());
    // Guards the three-element slice taken next, which would otherwise run past the end of heads.
    ASSERT_GE(heads.end() - settingsWrite, 3);
    // The settings write is followed at once by the two map writes, and only after them is the
    // write reported, once, with nothing left pending.
    EXPECT_EQ(Heads(settingsWrite, settingsWrite + 3), (Heads{{0xF0, 0x1A}, {0xF0, 0x5C}, {0xF0, 0x5B}}));
    EXPECT_EQ(written.count, 1);
    EXPECT_FALSE(Kontroler().IsSettingsWritePending());
    Kontroler().SettingsWrittenEvent.Remove(&written, &gentest::EventCounter::Count);
}

TEST_F(Gen7Wire, AFileWithAnotherTurboSettingClearsTheMaps)
{
    controller_.StartThread();
    // Returns the map clears the load alone caused, counted from just before LoadSettings, for a
    // turbo setting saved in the file against the one current when loading.
    const auto clearsOfLoading = [this](double savedTurbo, double currentTurbo) {
        Param(173).SetValue(savedTurbo);
        EXPECT_TRUE(RunUntilIdle());
        RunOnce();
        TSerializacjaDanych file;
        Kontroler().SaveSettings(file);
        EXPECT_TRUE(RunUntilIdle());
        Param(173).SetValue(currentTurbo);
        EXPECT_TRUE(RunUntilIdle());
        RunOnce();
        file.SetPosition(0);
        const int before = controller_.MapClears();
        std::int32_t formatVersion = 0;
        TInfoOFirmware fileFirmware;
        EXPECT_EQ(Kontroler().LoadSettings(file, formatVersion, fileFirmware), 0);
        EXPECT_TRUE(RunUntilIdle());
        RunOnce();
        return controller_.MapClears() - before;
    };
    // The full read before loading clears both maps in any case.
    EXPECT_EQ(clearsOfLoading(0, 0), 2);
    // A file whose turbo differs adds a second clear of both maps, giving four instead of two.
    EXPECT_EQ(clearsOfLoading(1, 0), 4);
}

// The controller's own lowest speed on gas, read with its settings image,
// moves the OBD adaptation threshold's minimum to that speed rounded up to
// hundreds; a threshold below it is raised and written back (F0 62, in
// hundreds of rpm).
TEST_F(Gen7Wire, TheControllersLowestSpeedOnGasRaisesTheObdAdaptationThresholdBelowIt)
{
    // Each case gives the lowest speed on gas, the stored threshold in hundreds of rpm, the
    // expected minimum and the threshold after the read. For example, 1201 gives a minimum of
    // 1300, so a stored 12 (1200) is raised to 13, while a stored 15 (1500) already lies above
    // 1200 and stays.
    const struct {
        int lowest;
        std::uint8_t threshold;
        double minimum;
        std::uint8_t held;
    } cases[] = {
        {1250, 12, 1300, 13}, // 1299.99 rounds up
        {1200, 11, 1200, 12}, // 1249.99 rounds down
        {1201, 12, 1300, 13},
        {1200, 15, 1200, 15}, // above the minimum: nothing written
    };
    controller_.StartThread();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lowest);
        // Setting 117 spans two bytes, hundreds in byte 1 and the remainder in byte 0, so 1250 is
        // stored as 12 and 50.
        controller_.SetSetting(117, static_cast<std::uint8_t>(c.lowest / 100), 1);
        controller_.SetSetting(117, static_cast<std::uint8_t>(c.lowest % 100), 0);
        controller_.SetSetting(1324, c.threshold);
        const std::size_t before = RequestCount();
        ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
        RunOnce();
        ASSERT_TRUE(RunUntilIdle());
        RunOnce();
        ASSERT_DOUBLE_EQ(Value(117), c.lowest);
        EXPECT_DOUBLE_EQ(Param(1324).GetMinValue(), c.minimum);
        const Heads heads = RequestHeads(before, 3);
        // A raise is expected exactly when the held value differs from the stored one, and then a
        // single F0 62 request carries it.
        const bool raised = c.held != c.threshold;
        EXPECT_EQ(std::count(heads.begin(), heads.end(), std::vector<std::uint8_t>{0xF0, 0x62, c.held}), raised ? 1 : 0);
        EXPECT_EQ(controller_.Setting(1324), c.held);
        EXPECT_DOUBLE_EQ(Value(1324), c.held * 100.0);
    }
}

} // namespace
