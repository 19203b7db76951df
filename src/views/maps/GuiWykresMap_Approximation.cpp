#include "GuiWykresMap.h"

#include "MapChart.h"
#include "VZParMapa3D.h"

namespace {

// A curve's points on the pressure axis, in the user's pressure unit.
void DrawCurve(TChartSeries* series, const std::vector<zefo::maps::TCurvePoint>& points, TValueUnits& units,
               bool pressureAxis)
{
    if (!series)
        return;
    series->Clear();
    for (const auto& point : points)
        series->AddXYZ(point.x, pressureAxis ? units.convertToGuiUserValue(point.y) : point.y, 0.0);
}

bool HasPoints(const TChartSeries* series) { return series && series->Count() > 0; }

} // namespace

void TGuiWykresMap::ComputePetrolApproximation()
{
    petrolCurve.Compute(mapPointStep);
    DrawCurve(WykresMapaBenzAproksymacja, petrolCurve.DrawnPoints(), pressureUnits, true);
    ComputeDeviation();
}

void TGuiWykresMap::ComputeGasApproximation()
{
    gasCurve.Compute(mapPointStep);
    DrawCurve(WykresMapaGazAproksymacja, gasCurve.DrawnPoints(), pressureUnits, true);
    ComputeDeviation();
}

void TGuiWykresMap::ComputeDeviation()
{
    ComputeGasColumnMeans();
    ComputePetrolColumnMeans();
    // Only beside both drawn map curves: a curve taken off the chart (a map
    // no longer collected, another controller) leaves its last range behind.
    if (!HasPoints(WykresMapaBenzAproksymacja) || !HasPoints(WykresMapaGazAproksymacja)) {
        DrawCurve(WykresOdchylka, {}, pressureUnits, false);
        return;
    }
    deviation.Compute(petrolCurve, gasCurve, deviation.petrolMeans, deviation.gasMeans, mapPointStep);
    DrawCurve(WykresOdchylka, deviation.DrawnPoints(), pressureUnits, false);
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
