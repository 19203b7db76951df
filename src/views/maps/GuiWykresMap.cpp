/*
 * Binds the map chart window to its chart: series, annotation tools, key catchers, buttons and
 * redraw timers. The constructor hooks the multiplier line editor and the correction map editor,
 * so every change runs one tick of the application hook. Correction map changes also feed two
 * redraw timers, one for the surface and one for the selection marks. BindChart must be called
 * once the chart and its controls exist. It first fills the member pointers by looking series and
 * tools up by name, then hooks chart, key, tool and button events only where a pointer was found.
 * It then places the depth axis labels, greys the correction map and starts the key watch.
 */
#include "GuiWykresMap.h"

#include "3DViewChanger.h"
#include "KeysHolderWatch.h"
#include "MapChart.h"
#include "MapKeyCatcher.h"
#include "QMZefoBitBtn.h"

#include <QToolButton>

#include <array>
#include <memory>
#include <utility>

// Shared instance of the chart window used by other parts of the program.
std::shared_ptr<TGuiWykresMap> GuiWykresMap;
// Hook for one tick of the application, run on every editor change; left empty, nothing runs.
std::function<void()> TGuiWykresMap::ApplicationProcess;

namespace {

constexpr std::int32_t kRedrawDebounceMs = 70;
constexpr std::int32_t kRedrawMaxDelayMs = 110;

// The correction map's 27-entry colour scale, built once from RGB triples.
const std::array<zefo::TColor, 27> kCorrectionPalette = [] {
    constexpr std::array<std::array<std::uint32_t, 3>, 27> rgb{{
        {0, 180, 0},     {0, 210, 0},     {0, 230, 0},     {0, 250, 0},     {25, 250, 25},   {50, 250, 50},
        {75, 250, 75},   {100, 250, 100}, {125, 250, 125}, {150, 250, 150}, {175, 250, 175}, {200, 250, 200},
        {225, 250, 225}, {250, 250, 250}, {250, 225, 225}, {250, 200, 200}, {250, 175, 175}, {250, 150, 150},
        {250, 125, 125}, {250, 100, 100}, {250, 75, 75},   {250, 50, 50},   {250, 25, 25},   {250, 0, 0},
        {230, 0, 0},     {210, 0, 0},     {180, 0, 0},
    }};
    std::array<zefo::TColor, 27> colours{};
    for (std::size_t i = 0; i < rgb.size(); ++i)
        colours[i] = rgb[i][0] + rgb[i][1] * 256u + rgb[i][2] * 65536u;
    return colours;
}();

// Pairs a series name with a pointer to the member that receives the series, so one loop per
// series type fills every member.
template <class Series>
struct SeriesField {
    const char* name;
    Series* TGuiWykresMap::*field;
};

} // namespace

TGuiWykresMap::TGuiWykresMap(std::uint8_t loadTemplates)
    : viewChanger(std::make_shared<T3DViewChanger>(loadTemplates))
{
    // The editors restart their own write-backs; every change also runs one
    // tick of the application and redraws.
    TLibLinia& line = multiplierEditor.Line();
    // The line's handlers are added in this order, so the application tick is listed before the
    // multiplier handler.
    line.OnValuesChanged.Add(this, &TGuiWykresMap::RunApplicationProcess);
    line.OnValuesChanged.Add(this, &TGuiWykresMap::OnMultiplierValuesChanged);
    multiplierEditor.OnAnchorsChanged.Add(this, &TGuiWykresMap::RedrawMultiplierPoints);

    TEditableMap_v2& correctionMap = correctionEditor.Map();
    correctionMap.OnCorrectedValuesChanged.Add(this, &TGuiWykresMap::RunApplicationProcess);
    // A change of corrected values redraws both the surface and the selection marks drawn over it;
    // a selection change alone needs only the second.
    correctionMap.OnCorrectedValuesChanged.Add(&correctionMapRedrawTimer, &TGfxRefreshTimer::Trigger);
    correctionMap.OnCorrectedValuesChanged.Add(&selectionRedrawTimer, &TGfxRefreshTimer::Trigger);
    correctionMap.OnSelectionChanged.Add(&selectionRedrawTimer, &TGfxRefreshTimer::Trigger);

    // Both timers merge bursts of changes into fewer redraws, each redraw waiting at most the
    // maximum delay.
    for (TGfxRefreshTimer* redraw : {&correctionMapRedrawTimer, &selectionRedrawTimer}) {
        redraw->SetDebounceInterval(kRedrawDebounceMs);
        redraw->SetMaxDelay(kRedrawMaxDelayMs);
    }
    correctionMapRedrawTimer.OnRefresh.Add(this, &TGuiWykresMap::RedrawCorrectionSurface);
    selectionRedrawTimer.OnRefresh.Add(this, &TGuiWykresMap::DrawCorrectionSelection);

    // A member copy of the palette, whose address is handed to the greying in BindGreying and so
    // must stay put.
    correctionPalette.assign(kCorrectionPalette.begin(), kCorrectionPalette.end());
    pressureUnits.SetUnits(TValueUnits::KPa, TValueUnits::Psi);
    pressureUnits.SetSystem(TValueUnits::Metric);
}

TGuiWykresMap::~TGuiWykresMap() = default;

void TGuiWykresMap::RunApplicationProcess()
{
    if (ApplicationProcess)
        ApplicationProcess();
}

TChartSeries* TGuiWykresMap::FindSeries(const TMapChart* chart, const QString& name)
{
    // No chart, or no series of that name, gives null; when names repeat, the first match wins.
    if (!chart)
        return nullptr;
    for (int i = 0; i < chart->SeriesCount(); ++i)
        if (chart->Series(i)->Name() == name)
            return chart->Series(i);
    return nullptr;
}

TAnnotationTool* TGuiWykresMap::FindTool(const TMapChart* chart, const QString& name)
{
    // Same search as FindSeries, over the chart's tools.
    if (!chart)
        return nullptr;
    for (int i = 0; i < chart->ToolCount(); ++i)
        if (chart->Tool(i)->Name() == name)
            return chart->Tool(i);
    return nullptr;
}

void TGuiWykresMap::BindSeries()
{
    static const SeriesField<TPoint3DSeries> points[] = {
        {"WykresMapaBenz", &TGuiWykresMap::WykresMapaBenz},
        {"WykresMapaGaz", &TGuiWykresMap::WykresMapaGaz},
        {"WykresMapaBenzAproksymacja", &TGuiWykresMap::WykresMapaBenzAproksymacja},
        {"WykresMapaGazAproksymacja", &TGuiWykresMap::WykresMapaGazAproksymacja},
        {"Series1", &TGuiWykresMap::Series1},
        {"Series2", &TGuiWykresMap::Series2},
        {"WykresMapaBenz_3Dpoint", &TGuiWykresMap::WykresMapaBenz_3Dpoint},
        {"WykresMapaGaz_3Dpoint", &TGuiWykresMap::WykresMapaGaz_3Dpoint},
        {"WykresMapaBenz_3Dwskaznik", &TGuiWykresMap::WykresMapaBenz_3Dwskaznik},
        {"WykresMapaGaz_3Dwskaznik", &TGuiWykresMap::WykresMapaGaz_3Dwskaznik},
        {"WykresMapa_3DwskaznikX", &TGuiWykresMap::WykresMapa_3DwskaznikX},
        {"WykresMapa_3DwskaznikY", &TGuiWykresMap::WykresMapa_3DwskaznikY},
        {"WykresMapa_3DwskaznikZ", &TGuiWykresMap::WykresMapa_3DwskaznikZ},
        {"WykresMnoznik", &TGuiWykresMap::WykresMnoznik},
        {"WykresPunktyMnoznika", &TGuiWykresMap::WykresPunktyMnoznika},
        {"WykresPunktMnoznikaAktywny", &TGuiWykresMap::WykresPunktMnoznikaAktywny},
        {"WykresWskaznik", &TGuiWykresMap::WykresWskaznik},
        {"WykresWskaznikX", &TGuiWykresMap::WykresWskaznikX},
        {"WykresWskaznikY", &TGuiWykresMap::WykresWskaznikY},
        {"WykresOdchylka", &TGuiWykresMap::WykresOdchylka},
        {"WykresOsOdchylki", &TGuiWykresMap::WykresOsOdchylki},
        {"Wykres3DWskaznik", &TGuiWykresMap::Wykres3DWskaznik},
        {"Wykres3DZaznaczenie", &TGuiWykresMap::Wykres3DZaznaczenie},
        {"Wykres3DOsZLabel", &TGuiWykresMap::Wykres3DOsZLabel},
        {"Wykres3DOsZLinia", &TGuiWykresMap::Wykres3DOsZLinia},
    };
    static const SeriesField<TSurfaceSeries> surfaces[] = {
        {"WykresMapaBenz_3Dsurface", &TGuiWykresMap::WykresMapaBenz_3Dsurface},
        {"WykresMapaGaz_3Dsurface", &TGuiWykresMap::WykresMapaGaz_3Dsurface},
        {"WykresMapaWarunkowZebraniaBottom_3Dsurface", &TGuiWykresMap::WykresMapaWarunkowZebraniaBottom_3Dsurface},
        {"WykresMapaWarunkowZebraniaTop_3Dsurface", &TGuiWykresMap::WykresMapaWarunkowZebraniaTop_3Dsurface},
        {"WykresMapaOdchylka_3Dsurface", &TGuiWykresMap::WykresMapaOdchylka_3Dsurface},
        {"Wykres3DMapaKorekcji", &TGuiWykresMap::Wykres3DMapaKorekcji},
    };
    // Each listed member is overwritten: null when the chart has no series of that name or it is
    // of another type.
    for (const auto& [name, field] : points)
        this->*field = dynamic_cast<TPoint3DSeries*>(FindSeries(ChartMap, QString::fromLatin1(name)));
    for (const auto& [name, field] : surfaces)
        this->*field = dynamic_cast<TSurfaceSeries*>(FindSeries(ChartMap, QString::fromLatin1(name)));
    Wykres3DLegenda = FindTool(ChartMap, QStringLiteral("Wykres3DLegenda"));
}

void TGuiWykresMap::WireChartEvents()
{
    ChartMap->OnClickBackground = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        OnChartClickBackground(button, shift, x, y);
    };
    ChartMap->OnClickSeries = [this](TChartSeries& series, int index, Qt::MouseButton button,
                                     Qt::KeyboardModifiers shift, int x, int y) {
        // A press on the correction surface goes to the correction map's click handling; every
        // other series click takes the general path.
        if (IsCorrectionSurfacePress(series, x, y))
            OnCorrectionSurfaceClick(index, button, shift, x, y);
        else
            OnChartClickSeries(series, index, button, shift, x, y);
    };
    ChartMap->OnResize = [this] { OnChartResize(); };
    ChartMap->OnMouseMove = [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) {
        OnChartMouseMove(buttons, shift, x, y);
    };
    ChartMap->OnMouseDown = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        OnChartMouseDown(button, shift, x, y);
    };
    ChartMap->OnMouseUp = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        OnChartMouseUp(button, shift, x, y);
    };
    ChartMap->OnMouseLeave = [this] { OnChartMouseLeave(); };
    ChartMap->OnReleaseLost = [this] { OnChartReleaseLost(); };
    ChartMap->OnBeforeDrawSeries = [this] { OnChartBeforeDrawSeries(); };
    ChartMap->OnAfterDraw = [this] { OnChartAfterDraw(); };

    struct Catcher {
        TMapKeyCatcher* keys;
        void (TGuiWykresMap::*keyDown)(int, Qt::KeyboardModifiers);
        void (TGuiWykresMap::*enter)();
        void (TGuiWykresMap::*exit)();
    };
    // Both 3D catchers share the correction key handler and differ only in their enter and exit
    // handlers.
    const Catcher catchers[] = {
        {KlawiaturaWykresuMapa, &TGuiWykresMap::OnMultiplierKeyDown, &TGuiWykresMap::OnMultiplierKeysEnter,
         &TGuiWykresMap::OnMultiplierKeysExit},
        {KlawiaturaWykresuMapa3D, &TGuiWykresMap::OnCorrectionKeyDown, &TGuiWykresMap::OnCorrectionKeysEnter,
         &TGuiWykresMap::OnCorrectionKeysExit},
        {KlawiaturaWykresuMapa3D_2, &TGuiWykresMap::OnCorrectionKeyDown, &TGuiWykresMap::OnFeatheredKeysEnter,
         &TGuiWykresMap::OnFeatheredKeysExit},
        {KlawiaturaWykresuMapa3DObrot, &TGuiWykresMap::OnRotationKeyDown, &TGuiWykresMap::OnRotationKeysEnter,
         &TGuiWykresMap::OnRotationKeysExit},
    };
    for (const Catcher& catcher : catchers) {
        // A catcher absent from this chart is skipped and gets no handlers.
        if (!catcher.keys)
            continue;
        // The member function is captured by value, so each catcher keeps its own handler after
        // the loop ends.
        catcher.keys->OnKeyDown = [this, keyDown = catcher.keyDown](int key, Qt::KeyboardModifiers shift) {
            (this->*keyDown)(key, shift);
        };
        catcher.keys->OnEnter = [this, enter = catcher.enter] { (this->*enter)(); };
        catcher.keys->OnExit = [this, exit = catcher.exit] { (this->*exit)(); };
    }

    // These hooks depend on BindSeries having run: a tool or series not found gets no handler.
    if (Wykres3DLegenda)
        Wykres3DLegenda->OnAfterDraw = [this] { DrawLegend(); };
    if (Wykres3DOsZLabel)
        Wykres3DOsZLabel->OnGetMarkText = [this](int index) { return DepthLabelMarkText(index); };
    if (Wykres3DWskaznik)
        Wykres3DWskaznik->OnGetMarkText = [this](int index) { return CorrectionWorkingPointMarkText(index); };
    if (Wykres3DZaznaczenie)
        Wykres3DZaznaczenie->OnGetMarkText = [this](int index) { return CorrectionSelectionMarkText(index); };
    if (WykresMapaWarunkowZebraniaBottom_3Dsurface)
        WykresMapaWarunkowZebraniaBottom_3Dsurface->OnAfterDrawValues = [this] { DrawLowerEnvelope(); };
    if (WykresMapaWarunkowZebraniaTop_3Dsurface)
        WykresMapaWarunkowZebraniaTop_3Dsurface->OnAfterDrawValues = [this] { DrawUpperEnvelope(); };

    const std::pair<QToolButton*, void (TGuiWykresMap::*)()> viewButtons[] = {
        {ButtonShowBenz, &TGuiWykresMap::OnShowBenzClick},         {ButtonShowStan, &TGuiWykresMap::OnShowStanClick},
        {ButtonShowGaz, &TGuiWykresMap::OnShowGazClick},           {ButtonShowOdchylka, &TGuiWykresMap::OnShowOdchylkaClick},
        {ButtonShowMapa, &TGuiWykresMap::OnShowMapaClick},         {ButtonKasujMapeOdObrotow, &TGuiWykresMap::OnClearRpmCorrectionClick},
    };
    // Each button found is connected to its click handler through Qt's clicked signal.
    for (const auto& [button, click] : viewButtons)
        if (button)
            QObject::connect(button, &QToolButton::clicked, [this, click = click] { (this->*click)(); });
}

void TGuiWykresMap::WireButtons()
{
    const std::pair<TQMZefoBitBtn*, void (TGuiWykresMap::*)()> buttons[] = {
        {ButtonKasujMapeBenz, &TGuiWykresMap::OnClearPetrolMapClick},
        {ButtonKasujMapeGaz, &TGuiWykresMap::OnClearGasMapClick},
        {Button3DView, &TGuiWykresMap::OnButton3DViewClick},
    };
    for (const auto& [button, click] : buttons) {
        if (!button)
            continue;
        // The sender passed to OnClick is ignored; each button calls its own handler.
        button->OnClick = [this, click = click](QObject*) { (this->*click)(); };
        // Each button found is also registered as a map panel control.
        RegisterMapPanelControl(button);
    }
}

void TGuiWykresMap::PlaceDepthAxisLabels()
{
    if (Wykres3DOsZLabel) {
        // Cleared first, so calling this again does not add a second set of marks.
        Wykres3DOsZLabel->Clear();
        // Eight label marks along the depth axis, from 0 to 6000 rpm, all at the same fixed x and
        // y.
        for (const double rpm : {0.0, 500.0, 1500.0, 2500.0, 3500.0, 4500.0, 5500.0, 6000.0})
            Wykres3DOsZLabel->AddXYZ(27, 1, rpm);
    }
    if (Wykres3DOsZLinia) {
        Wykres3DOsZLinia->Clear();
        // A single line from depth 0 to 6000 at a fixed position beside the labels.
        Wykres3DOsZLinia->AddXYZ(25, 1, 0);
        Wykres3DOsZLinia->AddXYZ(25, 1, 6000);
    }
}

void TGuiWykresMap::BindGreying()
{
    greyingMultiplierLine.SetSeries(WykresMnoznik);
    greyingMultiplierPoints.SetSeries(WykresPunktyMnoznika);
    greyingCorrectionMap.SetSeries(Wykres3DMapaKorekcji);
    // The correction map is greyed against the palette copy, not against the series' own colours.
    greyingCorrectionMap.SetExternalColors(&correctionPalette);
    greyingCorrectionMap.Grey();
}

void TGuiWykresMap::BindChart()
{
    // BindSeries must come first: the wiring and greying below test and use the pointers it fills.
    BindSeries();
    WireChartEvents();
    WireButtons();
    PlaceDepthAxisLabels();
    BindGreying();
    // The watch is given the chart and calls ShowKeyMarks back.
    keysHolderWatch = std::make_unique<TKeysHolderWatch>(*ChartMap, [this] { ShowKeyMarks(); });
    viewChanger->SetOwner(this);
}
