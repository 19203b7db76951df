/*
 * Switches the map chart between live use and a file mode that shows only the maps read from an
 * oscilloscope recording, with the chart and every key catcher disabled until LeaveOscFileMode
 * hands control back to the live controller. It also switches between the flat maps view and the
 * flat deviation view, and sets the 3D view buttons to match the view changer's state. Clearing a
 * collected map only sends a command through the controller's command handlers; the curve and its
 * series are emptied later by the success handlers OnGasMapCleared and OnPetrolMapCleared. The
 * fileMode flag set here is read by ShowMapsView to keep the working point cursors off.
 */
#include "GuiWykresMap.h"

#include "3DViewChanger.h"
#include "DialogBox.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v2.h"
#include "MapChart.h"
#include "MapChartConstants.h"
#include "MapKeyCatcher.h"
#include "QMZefoBitBtn.h"
#include "RecordingMaps.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "WireRequests.h"
#include "Zefo_v2.h"

#include <QToolButton>

#include <initializer_list>

namespace {

using zefo::box::kQuestion;
// Command numbers looked up through the controller's command handlers by Execute.
constexpr unsigned kClearPetrolMap = 1204;
constexpr unsigned kClearGasMap = 1205;
// Scalar parameter numbers whose values ZeroAllValues sets to zero after a petrol map clear.
constexpr unsigned kAdaptMinPressure = 1360;
constexpr unsigned kAdaptMaxPressure = 1361;
constexpr unsigned kAdaptFillRow = 1362;
// The deviation axis runs from -30 to +30 with a label every 5, which is 13 labels.
constexpr double kDeviationAxisLimit = 30.0;
constexpr double kDeviationAxisStep = 5.0;
constexpr double kPressureAxisStep = 1.0;
// The deviation view's zero line runs from time 0 to this time.
constexpr double kLastTime = 25.5;
// A file's map entry holds a point when its time lies above this.
constexpr double kFilePointTime = 0.01;
// The active multiplier point is parked off the axes in file mode.
constexpr double kOffAxes = -1.0;

bool AskYesNo(const char* key)
{
    // Gives false when there is no dialog box or any answer but Yes comes back; No is the default
    // button.
    return DialogBox
        && DialogBox->Show(kQuestion, _LANG(QString::fromLatin1(key)), zefo::mb::YesNo | zefo::mb::DefaultButton2)
               == zefo::mb::IdYes;
}

void Execute(TAVirtualZefo* controller, unsigned command)
{
    TAVirtualZefoCommandHandler* handler = nullptr;
    // An unknown command, or a lookup that yields no handler, does nothing.
    if (controller && controller->GetCommandHandler(command, handler) && handler)
        handler->Execute();
}

void SetActive(std::initializer_list<TChartSeries*> series, bool active)
{
    for (TChartSeries* one : series)
        if (one)
            one->SetActive(active);
}

void ZeroAllValues(TAVirtualZefo& controller, unsigned number)
{
    TAVirtualZefoScalarParam* scalar = nullptr;
    // A parameter that cannot be found is left alone; otherwise every one of its values becomes 0.
    if (!controller.GetScalarParam(number, scalar) || !scalar)
        return;
    for (int i = 0; i < scalar->GetValueCount(); ++i)
        scalar->SetValueAt(static_cast<unsigned>(i), 0.0);
}

void SetDown(QToolButton* button, bool down)
{
    if (button) {
        // The button is made checkable first, so that setChecked takes effect even on a button not
        // set up as checkable.
        button->setCheckable(true);
        button->setChecked(down);
    }
}

// The right axis carries the pressure the map points stand at in the maps
// view and the deviation percentage in the deviation view; in both it is to
// be read, so it shows its numbers and its title.
void LabelAxis(TChartAxis& axis)
{
    axis.LabelsVisible = true;
    axis.TitleVisible = true;
}

} // namespace

void TGuiWykresMap::MapsToOscFile(TStrukturaPlikuOscyloskopu& recording)
{
    zefo::maps::CopyMapsToRecording(petrolCurve, gasCurve, recording);
}

void TGuiWykresMap::MapsFromOscFile(TStrukturaPlikuOscyloskopu& recording)
{
    // fileMode is set before anything is redrawn, because ShowMapsView reads it to decide whether
    // the cursors are shown.
    fileMode = true;
    // The flat view the chart is locked in comes with the live series (the
    // multiplier line, its anchors, the working point): they are put out
    // after it, so that only the recording's maps are left.
    viewChanger->EnterFileMode();
    if (ChartMap) {
        // Every series is switched off, and then only the four map series are switched back on.
        for (int i = 0; i < ChartMap->SeriesCount(); ++i)
            ChartMap->Series(i)->SetActive(false);
    }
    // The gas curve is shown together with the petrol curve.
    SetActive({WykresMapaGaz, WykresMapaBenz, WykresMapaBenzAproksymacja, WykresMapaGazAproksymacja}, true);
    for (TPoint3DSeries* cursor : {WykresWskaznik, WykresWskaznikX, WykresWskaznikY}) {
        if (!cursor)
            continue;
        // The working point cursors are collapsed to the origin, so no live position is left on
        // them.
        for (int i = 0; i < cursor->Count(); ++i) {
            cursor->SetXValue(i, 0.0);
            cursor->SetYValue(i, 0.0);
        }
    }
    // The active multiplier point stays active but is parked at (-1, -1); a point is added when
    // the series is empty so that index 0 exists for SetXValue and SetYValue.
    if (WykresPunktMnoznikaAktywny) {
        WykresPunktMnoznikaAktywny->SetActive(true);
        if (WykresPunktMnoznikaAktywny->Count() == 0)
            WykresPunktMnoznikaAktywny->AddXYZ(kOffAxes, kOffAxes, 0.0);
        WykresPunktMnoznikaAktywny->SetXValue(0, kOffAxes);
        WykresPunktMnoznikaAktywny->SetYValue(0, kOffAxes);
    }
    if (ChartMap)
        ChartMap->setEnabled(false);
    // Focus goes to the flat line catcher before all four catchers are disabled, and ShowKeyMarks
    // then updates the marks and greying to match.
    if (KlawiaturaWykresuMapa)
        KlawiaturaWykresuMapa->TakeFocus();
    for (TMapKeyCatcher* catcher :
         {KlawiaturaWykresuMapa, KlawiaturaWykresuMapa3D, KlawiaturaWykresuMapa3DObrot, KlawiaturaWykresuMapa3D_2})
        if (catcher)
            catcher->setEnabled(false);
    ShowKeyMarks();
    // When the copy fails, the chart stays in file mode with the map series left as they were.
    if (!zefo::maps::CopyMapsFromRecording(recording, petrolCurve, gasCurve))
        return;
    // Only file entries whose time lies above kFilePointTime are drawn, and the approximations are
    // computed again from the new curves.
    DrawMapPoints(WykresMapaBenz, petrolCurve.MapPoints(kFilePointTime));
    DrawMapPoints(WykresMapaGaz, gasCurve.MapPoints(kFilePointTime));
    ComputePetrolApproximation();
    ComputeGasApproximation();
}

void TGuiWykresMap::LeaveOscFileMode()
{
    fileMode = false;
    viewChanger->LeaveFileMode();
    if (ChartMap) {
        // Both the chart and the flat line catcher come back according to keys3DEnabled.
        ChartMap->setEnabled(keys3DEnabled);
        ChartMap->Repaint();
    }
    // The chart is flat again and only the multiplier line is to take keys;
    // the 3D views switch their own catchers on when they come.
    if (KlawiaturaWykresuMapa)
        KlawiaturaWykresuMapa->setEnabled(keys3DEnabled);
    if (Button3DView)
        Button3DView->setEnabled(true);
    if (!controller)
        return;
    // The local copy holds the controller for the whole sequence, whatever SetVirtualZefo does
    // with the member. Refresh, Process and UpdateWorkingPointCursor then bring the live data and
    // the cursor back onto the chart.
    const std::shared_ptr<TAVirtualZefo> live = controller;
    SetVirtualZefo(live);
    live->Refresh();
    Process();
    UpdateWorkingPointCursor();
}

void TGuiWykresMap::SaveSettings(zefo::IniFile& ini) { viewChanger->SaveSettings(ini); }

void TGuiWykresMap::LoadSettings(zefo::IniFile& ini) { viewChanger->LoadSettings(ini); }

void TGuiWykresMap::ShowMapsView()
{
    // Applies only in the flat view; in 3D the view changer owns the axes.
    if (viewChanger->Is3D())
        return;
    viewChanger->UpdateAxisTitles();
    ApplyCharset();
    if (ChartMap) {
        // The right axis maximum follows the highest pressure only when a turbo parameter exists;
        // otherwise its earlier maximum is kept.
        if (parTurbo)
            ChartMap->RightAxis().Maximum = HighestPressureOnAxis();
        ChartMap->RightAxis().Minimum = 0.0;
        ChartMap->RightAxis().Increment = kPressureAxisStep;
        LabelAxis(ChartMap->RightAxis());
    }
    SetActive({WykresMapaBenz, WykresMapaBenzAproksymacja, WykresMapaGaz, WykresMapaGazAproksymacja}, true);
    // The working point cursors stay off while a recording is on show.
    SetActive({WykresWskaznik, WykresWskaznikX, WykresWskaznikY}, !fileMode);
    SetActive({WykresOsOdchylki, WykresOdchylka}, false);
    SetMapPanelVisible(true);
    TKontrolerZefo_v2* const kontroler = definition ? definition->GetKontrolerZefo() : nullptr;
    if (Button3DView)
        Button3DView->setVisible(kontroler && kontroler->HasRpmCorrection());
}

bool TGuiWykresMap::IsFlatDeviationShown() const
{
    return !viewChanger->Is3D() && WykresOdchylka && WykresOdchylka->Active();
}

bool TGuiWykresMap::ShowDeviationView()
{
    const auto empty = [](const TChartSeries* series) { return !series || series->Count() == 0; };
    // Deviations need both approximations; without them the view is left unchanged and false is
    // returned.
    if (empty(WykresMapaBenzAproksymacja) || empty(WykresMapaGazAproksymacja))
        return false;
    if (viewChanger->Is3D()) {
        // From 3D the chart is first made flat, the multiplier line and its points are ungreyed,
        // and the maps view is set up; the right axis is then taken over for the deviation.
        viewChanger->SwitchTo2D(true);
        greyingMultiplierLine.Restore();
        greyingMultiplierPoints.Restore();
        ShowMapsView();
    }
    if (Button3DView)
        Button3DView->setVisible(false);
    viewChanger->UpdateAxisTitles();
    if (ChartMap) {
        TChartAxis& right = ChartMap->RightAxis();
        right.Title = _LANG(QStringLiteral("443"));
        right.Minimum = -kDeviationAxisLimit;
        right.Maximum = kDeviationAxisLimit;
        right.Increment = kDeviationAxisStep;
        LabelAxis(right);
    }
    ApplyCharset();
    SetActive({WykresMapaBenz, WykresMapaBenzAproksymacja, WykresMapaGaz, WykresMapaGazAproksymacja, WykresWskaznik,
               WykresWskaznikX, WykresWskaznikY},
              false);
    SetActive({WykresOsOdchylki, WykresOdchylka}, true);
    SetMapPanelVisible(false);
    if (Button3DView)
        Button3DView->setVisible(true);
    // The zero line along the deviation axis is added once, on the first display, and kept
    // afterwards.
    if (WykresOsOdchylki && WykresOsOdchylki->Count() == 0) {
        WykresOsOdchylki->AddXYZ(0.0, 0.0, 0.0);
        WykresOsOdchylki->AddXYZ(kLastTime, 0.0, 0.0);
    }
    if (ChartMap)
        ChartMap->Repaint();
    return true;
}

std::vector<TLibPunktNaLinii*> TGuiWykresMap::GetMultiplierPoints() const { return multiplierEditor.GetAnchors(); }

void TGuiWykresMap::ShowStan()
{
    viewChanger->ShowCollectionState();
    OnStateViewShown.Fire(nullptr);
}

void TGuiWykresMap::SetMapPanelVisible(bool visible)
{
    for (QWidget* control : mapPanelControls)
        control->setVisible(visible);
}

void TGuiWykresMap::RegisterMapPanelControl(QWidget* control)
{
    // Null controls are ignored; the same control registered twice is toggled twice.
    if (control)
        mapPanelControls.push_back(control);
}

void TGuiWykresMap::UpdateViewButtons()
{
    // The buttons are set only while the view changer is going into 3D.
    if (!viewChanger->IsGoing3D())
        return;
    // The map buttons appear only when both 3D maps exist, and the state button also needs the
    // adaptation parameter.
    const bool maps3D = parPetrolMap3D && parGasMap3D;
    for (QToolButton* button : {ButtonShowMapa, ButtonShowBenz, ButtonShowGaz, ButtonShowOdchylka})
        if (button)
            button->setVisible(maps3D);
    if (ButtonShowStan)
        ButtonShowStan->setVisible(maps3D && parAdaptation3D);
    // Every button is released first and then the one for the current view is pressed; the order
    // of the tests gives the correction map priority over the other views.
    for (QToolButton* button : {ButtonShowMapa, ButtonShowBenz, ButtonShowGaz, ButtonShowOdchylka, ButtonShowStan})
        SetDown(button, false);
    if (viewChanger->IsCorrectionMapActive())
        SetDown(ButtonShowMapa, true);
    else if (viewChanger->IsPetrolView())
        SetDown(ButtonShowBenz, true);
    else if (viewChanger->IsGasView())
        SetDown(ButtonShowGaz, true);
    else if (viewChanger->IsDeviationView())
        SetDown(ButtonShowOdchylka, true);
    else if (viewChanger->IsStateView())
        SetDown(ButtonShowStan, true);
    // The speed map clear button belongs to the correction map view alone.
    if (ButtonKasujMapeOdObrotow)
        ButtonKasujMapeOdObrotow->setVisible(viewChanger->IsCorrectionMapActive());
}

void TGuiWykresMap::OnClearPetrolMapClick()
{
    // The lists empty only once the controller has taken the clear
    // (OnPetrolMapCleared).
    if (AskYesNo("416_1"))
        Execute(controller.get(), kClearPetrolMap);
}

void TGuiWykresMap::OnClearGasMapClick()
{
    if (!AskYesNo("421_1"))
        return;
    // Like the petrol map, the gas map empties only once the controller has
    // taken the clear: a refused clear leaves the map it still holds on show.
    if (TVZTransmissionCombinedPacket_v2* const clear = definition ? definition->FindPacket(zefo::request::ClearGasMap) : nullptr) {
        // Removing before adding keeps repeated clicks from subscribing the handler more than
        // once.
        clear->SuccessEvent.Remove(this, &TGuiWykresMap::OnGasMapCleared);
        clear->SuccessEvent.Add(this, &TGuiWykresMap::OnGasMapCleared);
    }
    Execute(controller.get(), kClearGasMap);
}

void TGuiWykresMap::OnGasMapCleared()
{
    EmptyCollectedMap(gasCurve, WykresMapaGaz, WykresMapaGazAproksymacja, parGasMap3D, WykresMapaGaz_3Dpoint);
}

void TGuiWykresMap::OnPetrolMapCleared()
{
    EmptyCollectedMap(petrolCurve, WykresMapaBenz, WykresMapaBenzAproksymacja, parPetrolMap3D, WykresMapaBenz_3Dpoint);
    // The adaptation arrays are zeroed only when the minimum pressure adaptation parameter exists.
    if (!controller || !parAdaptMinPressure)
        return;
    ZeroAllValues(*controller, kAdaptMinPressure);
    ZeroAllValues(*controller, kAdaptMaxPressure);
    ZeroAllValues(*controller, kAdaptFillRow);
}

void TGuiWykresMap::EmptyCollectedMap(zefo::maps::TCollectedMapCurve& curve, TChartSeries* points,
                                      TChartSeries* approximation, const TVZPar_template3DMap* map3D,
                                      TChartSeries* cells3D)
{
    // The curve's points and both flat series are emptied, while the 3D cells are nulled rather
    // than removed, so the surface keeps its grid; the deviation surface is switched off.
    curve.ClearPoints();
    for (TChartSeries* series : {points, approximation})
        if (series)
            series->Clear();
    if (map3D && cells3D)
        for (int i = 0; i < cells3D->Count(); ++i)
            cells3D->SetNull(i, true);
    if (WykresMapaOdchylka_3Dsurface)
        WykresMapaOdchylka_3Dsurface->SetActive(false);
}

void TGuiWykresMap::OnButton3DViewClick()
{
    // A click on a disabled button is ignored.
    if (!Button3DView || !Button3DView->isEnabled())
        return;
    viewChanger->SwitchByButton();
}

void TGuiWykresMap::OnShowBenzClick() { PressViewButton(ButtonShowBenz); }

void TGuiWykresMap::OnShowGazClick() { PressViewButton(ButtonShowGaz); }

void TGuiWykresMap::OnShowOdchylkaClick() { PressViewButton(ButtonShowOdchylka); }

void TGuiWykresMap::OnShowMapaClick()
{
    // Passing ButtonShowMapa switches the petrol, gas and deviation views off before the
    // correction map is shown.
    PressViewButton(ButtonShowMapa);
    viewChanger->ShowCorrectionMap();
}

void TGuiWykresMap::PressViewButton(QToolButton* pressed)
{
    for (QToolButton* button : {ButtonShowBenz, ButtonShowGaz, ButtonShowOdchylka, ButtonShowMapa, ButtonShowStan})
        SetDown(button, button == pressed);
    // Each of the three views is switched on only for its own button and off for any other.
    viewChanger->ShowPetrolMap(pressed == ButtonShowBenz);
    viewChanger->ShowGasMap(pressed == ButtonShowGaz);
    viewChanger->ShowDeviation(pressed == ButtonShowOdchylka);
}

void TGuiWykresMap::OnShowStanClick() { ShowStan(); }
