/*
 * Connects the map chart to its multiplier line editor. Mouse clicks and keys on the chart become
 * editor calls, and the editor's line and anchor points are copied back into chart series.
 * BindMultiplier must run first: it binds the editor to the controller, looks up two scalar
 * parameters and draws the anchors once. After that, OnMultiplierValuesChanged and
 * RedrawMultiplierPoints copy the editor's current state into the series. Unattached anchors, and
 * the active marker when nothing is shown, are parked at kOffChart rather than removed, so each
 * series keeps one point per anchor.
 */
#include "GuiWykresMap.h"

#include <QLocale>

#include "3DViewChanger.h"
#include "ControllerParameters.h"
#include "GenerationNumbers.h"
#include "MapChart.h"
#include "MapKeyCatcher.h"

#include <QLabel>

namespace {

using zefo::gen::kPetrolTimeGeneral;
constexpr unsigned kManifoldPressure = 1051;
// Where the anchor series parks a point that is not to be seen.
constexpr double kOffChart = -1.0;

// Converts the click position to chart values on the left axis and passes only the time coordinate
// to the editor. Nothing happens without a chart, or when the point cannot be converted.
void AttachAnchorAtMouse(TMapChart* chart, zefo::maps::TMultiplierLineEditor& editor, int x, int y)
{
    double time = 0.0;
    double value = 0.0;
    if (chart && chart->ScreenToValues(QPoint(x, y), ESeriesAxis::Left, time, value))
        editor.AttachAnchorAt(time);
}

} // namespace

void TGuiWykresMap::BindMultiplier()
{
    // The editor is bound before the redraw below, because RedrawMultiplierPoints reads its
    // anchors from the editor.
    multiplierEditor.Bind(*controller);
    parPetrolTimeGeneral = zefo::maps::ScalarOf(*controller, kPetrolTimeGeneral);
    parManifoldPressure = zefo::maps::ScalarOf(*controller, kManifoldPressure);
    RedrawMultiplierPoints();
}

void TGuiWykresMap::StopPendingWrites()
{
    // Both editors are stopped, so neither the multiplier nor the correction editor writes its
    // pending values afterwards.
    multiplierEditor.StopWrites();
    correctionEditor.StopWrites();
}

void TGuiWykresMap::SyncMultiplierFromController() { multiplierEditor.SyncFromController(); }

void TGuiWykresMap::OnMultiplierKeyDown(int key, Qt::KeyboardModifiers shift) { multiplierEditor.OnKeyDown(key, shift); }

void TGuiWykresMap::OnChartClickBackground(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    // In the 3D view a background click does no editing at all; it can only move the key focus.
    if (viewChanger->Is3D()) {
        // The right button turns the 3D view: the keys stay with the editor
        // that has them.
        if (button != Qt::RightButton && KlawiaturaWykresuMapa)
            KlawiaturaWykresuMapa->TakeFocus();
        return;
    }
    if (KlawiaturaWykresuMapa)
        KlawiaturaWykresuMapa->TakeFocus();
    // In 2D a left click on empty chart drops the selection, and a right click attaches an anchor
    // at the clicked time.
    if (button == Qt::LeftButton)
        multiplierEditor.ClearSelection();
    else if (button == Qt::RightButton)
        AttachAnchorAtMouse(ChartMap, multiplierEditor, x, y);
}

void TGuiWykresMap::OnChartClickSeries(TChartSeries& series, int valueIndex, Qt::MouseButton button,
                                       Qt::KeyboardModifiers, int x, int y)
{
    // Only clicks on the multiplier anchor series count, and only while a key catcher exists to
    // take the focus.
    if (&series != WykresPunktyMnoznika || !KlawiaturaWykresuMapa)
        return;
    KlawiaturaWykresuMapa->TakeFocus();
    // In 2D any button selects the anchor whose time equals the X of the clicked point.
    if (!viewChanger->Is3D()) {
        multiplierEditor.SelectAnchorAt(series.XValue(valueIndex));
        return;
    }
    if (button == Qt::LeftButton)
        KlawiaturaWykresuMapa->TakeFocus();
    // In 3D, editing goes on only if the key catcher really holds the focus after taking it.
    if (!KlawiaturaWykresuMapa->hasFocus())
        return;
    if (button == Qt::LeftButton)
        multiplierEditor.ClearSelection();
    else if (button == Qt::RightButton)
        AttachAnchorAtMouse(ChartMap, multiplierEditor, x, y);
}

void TGuiWykresMap::OnMultiplierValuesChanged()
{
    const TLibLinia& line = multiplierEditor.Line();
    if (WykresMnoznik) {
        // The series is rebuilt only when its point count differs from the line's. For a 16-point
        // line and a 16-point series there is no Clear, only 16 in-place X and Y updates.
        if (WykresMnoznik->Count() != line.GetCount()) {
            WykresMnoznik->Clear();
            for (int i = 0; i < line.GetCount(); ++i)
                WykresMnoznik->AddXYZ(line.IndexToX(static_cast<std::uint32_t>(i)), 0.0, 0.0);
        }
        for (int i = 0; i < line.GetCount(); ++i) {
            WykresMnoznik->SetXValue(i, line.IndexToX(static_cast<std::uint32_t>(i)));
            WykresMnoznik->SetYValue(i, line.GetValue(static_cast<std::uint32_t>(i)));
        }
    }
    // These run even when WykresMnoznik is null, so the correction parts follow the line whatever
    // the series state.
    PlaceCorrectionDepthLabels();
    UpdateCorrectionReferences();
}

void TGuiWykresMap::RedrawMultiplierPoints()
{
    const std::vector<TLibPunktNaLinii*> anchors = multiplierEditor.GetAnchors();
    if (WykresPunktyMnoznika) {
        // Same count check as for the line. New points start parked at kOffChart and get their
        // real place in the loop below.
        if (WykresPunktyMnoznika->Count() != static_cast<int>(anchors.size())) {
            WykresPunktyMnoznika->Clear();
            for (std::size_t i = 0; i < anchors.size(); ++i)
                WykresPunktyMnoznika->AddXYZ(kOffChart, 0.0, 0.0);
        }
        for (std::size_t i = 0; i < anchors.size(); ++i) {
            const auto index = static_cast<int>(i);
            const bool attached = anchors[i]->IsAttached();
            WykresPunktyMnoznika->SetXValue(index, attached ? anchors[i]->GetX() : kOffChart);
            WykresPunktyMnoznika->SetYValue(index, attached ? anchors[i]->GetY() : 0.0);
        }
    }
    if (!WykresPunktMnoznikaAktywny)
        return;
    // The active marker series holds exactly one point, created on first use.
    if (WykresPunktMnoznikaAktywny->Count() == 0)
        WykresPunktMnoznikaAktywny->AddXYZ(kOffChart, 0.0, 0.0);
    // The marker is parked first, so in file mode or with no active anchor it stays off the chart
    // and the labels keep their last text.
    WykresPunktMnoznikaAktywny->SetXValue(0, kOffChart);
    WykresPunktMnoznikaAktywny->SetYValue(0, kOffChart);
    const TLibPunktNaLinii* const active = multiplierEditor.GetActiveAnchor();
    if (fileMode || !active)
        return;
    WykresPunktMnoznikaAktywny->SetXValue(0, active->GetX());
    WykresPunktMnoznikaAktywny->SetYValue(0, active->GetY());
    // X is shown with one decimal and Y with two, in the user's locale; 12.5 and 1.25 may appear
    // as "12,5" and "1,25".
    if (LebelPozycjaWskX)
        LebelPozycjaWskX->setText(QLocale().toString(active->GetX(), 'f', 1));
    if (LebelPozycjaWskY)
        LebelPozycjaWskY->setText(QLocale().toString(active->GetY(), 'f', 2));
}
