/*
 * Draws the 3D map chart's extra decorations straight onto its canvas, outside the series
 * themselves. Before the series are drawn it keeps the depth labels series in the slot that suits
 * the rotation and draws three frame lines along the axes. After drawing it repaints the mouse
 * readout and, in the state view, yellow bands and a square at the working point. It also draws
 * the legend, hatches the envelope surfaces and adds their status bars. The helper RowZ turns a
 * surface row into the screen Z that the hatching and the bars use.
 */
#include "GuiWykresMap.h"

#include "3DViewChanger.h"
#include "MapCanvas3D.h"
#include "MapChart.h"
#include "MapChartConstants.h"
#include "VZParMapa3D.h"

#include <cmath>

namespace {

// From this rotation on, the chart counts as seen from the front, and the depth labels series is
// kept at slot 0 of the series list.
constexpr int kFrontRotation = 344;
using zefo::maps::shared::kYellow;
using zefo::maps::shared::kRed;
using zefo::maps::shared::kBlack;

// Z position of the first point of a surface row.
int RowZ(const TSurfaceSeries& surface, int row)
{
    // The grid is built afresh on each call; an empty grid or a row outside it gives 0.
    const TSurfaceSeries::Grid grid = surface.BuildGrid();
    if (grid.xs.empty() || row < 0 || static_cast<std::size_t>(row) >= grid.zs.size())
        return 0;
    // A negative index means no point stands at that grid place, which also gives 0.
    const int point = grid.PointAt(0, static_cast<std::size_t>(row));
    return point >= 0 ? surface.CalcZPos(point) : 0;
}

} // namespace

void TGuiWykresMap::OnChartBeforeDrawSeries()
{
    // The decorations exist only in the 3D view and need a canvas to draw on.
    if (!ChartMap->View3D() || !ChartMap->Canvas())
        return;
    const bool labelsFirst = ChartMap->SeriesCount() > 2 && ChartMap->Series(0) == Wykres3DOsZLabel;
    const bool frontView = ChartMap->Rotation() >= kFrontRotation;
    // Swapping slots 0 and 2 only when the labels' place disagrees with the rotation makes
    // repeated draws stable: nothing moves while the rotation stays on one side of kFrontRotation.
    if (ChartMap->SeriesCount() > 2 && labelsFirst != frontView)
        ChartMap->ExchangeSeries(0, 2);
    TMapCanvas3D& canvas = *ChartMap->Canvas();
    const TChartAxis& bottom = ChartMap->BottomAxis();
    const TChartAxis& left = ChartMap->LeftAxis();
    const TChartAxis& depth = ChartMap->DepthAxis();
    // The three lines run along the depth, left and bottom axes through their start and end pixel
    // positions, framing the plot.
    canvas.ZLine3D(bottom.IStartPos, left.IEndPos, depth.IStartPos, depth.IEndPos);
    canvas.VertLine3D(bottom.IStartPos, left.IStartPos, left.IEndPos, depth.IEndPos);
    canvas.HorizLine3D(bottom.IStartPos, bottom.IEndPos, left.IEndPos, depth.IEndPos);
}

void TGuiWykresMap::OnChartAfterDraw()
{
    TMapCanvas3D* canvas = ChartMap->Canvas();
    // What lies under the readout may have changed with the drawing: the
    // box is made again at its place before it is painted over the chart.
    DrawMouseReadout(lastMouseX, lastMouseY - mouseReadoutOffset);
    if (canvas)
        PaintMouseReadout(*canvas);
    const TSurfaceSeries* lower = WykresMapaWarunkowZebraniaBottom_3Dsurface;
    // The remaining marks belong to the state view only, and w needs the lower surface's first two
    // points to give one column's screen width.
    if (!canvas || !viewChanger->IsStateView() || !parPetrolMap3D || !lower || lower->Count() < 2)
        return;
    const double w = lower->CalcXPos(1) - lower->CalcXPos(0);
    canvas->Pen = {kYellow, 2, true};
    canvas->Brush = {kYellow, EBrushStyle::Solid};
    // The X and Z cross lines are drawn as flat yellow bands between their two ends.
    for (const TPoint3DSeries* cross : {WykresMapa_3DwskaznikX, WykresMapa_3DwskaznikZ})
        if (cross && cross->Count() >= 2)
            canvas->RectangleY(cross->CalcXPos(0), cross->CalcYPos(0), cross->CalcXPos(1), cross->CalcZPos(0),
                               cross->CalcZPos(1));
    const TPoint3DSeries* marker = WykresMapaBenz_3Dwskaznik;
    if (!marker || marker->Count() < 1)
        return;
    canvas->Pen = {kBlack, 1, true};
    canvas->Brush = {kYellow, EBrushStyle::Solid};
    const double x = marker->CalcXPos(0);
    const double z = marker->CalcZPos(0);
    // The square is 0.3 of a column wide, centred on the marker: with w = 40 it spans 6 pixels to
    // each side.
    canvas->RectangleY(static_cast<int>(x - 0.15 * w), marker->CalcYPos(0), static_cast<int>(x + 0.15 * w),
                       static_cast<int>(z - 0.15 * w), static_cast<int>(z + 0.15 * w));
}

void TGuiWykresMap::DrawLegend()
{
    TMapCanvas3D* canvas = ChartMap->Canvas();
    if (!canvas || !Wykres3DLegenda || !Wykres3DLegenda->Active)
        return;
    const int x = Wykres3DLegenda->Left + 5;
    const int y = Wykres3DLegenda->Top + 5;
    // Three rows share the height left after a 5 pixel inset at top and bottom: a height of 70
    // gives rows 20 pixels apart.
    const int step = (Wykres3DLegenda->Height - 10) / 3;
    canvas->Pen.width = 3;
    canvas->Font.size = Wykres3DLegenda->FontSize;
    // The depth row takes the depth label series' marks colour, or black when that series is
    // absent.
    const zefo::TColor depthColour = Wykres3DOsZLabel ? Wykres3DOsZLabel->MarksColor : kBlack;
    const std::pair<const TChartAxis*, zefo::TColor> rows[] = {
        {&ChartMap->LeftAxis(), ChartMap->LeftAxis().LabelsColor},
        {&ChartMap->BottomAxis(), ChartMap->BottomAxis().LabelsColor},
        {&ChartMap->DepthAxis(), depthColour},
    };
    int row = y;
    for (const auto& [axis, colour] : rows) {
        canvas->Pen.colour = colour;
        canvas->Font.colour = colour;
        canvas->TextOut(x + 25, row, axis->Title);
        canvas->MoveTo(x, row + 7);
        canvas->LineTo(x + 20, row + 7);
        row += step;
    }
}

void TGuiWykresMap::HatchEnvelope(TSurfaceSeries* surface, zefo::TColor colour)
{
    TMapCanvas3D* canvas = ChartMap->Canvas();
    if (!canvas || !surface || !surface->Active() || surface->Count() < 2)
        return;
    canvas->Brush = {colour, EBrushStyle::DiagonalCross};
    canvas->Pen = {colour, 1, true};
    // w and d are one cell's screen width and depth, taken from the first two columns and the
    // first two rows.
    const int w = surface->CalcXPos(1) - surface->CalcXPos(0);
    const int d = RowZ(*surface, 1) - surface->CalcZPos(0);
    const double lastX = surface->MaxXValue();
    const double lastZ = surface->MaxZValue();
    for (int i = 0; i < surface->Count(); ++i) {
        // The last column and the last row start no cell, so they are skipped, with 0.001 of slack
        // for rounding; points coloured clNone are not hatched either.
        if (surface->XValue(i) + 0.001 >= lastX || surface->ZValue(i) + 0.001 >= lastZ ||
            surface->GetValueColor(i) == clNone)
            continue;
        const int x = surface->CalcXPos(i);
        const int z = surface->CalcZPos(i);
        canvas->RectangleY(x, surface->CalcYPos(i), x + w, z, z + d);
    }
}

namespace {
void DrawStatusBar(TMapCanvas3D& canvas, const TSurfaceSeries& surface, zefo::TColor colour, int firstRow, int lastRow)
{
    // The bar runs from 1% of a column left of the first column to 12% right of it: with w = 50
    // that is from x - 0 to x + 6, spanning the screen Z of the two given rows.
    const double w = surface.CalcXPos(1) - surface.CalcXPos(0);
    const double x = surface.CalcXPos(0);
    canvas.Brush = {colour, EBrushStyle::Solid};
    canvas.Pen = {colour, 1, true};
    canvas.RectangleY(static_cast<int>(x - 0.01 * w), surface.CalcYPos(0), static_cast<int>(x + 0.12 * w),
                      RowZ(surface, firstRow), RowZ(surface, lastRow));
}
} // namespace

void TGuiWykresMap::DrawLowerEnvelope()
{
    TSurfaceSeries* lower = WykresMapaWarunkowZebraniaBottom_3Dsurface;
    HatchEnvelope(lower, kRed);
    // A red bar over rows 1 to 6 marks a petrol map whose approximation is not allowed.
    if (ChartMap->Canvas() && parPetrolMap3D && lower && lower->Active() && lower->Count() >= 2 &&
        !parPetrolMap3D->IsApproximationAllowed())
        DrawStatusBar(*ChartMap->Canvas(), *lower, kRed, 1, 6);
}

void TGuiWykresMap::DrawUpperEnvelope()
{
    TSurfaceSeries* upper = WykresMapaWarunkowZebraniaTop_3Dsurface;
    HatchEnvelope(upper, kYellow);
    // A yellow bar over rows 6 to 9 marks a petrol map whose status flag is not set.
    if (ChartMap->Canvas() && parPetrolMap3D && upper && upper->Active() && upper->Count() >= 2 &&
        !parPetrolMap3D->IsStatusFlagSet())
        DrawStatusBar(*ChartMap->Canvas(), *upper, kYellow, 6, 9);
}
