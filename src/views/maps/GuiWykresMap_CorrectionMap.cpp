#include "GuiWykresMap.h"

#include <QLocale>

#include "3DChartSeriesObiektSzarujacy.h"
#include "3DViewChanger.h"
#include "DialogBox.h"
#include "EditableMapPoint.h"
#include "KeyMark.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v2.h"
#include "MapCanvas3D.h"
#include "MapChart.h"
#include "MapChartConstants.h"
#include "MapKeyCatcher.h"
#include "MapSeriesLine.h"
#include "TColor.h"
#include "Zefo_v2.h"

#include <QCursor>
#include <QFontMetrics>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

using zefo::maps::TCorrectionMapEditor;

namespace {

using zefo::box::kQuestion;
using zefo::maps::shared::kBlack;

// Recolours a surface while keeping it greyed when it was.
template <typename Recolour>
void KeepingGreying(T3DChartSeriesObiektSzarujacy& greying, Recolour recolour)
{
    const bool greyed = !greying.IsRestored();
    if (greyed)
        greying.Restore();
    recolour();
    if (greyed)
        greying.Grey();
}

void ShowIndicator(TKeyMark* indicator, bool visible)
{
    if (indicator)
        indicator->setVisible(visible);
}

// A series drawn in its own colours while it holds the keys, greyed while it
// does not. Only a change touches the colours: a restore writes back the
// colours from before the greying.
void DrawnAsHolding(T3DChartSeriesObiektSzarujacy& greying, bool holding)
{
    if (holding == greying.IsRestored())
        return;
    if (holding)
        greying.Restore();
    else
        greying.Grey();
}

// The mouse readout is written in the chart's marks font at 10 points, 5
// pixels in from the box's left and 3 down from its top, with as much room
// right and below.
constexpr int kReadoutPointSize = 10;
constexpr QPoint kReadoutMargin(5, 3);

QFont ReadoutFont(const TMapChart& chart)
{
    QFont font = chart.font();
    font.setPointSize(kReadoutPointSize);
    return font;
}

QString TimeAndRpm(double time, double rpm)
{
    return QLocale().toString(time, 'f', 1) + QStringLiteral("[ms] ") + QString::number(rpm, 'f', 0)
         + QStringLiteral("[rpm]");
}

// A cell's place with its correction in whole per cent, the fraction cut
// off: the keyboard cursor's mark and the mouse readout name a cell alike.
QString PlaceAndCorrection(double time, double rpm, double correction)
{
    return TimeAndRpm(time, rpm) + QStringLiteral(" ") + QString::number(static_cast<int>(std::trunc(correction)))
         + QStringLiteral("[%]");
}

} // namespace

void TGuiWykresMap::BindCorrectionMap()
{
    if (Wykres3DWskaznik) {
        Wykres3DWskaznik->Clear();
        Wykres3DWskaznik->AddXYZ(1.0, 2.0, 500.0);
    }
    correctionEditor.Bind(*controller);
    if (Wykres3DMapaKorekcji) {
        Wykres3DMapaKorekcji->Clear();
        for (std::int32_t r = 0; r < TCorrectionMapEditor::kRows; ++r)
            for (std::int32_t c = 0; c < TCorrectionMapEditor::kColumns; ++c)
                Wykres3DMapaKorekcji->AddXYZ(c, 1.0, 500.0 * r);
    }
    ApplyCorrectionAxes();
    RedrawCorrectionSurface();
}

void TGuiWykresMap::RefreshCorrectionMap()
{
    const TCorrectionMapEditor::TRefreshResult result = correctionEditor.Refresh();
    if (result.axesChanged)
        ApplyCorrectionAxes();
    if (result.reloaded || result.axesChanged || result.heldRowsChanged)
        RedrawCorrectionSurface();
    else if (result.workingPointMoved)
        UpdateCorrectionWorkingPoint();
}

void TGuiWykresMap::ApplyCorrectionAxes()
{
    const zefo::maps::TCorrectionAxes& axes = correctionEditor.Axes();
    if (Wykres3DMapaKorekcji && Wykres3DMapaKorekcji->Count() == TCorrectionMapEditor::kPoints) {
        for (std::int32_t n = 0; n < TCorrectionMapEditor::kPoints; ++n) {
            Wykres3DMapaKorekcji->SetXValue(n, axes.columns[static_cast<std::size_t>(n % TCorrectionMapEditor::kColumns)]);
            Wykres3DMapaKorekcji->SetZValue(n, axes.rows[static_cast<std::size_t>(n / TCorrectionMapEditor::kColumns)]);
        }
    }
    PlaceCorrectionDepthLabels();
}

void TGuiWykresMap::UpdateCorrectionReferences() { correctionEditor.UpdateReferences(multiplierEditor.Line()); }

void TGuiWykresMap::PlaceCorrectionDepthLabels()
{
    double x = 0.0;
    double y = 0.0;
    if (correctionMapMode) {
        const TLibLinia& line = multiplierEditor.Line();
        x = correctionEditor.Map().GetMaxX();
        y = line.GetCount() > 0 ? line.GetValue(static_cast<std::uint32_t>(line.GetCount() - 1)) : 0.0;
    } else if (ChartMap) {
        x = ChartMap->BottomAxis().Maximum;
    }
    constexpr int kLabelLeftMargin = 70;
    if (Wykres3DOsZLabel)
        Wykres3DOsZLabel->MarksLeftMargin = kLabelLeftMargin;
    for (TChartSeries* series : {static_cast<TChartSeries*>(Wykres3DOsZLabel), static_cast<TChartSeries*>(Wykres3DOsZLinia)}) {
        if (!series)
            continue;
        for (int i = 0; i < series->Count(); ++i) {
            series->SetXValue(i, x);
            series->SetYValue(i, y);
        }
    }
}

void TGuiWykresMap::RedrawCorrectionSurface()
{
    if (Wykres3DMapaKorekcji && Wykres3DMapaKorekcji->Count() == TCorrectionMapEditor::kPoints) {
        KeepingGreying(greyingCorrectionMap, [this] {
            const std::vector<std::int32_t> cells = correctionEditor.CellPaletteIndices();
            const TEditableMap_v2& map = correctionEditor.Map();
            // A band without corrections is grey, as its row in the table.
            const zefo::TColor uncorrected = zefo::FromQColor(zefo::ToQColor(zefo::clBtnFace));
            for (std::int32_t n = 0; n < TCorrectionMapEditor::kPoints; ++n) {
                const std::int32_t cell = cells[static_cast<std::size_t>(n)];
                Wykres3DMapaKorekcji->SetYValue(n, map.GetCorrectedY(n));
                Wykres3DMapaKorekcji->SetValueColor(n, cell == TCorrectionMapEditor::kUncorrectedCell
                                                           ? uncorrected
                                                           : correctionPalette.at(static_cast<std::size_t>(cell)));
            }
        });
    }
    UpdateCorrectionWorkingPoint();
}

void TGuiWykresMap::DrawCorrectionSelection()
{
    if (!Wykres3DZaznaczenie)
        return;
    const TEditableMap_v2& map = correctionEditor.Map();
    TEditableMap::PointList outline = map.GetSelectionOutline();
    if (outline.size() >= 4) {
        const auto* first = outline.front();
        const auto* second = outline[1];
        const auto* last = outline.back();
        if ((second->GetX() == first->GetX() && last->GetX() != first->GetX())
            || (second->GetZ() == first->GetZ() && last->GetZ() != first->GetZ()))
            outline.push_back(outline.front());
    }
    Wykres3DZaznaczenie->Clear();
    for (const auto* point : outline)
        Wykres3DZaznaczenie->AddXYZ(point->GetX(), map.GetCorrectedY(point->GetIndex()), point->GetZ());
}

void TGuiWykresMap::UpdateCorrectionWorkingPoint()
{
    const zefo::maps::TCorrectionWorkingPoint working = correctionEditor.WorkingPoint();
    if (Wykres3DWskaznik && Wykres3DWskaznik->Count() > 0) {
        Wykres3DWskaznik->SetXValue(0, working.time);
        Wykres3DWskaznik->SetYValue(0, working.height);
        Wykres3DWskaznik->SetZValue(0, working.rpm);
    }
    if (!viewChanger->Is3D() || !ChartMap)
        return;
    const auto limit = [](double value, const TChartAxis& axis) { return std::clamp(value, axis.Minimum, std::max(axis.Minimum, axis.Maximum)); };
    const TChartAxis& bottom = ChartMap->BottomAxis();
    const TChartAxis& left = ChartMap->LeftAxis();
    const TChartAxis& depth = ChartMap->DepthAxis();
    const double x = limit(ManifoldPressureOnAxis(parPressure), bottom);
    const double y = limit(parPetrolTime ? parPetrolTime->GetValue() : 0.0, left);
    const double z = limit(parRpm ? parRpm->GetValue() : 0.0, depth);
    for (TPoint3DSeries* marker : {WykresMapaBenz_3Dwskaznik, WykresMapaGaz_3Dwskaznik}) {
        if (marker && marker->Count() > 0) {
            marker->SetXValue(0, x);
            marker->SetYValue(0, y);
            marker->SetZValue(0, z);
        }
    }
    SetLinePoints(WykresMapa_3DwskaznikX, bottom.Minimum, y, z, bottom.Maximum, y, z);
    SetLinePoints(WykresMapa_3DwskaznikY, x, left.Minimum, z, x, left.Maximum, z);
    SetLinePoints(WykresMapa_3DwskaznikZ, x, y, depth.Minimum, x, y, depth.Maximum);
}

std::int32_t TGuiWykresMap::CorrectionColourLevel(double value, double maximum, double minimum) const
{
    return TCorrectionMapEditor::CorrectionColourLevel(value, maximum, minimum);
}

std::optional<TSurfaceSeries::Cell> TGuiWykresMap::SurfaceCellAt(int x, int y) const
{
    if (!ChartMap || !Wykres3DMapaKorekcji)
        return std::nullopt;
    return ChartMap->FindDrawnCellAt(*Wykres3DMapaKorekcji, QPoint(x, y));
}

std::int32_t TGuiWykresMap::NearestCorner(const TSurfaceSeries::Cell& cell, int x, int y) const
{
    std::int32_t nearest = -1;
    double nearestDistance = std::numeric_limits<double>::max();
    for (const int corner : cell.corners) {
        const QPointF screen = ChartMap->ValueToScreen(*Wykres3DMapaKorekcji, corner);
        const double distance = std::abs(x - screen.x()) + std::abs(y - screen.y());
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = corner;
        }
    }
    return nearest;
}

std::int32_t TGuiWykresMap::FindSurfaceCellAt(int x, int y) const
{
    // The corner of the cell under the pointer nearest to it.
    const std::optional<TSurfaceSeries::Cell> cell = SurfaceCellAt(x, y);
    return cell ? NearestCorner(*cell, x, y) : -1;
}

std::optional<TSurfaceSeries::Cell> TGuiWykresMap::MouseReadoutCell(int x, int y) const
{
    // The readout follows the pointer only while it is over the chart and
    // the correction surface is on show.
    if (!showMouseCursor || x <= 0 || y <= 0 || !ChartMap || !viewChanger->IsCorrectionMapActive()
        || !ChartMap->rect().contains(ChartMap->mapFromGlobal(QCursor::pos())))
        return std::nullopt;
    return SurfaceCellAt(x, y);
}

QString TGuiWykresMap::MouseReadoutText(const TSurfaceSeries::Cell& cell, int x, int y) const
{
    const std::int32_t corner = NearestCorner(cell, x, y);
    const double time = Wykres3DMapaKorekcji->XValue(corner);
    const double rpm = Wykres3DMapaKorekcji->ZValue(corner);
    // A cell that touches a row without corrections is drawn grey, and the
    // table leaves that row blank: over it the readout names only the place.
    if (correctionEditor.IsUncorrectedCell(cell.corners))
        return TimeAndRpm(time, rpm);
    const TEditableMapPoint* const point = correctionEditor.Map().GetPoint(corner % TCorrectionMapEditor::kColumns,
                                                                            corner / TCorrectionMapEditor::kColumns);
    return PlaceAndCorrection(time, rpm, point->GetY());
}

QRect TGuiWykresMap::MouseReadoutBox() const
{
    if (lastMouseX < 0 || !ChartMap)
        return {};
    const QFontMetrics metrics(ReadoutFont(*ChartMap), ChartMap);
    return {lastMouseX, lastMouseY, metrics.horizontalAdvance(mouseReadoutText) + 2 * kReadoutMargin.x(),
            metrics.height() + 2 * kReadoutMargin.y()};
}

void TGuiWykresMap::PlaceMouseReadout(std::int32_t left, std::int32_t top, const QString& text)
{
    if (left == lastMouseX && top == lastMouseY && text == mouseReadoutText)
        return;
    const QRect old = MouseReadoutBox();
    lastMouseX = left;
    lastMouseY = top;
    mouseReadoutText = text;
    if (ChartMap) {
        ChartMap->update(old);
        ChartMap->update(MouseReadoutBox());
    }
}

void TGuiWykresMap::DrawMouseReadout(int x, int y)
{
    const std::optional<TSurfaceSeries::Cell> cell = MouseReadoutCell(x, y);
    if (!cell)
        PlaceMouseReadout(-1, -1, QString());
    else
        PlaceMouseReadout(x, y + mouseReadoutOffset, MouseReadoutText(*cell, x, y));
}

void TGuiWykresMap::PaintMouseReadout(TMapCanvas3D& canvas) const
{
    const QRect box = MouseReadoutBox();
    if (box.isEmpty() || !Wykres3DWskaznik)
        return;
    canvas.Pen = {kBlack, 1, true};
    canvas.Brush = {Wykres3DWskaznik->MarksBackColor, EBrushStyle::Solid};
    canvas.Rectangle(box);
    canvas.Font = {Wykres3DWskaznik->MarksColor, kReadoutPointSize};
    canvas.TextOut(box.left() + kReadoutMargin.x(), box.top() + kReadoutMargin.y(), mouseReadoutText);
}

void TGuiWykresMap::OnCorrectionKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (!viewChanger->Is3D() || viewChanger->IsStateView())
        return;
    const bool feathered = KlawiaturaWykresuMapa3D_2 && KlawiaturaWykresuMapa3D_2->hasFocus();
    correctionEditor.OnKeyDown(key, shift, feathered);
}

void TGuiWykresMap::OnCorrectionKeysEnter()
{
    featheredEdit = false;
    ShowKeyMarks();
}

void TGuiWykresMap::OnCorrectionKeysExit() { ShowKeyMarks(); }

void TGuiWykresMap::OnFeatheredKeysEnter()
{
    featheredEdit = true;
    ShowKeyMarks();
}

void TGuiWykresMap::OnFeatheredKeysExit() { ShowKeyMarks(); }

void TGuiWykresMap::OnRotationKeysEnter() { ShowKeyMarks(); }

void TGuiWykresMap::OnRotationKeysExit() { ShowKeyMarks(); }

void TGuiWykresMap::OnRotationKeyDown(int key, Qt::KeyboardModifiers) { viewChanger->OnRotateKeyDown(key); }

void TGuiWykresMap::OnMultiplierKeysEnter() { ShowKeyMarks(); }

void TGuiWykresMap::OnMultiplierKeysExit() { ShowKeyMarks(); }

// The catcher that holds the keys of the chart's window shows its mark,
// whichever way they came to it, whatever view the chart has turned to since
// and whether or not another window is in front meanwhile (they are there
// when the fitter comes back to it); no other catcher does. While the right
// button turns the view, the rotation's mark stands alone in the corner the
// marks share. The editor that holds the keys is drawn in its colours and the
// others greyed, and where a correction catcher holds them, the 3D cursor is
// drawn where they act.
void TGuiWykresMap::ShowKeyMarks()
{
    const auto holds = [](const TMapKeyCatcher* keys) { return keys && keys->HoldsTheKeys(); };
    const auto marked = [&](const TMapKeyCatcher* keys) { return !turningByMouse && holds(keys); };
    ShowIndicator(ImageLineEditionIndicator, marked(KlawiaturaWykresuMapa));
    ShowIndicator(ImageSurfaceEditionIndicator, marked(KlawiaturaWykresuMapa3D));
    ShowIndicator(ImageSurfaceEditionIndicator_2, marked(KlawiaturaWykresuMapa3D_2));
    ShowIndicator(ImageRotateIndicator, turningByMouse || holds(KlawiaturaWykresuMapa3DObrot));
    const bool surfaceKeys = holds(KlawiaturaWykresuMapa3D) || holds(KlawiaturaWykresuMapa3D_2);
    if (Wykres3DZaznaczenie)
        Wykres3DZaznaczenie->SetActive(surfaceKeys);
    DrawnAsHolding(greyingCorrectionMap, surfaceKeys);
    ShowMultiplierLineHolding(holds(KlawiaturaWykresuMapa));
}

void TGuiWykresMap::ShowMultiplierLineHolding(bool keys)
{
    // Flat, the line is the editor on show: it is never greyed there.
    const bool drawnHolding = keys || !viewChanger->Is3D();
    DrawnAsHolding(greyingMultiplierLine, drawnHolding);
    DrawnAsHolding(greyingMultiplierPoints, drawnHolding);
    if (keys == std::exchange(multiplierHeldTheKeys, keys))
        return;
    if (keys)
        multiplierEditor.RestoreSelection();
    else
        multiplierEditor.SaveSelection();
}

// In the 3D correction view the multiplier line is reached through its anchors
// (and the background) alone; a press anywhere else over the surface edits the
// surface, whatever is drawn on it there: the line itself near the lowest RPM
// row, the selection outline, the working point.
bool TGuiWykresMap::IsCorrectionSurfacePress(const TChartSeries& hit, int x, int y) const
{
    if (&hit == Wykres3DMapaKorekcji)
        return true;
    if (&hit == WykresPunktyMnoznika || &hit == WykresPunktMnoznikaAktywny || !viewChanger->IsCorrectionMapActive())
        return false;
    return FindSurfaceCellAt(x, y) != -1;
}

void TGuiWykresMap::OnCorrectionSurfaceClick(int, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    if (TMapKeyCatcher* const catcher = featheredEdit ? KlawiaturaWykresuMapa3D_2 : KlawiaturaWykresuMapa3D)
        catcher->TakeFocus();
    dragSelecting = true;
    TEditableMap_v2& map = correctionEditor.Map();
    const std::int32_t n = FindSurfaceCellAt(x, y);
    if (n != -1) {
        const TEditableMapPoint* point = map.GetPoint(n % TCorrectionMapEditor::kColumns, n / TCorrectionMapEditor::kColumns);
        map.SetCursorAt(point->GetX(), point->GetZ());
    }
    map.BeginExtendSelection();
}

void TGuiWykresMap::OnChartMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y)
{
    // The release went elsewhere, or nowhere.
    if (!(buttons & Qt::RightButton))
        EndMouseTurn();
    if (dragSelecting) {
        const std::int32_t n = FindSurfaceCellAt(x, y);
        if (n != -1) {
            const TEditableMapPoint* point = correctionEditor.Map().GetPoint(n % TCorrectionMapEditor::kColumns, n / TCorrectionMapEditor::kColumns);
            correctionEditor.Map().SetCursorAt(point->GetX(), point->GetZ());
        }
    }
    viewChanger->OnChartMouseMove(buttons, x, y);
    DrawMouseReadout(x, y);
}

void TGuiWykresMap::OnChartMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    dragSelecting = false;
    correctionEditor.Map().EndExtendSelection();
    turningByMouse = viewChanger->Is3D() && button == Qt::RightButton && !viewChanger->IsStateView();
    ShowKeyMarks();
}

void TGuiWykresMap::OnChartMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    dragSelecting = false;
    EndMouseTurn();
    correctionEditor.Map().EndExtendSelection();
}

void TGuiWykresMap::OnChartMouseLeave() { PlaceMouseReadout(-1, -1, QString()); }

// A turn lasts only while the chart can see its release: once it cannot, the
// fitter may have let go long ago.
void TGuiWykresMap::OnChartReleaseLost() { EndMouseTurn(); }

void TGuiWykresMap::EndMouseTurn()
{
    if (!std::exchange(turningByMouse, false))
        return;
    ShowKeyMarks();
}

QString TGuiWykresMap::CorrectionWorkingPointMarkText(int valueIndex)
{
    if (!Wykres3DWskaznik || valueIndex < 0 || valueIndex >= Wykres3DWskaznik->Count())
        return {};
    return TimeAndRpm(Wykres3DWskaznik->XValue(valueIndex), Wykres3DWskaznik->ZValue(valueIndex));
}

QString TGuiWykresMap::CorrectionSelectionMarkText(int valueIndex)
{
    if (!Wykres3DZaznaczenie || valueIndex < 0 || valueIndex >= Wykres3DZaznaczenie->Count())
        return {};
    const TEditableMap_v2& map = correctionEditor.Map();
    const double x = map.GetCursorX();
    const double z = map.GetCursorZ();
    if (Wykres3DZaznaczenie->XValue(valueIndex) != x || Wykres3DZaznaczenie->ZValue(valueIndex) != z)
        return {};
    return PlaceAndCorrection(x, z, map.GetYAt(x, z));
}

QString TGuiWykresMap::DepthLabelMarkText(int valueIndex)
{
    if (!Wykres3DOsZLabel || valueIndex <= 0 || valueIndex >= Wykres3DOsZLabel->Count() - 1)
        return {};
    return QStringLiteral("  ") + QString::number(Wykres3DOsZLabel->ZValue(valueIndex), 'f', 0);
}

void TGuiWykresMap::OnClearRpmCorrectionClick()
{
    if (DialogBox && DialogBox->Show(kQuestion, _LANG(QStringLiteral("486")), zefo::mb::YesNo | zefo::mb::DefaultButton2)
                         == zefo::mb::IdYes) {
        auto* const kontroler = definition ? dynamic_cast<TKontrolerZefo_v2*>(definition->GetKontroler()) : nullptr;
        if (kontroler)
            kontroler->ClearRpmCorrectionMap();
    }
    if (ButtonKasujMapeOdObrotow) {
        ButtonKasujMapeOdObrotow->setChecked(false);
    }
}
