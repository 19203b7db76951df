// The collected petrol and gas maps of every generation, from a simulated
// engine over a pseudo-terminal to the map chart: the points lie around the
// working point the engine runs at, with the injection times it needs there,
// and more come as the engine moves. Generations 2 to 6 send the maps five
// pressure cells a frame, generation 7 on send their 3D maps four cells a
// frame and the program derives the 2D maps from them; generation 8 takes
// the flags of some blocks for other uses and generation 11 moves the block
// four bytes up the frame.

#include "DefinitionOnWireTestSupport.h"
#include "RecordingPresenter.h"

#include "CzytnikPlikuOscyloskopu.h"
#include "DialogBox.h"
#include "FrameWykresMap.h"
#include "Gen11Controller.h"
#include "Gen3Controller.h"
#include "Gen56Controller.h"
#include "Gen9Controller.h"
#include "GuiWykresMap.h"
#include "MapApproximation.h"
#include "MapSeries.h"
#include "RecordingMaps.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"
#include "Zefo_v10.h"
#include "Zefo_v11.h"
#include "Zefo_v3.h"
#include "Zefo_v4.h"
#include "Zefo_v5.h"
#include "Zefo_v6.h"
#include "Zefo_v7.h"
#include "Zefo_v8.h"
#include "Zefo_v9.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Point {
    double ms;
    double pressure;
    bool operator==(const Point&) const = default;
    friend void PrintTo(const Point& point, std::ostream* out) { *out << point.ms << " ms at " << point.pressure; }
};

std::vector<Point> SeriesPoints(const TChartSeries& series)
{
    std::vector<Point> points;
    for (int i = 0; i < series.Count(); ++i)
        points.push_back({std::round(series.XValue(i) * 1000) / 1000, std::round(series.YValue(i) * 1000) / 1000});
    return points;
}

// Where the simulated engine runs, worked out from its model: the manifold
// pressure is 35 kPa at 800 rpm and 1.5 kPa more for every 100 rpm above
// (reported within 1 kPa of it), the first cylinder's petrol time 0.8 ms +
// 0.06 ms per kPa, in whole tenths. On gas the installation injects the
// petrol time times the multiplier, set to 1.20 here, plus 1.5 ms for the
// injector to open. A generation-7 controller keeps the times of its map
// columns (every 5 kPa), so its points lie up to a column below.
struct WorkingPoint {
    int rpm;
    double kPa;
    double petrolMs;
    double gasMs;
};
constexpr WorkingPoint kIdle {1000, 38, 3.0, 5.1};
constexpr WorkingPoint kCruise {2600, 62, 4.5, 6.9};
constexpr std::uint8_t kMultiplierRaw = 120;
constexpr std::uint8_t kInjectorOpening = 15;

// How far a collected point may lie from the working point it was learned at.
constexpr double kPressureBand = 5.0;
constexpr double kTimeBand = 0.3;

template <typename Z, typename C>
class CollectedMapsOnWire : public gentest::OnWire<Z, C> {
protected:
    using OnWire = gentest::OnWire<Z, C>;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OnWire::SetUp());
        for (std::size_t i = 0; i < 256; ++i)
            this->controller_.SetSetting(405, kMultiplierRaw, i);
        this->controller_.SetSetting(111, kInjectorOpening);
        this->controller_.SetSetting(300, 128);
        this->controller_.StartThread();
        ASSERT_TRUE(this->zefo_.ReadAllSettingsAndWait());
        DialogBox = std::make_shared<TDialogBox>(presenter_);
        frame_.resize(800, 480);
        frame_.show();
        frame_.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &this->zefo_));
        this->zefo_.Refresh();
        Gui().Process();
    }
    void TearDown() override
    {
        DialogBox.reset();
        OnWire::TearDown();
    }
    ~CollectedMapsOnWire() override { GuiWykresMap.reset(); }

    TGuiWykresMap& Gui() { return *GuiWykresMap; }

    // The engine runs at the working point's speed for a while, warm enough
    // for gas or not.
    void Run(const WorkingPoint& at, std::uint32_t ms, bool warm = false)
    {
        this->controller_.SetRpm(at.rpm);
        if (warm)
            this->controller_.SetReducerTemperature(70);
        this->controller_.Advance(ms);
    }

    // Live data until both maps have passed whole and the start of the next
    // sweep or pass came, so the chart took them: 50 frames a sweep of the
    // pressure cells, 57 a pass of the 3D maps' blocks.
    void DriveOverTheMaps()
    {
        for (std::size_t frame = 0; frame <= 2 * zefo::Gen7Map::kBlocks; ++frame) {
            ASSERT_TRUE(this->Exchange(*this->zefo_.GetLiveDataPacket())) << frame;
            this->RunOnce();
            Gui().Process();
        }
    }

    std::vector<Point> PetrolPoints() { return SeriesPoints(*Gui().WykresMapaBenz); }
    std::vector<Point> GasPoints() { return SeriesPoints(*Gui().WykresMapaGaz); }
    double Pressure(double kPa) { return Gui().pressureUnits.convertToGuiUserValue(kPa); }

    // Whether the point lies around the working point, at its pressure and
    // the time the engine needs there on the fuel given.
    bool Around(const Point& point, const WorkingPoint& at, double ms)
    {
        return std::abs(point.pressure - Pressure(at.kPa)) <= Pressure(kPressureBand) &&
               std::abs(point.ms - ms) <= kTimeBand + 1e-9;
    }
    // Every point lies around one of the working points, and around each
    // of them lies one at least.
    void ExpectAround(const std::vector<Point>& points, const std::vector<WorkingPoint>& at, bool gas)
    {
        const auto around = [&](const Point& point, const WorkingPoint& w) {
            return Around(point, w, gas ? w.gasMs : w.petrolMs);
        };
        for (const Point& point : points) {
            EXPECT_TRUE(std::any_of(at.begin(), at.end(), [&](const WorkingPoint& w) { return around(point, w); }))
                << ::testing::PrintToString(point);
        }
        for (const WorkingPoint& w : at) {
            EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const Point& p) { return around(p, w); }))
                << "none around " << w.rpm << " rpm";
        }
    }
    // The chart's working-point cross stands where the engine runs.
    void ExpectCrossAt(const WorkingPoint& at)
    {
        ASSERT_EQ(Gui().WykresWskaznik->Count(), 1);
        EXPECT_NEAR(Gui().WykresWskaznik->XValue(0), at.petrolMs, 0.1);
        EXPECT_NEAR(Gui().WykresWskaznik->YValue(0), Pressure(at.kPa), Pressure(1.0) + 1e-9);
    }

    std::shared_ptr<apptest::RecordingPresenter> presenter_ =
        std::make_shared<apptest::RecordingPresenter>(QString(), [](std::uint32_t) { return zefo::mb::IdNo; });
    TFrameWykresMap frame_;
};

template <typename Pair>
class CollectedMapsOfEveryGeneration
    : public CollectedMapsOnWire<typename Pair::first_type, typename Pair::second_type> {};

using CollectingGenerations = ::testing::Types<
    std::pair<TZefo_v2, zefo::Gen2Controller>, std::pair<TZefo_v3, zefo::Gen3Controller>,
    std::pair<TZefo_v4, zefo::Gen4Controller>, std::pair<TZefo_v5, zefo::Gen5Controller>,
    std::pair<TZefo_v6, zefo::Gen6Controller>, std::pair<TZefo_v7, zefo::Gen7Controller>,
    std::pair<TZefo_v8, zefo::Gen8Controller>, std::pair<TZefo_v9, zefo::Gen9Controller>,
    std::pair<TZefo_v10, zefo::Gen10Controller>, std::pair<TZefo_v11, zefo::Gen11Controller>>;
// The types stand in generation order from 2 on.
struct GenerationName {
    template <typename>
    static std::string GetName(int index)
    {
        return "Generation" + std::to_string(index + 2);
    }
};
TYPED_TEST_SUITE(CollectedMapsOfEveryGeneration, CollectingGenerations, GenerationName);

} // namespace

// On petrol at idle, then at cruise: the petrol points gather around the
// working point and grow with the engine's move; on gas at cruise the gas
// points join them at the gas time.
TYPED_TEST(CollectedMapsOfEveryGeneration, PointsGatherAroundTheWorkingPointAndGrowAsTheEngineMoves)
{
    this->Run(kIdle, 2000);
    ASSERT_NO_FATAL_FAILURE(this->DriveOverTheMaps());
    this->ExpectCrossAt(kIdle);
    const std::vector<Point> atIdle = this->PetrolPoints();
    this->ExpectAround(atIdle, {kIdle}, false);
    EXPECT_TRUE(this->GasPoints().empty()) << "the engine ran on petrol";

    this->Run(kCruise, 2000);
    ASSERT_NO_FATAL_FAILURE(this->DriveOverTheMaps());
    this->ExpectCrossAt(kCruise);
    const std::vector<Point> moved = this->PetrolPoints();
    this->ExpectAround(moved, {kIdle, kCruise}, false);
    for (const Point& point : atIdle)
        EXPECT_NE(std::find(moved.begin(), moved.end(), point), moved.end()) << "kept";

    // Past the switch delay with a warm reducer the engine runs on gas.
    this->Run(kCruise, 30000, true);
    ASSERT_NO_FATAL_FAILURE(this->DriveOverTheMaps());
    this->ExpectAround(this->GasPoints(), {kCruise}, true);
    this->ExpectAround(this->PetrolPoints(), {kIdle, kCruise}, false);
}

namespace {

// A 3D petrol map with cells on the first engine-speed row only: column c
// stands at 10 + 5c kPa, the cell's byte is tenths of a millisecond. Five
// injection times make the map collected.
struct KnownCell {
    int column;
    std::uint8_t tenths;
    double ms;
    double kPa;
};
constexpr KnownCell kPetrolCells[] = {
    {0, 10, 1.0, 10.0}, {2, 25, 2.5, 20.0}, {4, 40, 4.0, 30.0}, {6, 55, 5.5, 40.0}, {8, 70, 7.0, 50.0},
};
// The gas map: one cell, 3.0 ms at 60 kPa.
constexpr int kGasColumn = 10;
constexpr std::uint8_t kGasTenths = 30;

zefo::Gen7Map KnownPetrolMap()
{
    zefo::Gen7Map map;
    for (const KnownCell& cell : kPetrolCells)
        map.Collect(static_cast<std::size_t>(cell.column), cell.tenths);
    return map;
}

zefo::Gen7Map KnownGasMap()
{
    zefo::Gen7Map map;
    map.Collect(kGasColumn, kGasTenths);
    return map;
}

std::vector<Point> CurvePoints(const zefo::maps::TCollectedMapCurve& curve)
{
    std::vector<Point> points;
    for (const auto& point : curve.MapPoints(0.01))
        points.push_back({std::round(point.x * 1000) / 1000, std::round(point.y * 1000) / 1000});
    return points;
}

template <typename Z, typename C>
class KnownMapsOnWire : public CollectedMapsOnWire<Z, C> {
protected:
    // The points the chart shows and those a saved recording holds.
    void ExpectEveryPointAtItsTimeAndPressure()
    {
        std::vector<Point> petrol;
        for (const KnownCell& cell : kPetrolCells)
            petrol.push_back({cell.ms, std::round(this->Pressure(cell.kPa) * 1000) / 1000});
        const std::vector<Point> gas {{3.0, std::round(this->Pressure(60.0) * 1000) / 1000}};
        EXPECT_EQ(this->PetrolPoints(), petrol);
        EXPECT_EQ(this->GasPoints(), gas);
        EXPECT_TRUE(this->Gui().petrolMapCollected);
        EXPECT_FALSE(this->Gui().gasMapCollected);
        // The approximation runs through the times of the petrol points.
        ASSERT_GT(this->Gui().WykresMapaBenzAproksymacja->Count(), 0);
        EXPECT_LE(this->Gui().WykresMapaBenzAproksymacja->MaxXValue(), 25.5);

        TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 recording;
        this->Gui().MapsToOscFile(recording);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("drive.osc"));
        ASSERT_TRUE(recording.SaveToFile(path));
        TCzytnikPlikuOscyloskopu opener;
        ASSERT_TRUE(opener.Open(path));
        zefo::maps::TCollectedMapCurve savedPetrol;
        zefo::maps::TCollectedMapCurve savedGas;
        ASSERT_TRUE(zefo::maps::CopyMapsFromRecording(*opener.GetStructure(), savedPetrol, savedGas));
        std::vector<Point> petrolKpa;
        for (const KnownCell& cell : kPetrolCells)
            petrolKpa.push_back({cell.ms, cell.kPa});
        EXPECT_EQ(CurvePoints(savedPetrol), petrolKpa);
        EXPECT_EQ(CurvePoints(savedGas), (std::vector<Point> {{3.0, 60.0}}));
    }
};

using Generation7 = KnownMapsOnWire<TZefo_v7, zefo::Gen7Controller>;
using Generation11 = KnownMapsOnWire<TZefo_v11, zefo::Gen11Controller>;

} // namespace

TEST_F(Generation7, EachCollectedCellIsDrawnAndSavedAtItsInjectionTimeAndPressure)
{
    controller_.SetMaps(KnownPetrolMap(), KnownGasMap());
    ASSERT_NO_FATAL_FAILURE(DriveOverTheMaps());
    ExpectEveryPointAtItsTimeAndPressure();
}

TEST_F(Generation11, EachCollectedCellIsDrawnAndSavedAtItsInjectionTimeAndPressure)
{
    controller_.SetMaps(KnownPetrolMap(), KnownGasMap());
    ASSERT_NO_FATAL_FAILURE(DriveOverTheMaps());
    ExpectEveryPointAtItsTimeAndPressure();
}

// The deviation is drawn only beside both map curves: once the petrol map is
// no longer collected its curve goes, and the deviation with it, though the
// gas curve is drawn anew and the petrol cells left still pair with the gas
// cells.
TEST_F(Generation7, TheDeviationGoesWithTheCurveOfAMapNoLongerCollected)
{
    zefo::Gen7Map petrol;
    zefo::Gen7Map gas;
    for (const KnownCell& cell : kPetrolCells) {
        petrol.Collect(static_cast<std::size_t>(cell.column), cell.tenths);
        gas.Collect(static_cast<std::size_t>(cell.column), static_cast<std::uint8_t>(cell.tenths + 5));
    }
    controller_.SetMaps(petrol, gas);
    ASSERT_NO_FATAL_FAILURE(DriveOverTheMaps());
    ASSERT_GT(Gui().WykresMapaBenzAproksymacja->Count(), 0);
    ASSERT_GT(Gui().WykresMapaGazAproksymacja->Count(), 0);
    ASSERT_GT(Gui().WykresOdchylka->Count(), 0);

    // Four injection times are too few for a collected map.
    zefo::Gen7Map fewer;
    for (const KnownCell& cell : std::span(kPetrolCells).first(4))
        fewer.Collect(static_cast<std::size_t>(cell.column), cell.tenths);
    controller_.SetMaps(fewer, gas);
    ASSERT_NO_FATAL_FAILURE(DriveOverTheMaps());
    ASSERT_FALSE(Gui().petrolMapCollected);
    ASSERT_EQ(Gui().WykresMapaBenzAproksymacja->Count(), 0);
    ASSERT_GT(Gui().WykresMapaGazAproksymacja->Count(), 0);
    EXPECT_EQ(Gui().WykresOdchylka->Count(), 0);
}
