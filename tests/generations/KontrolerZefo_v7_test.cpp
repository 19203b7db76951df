/*
 * Tests the generation-7 application side on a definition without a link, whose brand hooks switch
 * OBD and VLM2 for each test. Identify writes the firmware version into 41 and 42 and recomputes
 * what is offered, so tests set the hardware type and the hooks before calling it. Further tests
 * cover the adaptation rules that Process applies, injector presets, defaults that queue nothing,
 * the generation-7 block of the settings file, points collected from the petrol 3D map, and the
 * working point with its deviation from the learnt time.
 */
#include "FeatureDefinitionTestSupport.h"
#include "PortlessGen2TestSupport.h"

#include "SerializacjaDanych.h"
#include "VZParMapa3D.h"
#include "VZParDisable.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoTransmissionQueue.h"

#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v7.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v7.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Brand hooks whose generation-7 features the test switches.
class Generation7Hooks : public TKontrolerMarkiZefo_v7 {
public:
    // Every hardware type is accepted, so tests can pick any type; OBD and VLM2 answer from the
    // two flags below.
    bool IsHardwareTypeSupported(std::uint8_t) const override { return true; }
    bool HasObdAdapter() const override { return obd; }
    bool HasVlm2() const override { return vlm2; }

    bool obd = false;
    bool vlm2 = false;
};

using TypedKontroler_v7 = gentest::TypedKontroler<TKontrolerZefo_v7>;
// The generation-7 definition with those two, and no link.
using Zefo_v7ForTests = gentest::FeatureDefinition<TZefo_v7, TKontrolerZefo_v7, Generation7Hooks>;

class Generation7Features : public ::testing::Test {
protected:
    // Sets the firmware version through scalar parameters 41 and 42 and recomputes what is
    // offered; a change to the type or the hooks takes effect only through this call.
    void Identify(double major, double minor)
    {
        gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 41).SetValue(major);
        gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 42).SetValue(minor);
        kontroler_->UpdateVersionDependentParameters();
    }

    Zefo_v7ForTests zefo_;
    TypedKontroler_v7* const kontroler_ = zefo_.kontroler;
    Generation7Hooks* const marki_ = zefo_.marki;
};

// 815 is offered from firmware 7.5 on: 7.4 and 6.9 lack it, while 8.0 keeps it.
TEST_F(Generation7Features, TheAdaptationLedSwitchComesWithFirmware7_5)
{
    const struct {
        double major, minor;
        bool offered;
    } cases[] = {{7, 4, false}, {7, 5, true}, {8, 0, true}, {6, 9, false}};
    for (const auto& c : cases) {
        Identify(c.major, c.minor);
        EXPECT_EQ(zefo_.HasParameter(815), c.offered) << c.major << "." << c.minor;
    }
}

// Type 3 offers every setting checked here, type 4 all but 1326, type 1 only 1355, 1356, 1320 and
// 1330, and type 5 none; 1220 and 1221 come with every type.
TEST_F(Generation7Features, HardwareTypesOfferTheirSettings)
{
    const struct {
        std::uint8_t type;
        bool camshaft, wankel, emergencyAndRelease;
    } cases[] = {{5, false, false, false}, {3, true, true, true}, {4, true, false, true}, {1, false, false, true}};
    for (const auto& c : cases) {
        // The type is set before Identify because offering is computed there.
        kontroler_->type = c.type;
        Identify(7, 5);
        SCOPED_TRACE(int(c.type));
        EXPECT_EQ(zefo_.HasParameter(1333), c.camshaft);
        EXPECT_EQ(zefo_.HasParameter(1334), c.camshaft);
        EXPECT_EQ(zefo_.HasParameter(1326), c.wankel);
        for (const unsigned number : {1355u, 1356u, 1320u, 1330u})
            EXPECT_EQ(zefo_.HasParameter(number), c.emergencyAndRelease) << number;
        EXPECT_TRUE(zefo_.HasParameter(1220));
        EXPECT_TRUE(zefo_.HasParameter(1221));
    }
}

// OBD and VLM2 on together offer all seven settings; off together, they offer none.
TEST_F(Generation7Features, BrandFeaturesOfferTheObdAndVlm2Settings)
{
    for (const bool on : {false, true}) {
        marki_->obd = on;
        marki_->vlm2 = on;
        Identify(7, 5);
        for (const unsigned number : {1324u, 1336u, 1357u, 806u, 1230u, 1232u, 1328u})
            EXPECT_EQ(zefo_.HasParameter(number), on) << number;
    }
}

// Threshold 1324 is raised to the lowest gas speed 117, rounded up to a whole hundred: 1250 and
// 1201 give 1300, while 1200 stays 1200. A change to 117 alone already raises a threshold of 0.
TEST_F(Generation7Features, TheObdAdaptationStartsNoLowerThanTheLowestSpeedOnGas)
{
    auto& threshold = gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 1324);
    auto& lowest = gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 117);
    threshold.SetValue(0);
    lowest.SetValue(1250);
    zefo_.Process();
    EXPECT_DOUBLE_EQ(threshold.GetValue(), 1300) << "raised by the user's edit";

    const struct {
        double lowest;
        double minimum;
    } cases[] = {{1250, 1300}, {1200, 1200}, {1201, 1300}};
    // Each case first lets Process take the new 117, then clears 1324 and lets Process raise it
    // again.
    for (const auto& c : cases) {
        lowest.SetValue(c.lowest);
        zefo_.Process();
        threshold.SetValue(0);
        zefo_.Process();
        EXPECT_DOUBLE_EQ(threshold.GetValue(), c.minimum) << c.lowest;
    }
}

// Adaptation counts as on when 720 or 1232 is set, and as off when neither is.
TEST_F(Generation7Features, EitherAdaptationCountsAsSwitchedOn)
{
    marki_->vlm2 = true;
    marki_->obd = true;
    Identify(7, 5);
    // Only a calibrated controller keeps the generation-4 adaptation on.
    gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 174).SetValue(1);
    const struct {
        double adaptation, adaptation3D;
        bool enabled;
    } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}};
    for (const auto& c : cases) {
        gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 720).SetValue(c.adaptation);
        gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 1232).SetValue(c.adaptation3D);
        zefo_.Process();
        EXPECT_EQ(kontroler_->IsAdaptationEnabled(), c.enabled) << c.adaptation << " " << c.adaptation3D;
    }
    // Turning 1232 off after the last case, where it alone was on, must report a change of
    // adaptation state.
    gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 1232).SetValue(0);
    zefo_.Process();
    EXPECT_TRUE(kontroler_->HasAdaptationStateChanged());
}

// 1232 stays on by itself, but Process switches it off once 720 is set.
TEST_F(Generation7Features, TheThreeDAdaptationYieldsToTheGeneration4Adaptation)
{
    marki_->vlm2 = true;
    marki_->obd = true;
    Identify(7, 5);
    // Only a calibrated controller keeps the generation-4 adaptation on.
    gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 174).SetValue(1);
    auto& adaptation3D = gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 1232);
    adaptation3D.SetValue(1);
    zefo_.Process();
    EXPECT_EQ(adaptation3D.GetValue(), 1.0) << "alone it stays on";
    gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 720).SetValue(1);
    zefo_.Process();
    EXPECT_EQ(adaptation3D.GetValue(), 0.0);
}

// Types 21 and 22 preset the four parameters; type 21 sets 111 to 0.
TEST_F(Generation7Features, InjectorTypes21And22PresetOnALocalChoice)
{
    const unsigned numbers[] = {111, 116, 119, 226};
    const struct {
        double type;
        double presets[4];
    } types[] = {{21, {0.0, 4.8, 30, 2.0}}, {22, {0.8, 3.8, 35, 1.0}}};
    for (const auto& t : types) {
        gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 112).SetValue(t.type);
        kontroler_->OnInjectorTypeChanged();
        for (unsigned i = 0; i < 4; ++i) {
            EXPECT_NEAR(gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, numbers[i]).GetValue(), t.presets[i], 0.05)
                << t.type << " " << numbers[i];
        }
    }
}

// SetDefaults queues nothing and keeps the queue unlocked; it clears lock cell 3 of 1230 and 1232,
// sets 1330 to its lowest value 1.0, and disables 1320 and 1355.
TEST_F(Generation7Features, DefaultsSwitchOffTheReleaseAndTheStartLimitWithoutSending)
{
    marki_->vlm2 = true;
    Identify(7, 5);
    auto& locks = gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 1230);
    locks.SetValueAt(3, 1);
    gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 1232).SetValue(1);
    const std::size_t pending = zefo_.GetQueue().GetPendingCount();
    kontroler_->SetDefaults();
    EXPECT_EQ(zefo_.GetQueue().GetPendingCount(), pending);
    EXPECT_FALSE(zefo_.GetQueue().IsLocked());
    EXPECT_EQ(locks.GetValueAt(3), 0.0);
    EXPECT_EQ(gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 1232).GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 1330).GetValue(), 1.0) << "its lowest";
    for (const unsigned number : {1320u, 1355u})
        EXPECT_FALSE(gentest::ParameterOf<TVZPar_template1OffsetByteWithDisable>(zefo_, number).IsParamEnabled())
            << number;
}

// Both end cells of 1230 are set, so a clear that covered only part of the lock map would fail.
TEST_F(Generation7Features, ClearingTheRpmCorrectionMapClearsTheLockMapToo)
{
    marki_->vlm2 = true;
    Identify(7, 5);
    auto& locks = gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 1230);
    locks.SetValueAt(0, 1);
    locks.SetValueAt(static_cast<unsigned>(locks.GetValueCount() - 1), 1);
    kontroler_->ClearRpmCorrectionMap();
    for (int i = 0; i < locks.GetValueCount(); ++i)
        EXPECT_EQ(locks.GetValueAt(static_cast<unsigned>(i)), 0.0) << i;
}

TEST_F(Generation7Features, ResettingTheEmergencyStartsZeroesTheirCount)
{
    Identify(7, 5);
    auto& count = gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 1356);
    count.SetValue(7);
    kontroler_->ResetEmergencyStartCount();
    EXPECT_EQ(count.GetValue(), 0.0);
}

// With 1232 on and no link, polling queues nothing and both requests return false.
TEST_F(Generation7Features, WithoutALinkThePollAndItsRequestsSendNothing)
{
    marki_->vlm2 = true;
    Identify(7, 5);
    gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 1232).SetValue(1);
    zefo_.Process();
    const std::size_t pending = zefo_.GetQueue().GetPendingCount();
    kontroler_->PollAdaptationData();
    EXPECT_FALSE(kontroler_->RequestRpmCorrectionMap());
    EXPECT_FALSE(kontroler_->RequestAdaptationLimits());
    EXPECT_EQ(zefo_.GetQueue().GetPendingCount(), pending);
}

// The generation-7 block of the settings file, behind the earlier blocks.
class SettingsBlockV7 : public Generation7Features {
protected:
    using Bytes = std::vector<std::uint8_t>;
    // Length of the generation-7 block, the tail of what WriteParameterBlocks writes.
    static constexpr std::size_t kBlockSize = 599;

    Bytes Written()
    {
        TSerializacjaDanych stream;
        kontroler_->WriteParameterBlocks(stream);
        const QByteArray bytes = stream.GetBytes();
        return Bytes(bytes.begin(), bytes.end());
    }
    static void Fill(TSerializacjaDanych& stream, const Bytes& bytes)
    {
        stream.SetBytes(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    }
    // Raw access to a parameter of this definition, for setting its bytes and bits directly.
    TVirtualZefoHardParameter& Raw(unsigned number)
    {
        return gentest::ParameterOf<TVirtualZefoHardParameter>(zefo_, number);
    }
};

// The block written here, read by a fresh definition with VLM2 and then written again, must come
// out the same byte for byte.
TEST_F(SettingsBlockV7, TheBlockComesBackIntoTheSameParameters)
{
    marki_->vlm2 = true;
    // Every entry of the block away from its start state.
    Raw(1230).SetRawByte(42, 0x0A);
    Raw(1232).SetRawBitValue(0, 1);
    Raw(1320).SetRawByte(0, 30);
    Raw(1220).SetRawByte(0, 0x01);
    Raw(1220).SetRawByte(29, 25);
    Raw(1221).SetRawByte(256, 77);
    for (const unsigned number : {1324u, 1328u, 1330u, 1334u, 1350u, 1351u, 1352u, 1353u, 1355u})
        Raw(number).SetRawByte(0, static_cast<std::uint8_t>(number % 100));
    for (const unsigned number : {1326u, 1333u, 1336u, 1357u, 815u})
        Raw(number).SetRawBitValue(0, 1);
    // Going by the comment above, 813 starts set, so it is cleared here.
    Raw(813).SetRawBitValue(0, 0);
    Raw(1380).SetRawByte(11, 33);
    Raw(1381).SetRawByte(0, 44);
    const Bytes file = Written();
    const Bytes block(file.end() - kBlockSize, file.end());

    Zefo_v7ForTests other;
    other.marki->vlm2 = true;
    TSerializacjaDanych stream;
    Fill(stream, file);
    // Reads as generation 7 with empty firmware info; the whole file must be consumed.
    other.kontroler->ReadParameterBlocks(stream, 7, {});
    EXPECT_EQ(stream.GetRemaining(), 0);
    TSerializacjaDanych again;
    other.kontroler->WriteParameterBlocks(again);
    const QByteArray rewritten = again.GetBytes();
    EXPECT_EQ(Bytes(rewritten.end() - kBlockSize, rewritten.end()), block);
    // Offset 559, the sum 43+1+1+257+257, lies past the entries that sum adds up and must hold 0.
    EXPECT_EQ(block[43 + 1 + 1 + 257 + 257], 0) << "the constant byte";
}

// Only the last byte, 815, may be missing; cutting 813 as well fails, and a generation-6 reading
// stops exactly where the generation-7 block begins.
TEST_F(SettingsBlockV7, AFileCutInsideTheBlockIsRefusedWholeButMayLackItsLast815)
{
    const Bytes file = Written();
    const auto passes = [this](const Bytes& bytes, std::uint8_t generation) {
        TSerializacjaDanych stream;
        Fill(stream, bytes);
        // A pass counts only if the stream is also used up.
        return kontroler_->PassOverParameterBlocks(stream, generation) && stream.GetRemaining() == 0;
    };
    EXPECT_TRUE(passes(file, 7));
    EXPECT_TRUE(passes(Bytes(file.begin(), file.end() - 1), 7)) << "without 815";
    EXPECT_FALSE(passes(Bytes(file.begin(), file.end() - 2), 7)) << "without 813 and 815";
    // A generation-6 file ends where generation 6's blocks end.
    EXPECT_TRUE(passes(Bytes(file.begin(), file.end() - kBlockSize), 6));
}

// A reader without VLM2 skips the VLM2 bytes, leaving 1232 off, yet still reads 1324 and 815 in
// their places and consumes the whole file.
TEST_F(SettingsBlockV7, WithoutVlm2TheVlm2BytesAreSkippedAndTheRestStaysAligned)
{
    Raw(1232).SetRawBitValue(0, 1);
    Raw(1324).SetRawByte(0, 12);
    Raw(815).SetRawBitValue(0, 1);
    const Bytes file = Written();

    Zefo_v7ForTests other;
    other.marki->vlm2 = false;
    TSerializacjaDanych stream;
    Fill(stream, file);
    other.kontroler->ReadParameterBlocks(stream, 7, {});
    EXPECT_EQ(stream.GetRemaining(), 0);
    EXPECT_EQ(gentest::ParameterOf<TVirtualZefoHardParameter>(other, 1232).GetRawBit(0), 0);
    EXPECT_EQ(gentest::ParameterOf<TVirtualZefoHardParameter>(other, 1324).GetRawByte(0), 12);
    EXPECT_EQ(gentest::ParameterOf<TVirtualZefoHardParameter>(other, 815).GetRawBit(0), 1);
}

// A 3D map of the definition filled with the given cells (index, tenths of a
// millisecond), every other cell empty.
class CollectedMapsV7 : public Generation7Features {
protected:
    // Clears every raw byte, then for each cell sets bit index mod 8 of flag byte index/8 and
    // writes the time byte after the flag area; cell 25, for example, sets bit 1 of flag byte 3.
    // Decoding then shows those cells as filled.
    TVZPar_template3DMap& Filled(std::initializer_list<std::pair<int, std::uint8_t>> cells)
    {
        TVZPar_template3DMap& map = zefo_.GetPetrolMap3D();
        for (int i = 0; i < map.GetRawByteCount(); ++i)
            map.SetRawByte(static_cast<unsigned>(i), 0);
        for (const auto& [index, tenths] : cells) {
            const auto flagByte = static_cast<unsigned>(index / 8);
            map.SetRawByte(flagByte, static_cast<std::uint8_t>(map.GetRawByte(flagByte) | (1u << (index % 8))));
            map.SetRawByte(static_cast<unsigned>(TVZPar_template3DMap::FlagAreaBytes + index), tenths);
        }
        map.DecodeRawData();
        return map;
    }

    // Prefilled with 9.0, so the tests can see that CollectMapPoints overwrites every entry.
    std::vector<double> times_ = std::vector<double>(256, 9.0);
    std::vector<double> pressures_ = std::vector<double>(256, 9.0);
};

// Results are indexed by the time in tenths of a millisecond: 1.0 ms lands at 10 with 40 kPa, the
// mean of 30 and 50 kPa. With only two distinct times the call returns false.
TEST_F(CollectedMapsV7, EachInjectionTimeGetsTheMeanPressureOfItsCells)
{
    // 1.0 ms at 30 and 50 kPa (columns 4 and 8), 2.5 ms at 40 kPa (column 6).
    const TVZPar_template3DMap& map = Filled({{4, 10}, {8, 10}, {19 + 6, 25}});
    EXPECT_FALSE(TKontrolerZefo_v7::CollectMapPoints(map, times_, pressures_));
    EXPECT_DOUBLE_EQ(times_[10], 1.0);
    EXPECT_DOUBLE_EQ(pressures_[10], 40.0);
    EXPECT_DOUBLE_EQ(times_[25], 2.5);
    EXPECT_DOUBLE_EQ(pressures_[25], 40.0);
    for (std::size_t j = 0; j < times_.size(); ++j) {
        if (j != 10 && j != 25) {
            EXPECT_EQ(times_[j], 0.0) << j;
            EXPECT_EQ(pressures_[j], 0.0) << j;
        }
    }
}

// Five distinct times return true; the byte 255, which is 25.5 ms, fills the last entry with
// column 4's 30 kPa.
TEST_F(CollectedMapsV7, FiveTimesMakeACollectedMapAndTheTopTimeHasTheLastEntry)
{
    const TVZPar_template3DMap& map = Filled({{0, 10}, {1, 20}, {2, 30}, {3, 40}, {4, 255}});
    EXPECT_TRUE(TKontrolerZefo_v7::CollectMapPoints(map, times_, pressures_));
    EXPECT_DOUBLE_EQ(times_[255], 25.5);
    EXPECT_DOUBLE_EQ(pressures_[255], 30.0);
}

// Live frames update the map. Points for map 1 stay empty while the first frame, which the message
// calls block 1, has come without block 0, and they fill once a frame with byte 56 cleared
// follows.
TEST_F(CollectedMapsV7, TheCollectedMapFollowsTheFirstBlockOnly)
{
    std::vector<std::uint8_t> frame(80, 0);
    frame[56] = 1;
    frame[57] = 10;
    frame[65] = 0x01;
    zefo_.Process();
    zefo_.DecodeLiveData(frame);
    zefo_.Process();
    std::vector<double> times, pressures;
    kontroler_->TakeMapPoints1(times, pressures);
    EXPECT_EQ(times.at(10), 0.0) << "block 1 changed the map, block 0 has not come";

    frame[56] = 0;
    zefo_.DecodeLiveData(frame);
    zefo_.Process();
    kontroler_->TakeMapPoints1(times, pressures);
    EXPECT_DOUBLE_EQ(times.at(10), 1.0);
    EXPECT_DOUBLE_EQ(pressures.at(10), 20.0) << "cells 0 and 4 hold 1.0 ms: 10 and 30 kPa";
    // A single time does not make a collected map.
    EXPECT_FALSE(kontroler_->IsMap1Collected());
}

} // namespace

// The working point on the petrol 3D map (rows from 500 rpm by 500, columns
// from the pressure axis) and the deviation from its learnt time.
class WorkingPointV7 : public CollectedMapsV7 {
protected:
    // Sets the speed 1030 in rpm and the pressure 1051 in bar.
    void RunAt(double rpm, double pressureBar)
    {
        gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 1030).SetValue(rpm);
        gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 1051).SetValue(pressureBar);
    }
    std::pair<std::int32_t, std::int32_t> ColumnAndRow()
    {
        // Both start at -1, so a call that writes nothing shows up.
        std::int32_t column = -1;
        std::int32_t row = -1;
        kontroler_->GetWorkingPoint(column, row);
        return {column, row};
    }
    double Value(unsigned number) { return gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, number).GetValue(); }
};

// The column is the pressure in kPa minus the axis start, divided by the step and truncated, held
// to 0 to 18; the row is rpm minus 500 over 500, held to 0 to 11. Example: 0.349 bar is 34.9 kPa,
// and (34.9-10)/5 = 4.98 gives column 4, while 1499 rpm gives row 1.
TEST_F(WorkingPointV7, TheWorkingPointStaysOnTheMap)
{
    const struct {
        double xStart, xStep, rpm, pressureBar;
        std::int32_t column, row;
    } cases[] = {
        {10, 5, 480, 0.1, 0, 0},     // below both axes
        {20, 10, 480, 2.0, 18, 0},   // the top of the turbo axis
        {20, 10, 1000, 0.5, 3, 1},   // 1000 rpm is the second row
        {10, 5, 9000, 3.0, 18, 11},  // above both axes
        {10, 5, 1499, 0.349, 4, 1},  // not rounded up
    };
    for (const auto& c : cases) {
        zefo_.GetPetrolMap3D().SetXStart(c.xStart);
        zefo_.GetPetrolMap3D().SetXStep(c.xStep);
        RunAt(c.rpm, c.pressureBar);
        EXPECT_EQ(ColumnAndRow(), std::make_pair(c.column, c.row)) << c.rpm << " " << c.pressureBar;
    }
}

// Deviation 807 is the petrol time against the learnt one, in percent: 2.5 ms against 2.0 gives
// +25. 808 marks it valid only on gas, with a time above 0, in a learnt cell; otherwise both read
// 0.
TEST_F(WorkingPointV7, TheDeviationIsValidOnlyOnGasInAFilledCell)
{
    // Column 4 (30 kPa) of row 1 (1000 rpm) learnt 2.0 ms.
    Filled({{19 + 4, 20}});
    RunAt(1000, 0.3);
    // The petrol time is the first cylinder's that injects.
    auto& petrolTime = gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 1001);
    auto& onGas = gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 1310);
    const struct {
        double onGas, petrolTime, rpm;
        double deviation, valid;
    } cases[] = {
        {1, 2.5, 1000, 25, 1},   // 2.5 ms against 2.0 learnt
        {1, 1.5, 1000, -25, 1},
        {0, 2.5, 1000, 0, 0},    // on petrol
        {1, 0.0, 1000, 0, 0},    // no injection time
        {1, 2.5, 2000, 0, 0},    // a cell not learnt
    };
    for (const auto& c : cases) {
        onGas.SetValue(c.onGas);
        petrolTime.SetValue(c.petrolTime);
        RunAt(c.rpm, 0.3);
        kontroler_->OnParametersChangedRecalculate();
        EXPECT_NEAR(Value(807), c.deviation, 0.5) << c.onGas << " " << c.petrolTime << " " << c.rpm;
        EXPECT_EQ(Value(808), c.valid) << c.onGas << " " << c.petrolTime << " " << c.rpm;
    }
}

// Two Process calls settle the start state. Toggling the speed, the pressure or 173 marks the
// point as changed for one Process, and the following one clears it.
TEST_F(WorkingPointV7, TheWorkingPointChangesWithSpeedPressureOrTurbo)
{
    zefo_.Process();
    zefo_.Process();
    EXPECT_FALSE(kontroler_->HasWorkingPointChanged());
    for (const unsigned number : {1030u, 1051u, 173u}) {
        auto& param = gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, number);
        param.SetValue(param.GetValue() == 0 ? 1 : 0);
        zefo_.Process();
        EXPECT_TRUE(kontroler_->HasWorkingPointChanged()) << number;
        zefo_.Process();
        EXPECT_FALSE(kontroler_->HasWorkingPointChanged()) << number;
    }
}
