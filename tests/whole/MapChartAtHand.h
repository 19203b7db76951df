#pragma once

// The map tab's chart at the fitter's hands: its views brought up by clicks on
// the side tabs and the chart's own buttons, the places where a press gives
// its editors the keys, the writes the simulated controller takes, and what
// the chart shows wrong of where the keys are.

#include "3DViewChanger.h"
#include "CorrectionMapEditor.h"
#include "FormMain.h"
#include "GuiWykresMap.h"
#include "InputEvents.h"
#include "KeyMark.h"
#include "MapChart.h"
#include "MapKeyCatcher.h"
#include "QMZefoBitBtn.h"
#include "TabsAtHand.h"
#include "WholeProgram.h"

#include <QPointF>
#include <QToolButton>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace whole {

// The cell a press on the correction surface picks: column 10, row 6.
inline constexpr int kPressedCell = 10 + zefo::maps::TCorrectionMapEditor::kColumns * 6;
inline constexpr int kTurnTimeoutMs = 5000;

class MapChartAtHand : public TabsAtHand {
public:
    using TabsAtHand::TabsAtHand;
    using Bytes = std::vector<std::uint8_t>;
    using MapTab = TFormMain::ETabControlMapyType;

    TGuiWykresMap& Chart() const { return *GuiWykresMap; }
    T3DViewChanger& Views() const { return *Chart().viewChanger; }

    bool HasSubTab(MapTab type) const { return SubTabIndex(type) >= 0; }
    // False where the program has no such sub-tab or refuses it.
    [[nodiscard]] bool ShowSubTab(MapTab type) const
    {
        return HasSubTab(type) && ClickTab(TFormMain::ETab::Mapa) && ClickSubTab(type);
    }
    // The map sub-tab, flat or in 3D: a click on the 2D/3D button when the
    // chart is not in the view asked for, and the turn waited for.
    [[nodiscard]] bool ShowMaps(bool in3D) const
    {
        if (!ShowSubTab(MapTab::Map) || !WaitForTheTurn())
            return false;
        if (Views().Is3D() != in3D)
            testinput::Click(*Chart().Button3DView);
        return WaitForTheTurn() && Views().Is3D() == in3D;
    }
    // A 3D view by its button; false where the program offers no such view.
    [[nodiscard]] bool ShowView(QToolButton* button) const
    {
        if (!ShowMaps(true) || !button || !button->isVisible())
            return false;
        testinput::Click(*button);
        Chart().ChartMap->Repaint();
        return button->isChecked();
    }

    // Where a press gives the correction surface the keys: a little inside
    // its cell at column 10 and row 6 of the correction view.
    QPointF PressedCellOnScreen() const
    {
        const TMapChart& chart = *Chart().ChartMap;
        const TSurfaceSeries& surface = *Chart().Wykres3DMapaKorekcji;
        const QPointF cell = chart.ValueToScreen(surface, kPressedCell);
        const QPointF way =
            chart.ValueToScreen(surface, kPressedCell + 1 + zefo::maps::TCorrectionMapEditor::kColumns) - cell;
        return cell + way * (5 / std::hypot(way.x(), way.y()));
    }

    bool Drive(std::uint32_t ms) const { return program_.Drive(ms); }
    std::size_t RequestCount() const { return program_.ControllerRequests().size(); }
    // The requests with these command bytes from request `from` on.
    std::vector<Bytes> Writes(std::size_t from, const std::vector<std::uint8_t>& commands) const
    {
        constexpr std::uint8_t kRequestLead = 0xF0;
        std::vector<Bytes> writes;
        const std::vector<Bytes> requests = program_.ControllerRequests();
        for (std::size_t i = from; i < requests.size(); ++i)
            for (const std::uint8_t command : commands)
                if (requests[i].size() > 1 && requests[i][0] == kRequestLead && requests[i][1] == command)
                    writes.push_back(requests[i]);
        return writes;
    }

    bool WaitForTheTurn() const
    {
        const bool turned = WholeProgram::PumpUntil([this] { return !Views().IsAnimating(); }, kTurnTimeoutMs, 10);
        Chart().ChartMap->Repaint();
        return turned;
    }
};

// A key catcher of the map chart and the mark it shows while it holds the
// keys.
struct CatcherAndMark {
    TMapKeyCatcher* TGuiWykresMap::*catcher;
    TKeyMark* TGuiWykresMap::*mark;
};
inline constexpr CatcherAndMark kCatchers[] = {
    {&TGuiWykresMap::KlawiaturaWykresuMapa, &TGuiWykresMap::ImageLineEditionIndicator},
    {&TGuiWykresMap::KlawiaturaWykresuMapa3D, &TGuiWykresMap::ImageSurfaceEditionIndicator},
    {&TGuiWykresMap::KlawiaturaWykresuMapa3D_2, &TGuiWykresMap::ImageSurfaceEditionIndicator_2},
    {&TGuiWykresMap::KlawiaturaWykresuMapa3DObrot, &TGuiWykresMap::ImageRotateIndicator},
};

inline const TMapKeyCatcher* CatcherHolding(const MapChartAtHand& at, const QWidget* holder)
{
    for (const CatcherAndMark& one : kCatchers)
        if (at.Chart().*one.catcher == holder)
            return at.Chart().*one.catcher;
    return nullptr;
}

// What the map chart shows wrong of where the keys of its window are: a
// catcher holding them without its mark, or a mark where none holds them; an
// editor drawn as holding them where it does not, or greyed where it does
// (the multiplier line is never greyed flat), or the line showing a
// selected anchor without them; a correction catcher holding
// them without the 3D cursor drawn where they act; a catcher holding them
// where its editor is not on show. Empty when all is right.
inline std::string KeyMarkProblems(const MapChartAtHand& at)
{
    TGuiWykresMap& chart = at.Chart();
    const QWidget* const holder = at.Window().focusWidget();
    std::string problems;
    for (const CatcherAndMark& one : kCatchers) {
        const std::string name = (chart.*one.catcher)->objectName().toStdString();
        const bool holds = chart.*one.catcher == holder;
        if (holds != (chart.*one.mark)->isVisible())
            problems += holds ? name + " holds the keys without its mark; " : "the mark of " + name + " shows; ";
    }
    const bool lineHolds = holder == chart.KlawiaturaWykresuMapa;
    const bool surfaceHolds = holder == chart.KlawiaturaWykresuMapa3D || holder == chart.KlawiaturaWykresuMapa3D_2;
    if (chart.greyingMultiplierLine.IsRestored() != (lineHolds || !at.Views().Is3D()))
        problems += lineHolds ? "the multiplier line holds the keys greyed; "
                              : "the multiplier line is drawn as holding the keys; ";
    if (!lineHolds && chart.multiplierEditor.GetActiveAnchor())
        problems += "the multiplier line shows a selected anchor without the keys; ";
    if (chart.greyingCorrectionMap.IsRestored() != surfaceHolds)
        problems += surfaceHolds ? "the surface holds the keys greyed; " : "the surface is drawn as holding the keys; ";
    const bool lineShown = chart.ChartMap->isVisible() && chart.WykresMnoznik->Active();
    const bool surfaceShown = chart.ChartMap->isVisible() && at.Views().IsCorrectionMapActive();
    if (lineHolds && !lineShown)
        problems += "the multiplier line's catcher holds the keys where the line is not on show; ";
    for (const QWidget* surface :
         {chart.KlawiaturaWykresuMapa3D, chart.KlawiaturaWykresuMapa3D_2, chart.KlawiaturaWykresuMapa3DObrot})
        if (holder == surface && !surfaceShown)
            problems += surface->objectName().toStdString() + " holds the keys where the surface is not on show; ";
    if (surfaceHolds) {
        // The outline is drawn a moment after a change.
        WholeProgram::Pump(150);
        const TEditableMap_v2& map = *chart.GetCorrectionMap();
        const TChartSeries& cursor = *chart.Wykres3DZaznaczenie;
        bool atTheCursor = false;
        for (int i = 0; i < cursor.Count(); ++i)
            atTheCursor = atTheCursor
                       || (cursor.XValue(i) == map.GetCursorX() && cursor.ZValue(i) == map.GetCursorZ()
                           && !chart.CorrectionSelectionMarkText(i).isEmpty());
        if (!cursor.Active() || !cursor.MarksVisible || !atTheCursor)
            problems += "the 3D cursor is not drawn where the keys act; ";
    }
    return problems;
}

} // namespace whole
