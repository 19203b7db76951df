// The editors of the map tab act on keys, presses and the wheel only while
// the fitter sees them. Each editor is first given the keys where it is shown,
// as a press gives them; then the fitter moves to a view, a sub-tab or a tab
// where it is hidden and goes on typing, pressing and turning the wheel there:
// the keys go elsewhere or nowhere, the hidden editor keeps its values, its
// cursor and its selection, and the simulated controller receives no write of
// what it edits.

#include "3DViewChanger.h"
#include "FormKorekcjeWtr.h"
#include "FormMain.h"
#include "FrameKorekcjaKrzywej.h"
#include "FrameKorekcjaOdObrotow.h"
#include "FrameOscyloskop.h"
#include "FrameSekwencjaWtrysku.h"
#include "Gen2Controller.h"
#include "GuiOscyloskop.h"
#include "GuiWykresMap.h"
#include "InputEvents.h"
#include "KeyMark.h"
#include "MapChart.h"
#include "MapChartAtHand.h"
#include "MapKeyCatcher.h"
#include "QMZefoBitBtn.h"
#include "SekwencjaCheckBox.h"
#include "SideTabBar.h"
#include "TabsAtHand.h"
#include "WholeProgram.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using MapTab = TFormMain::ETabControlMapyType;
using zefo::maps::TCorrectionMapEditor;

// The controller's writes of what each editor edits, by command byte.
constexpr std::uint8_t kCorrectionMapWrite = 0x3E;    // 1210
constexpr std::uint8_t kMultiplierWrite = 0x0B;       // 405
constexpr std::uint8_t kMultiplierPointsWrite = 0x20; // 450 to 459
constexpr std::uint8_t kTemperatureCurveWrite = 0x3F; // 1211 and 1215
constexpr std::uint8_t kPressureCurveWrite = 0x73;    // 1216 and 1217
constexpr std::uint8_t kTimeAxisWrite = 0x48;         // 705
constexpr std::uint8_t kRpmAxisWrite = 0x4B;          // 706
constexpr std::uint8_t kAdaptationLocksWrite = 0x5F;  // 1230
constexpr std::uint8_t kSequenceWrite = 0x81;         // 2240
constexpr unsigned kRpmCorrectionMap = 1210;
constexpr std::size_t kRpmCorrectionMapBytes = 338;
using whole::kPressedCell;
// An edit goes out one second after the last change.
constexpr std::uint32_t kBeyondTheWriteMs = 1100;
using whole::kTurnTimeoutMs;

// What the fitter types while an editor is hidden: every key one of the map
// tab's editors acts on.
struct Key {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
};
const Key kKeys[] = {
    {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier},
    {"Ctrl+Shift+Up", Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier},
    {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier},
    {"Ctrl+Shift+Down", Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier},
    {"Delete", Qt::Key_Delete, Qt::NoModifier},
    {"Insert", Qt::Key_Insert, Qt::NoModifier},
    {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier},
    {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier},
    {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier},
    {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier},
    {"Right", Qt::Key_Right, Qt::NoModifier},
    {"Up", Qt::Key_Up, Qt::NoModifier},
    {"Left", Qt::Key_Left, Qt::NoModifier},
    {"Down", Qt::Key_Down, Qt::NoModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},
    {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier},
    {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier},
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
    {"Ctrl+Up again", Qt::Key_Up, Qt::ControlModifier},
    // Last: it moves the focus on, maybe to a control that Space would press.
    {"Tab", Qt::Key_Tab, Qt::NoModifier},
};

// What a key, a press or a notch could change of an editor: its values, its
// cursor, its selection, by name.
using EditorState = std::map<std::string, std::vector<double>>;

// What changed from one state to the other; empty when nothing did.
std::string Changes(EditorState from, EditorState to)
{
    // A part on one side only is empty on the other.
    for (const auto& [name, values] : from)
        to[name];
    for (const auto& [name, values] : to)
        from[name];
    std::string changes;
    for (const auto& [name, values] : to) {
        const std::vector<double>& was = from[name];
        if (was.size() != values.size()) {
            changes += name + ": " + std::to_string(was.size()) + " entries, then " + std::to_string(values.size())
                     + "; ";
            continue;
        }
        for (std::size_t i = 0; i < values.size(); ++i)
            if (was[i] != values[i])
                changes += name + "[" + std::to_string(i) + "]: " + std::to_string(was[i]) + " -> "
                         + std::to_string(values[i]) + "; ";
    }
    return changes;
}

std::vector<double> LineValues(const TLibLinia& line)
{
    std::vector<double> values;
    for (int i = 0; i < line.GetCount(); ++i)
        values.push_back(line.GetValue(static_cast<std::uint32_t>(i)));
    return values;
}

EditorState CorrectionMapState(const TEditableMap_v2& map)
{
    EditorState state;
    state["cursor"] = {double(map.GetCursorColumn()), double(map.GetCursorRow())};
    for (const TEditableMapPoint* point : map.GetSelectedPoints())
        state["selection"].push_back(point->GetIndex());
    for (int n = 0; n < TCorrectionMapEditor::kPoints; ++n)
        state["values"].push_back(map.GetPointY(n));
    return state;
}

// The whole program at the fitter's hands: every change of tab, sub-tab and
// view is a click on the screen.
class ProgramAtHand : public whole::MapChartAtHand {
public:
    using MapChartAtHand::MapChartAtHand;

    // Not every frame declares itself to Qt's casts: found by C++'s.
    template <typename Frame>
    Frame* FrameOf() const
    {
        for (QWidget* widget : Window().findChildren<QWidget*>())
            if (auto* frame = dynamic_cast<Frame*>(widget))
                return frame;
        return nullptr;
    }

    // A press at the top left corner of the indicator column, whose scroll
    // area then takes the keys away from the maps tab.
    [[nodiscard]] bool PressTheIndicatorColumn() const
    {
        auto* const column = Window().findChild<QScrollArea*>(QStringLiteral("ScrollBoxMain"));
        if (!column || !column->isVisible())
            return false;
        testinput::Click(*column, QPointF(3, 3));
        return column->hasFocus();
    }
    // A press in the first input on show of the parameters tab, which takes
    // the keys there.
    [[nodiscard]] bool TypeInTheParameters() const
    {
        QWidget* const page = Window().Tab(TFormMain::ETab::Parametry);
        if (!ClickTab(TFormMain::ETab::Parametry))
            return false;
        for (QAbstractSpinBox* input : page->findChildren<QAbstractSpinBox*>()) {
            if (!input->isVisible() || !input->isEnabled())
                continue;
            QLineEdit* const text = input->findChild<QLineEdit*>();
            QWidget& target = text ? static_cast<QWidget&>(*text) : *input;
            testinput::Click(target, QPointF(target.rect().center()));
            return QApplication::focusWidget() && page->isAncestorOf(QApplication::focusWidget());
        }
        return false;
    }

    Bytes CorrectionMapOnTheController() const
    {
        const auto& controller = dynamic_cast<const zefo::Gen2Controller&>(*program_.Controller());
        Bytes map;
        for (std::size_t i = 0; i < kRpmCorrectionMapBytes; ++i)
            map.push_back(controller.Setting(kRpmCorrectionMap, i));
        return map;
    }

    // The drive recorded since the connection, saved and opened in the
    // oscilloscope below the maps as its open button opens the file the
    // fitter picks: the map chart then shows the recording's maps, flat.
    [[nodiscard]] bool ReplayTheDrive()
    {
        TFrameOscyloskop* const oscilloscope = Window().FrameOscyloskop;
        if (!oscilloscope || !ShowMaps(false))
            return false;
        const QString file = folder_.filePath(QStringLiteral("drive.osc"));
        TGuiOscyloskop& view = oscilloscope->Gui();
        return view.Recording.SaveToFile(file) && view.OpenFile(file) && Chart().fileMode;
    }
    void LeaveTheReplay() const
    {
        if (TFrameOscyloskop* const oscilloscope = Window().FrameOscyloskop; oscilloscope && oscilloscope->Gui().IsPlayback())
            oscilloscope->Gui().ExitPlayback();
    }

private:
    QTemporaryDir folder_;
};

// An editor of the program: what it writes, how the fitter gives it the keys
// where it is shown (a press on a cell or an anchor, which it then holds
// selected), the widgets that then hold them, and what keys change.
struct Editor {
    const char* name;
    std::vector<std::uint8_t> writes;
    // False where the program has no such editor.
    std::function<bool(ProgramAtHand&)> take;
    std::function<std::vector<QWidget*>(ProgramAtHand&)> keyHolders;
    std::function<EditorState(ProgramAtHand&)> state;
};

bool TakeSurface(ProgramAtHand& at)
{
    if (!at.ShowView(at.Chart().ButtonShowMapa))
        return false;
    testinput::Click(*at.Chart().ChartMap, at.PressedCellOnScreen());
    return true;
}

// A left press on the right end anchor of the multiplier line selects it and
// gives the line the keys, flat or in the correction view.
bool TakeMultiplier(ProgramAtHand& at, bool in3D)
{
    if (in3D ? !at.ShowView(at.Chart().ButtonShowMapa) : !at.ShowMaps(false))
        return false;
    const TChartSeries& anchors = *at.Chart().WykresPunktyMnoznika;
    for (int i = 0; i < anchors.Count(); ++i)
        if (anchors.XValue(i) == 25.5)
            testinput::Click(*at.Chart().ChartMap, at.Chart().ChartMap->ValueToScreen(anchors, i));
    return true;
}

EditorState MultiplierState(ProgramAtHand& at)
{
    const zefo::maps::TMultiplierLineEditor& editor = at.Chart().multiplierEditor;
    EditorState state;
    state["values"] = LineValues(editor.Line());
    for (const TLibPunktNaLinii* anchor : editor.GetAnchors())
        state["anchors"].push_back(anchor->IsAttached() ? anchor->GetX() : -1.0);
    const TLibPunktNaLinii* active = editor.GetActiveAnchor();
    state["active"] = {active ? active->GetX() : -1.0};
    return state;
}

bool TakeGrid(ProgramAtHand& at)
{
    auto* frame = at.FrameOf<zefo::maps::TFrameKorekcjaOdObrotow>();
    if (!frame || !at.ShowSubTab(MapTab::RpmCorrection))
        return false;
    testinput::ClickCell(*frame->StringGrid(), 8, 5);
    return true;
}

EditorState GridState(ProgramAtHand& at)
{
    QTableView& grid = *at.FrameOf<zefo::maps::TFrameKorekcjaOdObrotow>()->StringGrid();
    EditorState state = CorrectionMapState(*at.Chart().GetCorrectionMap());
    for (const QModelIndex& cell : grid.selectionModel()->selectedIndexes())
        state["grid selection"].push_back(cell.row() * 100 + cell.column());
    state["grid cursor"] = {double(grid.currentIndex().row()), double(grid.currentIndex().column())};
    return state;
}

// A left press on the first anchor on show of a correction curve selects it
// and gives the curve the keys.
template <typename Frame>
bool TakeCurve(ProgramAtHand& at, MapTab tab)
{
    auto* frame = at.FrameOf<Frame>();
    if (!frame || !at.HasSubTab(tab) || !at.ShowSubTab(tab))
        return false;
    frame->Chart1->replot();
    // Anchors off the line wait outside both axes.
    const QCPGraph& anchors = *frame->WykresPunktyMnoznika;
    for (const QCPGraphData& anchor : *anchors.data()) {
        if (anchors.keyAxis()->range().contains(anchor.key) && anchors.valueAxis()->range().contains(anchor.value)) {
            testinput::Click(*frame->Chart1, QPointF(anchors.keyAxis()->coordToPixel(anchor.key),
                                                     anchors.valueAxis()->coordToPixel(anchor.value)));
            break;
        }
    }
    return true;
}

template <typename Frame>
EditorState CurveState(ProgramAtHand& at)
{
    zefo::maps::TGuiKorekcjaKrzywej& curve = at.FrameOf<Frame>()->Gui();
    EditorState state;
    state["values"] = LineValues(curve.Line());
    for (int i = 0; i < curve.AnchorCount(); ++i)
        state["anchors"].push_back(curve.Anchor(i).IsAttached() ? curve.Anchor(i).GetX() : -1.0);
    state["active"] = {curve.ActivePoint() ? curve.ActivePoint()->GetX() : -1.0};
    return state;
}

// The injection sequence in its window, which the fitter opens from the
// parameters; its checks take clicks only, never the keys.
bool TakeSequence(ProgramAtHand& at)
{
    auto* window = at.FrameOf<TFormKorekcjeWtr>();
    if (!window)
        return false;
    const bool shown = testinput::ShowActive(*window);
    whole::WholeProgram::Pump(20);
    return shown && window->Sekwencja->isVisible();
}

EditorState SequenceState(ProgramAtHand& at)
{
    const TFrameSekwencjaWtrysku& sequence = *at.FrameOf<TFormKorekcjeWtr>()->Sekwencja;
    EditorState state;
    for (int column = 1; column < TFrameSekwencjaWtrysku::kGrid; ++column)
        for (int row = 1; row < TFrameSekwencjaWtrysku::kGrid; ++row)
            state["checks"].push_back(sequence.Cell(column, row)->IsChecked() ? 1.0 : 0.0);
    return state;
}

// The key catcher of a correction curve's frame; none without the frame.
template <typename Frame>
std::vector<QWidget*> CurveKeys(ProgramAtHand& at)
{
    Frame* const frame = at.FrameOf<Frame>();
    return frame ? std::vector<QWidget*>{frame->KlawiaturaWykresuMapa} : std::vector<QWidget*>{};
}

std::vector<QWidget*> GridKeys(ProgramAtHand& at)
{
    auto* const frame = at.FrameOf<zefo::maps::TFrameKorekcjaOdObrotow>();
    return frame ? std::vector<QWidget*>{frame->StringGrid()} : std::vector<QWidget*>{};
}

const std::vector<Editor>& Editors()
{
    using Holders = std::vector<QWidget*>;
    static const std::vector<Editor> editors{
        {"the correction surface", {kCorrectionMapWrite}, TakeSurface,
         [](ProgramAtHand& at) -> Holders {
             return {at.Chart().KlawiaturaWykresuMapa3D, at.Chart().KlawiaturaWykresuMapa3D_2};
         },
         [](ProgramAtHand& at) { return CorrectionMapState(*at.Chart().GetCorrectionMap()); }},
        {"the multiplier line, flat", {kMultiplierWrite, kMultiplierPointsWrite},
         [](ProgramAtHand& at) { return TakeMultiplier(at, false); },
         [](ProgramAtHand& at) -> Holders { return {at.Chart().KlawiaturaWykresuMapa}; }, MultiplierState},
        {"the multiplier line in the correction view", {kMultiplierWrite, kMultiplierPointsWrite},
         [](ProgramAtHand& at) { return TakeMultiplier(at, true); },
         [](ProgramAtHand& at) -> Holders { return {at.Chart().KlawiaturaWykresuMapa}; }, MultiplierState},
        {"the RPM correction grid", {kCorrectionMapWrite, kAdaptationLocksWrite, kTimeAxisWrite, kRpmAxisWrite},
         TakeGrid, GridKeys, GridState},
        {"the temperature correction curve", {kTemperatureCurveWrite},
         [](ProgramAtHand& at) { return TakeCurve<TFrameKorekcjaOdTemperatury>(at, MapTab::TemperatureCorrection); },
         CurveKeys<TFrameKorekcjaOdTemperatury>, CurveState<TFrameKorekcjaOdTemperatury>},
        {"the pressure correction curve", {kPressureCurveWrite},
         [](ProgramAtHand& at) { return TakeCurve<TFrameKorekcjaOdCisnienia>(at, MapTab::PressureCorrection); },
         CurveKeys<TFrameKorekcjaOdCisnienia>, CurveState<TFrameKorekcjaOdCisnienia>},
        {"the injection sequence", {kSequenceWrite}, TakeSequence, [](ProgramAtHand&) { return Holders{}; },
         SequenceState},
    };
    return editors;
}

const Editor& EditorNamed(const std::string& name)
{
    for (const Editor& editor : Editors())
        if (name == editor.name)
            return editor;
    throw std::logic_error("no editor " + name);
}

// Somewhere an editor is hidden; `show` is false where the program has no
// such place or refuses it.
struct Place {
    const char* name;
    std::function<bool(ProgramAtHand&)> show;
    // The map chart is on show there: presses and the wheel over it, where
    // the correction surface lies in its own view, come too.
    bool chartShown = false;
    std::function<void(ProgramAtHand&)> leave = [](ProgramAtHand&) {};
};

Place MainTab(const char* name, TFormMain::ETab tab)
{
    return {name, [tab](ProgramAtHand& at) { return at.ClickTab(tab); }};
}

Place SubTab(const char* name, MapTab tab)
{
    return {name, [tab](ProgramAtHand& at) { return at.ShowSubTab(tab); }};
}

Place View(const char* name, QToolButton* TGuiWykresMap::*button)
{
    return {name, [button](ProgramAtHand& at) { return at.ShowView(at.Chart().*button); }, true};
}

const Place kFlatMaps{"the flat maps view", [](ProgramAtHand& at) { return at.ShowMaps(false); }, true};
const Place kPetrolView = View("the 3D petrol view", &TGuiWykresMap::ButtonShowBenz);
const Place kGasView = View("the 3D gas view", &TGuiWykresMap::ButtonShowGaz);
const Place kDeviationView = View("the 3D deviation view", &TGuiWykresMap::ButtonShowOdchylka);
const Place kStateView = View("the collection-state view", &TGuiWykresMap::ButtonShowStan);
// The fitter presses the indicator column beside the tabs, goes to a
// sub-tab that hides the editor, then works in the parameters tab and comes
// back: the maps tab gives the keys back to what held them there last, which
// must not be the hidden editor.
Place SubTabAfterTheParameters(const char* name, MapTab tab)
{
    return {name, [tab](ProgramAtHand& at) {
                return at.PressTheIndicatorColumn() && at.ShowSubTab(tab) && at.TypeInTheParameters()
                    && at.ClickTab(TFormMain::ETab::Mapa);
            }};
}

const Place kMapSubTab = SubTab("the map sub-tab", MapTab::Map);
const Place kTemperatureSubTab = SubTab("the temperature correction sub-tab", MapTab::TemperatureCorrection);
const Place kRpmSubTab = SubTab("the RPM correction sub-tab", MapTab::RpmCorrection);
const Place kPressureSubTab = SubTab("the pressure correction sub-tab", MapTab::PressureCorrection);
const Place kMapSubTabAfterTheParameters = SubTabAfterTheParameters(
    "the map sub-tab, left for the indicator column and back from the parameters", MapTab::Map);
const Place kTemperatureSubTabAfterTheParameters = SubTabAfterTheParameters(
    "the temperature correction sub-tab, left for the indicator column and back from the parameters",
    MapTab::TemperatureCorrection);
const Place kParametersTab = MainTab("the parameters tab", TFormMain::ETab::Parametry);
const Place kCalibrationTab = MainTab("the calibration tab", TFormMain::ETab::AutoKalibracja);
const Place kErrorsTab = MainTab("the errors tab", TFormMain::ETab::Bledy);
const Place kLoggerTab = MainTab("the data-logger tab", TFormMain::ETab::Rejestrator);
const Place kReplay{"a replay", [](ProgramAtHand& at) { return at.ReplayTheDrive(); }, true,
                    [](ProgramAtHand& at) { at.LeaveTheReplay(); }};
// Back from a replay, the fitter goes on with the multiplier line: a press on
// the chart gives it the keys.
const Place kFlatAfterAReplay{"the flat maps view after a replay",
                              [](ProgramAtHand& at) {
                                  if (!at.ReplayTheDrive())
                                      return false;
                                  at.LeaveTheReplay();
                                  TMapChart& chart = *at.Chart().ChartMap;
                                  testinput::Click(chart, QPointF(chart.rect().center()));
                                  return at.Chart().KlawiaturaWykresuMapa->hasFocus();
                              },
                              true};
const Place kSequenceClosed{"the main window, its window closed",
                            [](ProgramAtHand& at) {
                                at.FrameOf<TFormKorekcjeWtr>()->close();
                                return testinput::ShowActive(at.Window()) && at.ClickTab(TFormMain::ETab::Mapa);
                            }};

struct Pair {
    const char* editor;
    Place place;
};

// Every editor against every place that hides it.
std::vector<Pair> Sweep()
{
    std::vector<Pair> pairs;
    const auto against = [&pairs](const char* editor, std::initializer_list<Place> places) {
        for (const Place& place : places)
            pairs.push_back({editor, place});
    };
    const std::initializer_list<Place> otherTabs{kParametersTab, kCalibrationTab, kErrorsTab, kLoggerTab};
    const std::initializer_list<Place> chartHidden{kTemperatureSubTab, kRpmSubTab, kPressureSubTab};
    for (const char* editor : {"the correction surface", "the multiplier line in the correction view"}) {
        against(editor, {kPetrolView, kGasView, kDeviationView, kStateView});
        against(editor, chartHidden);
        against(editor, otherTabs);
        against(editor, {kReplay, kTemperatureSubTabAfterTheParameters});
    }
    against("the correction surface", {kFlatMaps, kFlatAfterAReplay});
    against("the multiplier line, flat", chartHidden);
    against("the multiplier line, flat", otherTabs);
    against("the multiplier line, flat", {kReplay, kTemperatureSubTabAfterTheParameters});
    against("the RPM correction grid", {kMapSubTab, kTemperatureSubTab, kPressureSubTab});
    against("the temperature correction curve", {kMapSubTab, kRpmSubTab, kPressureSubTab});
    against("the pressure correction curve", {kMapSubTab, kTemperatureSubTab, kRpmSubTab});
    for (const char* editor :
         {"the RPM correction grid", "the temperature correction curve", "the pressure correction curve"}) {
        against(editor, otherTabs);
        against(editor, {kMapSubTabAfterTheParameters});
    }
    against("the injection sequence", {kSequenceClosed});
    return pairs;
}

class HiddenEditors : public whole::GenerationAtHand<ProgramAtHand> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GenerationAtHand::SetUp());
        // What Ctrl+V would paste into a grid.
        QApplication::clipboard()->setText(QStringLiteral("9\t9\n9\t9\n"));
    }

    // Keys to wherever the focus is, then presses and a notch of the wheel
    // where the chart is on show, each leaving the hidden editor as it was
    // and giving no editor hidden there the keys.
    void TypeAndPress(const Editor& editor, const Place& place, bool typing, const std::vector<QWidget*>& hiddenKeys)
    {
        ProgramAtHand& at = *at_;
        const EditorState before = editor.state(at);
        const auto unchanged = [&](const std::string& by) {
            const std::string changes = Changes(before, editor.state(at));
            EXPECT_EQ(changes, "") << by;
            const auto taken = std::find_if(hiddenKeys.begin(), hiddenKeys.end(),
                                            [](const QWidget* holder) { return holder->hasFocus(); });
            if (taken != hiddenKeys.end())
                ADD_FAILURE() << by << " gave " << (*taken)->objectName().toStdString() << " the keys";
            return changes.empty() && taken == hiddenKeys.end();
        };
        for (const Key& key : typing ? std::span<const Key>(kKeys) : std::span<const Key>()) {
            testinput::TypeKeyInWindow(at.Window(), key.key, {}, key.modifiers);
            if (!unchanged(key.name))
                return;
        }
        if (!place.chartShown || !at.Chart().ChartMap->isVisible())
            return;
        TMapChart& chart = *at.Chart().ChartMap;
        const QPointF where = at.Views().Is3D() ? at.PressedCellOnScreen() : QPointF(chart.rect().center());
        for (const auto& [button, name] :
             {std::pair{Qt::LeftButton, "a left press"}, {Qt::RightButton, "a right press"},
              {Qt::MiddleButton, "a middle press"}}) {
            testinput::Click(chart, where, button);
            if (!unchanged(name))
                return;
        }
        testinput::Drag(chart, where, where + QPointF(40, 30));
        if (!unchanged("a drag"))
            return;
        testinput::Notch(chart, where, 120);
        testinput::Notch(chart, where, -120);
        unchanged("the wheel");
    }
};

TEST_P(HiddenEditors, NoKeyPressOrWheelReachesAnEditorWhereItIsHidden)
{
    ProgramAtHand& at = *at_;
    const std::vector<Pair> pairs = Sweep();
    for (const Pair& pair : pairs) {
        const Editor& editor = EditorNamed(pair.editor);
        SCOPED_TRACE(std::string(editor.name) + " hidden in " + pair.place.name);
        if (!editor.take(at))
            continue;
        const std::vector<QWidget*> holders = editor.keyHolders(at);
        if (!holders.empty()
            && std::none_of(holders.begin(), holders.end(), [](const QWidget* holder) { return holder->hasFocus(); })) {
            ADD_FAILURE() << "a press where it is shown did not give it the keys";
            continue;
        }
        if (!pair.place.show(at))
            continue;
        // Neither this editor nor another one hidden there holds the keys.
        std::vector<QWidget*> hiddenKeys;
        for (const Pair& hidden : pairs)
            if (std::string(hidden.place.name) == pair.place.name)
                for (QWidget* holder : EditorNamed(hidden.editor).keyHolders(at))
                    hiddenKeys.push_back(holder);
        for (const QWidget* holder : hiddenKeys)
            EXPECT_FALSE(holder->hasFocus()) << holder->objectName().toStdString() << " kept the keys";
        // Keys that went with the focus to a control of another tab are that
        // control's: a button there presses on Space or an arrow, so they are
        // not typed.
        const QWidget* const focus = QApplication::focusWidget();
        const bool keysWithAnotherTab = focus && !at.Window().Tab(TFormMain::ETab::Mapa)->isAncestorOf(focus);
        if (keysWithAnotherTab) {
            EXPECT_TRUE(focus->isVisible()) << focus->objectName().toStdString();
        }
        const std::size_t mark = at.RequestCount();
        TypeAndPress(editor, pair.place, !keysWithAnotherTab, hiddenKeys);
        EXPECT_TRUE(at.Drive(kBeyondTheWriteMs));
        EXPECT_EQ(at.Writes(mark, editor.writes), std::vector<Bytes>{});
        pair.place.leave(at);
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, HiddenEditors, ::testing::Values(7, 11), whole::ByGeneration);

class CorrectionSurfaceKeys : public ::testing::TestWithParam<int> {};

// As a new fitter tries it: a fresh start, the maps tab, "3D view", then the
// petrol, gas and deviation views, and the petrol view again after a turn to
// 2D and back, typing in each; then the correction view, where a press on
// the surface gives it the keys back.
TEST_P(CorrectionSurfaceKeys, ActOnlyInTheCorrectionViewAfterAFreshStart)
{
    whole::WholeProgram program(whole::InEnglish(GetParam()));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    ProgramAtHand at(program);
    ASSERT_TRUE(testinput::ShowActive(at.Window()));
    ASSERT_TRUE(at.ClickTab(TFormMain::ETab::Mapa));
    testinput::Click(*at.Chart().Button3DView);
    ASSERT_TRUE(at.ShowMaps(true));
    const Bytes onTheController = at.CorrectionMapOnTheController();
    const EditorState before = CorrectionMapState(*at.Chart().GetCorrectionMap());
    const std::size_t mark = at.RequestCount();

    const auto typeIn = [&](const char* view, QToolButton* button) {
        testinput::Click(*button);
        ASSERT_TRUE(button->isChecked()) << view;
        // No edit mode shows: neither the surface's nor the line's.
        for (const QWidget* indicator : {at.Chart().ImageSurfaceEditionIndicator, at.Chart().ImageSurfaceEditionIndicator_2,
                                        at.Chart().ImageLineEditionIndicator})
            EXPECT_FALSE(indicator->isVisible()) << view << ": " << indicator->objectName().toStdString();
        for (const Key& key : kKeys)
            testinput::TypeKeyInWindow(at.Window(), key.key, {}, key.modifiers);
        EXPECT_EQ(Changes(before, CorrectionMapState(*at.Chart().GetCorrectionMap())), "") << view;
    };
    ASSERT_NO_FATAL_FAILURE(typeIn("petrol", at.Chart().ButtonShowBenz));
    ASSERT_NO_FATAL_FAILURE(typeIn("gas", at.Chart().ButtonShowGaz));
    ASSERT_NO_FATAL_FAILURE(typeIn("deviation", at.Chart().ButtonShowOdchylka));
    ASSERT_TRUE(at.ShowMaps(false));
    ASSERT_TRUE(at.ShowMaps(true));
    ASSERT_NO_FATAL_FAILURE(typeIn("petrol after 2D and 3D", at.Chart().ButtonShowBenz));
    // Turning the view with the right button changes only what is seen.
    TMapChart& chart = *at.Chart().ChartMap;
    const int rotation = chart.Rotation();
    const QPointF middle(chart.rect().center());
    testinput::Drag(chart, middle, middle + QPointF(30, 0), Qt::RightButton);
    EXPECT_TRUE(whole::WholeProgram::PumpUntil([&] { return chart.Rotation() == rotation - 10; }, kTurnTimeoutMs, 10))
        << "30 pixels to the right turn the petrol view back by 10 degrees";
    ASSERT_TRUE(at.Drive(kBeyondTheWriteMs));
    EXPECT_EQ(at.Writes(mark, {kCorrectionMapWrite}), std::vector<Bytes>{});
    EXPECT_EQ(at.CorrectionMapOnTheController(), onTheController);

    ASSERT_TRUE(at.ShowView(at.Chart().ButtonShowMapa));
    testinput::Click(chart, at.PressedCellOnScreen());
    ASSERT_TRUE(at.Chart().KlawiaturaWykresuMapa3D_2->hasFocus());
    testinput::TypeKey(*at.Chart().KlawiaturaWykresuMapa3D_2, Qt::Key_Up, {}, Qt::ControlModifier);
    ASSERT_TRUE(at.Drive(kBeyondTheWriteMs));
    EXPECT_EQ(at.Writes(mark, {kCorrectionMapWrite}).size(), 1u);
    EXPECT_GT(at.CorrectionMapOnTheController()[kPressedCell], onTheController[kPressedCell])
        << "Ctrl+Up raised the pressed cell";
}

INSTANTIATE_TEST_SUITE_P(Generations, CorrectionSurfaceKeys, ::testing::Values(7, 11), whole::ByGeneration);

} // namespace


namespace {

using whole::CatcherHolding;
using whole::KeyMarkProblems;

// Where the fitter leaves the keys before the chart turns: the widget that
// then holds them, or null where the chart's view has no such place.
struct KeyPlace {
    const char* name;
    std::function<QWidget*(ProgramAtHand&)> give;
};

QWidget* Holder(ProgramAtHand& at) { return at.Window().focusWidget(); }

// The holder when it is the one asked for, else null.
QWidget* HeldBy(ProgramAtHand& at, const QWidget* wanted)
{
    return wanted && Holder(at) == wanted ? Holder(at) : nullptr;
}

QWidget* PressTheSurface(ProgramAtHand& at)
{
    if (!at.Chart().ChartMap->isVisible() || !at.Views().IsCorrectionMapActive() || at.Views().IsAnimating())
        return nullptr;
    testinput::Click(*at.Chart().ChartMap, at.PressedCellOnScreen());
    QWidget* const holder = Holder(at);
    return holder == at.Chart().KlawiaturaWykresuMapa3D || holder == at.Chart().KlawiaturaWykresuMapa3D_2 ? holder
                                                                                                         : nullptr;
}

// A press on the surface, then Tab or Shift+Tab along the chart's catchers
// (the line's, the feathered surface's, the plain surface's, the rotation's)
// until the one asked for holds the keys.
QWidget* TabFromTheSurface(ProgramAtHand& at, TMapKeyCatcher* TGuiWykresMap::*wanted)
{
    if (!PressTheSurface(at))
        return nullptr;
    TGuiWykresMap& chart = at.Chart();
    const std::vector<const QWidget*> order{chart.KlawiaturaWykresuMapa, chart.KlawiaturaWykresuMapa3D_2,
                                            chart.KlawiaturaWykresuMapa3D, chart.KlawiaturaWykresuMapa3DObrot};
    const auto place = [&order](const QWidget* catcher) {
        return std::find(order.begin(), order.end(), catcher) - order.begin();
    };
    const auto steps = place(at.Chart().*wanted) - place(Holder(at));
    for (auto step = steps; step != 0; step += steps > 0 ? -1 : 1)
        testinput::TypeKeyInWindow(at.Window(), steps > 0 ? Qt::Key_Tab : Qt::Key_Backtab);
    return HeldBy(at, at.Chart().*wanted);
}

std::vector<KeyPlace> KeyPlaces()
{
    return {
        {"the main tabs",
         [](ProgramAtHand& at) { return at.ClickTab(TFormMain::ETab::Mapa) ? HeldBy(at, &at.MainTabs()) : nullptr; }},
        {"the side tabs",
         [](ProgramAtHand& at) {
             const MapTab current = at.Window().GetMapTabTypes()[static_cast<std::size_t>(at.SubTabs().currentIndex())];
             return at.ClickSubTab(current) ? HeldBy(at, &at.SubTabs()) : nullptr;
         }},
        // A command button, which Tab reaches from the main tabs.
        {"a command button",
         [](ProgramAtHand& at) -> QWidget* {
             if (!at.ClickTab(TFormMain::ETab::Mapa))
                 return nullptr;
             testinput::TypeKeyInWindow(at.Window(), Qt::Key_Tab);
             return qobject_cast<QAbstractButton*>(Holder(at)) ? Holder(at) : nullptr;
         }},
        // Tab on from the main tabs until the chart takes the keys.
        {"the multiplier line, by Tab",
         [](ProgramAtHand& at) -> QWidget* {
             if (!at.ClickTab(TFormMain::ETab::Mapa))
                 return nullptr;
             for (int tab = 0; tab < 4 && !CatcherHolding(at, Holder(at)); ++tab)
                 testinput::TypeKeyInWindow(at.Window(), Qt::Key_Tab);
             return HeldBy(at, at.Chart().KlawiaturaWykresuMapa);
         }},
        {"the chart's background",
         [](ProgramAtHand& at) {
             TMapChart& chart = *at.Chart().ChartMap;
             if (!chart.isVisible() || at.Views().IsAnimating())
                 return static_cast<QWidget*>(nullptr);
             testinput::Click(chart, QPointF(chart.width() * 0.5, chart.height() * 0.06));
             return HeldBy(at, at.Chart().KlawiaturaWykresuMapa);
         }},
        {"an anchor of the multiplier line",
         [](ProgramAtHand& at) {
             TMapChart& chart = *at.Chart().ChartMap;
             const TChartSeries& anchors = *at.Chart().WykresPunktyMnoznika;
             if (!chart.isVisible() || !anchors.Active() || at.Views().IsAnimating())
                 return static_cast<QWidget*>(nullptr);
             for (int i = 0; i < anchors.Count(); ++i)
                 if (anchors.XValue(i) == 25.5)
                     testinput::Click(chart, chart.ValueToScreen(anchors, i));
             return HeldBy(at, at.Chart().KlawiaturaWykresuMapa);
         }},
        {"the correction surface, feathered",
         [](ProgramAtHand& at) { return TabFromTheSurface(at, &TGuiWykresMap::KlawiaturaWykresuMapa3D_2); }},
        {"the correction surface, cell by cell",
         [](ProgramAtHand& at) { return TabFromTheSurface(at, &TGuiWykresMap::KlawiaturaWykresuMapa3D); }},
        {"the turning of the 3D view",
         [](ProgramAtHand& at) { return TabFromTheSurface(at, &TGuiWykresMap::KlawiaturaWykresuMapa3DObrot); }},
    };
}

// A turn of the chart between its flat view and its 3D views, or from one
// 3D view to another.
struct ChartTurn {
    std::string name;
    // Brings the chart to where the turn starts; false where the program
    // offers no such view.
    std::function<bool(ProgramAtHand&)> from;
    std::function<bool(ProgramAtHand&)> turn;
    // The fitter turns the chart with its own 2D/3D button: the multiplier
    // line takes the keys at the end of the turn.
    bool byTheChartsButton = false;
};

std::function<bool(ProgramAtHand&)> InView(QToolButton* TGuiWykresMap::*button)
{
    return [button](ProgramAtHand& at) { return at.ShowView(at.Chart().*button); };
}

bool PressTheChartsButton(ProgramAtHand& at)
{
    testinput::Click(*at.Chart().Button3DView);
    return at.WaitForTheTurn();
}

std::function<bool(ProgramAtHand&)> ClickingTheSideTab(MapTab tab)
{
    return [tab](ProgramAtHand& at) { return at.ClickSubTab(tab) && at.WaitForTheTurn(); };
}

std::function<bool(ProgramAtHand&)> ClickingTheViewButton(QToolButton* TGuiWykresMap::*button)
{
    return [button](ProgramAtHand& at) {
        QToolButton* const view = at.Chart().*button;
        if (!view->isVisible())
            return false;
        testinput::Click(*view);
        return at.WaitForTheTurn() && view->isChecked();
    };
}

std::vector<ChartTurn> ChartTurns()
{
    const auto flat = [](ProgramAtHand& at) { return at.ShowMaps(false); };
    const auto correctionView = InView(&TGuiWykresMap::ButtonShowMapa);
    std::vector<ChartTurn> turns{
        {"the 2D/3D button, from the flat view", flat, PressTheChartsButton, true},
        {"the 2D/3D button, from the correction view", correctionView, PressTheChartsButton, true},
        {"the 2D/3D button, from the gas view", InView(&TGuiWykresMap::ButtonShowGaz), PressTheChartsButton, true},
        {"the deviation side tab, from the flat view", flat, ClickingTheSideTab(MapTab::Deviation)},
        {"the map side tab, from the deviation side tab",
         [](ProgramAtHand& at) { return at.ShowMaps(false) && at.ClickSubTab(MapTab::Deviation); },
         ClickingTheSideTab(MapTab::Map)},
        {"the map side tab, from the RPM correction side tab with the chart in 3D",
         [correctionView](ProgramAtHand& at) { return correctionView(at) && at.ClickSubTab(MapTab::RpmCorrection); },
         ClickingTheSideTab(MapTab::Map)},
        {"the end of a replay", [](ProgramAtHand& at) { return at.ReplayTheDrive(); },
         [](ProgramAtHand& at) {
             at.LeaveTheReplay();
             return at.WaitForTheTurn();
         }},
        {"the correction view's button, from the petrol view", InView(&TGuiWykresMap::ButtonShowBenz),
         ClickingTheViewButton(&TGuiWykresMap::ButtonShowMapa)},
        // No turn: the keys stay on the correction surface, where the cursor
        // is to show where they act.
        {"the correction view's button, in the correction view", correctionView,
         ClickingTheViewButton(&TGuiWykresMap::ButtonShowMapa)},
    };
    const struct {
        const char* name;
        QToolButton* TGuiWykresMap::*button;
    } views3D[] = {{"the correction view", &TGuiWykresMap::ButtonShowMapa},
                   {"the petrol view", &TGuiWykresMap::ButtonShowBenz},
                   {"the gas view", &TGuiWykresMap::ButtonShowGaz},
                   {"the deviation view", &TGuiWykresMap::ButtonShowOdchylka},
                   {"the collection-state view", &TGuiWykresMap::ButtonShowStan}};
    for (const auto& view : views3D) {
        turns.push_back({std::string("the deviation side tab, from ") + view.name, InView(view.button),
                         ClickingTheSideTab(MapTab::Deviation)});
        if (view.button != &TGuiWykresMap::ButtonShowMapa)
            turns.push_back({std::string("the button of ") + view.name + ", from the correction view", correctionView,
                             ClickingTheViewButton(view.button)});
    }
    return turns;
}

// The keys a fitter tries after a turn: the arrows, with Ctrl too, Space and
// Delete.
const Key kTurnKeys[] = {
    {"Up", Qt::Key_Up, Qt::NoModifier},          {"Left", Qt::Key_Left, Qt::NoModifier},
    {"Down", Qt::Key_Down, Qt::NoModifier},      {"Right", Qt::Key_Right, Qt::NoModifier},
    {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier}, {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier},
    {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier}, {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},    {"Delete", Qt::Key_Delete, Qt::NoModifier},
};

// The writes of every editor of the map tab.
const std::vector<std::uint8_t> kEditorWrites{kCorrectionMapWrite,   kMultiplierWrite, kMultiplierPointsWrite,
                                              kTemperatureCurveWrite, kPressureCurveWrite, kTimeAxisWrite,
                                              kRpmAxisWrite,          kAdaptationLocksWrite};

// The controller holds collected maps, so that the deviation side tab shows.
class ChartTurnKeys : public whole::GenerationAtHand<ProgramAtHand> {
protected:
    whole::ProgramSetup ProgramFor(int generation) const override { return whole::InEnglishHoldingMaps(generation); }
};

// Each turn of the chart with the keys left at each place they can be: the
// turn leaves them there, or gives them to the multiplier line where the
// fitter turned the chart with its own button; a catcher holding them shows
// its mark, and the 3D cursor where they act; and keys typed after the turn
// write nothing unless they are on an editor the fitter aimed at.
TEST_P(ChartTurnKeys, GoOnlyWhereTheFitterAimedAndShowWhereTheyAre)
{
    ProgramAtHand& at = *at_;
    int turned = 0;
    for (const ChartTurn& turn : ChartTurns()) {
        for (const KeyPlace& place : KeyPlaces()) {
            SCOPED_TRACE(std::string("keys on ") + place.name + ", then " + turn.name);
            at.LeaveTheReplay();
            if (!turn.from(at))
                continue;
            QWidget* const aimedAt = place.give(at);
            if (!aimedAt)
                continue;
            const std::size_t mark = at.RequestCount();
            if (!turn.turn(at))
                continue;
            ++turned;
            QWidget* const holder = Holder(at);
            EXPECT_EQ(KeyMarkProblems(at), "") << "after the turn";
            const bool lineShown = at.Chart().ChartMap->isVisible() && at.Chart().WykresMnoznik->Active();
            if (turn.byTheChartsButton && lineShown) {
                EXPECT_EQ(holder, at.Chart().KlawiaturaWykresuMapa) << "the line did not take the keys";
            }
            const TMapKeyCatcher* const catcher = CatcherHolding(at, holder);
            const bool aimed = catcher && (catcher == aimedAt
                                           || (turn.byTheChartsButton && catcher == at.Chart().KlawiaturaWykresuMapa));
            if (catcher && !aimed)
                ADD_FAILURE() << "the turn handed the keys to " << catcher->objectName().toStdString();
            // A command button presses on Space: keys on it are its own.
            const bool onAButton = qobject_cast<QAbstractButton*>(holder) != nullptr;
            if (!onAButton && holder && at.Window().Tab(TFormMain::ETab::Mapa)->isAncestorOf(holder)) {
                for (const Key& key : kTurnKeys) {
                    testinput::TypeKeyInWindow(at.Window(), key.key, {}, key.modifiers);
                    const TMapKeyCatcher* const now = CatcherHolding(at, Holder(at));
                    if (now && now != catcher)
                        ADD_FAILURE() << key.name << " handed the keys to " << now->objectName().toStdString();
                }
                EXPECT_EQ(KeyMarkProblems(at), "") << "after the keys";
            }
            ASSERT_TRUE(at.Drive(kBeyondTheWriteMs));
            if (!aimed) {
                EXPECT_EQ(at.Writes(mark, kEditorWrites), std::vector<Bytes>{});
            }
        }
    }
    EXPECT_GE(turned, 90);
}

INSTANTIATE_TEST_SUITE_P(Generations, ChartTurnKeys, ::testing::Values(7, 11), whole::ByGeneration);

} // namespace
