/*
 * Keeps the map chart in step with the controller on each periodic call. Process polls the
 * editors, timers and view changer. Outside file mode it pulls newly collected petrol and gas map
 * points and moves the working-point cursor. In every mode it recolours or rebuilds series when
 * the LPG valve or turbo parameter changes, and copies the petrol and gas 3D maps into their
 * point, surface, envelope and deviation series. RebuildSeries recreates each 3D series with one
 * point per map cell, so Process can set values by cell index. Pressures pass through
 * PressureOnAxis into the user's units before reaching any series.
 */
#include "GuiWykresMap.h"

#include "3DViewChanger.h"
#include "KontrolerZefo_v2.h"
#include "MapChart.h"
#include "MapChartConstants.h"
#include "MapSeriesLine.h"
#include "MapSurfaces.h"
#include "VZParMapa3D.h"
#include "Zefo_v2.h"

#include <QtGlobal>

#include <algorithm>

using zefo::maps::EEnvelope;

namespace {

constexpr zefo::TColor kGasGreen = 0x008000;
constexpr zefo::TColor kPetrolBlue = 0xFF0000;
using zefo::maps::shared::kWhite;
using zefo::maps::shared::kOrange;
// The highest manifold pressure on the pressure axis, with and without a turbo.
constexpr double kTurboPressure = 255.0;
constexpr double kPressure = 100.0;
// Surface values at or above the axis top are lowered by this much so they stay below the axis
// maximum.
constexpr double kBelowTheTop = 0.000001;
constexpr double kKPaPerBar = 100.0;
// Tolerance under which the working-point cursor is treated as unmoved.
constexpr double kSameValue = 0.001;
constexpr int kMarkerSize = 6;

// A null definition gives a null controller, which the callers treat as nothing to take.
TKontrolerZefo_v2* KontrolerOf(TZefo_v2* definition)
{
    return definition ? definition->GetKontrolerZefo() : nullptr;
}

bool Changed(const TAVirtualZefoScalarParam* parameter) { return parameter && parameter->IsChanged(); }

bool MapPassComplete(const TVZPar_template3DMap* map)
{
    // A 3D map is redrawn only when it changed, has enough passes, and its block starts at 0.
    return map && map->IsChanged() && map->HasEnoughPasses() && map->GetBlockStart() == 0;
}

// Cell i of a 3D map as its point and surface series show it, its column's
// pressure where the pressure axis puts it.
void ShowCells(const TVZPar_template3DMap& map, TChartSeries* points, TSurfaceSeries* surface, double top,
               const std::function<double(double)>& pressureOnAxis)
{
    // Bounded by the smallest of three counts. A null series counts as 0, so the loop does not run
    // and no null series is used.
    const int cells = std::min({map.GetCellCount(), points ? points->Count() : 0, surface ? surface->Count() : 0});
    for (int i = 0; i < cells; ++i) {
        const auto u = static_cast<unsigned>(i);
        const double value = map.GetCellValue(i);
        const double x = pressureOnAxis(map.GetX(u));
        // An empty cell becomes a null point and keeps its old coordinates. The surface point is
        // always set, so the grid stays whole.
        points->SetNull(i, !map.IsCellFilled(i));
        if (map.IsCellFilled(i)) {
            points->SetXValue(i, x);
            points->SetYValue(i, value);
            points->SetZValue(i, map.GetY(u));
        }
        surface->SetXValue(i, x);
        // With top 100 a value of 100 becomes 99.999999, while 99.5 is kept as it is.
        surface->SetYValue(i, value >= top ? value - kBelowTheTop : value);
        surface->SetZValue(i, map.GetY(u));
    }
}

// Surface cells are drawn where all four corners pass the test.
void ColourQuads(TSurfaceSeries* surface, int cellCount, int columns, const std::function<bool(int)>& filled)
{
    if (!surface)
        return;
    // The loop skips the first row, starting at index `columns`, and stops at cellCount - 2. With
    // 4 columns and 16 cells it visits 4 to 14. Quads whose corners pass get the series colour;
    // the rest get clNone.
    for (int i = columns; i <= cellCount - 2 && i < surface->Count(); ++i)
        surface->SetValueColor(i, zefo::maps::CornersFilled(i, columns, filled) ? clTeeColor : clNone);
}

enum class EMap { Petrol, Gas };

// The controller's latest collected points of one map into the chart's lists.
void TakeCollectedMap(TKontrolerZefo_v2* kontroler, EMap map, zefo::maps::TCollectedMapCurve& curve, bool& collected)
{
    // With no controller, the curve and the collected flag keep their previous contents.
    if (!kontroler)
        return;
    if (map == EMap::Petrol) {
        // Map 1 feeds the petrol curve and map 2 the gas curve.
        kontroler->TakeMapPoints1(curve.times, curve.pressures);
        collected = kontroler->IsMap1Collected();
    } else {
        kontroler->TakeMapPoints2(curve.times, curve.pressures);
        collected = kontroler->IsMap2Collected();
    }
}

void ClearSeries(std::initializer_list<TChartSeries*> series)
{
    for (TChartSeries* one : series)
        if (one)
            one->Clear();
}

} // namespace

double TGuiWykresMap::PressureOnAxis(double kPa) { return pressureUnits.convertToGuiUserValue(kPa); }

double TGuiWykresMap::HighestPressureOnAxis()
{
    // A non-zero turbo parameter gives a 255 kPa top, otherwise 100 kPa, converted to the axis
    // units.
    return PressureOnAxis(parTurbo && parTurbo->GetValue() != 0.0 ? kTurboPressure : kPressure);
}

void TGuiWykresMap::DrawMapPoints(TChartSeries* series, const std::vector<zefo::maps::TCurvePoint>& points)
{
    if (!series)
        return;
    series->Clear();
    for (const auto& point : points)
        series->AddXYZ(point.x, PressureOnAxis(point.y), 0.0);
}

double TGuiWykresMap::ManifoldPressureOnAxis(const TAVirtualZefoScalarParam* manifoldPressure)
{
    // The parameter is scaled by 100: 1.2 becomes 120 kPa before conversion. A missing parameter
    // gives 0.
    return manifoldPressure ? PressureOnAxis(manifoldPressure->GetValue() * kKPaPerBar) : 0.0;
}

void TGuiWykresMap::Process()
{
    // Polled before the controller check, so timers and view changes keep running without a
    // controller.
    multiplierEditor.PollTimers();
    correctionEditor.PollTimer();
    correctionMapRedrawTimer.Poll();
    selectionRedrawTimer.Poll();
    viewChanger->Poll();
    if (!controller)
        return;
    const auto pressureOnAxis = [this](double kPa) { return PressureOnAxis(kPa); };
    // In file mode nothing is pulled from the controller; the parameter checks below still run.
    if (!fileMode) {
        SyncMultiplierFromController();
        RefreshCorrectionMap();
        UpdatePetrolMap();
        UpdateGasMap();
        // The cursor is moved only when the time or manifold pressure parameter changed.
        if (Changed(parPetrolTimeGeneral) || Changed(parManifoldPressure))
            UpdateWorkingPointCursor();
    }
    if (Changed(parLpgValve))
        ColourWorkingPointByFuel();
    // A turbo change alters the axis maximum, so every series is rebuilt with the new scale.
    if (Changed(parTurbo))
        RebuildSeries();

    if (parPetrolMap3D) {
        const TVZPar_template3DMap& petrol = *parPetrolMap3D;
        if (MapPassComplete(parPetrolMap3D) && ChartMap) {
            // The petrol surface is capped at the left axis maximum. The gas surface below passes
            // infinity, so it is never lowered.
            ShowCells(petrol, WykresMapaBenz_3Dpoint, WykresMapaBenz_3Dsurface, ChartMap->LeftAxis().Maximum,
                      pressureOnAxis);
            ColourQuads(WykresMapaBenz_3Dsurface, petrol.GetCellCount(), petrol.GetColumnCount(),
                        [&petrol](int i) { return petrol.IsCellFilled(i); });
        }
        // The envelopes need all three adapt parameters and both surfaces. The chart is
        // invalidated on any petrol change, but colours are set only when the block starts at 0.
        if (parAdaptMinPressure && parAdaptMaxPressure && parAdaptFillRow && petrol.IsChanged() && ChartMap
            && WykresMapaWarunkowZebraniaBottom_3Dsurface && WykresMapaWarunkowZebraniaTop_3Dsurface) {
            ChartMap->Invalidate();
            if (petrol.GetBlockStart() == 0) {
                TSurfaceSeries* const lower = WykresMapaWarunkowZebraniaBottom_3Dsurface;
                TSurfaceSeries* const upper = WykresMapaWarunkowZebraniaTop_3Dsurface;
                const int cells = std::min({petrol.GetCellCount(), lower->Count(), upper->Count()});
                for (int i = 0; i < cells; ++i) {
                    const int row = petrol.GetCellRow(i);
                    const auto r = static_cast<unsigned>(row);
                    // Each cell is cleared in both envelopes first, then at most one of them is
                    // coloured, as EnvelopeOf decides.
                    lower->SetValueColor(i, clNone);
                    upper->SetValueColor(i, clNone);
                    const EEnvelope mark = zefo::maps::EnvelopeOf(
                        petrol.IsCellFilled(i), petrol.GetX(static_cast<unsigned>(i)), petrol.GetXStep(), row,
                        parAdaptMinPressure->GetValueAt(r), parAdaptMaxPressure->GetValueAt(r),
                        parAdaptFillRow->GetValue());
                    if (mark != EEnvelope::None)
                        (mark == EEnvelope::Upper ? upper : lower)->SetValueColor(i, clTeeColor);
                }
            }
        }
    }

    if (parGasMap3D) {
        const TVZPar_template3DMap& gas = *parGasMap3D;
        if (MapPassComplete(parGasMap3D)) {
            ShowCells(gas, WykresMapaGaz_3Dpoint, WykresMapaGaz_3Dsurface, std::numeric_limits<double>::infinity(),
                      pressureOnAxis);
            ColourQuads(WykresMapaGaz_3Dsurface, gas.GetCellCount(), gas.GetColumnCount(),
                        [&gas](int i) { return gas.IsCellFilled(i); });
            // Only cells filled in both maps get a deviation. Other cells keep their previous Y
            // and colour. The predicate also checks the petrol count, because the loop is bounded
            // by the gas count.
            if (parPetrolMap3D && WykresMapaOdchylka_3Dsurface) {
                const TVZPar_template3DMap& petrol = *parPetrolMap3D;
                const auto bothFilled = [&](int i) {
                    return i >= 0 && i < petrol.GetCellCount() && gas.IsCellFilled(i) && petrol.IsCellFilled(i);
                };
                const int cells = std::min(gas.GetCellCount(), WykresMapaOdchylka_3Dsurface->Count());
                for (int i = 0; i < cells; ++i) {
                    if (!bothFilled(i))
                        continue;
                    WykresMapaOdchylka_3Dsurface->SetValueColor(i, clNone);
                    WykresMapaOdchylka_3Dsurface->SetYValue(
                        i, zefo::maps::CellDeviation(petrol.GetCellValue(i), gas.GetCellValue(i), deviationMin,
                                                     deviationMax));
                }
                // The same both-filled test decides which deviation quads are drawn.
                ColourQuads(WykresMapaOdchylka_3Dsurface, gas.GetCellCount(), gas.GetColumnCount(), bothFilled);
            }
        }
        // The correction working point is updated only while a gas map is present.
        if (Changed(parRpm) || Changed(parPressure) || Changed(parPetrolTime) || Changed(parLpgValve))
            UpdateCorrectionWorkingPoint();
    }
}

void TGuiWykresMap::RebuildSeries()
{
    if (!ChartMap)
        return;
    const double axisMaximum = HighestPressureOnAxis();
    // The flat deviation view writes percent on the right axis; the pressure
    // scale is taken up again when the maps view comes back.
    if (!IsFlatDeviationShown())
        ChartMap->RightAxis().Maximum = axisMaximum;
    // In the 3D map and deviation views pressure lies on the bottom axis, so that axis takes the
    // same maximum.
    if (viewChanger->Is3D() && (viewChanger->IsMapView() || viewChanger->IsDeviationView())) {
        ChartMap->BottomAxis().Maximum = axisMaximum;
        PlaceCorrectionDepthLabels();
    }
    // Every 3D series is emptied before refilling, so its point count matches the maps exactly.
    for (TChartSeries* series : std::initializer_list<TChartSeries*> {
             WykresMapaBenz_3Dpoint, WykresMapaBenz_3Dsurface, WykresMapaBenz_3Dwskaznik,
             WykresMapaWarunkowZebraniaBottom_3Dsurface, WykresMapaWarunkowZebraniaTop_3Dsurface,
             WykresMapaGaz_3Dpoint, WykresMapaGaz_3Dsurface, WykresMapaGaz_3Dwskaznik, WykresMapa_3DwskaznikX,
             WykresMapa_3DwskaznikY, WykresMapa_3DwskaznikZ, WykresMapaOdchylka_3Dsurface})
        if (series)
            series->Clear();
    for (TPoint3DSeries* marker : {WykresMapaBenz_3Dwskaznik, WykresMapaGaz_3Dwskaznik}) {
        if (!marker)
            continue;
        // Each cursor marker gets one point at X 10, drawn 6 by 6.
        marker->AddXYZ(10.0, 0.0, 0.0);
        TPoint3DSeries::Pointer pointer = marker->GetPointer();
        pointer.width = kMarkerSize;
        pointer.height = kMarkerSize;
        marker->SetPointer(pointer);
    }
    for (TPoint3DSeries* line : {WykresMapa_3DwskaznikX, WykresMapa_3DwskaznikY, WykresMapa_3DwskaznikZ}) {
        if (!line)
            continue;
        // Each guide line gets two points for its two ends, placed later.
        line->AddXYZ(0.0, 0.0, 0.0);
        line->AddXYZ(0.0, 0.0, 0.0);
    }
    for (TSurfaceSeries* envelope : {WykresMapaWarunkowZebraniaBottom_3Dsurface, WykresMapaWarunkowZebraniaTop_3Dsurface}) {
        if (!envelope)
            continue;
        // The envelope surfaces draw no fill or outline of their own; their picture comes from the
        // after-draw handlers set below.
        envelope->BrushClear = true;
        envelope->PenVisible = false;
    }
    if (WykresMapaWarunkowZebraniaBottom_3Dsurface)
        WykresMapaWarunkowZebraniaBottom_3Dsurface->OnAfterDrawValues = [this] { DrawLowerEnvelope(); };
    if (WykresMapaWarunkowZebraniaTop_3Dsurface)
        WykresMapaWarunkowZebraniaTop_3Dsurface->OnAfterDrawValues = [this] { DrawUpperEnvelope(); };

    // Adds one point per cell in cell order, so series indices match the cell indices used in
    // Process. Surface points start uncoloured, empty cells become null points, and envelope
    // points are added with Y 0 only when withEnvelope is set.
    const auto fill = [this](const TVZPar_template3DMap& map, TSurfaceSeries* surface, TPoint3DSeries* points,
                             zefo::TColor endColour, bool withEnvelope) {
        if (surface) {
            surface->SetStartColor(kWhite);
            surface->SetMidColor(clNone);
            surface->SetEndColor(endColour);
        }
        for (int i = 0; i < map.GetCellCount(); ++i) {
            const auto u = static_cast<unsigned>(i);
            const double x = PressureOnAxis(map.GetX(u));
            const double y = map.GetCellValue(i);
            const double z = map.GetY(u);
            if (surface)
                surface->AddXYZ(x, y, z, clNone);
            if (points)
                map.IsCellFilled(i) ? points->AddXYZ(x, y, z) : points->AddNullXYZ(x, y, z);
            if (!withEnvelope)
                continue;
            for (TSurfaceSeries* envelope :
                 {WykresMapaWarunkowZebraniaBottom_3Dsurface, WykresMapaWarunkowZebraniaTop_3Dsurface})
                if (envelope)
                    envelope->AddXYZ(x, 0.0, z, clNone);
        }
    };
    if (parPetrolMap3D)
        fill(*parPetrolMap3D, WykresMapaBenz_3Dsurface, WykresMapaBenz_3Dpoint, kPetrolBlue, true);
    if (parGasMap3D)
        fill(*parGasMap3D, WykresMapaGaz_3Dsurface, WykresMapaGaz_3Dpoint, kGasGreen, false);
    // The deviation surface gets one point per gas cell with Y 0, until Process fills cells where
    // both maps are filled.
    if (parPetrolMap3D && parGasMap3D && WykresMapaOdchylka_3Dsurface) {
        WykresMapaOdchylka_3Dsurface->SetStartColor(kWhite);
        WykresMapaOdchylka_3Dsurface->SetMidColor(clNone);
        WykresMapaOdchylka_3Dsurface->SetEndColor(kOrange);
        for (int i = 0; i < parGasMap3D->GetCellCount(); ++i) {
            const auto u = static_cast<unsigned>(i);
            WykresMapaOdchylka_3Dsurface->AddXYZ(PressureOnAxis(parGasMap3D->GetX(u)), 0.0, parGasMap3D->GetY(u),
                                                 clNone);
        }
    }
}

void TGuiWykresMap::ColourWorkingPointByFuel()
{
    if (parLpgValve && WykresWskaznik)
        WykresWskaznik->SetSeriesColor(parLpgValve->GetValue() == 1.0 ? kGasGreen : kPetrolBlue);
}

void TGuiWykresMap::UpdateWorkingPointCursor()
{
    if (!WykresWskaznik || WykresWskaznik->Count() == 0 || !ChartMap)
        return;
    bool moved = false;
    const double x = parPetrolTimeGeneral ? parPetrolTimeGeneral->GetValue() : 0.0;
    // The marker moves only when a coordinate differs by more than 0.001 from what is shown.
    if (std::abs(x - WykresWskaznik->XValue(0)) > kSameValue) {
        WykresWskaznik->SetXValue(0, x);
        moved = true;
    }
    const double y = ManifoldPressureOnAxis(parManifoldPressure);
    const TChartAxis& right = ChartMap->RightAxis();
    if (std::abs(y - WykresWskaznik->YValue(0)) > kSameValue) {
        // Y is clamped to the right axis maximum, so a pressure above the top sits at the top.
        WykresWskaznik->SetYValue(0, std::min(y, right.Maximum));
        moved = true;
    }
    // The guide lines are redrawn only after a move, from the shown and possibly clamped values.
    if (!moved)
        return;
    const double shownX = WykresWskaznik->XValue(0);
    const double shownY = WykresWskaznik->YValue(0);
    const TChartAxis& bottom = ChartMap->BottomAxis();
    SetLinePoints(WykresWskaznikX, bottom.Minimum, shownY, 0.0, bottom.Maximum, shownY, 0.0);
    // The vertical line runs from the lower of the right axis's minimum and maximum up to its
    // maximum.
    SetLinePoints(WykresWskaznikY, shownX, std::min(right.Minimum, right.Maximum), 0.0, shownX, right.Maximum, 0.0);
}

void TGuiWykresMap::ResetPetrolMap()
{
    // A reset takes the controller's points whether or not they are new, and draws them unless in
    // file mode.
    TakeCollectedMap(KontrolerOf(definition), EMap::Petrol, petrolCurve, petrolMapCollected);
    if (!fileMode)
        DrawCollectedMap(petrolCurve, petrolMapCollected, WykresMapaBenz, WykresMapaBenzAproksymacja,
                         &TGuiWykresMap::ComputePetrolApproximation);
}

void TGuiWykresMap::ResetGasMap()
{
    // A gas reset also restores mapPointStep to its default.
    mapPointStep = zefo::maps::kMapPointStep;
    TakeCollectedMap(KontrolerOf(definition), EMap::Gas, gasCurve, gasMapCollected);
    if (!fileMode)
        DrawCollectedMap(gasCurve, gasMapCollected, WykresMapaGaz, WykresMapaGazAproksymacja,
                         &TGuiWykresMap::ComputeGasApproximation);
}

void TGuiWykresMap::UpdatePetrolMap()
{
    TKontrolerZefo_v2* const kontroler = KontrolerOf(definition);
    // Points are taken only when the controller reports new petrol points.
    if (!kontroler || !kontroler->HasNewMapPoints1())
        return;
    TakeCollectedMap(kontroler, EMap::Petrol, petrolCurve, petrolMapCollected);
    DrawCollectedMap(petrolCurve, petrolMapCollected, WykresMapaBenz, WykresMapaBenzAproksymacja,
                     &TGuiWykresMap::ComputePetrolApproximation);
}

void TGuiWykresMap::UpdateGasMap()
{
    TKontrolerZefo_v2* const kontroler = KontrolerOf(definition);
    if (!kontroler || !kontroler->HasNewMapPoints2())
        return;
    TakeCollectedMap(kontroler, EMap::Gas, gasCurve, gasMapCollected);
    DrawCollectedMap(gasCurve, gasMapCollected, WykresMapaGaz, WykresMapaGazAproksymacja,
                     &TGuiWykresMap::ComputeGasApproximation);
}

// Taking the controller's points marks them as seen, so what is taken is
// drawn at once, also at an attach: the same controller attached again (a
// language change does so) reports the maps it holds as new no more.
void TGuiWykresMap::DrawCollectedMap(const zefo::maps::TCollectedMapCurve& curve, bool collected, TChartSeries* points,
                                     TChartSeries* approximation, void (TGuiWykresMap::*approximate)())
{
    // Threshold 0 draws only entries with positive time. The approximation is cleared and
    // recomputed only once the map is collected.
    DrawMapPoints(points, curve.MapPoints(0.0));
    ClearSeries({approximation});
    if (collected)
        (this->*approximate)();
}
