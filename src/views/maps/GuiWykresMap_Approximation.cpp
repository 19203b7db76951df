#include "GuiWykresMap.h"

#include "MapChart.h"
#include "VZParMapa3D.h"

namespace {

// The deviation curve's points (time, percent) in place of what the series held.
void DrawDeviationCurve(TChartSeries* series, const std::vector<zefo::maps::TCurvePoint>& points)
{
    if (!series)
        return;
    series->Clear();
    for (const auto& point : points)
        series->AddXYZ(point.x, point.y, 0.0);
}

bool HasPoints(const TChartSeries* series) { return series && series->Count() > 0; }

} // namespace

void TGuiWykresMap::ComputePetrolApproximation()
{
    petrolCurve.Compute(mapPointStep);
    DrawMapPoints(WykresMapaBenzAproksymacja, petrolCurve.DrawnPoints());
    ComputeDeviation();
}

void TGuiWykresMap::ComputeGasApproximation()
{
    gasCurve.Compute(mapPointStep);
    DrawMapPoints(WykresMapaGazAproksymacja, gasCurve.DrawnPoints());
    ComputeDeviation();
}

void TGuiWykresMap::ComputeDeviation()
{
    ComputeGasColumnMeans();
    ComputePetrolColumnMeans();
    // Only beside both drawn map curves: a curve taken off the chart (a map
    // no longer collected, another controller) leaves its last range behind.
    if (!HasPoints(WykresMapaBenzAproksymacja) || !HasPoints(WykresMapaGazAproksymacja)) {
        DrawDeviationCurve(WykresOdchylka, {});
        return;
    }
    deviation.Compute(petrolCurve, gasCurve, deviation.petrolMeans, deviation.gasMeans, mapPointStep);
    DrawDeviationCurve(WykresOdchylka, deviation.DrawnPoints());
}

void TGuiWykresMap::ComputePetrolColumnMeans()
{
    deviation.petrolMeans = !fileMode && parPetrolMap3D
                                ? zefo::maps::ColumnMeansFromMap3D(*parPetrolMap3D)
                                : zefo::maps::ColumnMeansFromCollected(petrolCurve.times, petrolCurve.pressures);
}

void TGuiWykresMap::ComputeGasColumnMeans()
{
    deviation.gasMeans = !fileMode && parGasMap3D
                             ? zefo::maps::ColumnMeansFromMap3D(*parGasMap3D)
                             : zefo::maps::ColumnMeansFromCollected(gasCurve.times, gasCurve.pressures);
}
