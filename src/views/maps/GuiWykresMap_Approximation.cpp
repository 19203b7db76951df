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
