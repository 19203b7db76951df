// The collected 2D maps of controllers that derive them from their 3D maps
// (generation 7 on), from a simulated car over a pseudo-terminal to the map
// chart and into a saved recording: each point stands at its injection time
// and its manifold pressure.

#include "DefinitionOnWireTestSupport.h"
#include "RecordingPresenter.h"

#include "CzytnikPlikuOscyloskopu.h"
#include "DialogBox.h"
#include "FrameWykresMap.h"
#include "Gen11Controller.h"
#include "Gen7Controller.h"
#include "GuiWykresMap.h"
#include "MapApproximation.h"
#include "MapSeries.h"
#include "RecordingMaps.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"
#include "Zefo_v11.h"
#include "Zefo_v7.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace {

// A car whose petrol map holds cells on the first engine-speed row only:
// column c stands at 10 + 5c kPa, the cell's byte is tenths of a millisecond.
// Five injection times make the map collected.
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

zefo::Gen7Map PetrolCar()
{
    zefo::Gen7Map map;
    for (const KnownCell& cell : kPetrolCells) {
        map.cells[static_cast<std::size_t>(cell.column)] = cell.tenths;
        map.collected.set(static_cast<std::size_t>(cell.column));
    }
    return map;
}

zefo::Gen7Map GasCar()
{
    zefo::Gen7Map map;
    map.cells[kGasColumn] = kGasTenths;
    map.collected.set(kGasColumn);
    return map;
}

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

std::vector<Point> CurvePoints(const zefo::maps::TCollectedMapCurve& curve)
{
    std::vector<Point> points;
    for (const auto& point : curve.MapPoints(0.01))
        points.push_back({std::round(point.x * 1000) / 1000, std::round(point.y * 1000) / 1000});
    return points;
}

template <typename Z, typename C>
class CollectedMapsOnWire : public gentest::OnWire<Z, C> {
protected:
    using OnWire = gentest::OnWire<Z, C>;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OnWire::SetUp());
        this->controller_.SetCar(PetrolCar(), GasCar());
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

    // Live data until both maps have passed whole and their first block came
    // again, so the chart took them.
    void DriveOverTheMaps()
    {
        for (std::size_t frame = 0; frame <= 2 * zefo::Gen7Map::kBlocks; ++frame) {
            ASSERT_TRUE(this->Exchange(*this->zefo_.GetLiveDataPacket())) << frame;
            this->RunOnce();
            Gui().Process();
        }
    }

    // The points the chart shows and those a saved recording holds.
    void ExpectEveryPointAtItsTimeAndPressure()
    {
        std::vector<Point> petrol;
        for (const KnownCell& cell : kPetrolCells)
            petrol.push_back({cell.ms, std::round(Gui().pressureUnits.convertToGuiUserValue(cell.kPa) * 1000) / 1000});
        const std::vector<Point> gas {
            {3.0, std::round(Gui().pressureUnits.convertToGuiUserValue(60.0) * 1000) / 1000}};
        EXPECT_EQ(SeriesPoints(*Gui().WykresMapaBenz), petrol);
        EXPECT_EQ(SeriesPoints(*Gui().WykresMapaGaz), gas);
        EXPECT_TRUE(Gui().petrolMapCollected);
        EXPECT_FALSE(Gui().gasMapCollected);
        // The approximation runs through the times of the petrol points.
        ASSERT_GT(Gui().WykresMapaBenzAproksymacja->Count(), 0);
        EXPECT_LE(Gui().WykresMapaBenzAproksymacja->MaxXValue(), 25.5);

        TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 recording;
        Gui().MapsToOscFile(recording);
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

    std::shared_ptr<apptest::RecordingPresenter> presenter_ =
        std::make_shared<apptest::RecordingPresenter>(QString(), [](std::uint32_t) { return zefo::mb::IdNo; });
    TFrameWykresMap frame_;
};

using Generation7 = CollectedMapsOnWire<TZefo_v7, zefo::Gen7Controller>;
using Generation11 = CollectedMapsOnWire<TZefo_v11, zefo::Gen11Controller>;

} // namespace

TEST_F(Generation7, EachCollectedCellIsDrawnAndSavedAtItsInjectionTimeAndPressure)
{
    ASSERT_NO_FATAL_FAILURE(DriveOverTheMaps());
    ExpectEveryPointAtItsTimeAndPressure();
}

TEST_F(Generation11, EachCollectedCellIsDrawnAndSavedAtItsInjectionTimeAndPressure)
{
    ASSERT_NO_FATAL_FAILURE(DriveOverTheMaps());
    ExpectEveryPointAtItsTimeAndPressure();
}
