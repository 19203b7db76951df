/*
 * Switches the map chart between a flat 2D view and 3D views, animating the turn and choosing
 * which series, buttons and key catchers each view shows. SetOwner must come first: on its first
 * call only, it sets the 2D and 3D end angles and turns flat at once. A turn starts at one end's
 * angles and, on each 40 ms tick, moves them a sixth of the span toward the other end; a further
 * tick then finishes it. Each view bundles its settings in a ViewSetup and applies them together.
 */
#include "3DViewChanger.h"

#include "GuiWykresMap.h"
#include "KontrolerAplikacjiMarki.h"
#include "MapChart.h"
#include "MapKeyCatcher.h"
#include "QMZefoBitBtn.h"
#include "QMZefoLabel.h"
#include "VirtualZefoInterfaces.h"

#include <QLabel>
#include <QToolButton>

#include <array>
#include <cmath>
#include <optional>

namespace {

// Six moving steps and the finishing tick make seven ticks, about 280 ms for one turn.
constexpr std::int32_t kStepMs = 40;
constexpr int kMapViewLegendHeight = 54;

void Activate(TChartSeries* series, bool on)
{
    if (series)
        series->SetActive(on);
}

void Show(QWidget* control, bool shown)
{
    if (control)
        control->setVisible(shown);
}

void Enable(QWidget* control, bool enabled)
{
    if (control)
        control->setEnabled(enabled);
}

int Rounded(double value) { return static_cast<int>(std::lround(value)); }

// The 2D/3D button names the view it leads to. It keeps the key of that
// caption, so that a language change writes the caption of that view.
void CaptionLeadingTo(TQMZefoBitBtn* button, const QString& key)
{
    if (!button)
        return;
    button->SetCaptionTranslate(key);
    // The text is set here only when GetLang returns false; the stored key is kept either way.
    if (!button->GetLang())
        button->setText(_LANG(key));
}

// What one view set-up changes; an empty entry leaves that part as it is.
struct ViewSetup {
    std::optional<bool> legend;
    std::optional<bool> correctionSurface; // the correction map and its working point
    std::optional<bool> depthLabels;
    std::optional<bool> maps2D;
    std::optional<bool> series3D;
    std::optional<bool> multiplier;
    std::optional<bool> workingPoint2D;
    std::optional<bool> deviation2D;
    std::optional<std::array<bool, 4>> keys;
    // Not optional: every applied set-up shows or hides the clear-correction button, and leaving
    // it unset hides it.
    bool clearCorrectionShown = false;
    std::optional<bool> correctionMapMode;
};

// Switches the key catchers of the multiplier line, the correction surface
// (cell by cell and feathered) and the turning of the 3D view on or off; the
// marks then follow where the keys are.
void SwitchKeys(TGuiWykresMap& gui, const std::array<bool, 4>& on)
{
    // The order matches the keys array: index 0 is the multiplier line, 1 and 2 the correction
    // surface, 3 the 3D turning.
    const std::array<TMapKeyCatcher*, 4> catchers{gui.KlawiaturaWykresuMapa, gui.KlawiaturaWykresuMapa3D,
                                                  gui.KlawiaturaWykresuMapa3D_2, gui.KlawiaturaWykresuMapa3DObrot};
    for (std::size_t i = 0; i < catchers.size(); ++i)
        Enable(catchers[i], on[i]);
    gui.ShowKeyMarks();
}

void ApplySetup(TGuiWykresMap& gui, const ViewSetup& setup)
{
    const auto each = [](const std::optional<bool>& on, std::initializer_list<TChartSeries*> series) {
        if (on)
            for (TChartSeries* one : series)
                Activate(one, *on);
    };
    if (setup.legend && gui.Wykres3DLegenda)
        gui.Wykres3DLegenda->Active = *setup.legend;
    each(setup.correctionSurface, {gui.Wykres3DMapaKorekcji, gui.Wykres3DWskaznik});
    each(setup.depthLabels, {gui.Wykres3DOsZLabel, gui.Wykres3DOsZLinia});
    each(setup.maps2D, {gui.WykresMapaBenz, gui.WykresMapaBenzAproksymacja, gui.WykresMapaGaz,
                        gui.WykresMapaGazAproksymacja, gui.Series1, gui.Series2});
    each(setup.series3D,
         {gui.WykresMapaBenz_3Dpoint, gui.WykresMapaBenz_3Dsurface, gui.WykresMapaBenz_3Dwskaznik,
          gui.WykresMapaGaz_3Dpoint, gui.WykresMapaGaz_3Dsurface, gui.WykresMapaGaz_3Dwskaznik,
          gui.WykresMapaWarunkowZebraniaBottom_3Dsurface, gui.WykresMapaWarunkowZebraniaTop_3Dsurface,
          gui.WykresMapa_3DwskaznikX, gui.WykresMapa_3DwskaznikY, gui.WykresMapa_3DwskaznikZ,
          gui.WykresMapaOdchylka_3Dsurface});
    each(setup.multiplier, {gui.WykresMnoznik, gui.WykresPunktyMnoznika, gui.WykresPunktMnoznikaAktywny});
    each(setup.workingPoint2D, {gui.WykresWskaznik, gui.WykresWskaznikX, gui.WykresWskaznikY});
    each(setup.deviation2D, {gui.WykresOdchylka, gui.WykresOsOdchylki});
    Show(gui.ButtonKasujMapeOdObrotow, setup.clearCorrectionShown);
    if (setup.correctionMapMode)
        gui.correctionMapMode = *setup.correctionMapMode;
    // Without a keys entry the catchers stay as they are, but the marks are still redrawn to
    // follow them.
    if (setup.keys)
        SwitchKeys(gui, *setup.keys);
    else
        gui.ShowKeyMarks();
}

} // namespace

// Both timers start stopped at 40 ms. Only loadTemplates equal to 1 loads the three chart themes;
// otherwise they stay empty and every view skips applying a template.
T3DViewChanger::T3DViewChanger(std::uint8_t loadTemplates)
{
    animationTimer.SetEnabled(false);
    animationTimer.SetInterval(kStepMs);
    animationTimer.OnTimer = [this] { AnimationStep(); };
    rotationTimer.SetEnabled(false);
    rotationTimer.SetInterval(kStepMs);
    rotationTimer.OnTimer = [this] { ApplyMouseRotation(); };
    if (loadTemplates == 1) {
        theme2D = TChartTheme::FromResource(QStringLiteral("THEME_2D"));
        theme3D = TChartTheme::FromResource(QStringLiteral("THEME_0"));
        theme3DBackground = TChartTheme::FromResource(QStringLiteral("THEME_3D_BG"));
    }
}

T3DViewChanger::~T3DViewChanger() = default;

// Each owner gets the mouse-cursor setting; the end angles and the flat start are set only on the
// first call, so a later owner keeps the angles in use.
void T3DViewChanger::SetOwner(TGuiWykresMap* owner)
{
    gui = owner;
    if (gui)
        gui->showMouseCursor = showMouseCursor;
    if (initialised)
        return;
    elevation2D = 360;
    elevation3D = storedElevation;
    rotation2D = 360;
    rotation3D = storedRotation;
    zoom2D = 100;
    zoom3D = 80;
    perspective2D = 0;
    perspective3D = 100;
    stepsPerSwitch = 6;
    animationStep = 0;
    is3D = disabled3D = going3D = false;
    if (gui && gui->ChartMap)
        gui->ChartMap->SetPerspective(100);
    // An immediate switch has zero steps, so its single AnimationStep finishes the turn and stops
    // the timer at once.
    SwitchTo2D(true);
    initialised = true;
}

bool T3DViewChanger::IsCorrectionMapActive() const
{
    return gui && gui->Wykres3DMapaKorekcji && gui->Wykres3DMapaKorekcji->Active();
}

void T3DViewChanger::SetCurrentTo3DEnd()
{
    elevation = elevation3D;
    rotation = rotation3D;
    zoom = zoom3D;
    perspective = perspective3D;
}

void T3DViewChanger::SetCurrentTo2DEnd()
{
    elevation = elevation2D;
    rotation = rotation2D;
    zoom = zoom2D;
    perspective = perspective2D;
}

// Expects the GUI and its chart to be set. The chart's current angles become the 3D end, so a
// later turn to 3D or PutBackChartAngles returns to the view as the fitter left it.
void T3DViewChanger::RememberChartAngles()
{
    elevation3D = gui->ChartMap->Elevation();
    rotation3D = gui->ChartMap->Rotation();
    zoom3D = gui->ChartMap->Zoom();
    perspective3D = gui->ChartMap->Perspective();
}

void T3DViewChanger::PutBackChartAngles()
{
    gui->ChartMap->SetElevation(Rounded(elevation3D));
    gui->ChartMap->SetRotation(Rounded(rotation3D));
    gui->ChartMap->SetZoom(Rounded(zoom3D));
    gui->ChartMap->SetPerspective(Rounded(perspective3D));
}

void T3DViewChanger::SwitchTo3D(bool immediate)
{
    if (disabled3D || lockedTo2D || (animating && !immediate))
        return;
    // With zero steps the first AnimationStep finds the count already reached and goes straight to
    // the finish, so it never divides by the zero.
    animationSteps = immediate ? 0 : stepsPerSwitch;
    animating = animatingTo3D = going3D = true;
    keysToLineAtTheEnd = false;
    animationTimer.SetEnabled(true);
    Enable(gui->Button3DView, false);
    CaptionLeadingTo(gui->Button3DView, QStringLiteral("425_V2"));
    ShowCorrectionMap();
    gui->UpdateViewButtons();
    is3D = true;
    if (immediate)
        SetCurrentTo3DEnd();
    else
        SetCurrentTo2DEnd();
    if (immediate)
        AnimationStep();
}

void T3DViewChanger::SwitchTo2D(bool immediate)
{
    if (lockedTo2D)
        return;
    // While IsStateView holds, the chart first gets back the remembered 3D elevation and rotation.
    // Both this and currentView 0 happen even when a running animation then refuses the switch.
    if (IsStateView()) {
        gui->ChartMap->SetElevation(Rounded(elevation3D));
        gui->ChartMap->SetRotation(Rounded(rotation3D));
    }
    currentView = 0;
    if (animating && !immediate)
        return;
    animationSteps = immediate ? 0 : stepsPerSwitch;
    // An animated switch records the chart's current elevation and rotation as the 3D end, so the
    // walk back starts from the view as turned and a later turn to 3D returns there.
    if (!immediate) {
        elevation3D = gui->ChartMap->Elevation();
        rotation3D = gui->ChartMap->Rotation();
    }
    animating = true;
    animatingTo3D = going3D = keysToLineAtTheEnd = false;
    animationTimer.SetEnabled(true);
    Enable(gui->Button3DView, false);
    CaptionLeadingTo(gui->Button3DView, QStringLiteral("425_V1"));
    Show(gui->ButtonKasujMapeOdObrotow, false);
    if (theme2D) {
        ApplyTemplate(*theme2D);
        gui->ColourWorkingPointByFuel();
    }
    // The flat view turns the 2D maps, multiplier and working point on and every 3D series and the
    // legend off; only the multiplier catcher takes keys, and deviation2D is left as it is.
    ViewSetup flat;
    flat.legend = false;
    flat.correctionSurface = false;
    flat.depthLabels = false;
    flat.maps2D = true;
    flat.series3D = false;
    flat.multiplier = true;
    flat.workingPoint2D = true;
    flat.keys = std::array<bool, 4>{true, false, false, false};
    ApplySetup(*gui, flat);
    for (QWidget* hidden : std::initializer_list<QWidget*>{gui->ButtonShowBenz, gui->ButtonShowStan, gui->ButtonShowGaz,
                                                           gui->ButtonShowOdchylka, gui->ButtonShowMapa})
        Show(hidden, false);
    // The walk to 2D starts at the 3D end and subtracts one step per tick; an immediate switch
    // finishes at once with the chart's 3D flag off.
    SetCurrentTo3DEnd();
    if (immediate)
        AnimationStep();
}

void T3DViewChanger::SwitchByButton()
{
    if (animating)
        return;
    if (is3D)
        SwitchTo2D(false);
    else
        SwitchTo3D(false);
    // True only when a switch actually started. The widget holding focus at the press is kept, so
    // the end of the turn can tell whether anything took the keys meanwhile.
    keysToLineAtTheEnd = animating;
    keysAtTheButtonPress = KeysHolder();
}

void T3DViewChanger::AnimationStep()
{
    if (animatingTo3D)
        StepTowards3D();
    else
        StepTowards2D();
}

void T3DViewChanger::StepTowards3D()
{
    if (animationStep < animationSteps) {
        // Each step moves a fixed share of the whole span: elevation from 360 to 330 over 6 steps
        // adds −5 per step and reaches 330 after the sixth.
        elevation += (elevation3D - elevation2D) / animationSteps;
        rotation += (rotation3D - rotation2D) / animationSteps;
        zoom += (zoom3D - zoom2D) / animationSteps;
        perspective += (perspective3D - perspective2D) / animationSteps;
        ApplyViewAngles();
        ++animationStep;
        return;
    }
    // The tick after the last step finishes the turn: the button comes back unless locked to 2D,
    // the timer stops, and the counter is reset for the next turn.
    Enable(gui->Button3DView, !lockedTo2D);
    animatingTo3D = true;
    animationTimer.SetEnabled(false);
    animating = false;
    animationStep = 0;
    is3D = true;
    ApplyViewAngles();
    // After a turn to 3D the multiplier keys may take focus even while their window is hidden; the
    // turn to 2D requires a visible window.
    HandKeysToTheLineIfTheButtonLeftThem(false);
    gui->ShowKeyMarks();
}

void T3DViewChanger::StepTowards2D()
{
    if (animationStep < animationSteps) {
        elevation -= (elevation3D - elevation2D) / animationSteps;
        rotation -= (rotation3D - rotation2D) / animationSteps;
        zoom -= (zoom3D - zoom2D) / animationSteps;
        perspective -= (perspective3D - perspective2D) / animationSteps;
        ApplyViewAngles();
        ++animationStep;
        return;
    }
    Enable(gui->Button3DView, !lockedTo2D);
    animatingTo3D = false;
    animationTimer.SetEnabled(false);
    animating = false;
    animationStep = 0;
    is3D = false;
    ApplyViewAngles();
    HandKeysToTheLineIfTheButtonLeftThem(true);
    gui->ShowKeyMarks();
    gui->ShowMapsView();
}

QWidget* T3DViewChanger::KeysHolder() const { return gui->ChartMap ? gui->ChartMap->window()->focusWidget() : nullptr; }

// A click or a key that moved the keys while the turn ran says where the
// fitter wants them, and wins over the button pressed before it.
void T3DViewChanger::HandKeysToTheLineIfTheButtonLeftThem(bool onlyWhenShown)
{
    // Focus moves only if a button-started turn ran and the same widget still holds the focus;
    // either way the record is cleared, so a later turn does not reuse it.
    if (keysToLineAtTheEnd && KeysHolder() == keysAtTheButtonPress)
        FocusMultiplierKeys(onlyWhenShown);
    keysToLineAtTheEnd = false;
    keysAtTheButtonPress = nullptr;
}

void T3DViewChanger::FocusMultiplierKeys(bool onlyWhenShown)
{
    TMapKeyCatcher* keys = gui->KlawiaturaWykresuMapa;
    if (!keys || (onlyWhenShown && !keys->window()->isVisible()))
        return;
    keys->TakeFocus();
}

void T3DViewChanger::ApplyViewAngles()
{
    TMapChart& chart = *gui->ChartMap;
    chart.SetView3D(is3D);
    chart.SetElevation(Rounded(elevation));
    chart.SetRotation(Rounded(rotation));
    chart.SetZoom(Rounded(zoom));
    chart.SetPerspective(Rounded(perspective));
}

void T3DViewChanger::ApplyTemplate(const TChartTheme& theme)
{
    theme.ApplyTo(*gui->ChartMap);
    gui->ApplyCharset();
    if (gui->Wykres3DWskaznik)
        gui->Wykres3DWskaznik->MarksVisible = showMapCursor;
}

void T3DViewChanger::ShowCorrectionMap()
{
    if (disabled3D || lockedTo2D)
        return;
    currentView = 1;
    if (theme3D) {
        // Outside an animation, the chart keeps its own angles across the theme: they are read
        // into the 3D end, the theme is applied, and they are written back. During an animation
        // the steps drive the angles, so only the theme is applied.
        if (!animating) {
            RememberChartAngles();
            ApplyTemplate(*theme3D);
            PutBackChartAngles();
        } else {
            ApplyTemplate(*theme3D);
        }
    }
    ViewSetup correction;
    correction.legend = showLegend;
    correction.correctionSurface = true;
    correction.depthLabels = true;
    correction.maps2D = false;
    correction.series3D = false;
    correction.multiplier = true;
    correction.workingPoint2D = false;
    correction.deviation2D = false;
    correction.keys = std::array<bool, 4>{gui->keys3DEnabled, gui->keys3DEnabled, gui->keys3DEnabled,
                                          gui->keys3DEnabled};
    correction.clearCorrectionShown = true;
    correction.correctionMapMode = true;
    // In 3D before the key catchers are switched: the marks that follow them
    // grey there the editor that does not hold the keys.
    is3D = true;
    ApplySetup(*gui, correction);
    SetCurrentTo3DEnd();
    UpdateAxisTitles();
    gui->UpdateCorrectionWorkingPoint();
    gui->SetMapPanelVisible(false);
    Show(gui->Button3DView, true);
}

void T3DViewChanger::EnterMapView()
{
    if (disabled3D || lockedTo2D || animating)
        return;
    if (theme3DBackground) {
        // Unless IsStateView holds, the chart's angles are read into the 3D end first; while it
        // holds, the 3D end remembered earlier goes back on the chart in place of the state view's
        // fixed angles.
        if (!IsStateView())
            RememberChartAngles();
        ApplyTemplate(*theme3DBackground);
        PutBackChartAngles();
    }
    // Unlike the correction set-up, series3D and keys stay as they were: the caller picks the 3D
    // series, and SetMapViewSeries turns the keys off when a map is switched on.
    ViewSetup mapView;
    mapView.legend = showLegend;
    mapView.correctionSurface = false;
    mapView.depthLabels = true;
    mapView.maps2D = false;
    mapView.multiplier = false;
    mapView.workingPoint2D = false;
    mapView.deviation2D = false;
    mapView.correctionMapMode = false;
    ApplySetup(*gui, mapView);
    if (gui->Wykres3DLegenda)
        gui->Wykres3DLegenda->Height = kMapViewLegendHeight;
    gui->PlaceCorrectionDepthLabels();
}

void T3DViewChanger::SetMapViewSeries(bool petrol, bool on)
{
    if (on) {
        // A map view shows neither the multiplier line nor the correction
        // surface: none of their catchers takes keys, or a key would edit
        // what the fitter does not see. Leaving for the correction view
        // gives them back.
        SwitchKeys(*gui, {false, false, false, false});
        for (QWidget* hidden : std::initializer_list<QWidget*>{gui->ButtonKasujMapeBenz, gui->ButtonKasujMapeGaz,
                                                               gui->QMZefoLabelBenz, gui->QMZefoLabelGaz})
            Show(hidden, false);
        return;
    }
    // Turning one map off hides only that fuel's clear button and label and leaves the key
    // catchers as they are.
    Show(petrol ? gui->ButtonKasujMapeBenz : gui->ButtonKasujMapeGaz, false);
    Show(petrol ? static_cast<QWidget*>(gui->QMZefoLabelBenz) : gui->QMZefoLabelGaz, false);
}

void T3DViewChanger::ShowPetrolMap(bool on)
{
    if (disabled3D || lockedTo2D || animating)
        return;
    EnterMapView();
    Activate(gui->WykresMapaBenz_3Dpoint, on);
    Activate(gui->WykresMapaBenz_3Dwskaznik, on);
    // The petrol surface follows on like its points; the cross lines come on with the map but stay
    // as they are when it goes off.
    if (on) {
        currentView = 3;
        Activate(gui->WykresMapaBenz_3Dsurface, true);
        for (TChartSeries* crossLine :
             {gui->WykresMapa_3DwskaznikX, gui->WykresMapa_3DwskaznikY, gui->WykresMapa_3DwskaznikZ})
            Activate(crossLine, true);
    } else {
        Activate(gui->WykresMapaBenz_3Dsurface, false);
    }
    // The collection-condition surfaces are always switched off here; ShowCollectionState turns
    // them back on after calling this.
    Activate(gui->WykresMapaWarunkowZebraniaBottom_3Dsurface, false);
    Activate(gui->WykresMapaWarunkowZebraniaTop_3Dsurface, false);
    SetMapViewSeries(true, on);
    UpdateAxisTitles();
    gui->UpdateCorrectionWorkingPoint();
}

void T3DViewChanger::ShowGasMap(bool on)
{
    if (disabled3D || lockedTo2D || animating)
        return;
    EnterMapView();
    Activate(gui->WykresMapaGaz_3Dpoint, on);
    Activate(gui->WykresMapaGaz_3Dwskaznik, on);
    Activate(gui->WykresMapaGaz_3Dsurface, on);
    if (on) {
        currentView = 2;
        for (TChartSeries* crossLine :
             {gui->WykresMapa_3DwskaznikX, gui->WykresMapa_3DwskaznikY, gui->WykresMapa_3DwskaznikZ})
            Activate(crossLine, true);
    }
    SetMapViewSeries(false, on);
    UpdateAxisTitles();
    gui->UpdateCorrectionWorkingPoint();
}

void T3DViewChanger::ShowDeviation(bool on)
{
    if (disabled3D || lockedTo2D || animating)
        return;
    EnterMapView();
    Activate(gui->WykresMapaOdchylka_3Dsurface, on);
    // Turning the deviation on hides the cross lines, hides both clear buttons and labels and
    // switches every catcher off; turning it off changes only the surface after the shared set-up.
    if (on) {
        currentView = 4;
        for (TChartSeries* crossLine :
             {gui->WykresMapa_3DwskaznikX, gui->WykresMapa_3DwskaznikY, gui->WykresMapa_3DwskaznikZ})
            Activate(crossLine, false);
        SetMapViewSeries(true, true);
    }
    UpdateAxisTitles();
    gui->UpdateCorrectionWorkingPoint();
}

void T3DViewChanger::ShowCollectionState()
{
    if (IsStateView())
        return;
    // In 3D the fitter's angles are kept as the 3D end, which SwitchTo2D and EnterMapView write
    // back to the chart while IsStateView holds.
    if (is3D)
        RememberChartAngles();
    SwitchTo3D(true);
    AnimationStep();
    // The petrol map is the base of this view; currentView is set to 5 only afterwards, because
    // ShowPetrolMap sets it to 3.
    ShowPetrolMap(true);
    currentView = 5;
    // No catcher takes keys here, and only the state toggle stays checked among the view buttons.
    SwitchKeys(*gui, {false, false, false, false});
    for (QToolButton* button : {gui->ButtonShowBenz, gui->ButtonShowGaz, gui->ButtonShowOdchylka, gui->ButtonShowMapa})
        if (button)
            button->setChecked(false);
    if (gui->ButtonShowStan)
        gui->ButtonShowStan->setChecked(true);
    Show(gui->ButtonKasujMapeOdObrotow, false);
    TMapChart& chart = *gui->ChartMap;
    chart.SetElevation(270);
    chart.SetRotation(360);
    chart.SetZoom(80);
    chart.SetPerspective(0);
    for (TChartSeries* marker : {static_cast<TChartSeries*>(gui->WykresMapaGaz_3Dwskaznik),
                                 static_cast<TChartSeries*>(gui->WykresMapaBenz_3Dwskaznik)}) {
        Activate(marker, false);
        // Each marker is switched off and, if its first X lies below the bottom axis minimum,
        // moved onto that minimum; an empty marker is left alone.
        if (marker && marker->Count() > 0 && marker->XValue(0) < chart.BottomAxis().Minimum)
            marker->SetXValue(0, chart.BottomAxis().Minimum);
    }
    for (TChartSeries* crossLine :
         {gui->WykresMapa_3DwskaznikX, gui->WykresMapa_3DwskaznikY, gui->WykresMapa_3DwskaznikZ})
        Activate(crossLine, false);
    chart.LeftAxis().Visible = false;
    chart.LeftAxis().Minimum = 0;
    chart.LeftAxis().Maximum = 0;
    Activate(gui->WykresMapaWarunkowZebraniaBottom_3Dsurface, true);
    Activate(gui->WykresMapaWarunkowZebraniaTop_3Dsurface, true);
    gui->SetMapPanelVisible(true);
    Show(gui->ButtonKasujMapeBenz, true);
    Show(gui->QMZefoLabelBenz, true);
    Show(gui->ButtonKasujMapeGaz, false);
    Show(gui->QMZefoLabelGaz, false);
    gui->UpdateCorrectionWorkingPoint();
    chart.Invalidate();
}
