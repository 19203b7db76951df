/*
 * Backs the correction-map grid over injection time and RPM, supplying each cell's text and
 * colour, the axis headers, the live working-point marker with its deviation and the adaptation
 * locks, and passing keys, copy and paste to a TMapGridEditing. Cell values come from the
 * TEditableMap_v2 given to SetMap, whose value-change event recolours the cells. Axes, locks and
 * live readings come from controller parameters that SetVirtualZefo looks up and Process polls.
 * Edited breakpoints and locks are written back to the controller at once, and each change ends in
 * Repaint, which only calls OnRepaint.
 */
#include "GuiKorekcjaOdObrotow.h"

#include "ControllerParameters.h"
#include "CorrectionGrid.h"
#include "CorrectionMapEditor.h"
#include "EditableMap_v2.h"
#include "ExceptionReport.h"
#include "GenerationNumbers.h"
#include "KontrolerZefo_v4.h"
#include "TColor.h"
#include "Zefo_v2.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zefo::maps {

namespace {

using zefo::gen::kPetrolTimeGeneral;
using zefo::gen::kRpm;
constexpr unsigned kInjectionTimeAxisTable = 705;
constexpr unsigned kRpmAxisTable = 706;
constexpr unsigned kAdaptationLocks = 1230;
constexpr unsigned kDeviation = 807;
constexpr unsigned kDeviationValid = 808;
constexpr unsigned kLpgValveOpen = 1310;
constexpr unsigned kPetrolMap3D = 1220;
constexpr unsigned kGasMap3D = 1221;
constexpr double kRpmStep = 500.0;
// The closest two breakpoints of an axis may come.
constexpr double kInjectionTimeGap = 0.1;
constexpr double kRpmGap = 100.0;
// Deviation readings are clamped to ±99 for the text, while their colour scales over ±50.
constexpr double kDeviationShown = 99.0;
constexpr double kDeviationScale = 50.0;

TKontrolerZefo_v2* ApplicationSideOf(TAVirtualZefo* controller)
{
    // The application side is reached only through a TZefo_v2; any other controller gives null,
    // and what needs that side does nothing.
    auto* const definition = dynamic_cast<TZefo_v2*>(controller);
    return definition ? definition->GetKontrolerZefo() : nullptr;
}

TKontrolerZefo_v4* AxisTablesOf(TAVirtualZefo* controller)
{
    // Axis tables need the v4 application side; without it the headers cannot be edited and
    // reported axes are not loaded.
    return dynamic_cast<TKontrolerZefo_v4*>(ApplicationSideOf(controller));
}

// A breakpoint as typed: digits with at most one decimal comma, which may
// stand first or last. Nothing typed, or a lone comma, is no number.
std::optional<double> ParseBreakpoint(QString text, const QLocale& locale)
{
    text = text.trimmed();
    // "2," becomes "2" and ",5" becomes "0,5", while a lone "," becomes empty and fails to parse.
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    if (text.startsWith(QLatin1Char(',')))
        text.prepend(QLatin1Char('0'));
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

// One colour and one lock per cell; every lock starts at 0, unlocked.
TGuiKorekcjaOdObrotow::TGuiKorekcjaOdObrotow()
    : cellColours(static_cast<std::size_t>(kColumns * kRows)),
      adaptationLocks(static_cast<std::size_t>(kColumns * kRows), 0)
{
}

TGuiKorekcjaOdObrotow::~TGuiKorekcjaOdObrotow()
{
    // The map belongs to the map chart and outlives this table.
    if (map)
        map->OnCorrectedValuesChanged.Remove(this, &TGuiKorekcjaOdObrotow::RefreshCells);
}

void TGuiKorekcjaOdObrotow::SetMap(TEditableMap_v2* correctionMap)
{
    // The old map is unsubscribed before the switch, so it stops recolouring this table.
    if (map)
        map->OnCorrectedValuesChanged.Remove(this, &TGuiKorekcjaOdObrotow::RefreshCells);
    map = correctionMap;
    editing.SetMap(map);
    if (map)
        map->OnCorrectedValuesChanged.Add(this, &TGuiKorekcjaOdObrotow::RefreshCells);
    // With a null map this returns without repainting.
    RefreshCells();
}

void TGuiKorekcjaOdObrotow::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& newController)
{
    // A null old controller never counts as the same, so the first binding always resets the axes
    // and locks.
    const bool sameController = controller && newController == controller;
    controller = newController;
    const auto scalar = [this](unsigned number) { return controller ? ScalarOf(*controller, number) : nullptr; };
    petrolTimeParam = scalar(kPetrolTimeGeneral);
    rpmParam = scalar(kRpm);
    injectionTimeAxisTableParam = scalar(kInjectionTimeAxisTable);
    rpmAxisTableParam = scalar(kRpmAxisTable);
    adaptationLockParam = scalar(kAdaptationLocks);
    deviationParam = scalar(kDeviation);
    deviationValidParam = scalar(kDeviationValid);
    lpgValveParam = scalar(kLpgValveOpen);
    const auto map2D = [this](unsigned number) {
        TAVirtualZefo2DParam* param = nullptr;
        return controller && controller->Get2DParam(number, param) ? param : nullptr;
    };
    petrolMap3D = map2D(kPetrolMap3D);
    gasMap3D = map2D(kGasMap3D);
    // A Home overlay stays shown only if the new controller also has both 3D maps.
    homeKeyDown = homeKeyDown && Has3DMaps();
    // The marker starts on the first cell with the first controller only;
    // later it stays where the live data put it (none while the engine
    // stands), a language change included.
    if (!bound) {
        bound = true;
        markerColumn = 1;
        markerRow = 1;
    }
    // The same controller bound again (another language) reports no change
    // of the tables it holds: its axes and locks stay. Another one starts
    // from the defaults, and its breakpoints can be edited only once it has
    // reported its axes, so an entered breakpoint is never sent along with
    // the default axis or another controller's.
    if (!sameController) {
        ResetAxes();
        std::fill(adaptationLocks.begin(), adaptationLocks.end(), 0);
    }
    Repaint();
}

void TGuiKorekcjaOdObrotow::ResetAxes()
{
    rpmAxis.clear();
    // Default RPM axis: 0, 500, 1000 and so on, one breakpoint per row.
    for (int i = 0; i < kRows; ++i)
        rpmAxis.push_back(kRpmStep * i);
    injectionTimeAxis.clear();
    // Without the axis table the time axis defaults to 0, 1, 2 and so on; with it the axis stays
    // empty, and its headers blank, until LoadInjectionTimeAxis fills it.
    if (!injectionTimeAxisTableParam)
        for (int i = 0; i < kColumns; ++i)
            injectionTimeAxis.push_back(i);
}

void TGuiKorekcjaOdObrotow::Process()
{
    if ((petrolTimeParam && petrolTimeParam->IsChanged()) || (rpmParam && rpmParam->IsChanged()) ||
        (Has3DMaps() && (petrolMap3D->IsChanged() || gasMap3D->IsChanged())))
        UpdateMarker();
    if (injectionTimeAxisTableParam && injectionTimeAxisTableParam->IsChanged())
        LoadInjectionTimeAxis();
    if (rpmAxisTableParam && rpmAxisTableParam->IsChanged())
        LoadRpmAxis();
    if (adaptationLockParam && adaptationLockParam->IsChanged())
        LoadLocks();
}

void TGuiKorekcjaOdObrotow::LoadInjectionTimeAxis()
{
    // Without v4 tables the axis keeps its values, but the grid still repaints.
    if (auto* const v4 = AxisTablesOf(controller.get()))
        injectionTimeAxis = v4->GetInjectionTimeAxis();
    Repaint();
}

void TGuiKorekcjaOdObrotow::LoadRpmAxis()
{
    if (auto* const v4 = AxisTablesOf(controller.get()))
        rpmAxis = v4->GetRpmAxis();
    Repaint();
}

void TGuiKorekcjaOdObrotow::LoadLocks()
{
    // Entries are truncated toward zero before the byte cast, so 1.7 locks the cell and 0.9 leaves
    // it unlocked.
    for (int i = 0; i < kColumns * kRows; ++i)
        adaptationLocks[static_cast<std::size_t>(i)]
            = static_cast<std::uint8_t>(std::trunc(adaptationLockParam->GetValueAt(static_cast<unsigned>(i))));
    Repaint();
}

void TGuiKorekcjaOdObrotow::RefreshCells()
{
    if (!map)
        return;
    for (int i = 0; i < kColumns * kRows; ++i) {
        const double value = map->GetPointY(i);
        // Each colour is taken from the cell's value against the map's current maximum and
        // minimum.
        cellColours[static_cast<std::size_t>(i)] = CorrectionGridColourOf(value, map->GetMaxY(), map->GetMinY());
    }
    Repaint();
}

void TGuiKorekcjaOdObrotow::UpdateMarker()
{
    const double time = petrolTimeParam ? petrolTimeParam->GetValue() : 0.0;
    const double rpm = rpmParam ? rpmParam->GetValue() : 0.0;
    const TGridCell cell = WorkingPointCell(injectionTimeAxis, rpmAxis, time, rpm, {kGridColumns - 1, kGridRows - 1});
    markerColumn = cell.column;
    markerRow = cell.row;
    // The deviation is recomputed at every marker move.
    UpdateDeviation();
    Repaint();
}

void TGuiKorekcjaOdObrotow::UpdateDeviation()
{
    // Reset first, so off gas the marker shows 0 rather than an old reading.
    markerDeviation = 0.0;
    // The deviation means something only while the engine runs on gas.
    if (!Has3DMaps() || !lpgValveParam || lpgValveParam->GetValue() != 1.0)
        return;
    // deviationSeen stays set once a valid reading has come, so from then on the marker text shows
    // a number, 0 while not on gas.
    if (deviationParam && deviationValidParam && deviationValidParam->GetValue() == 1.0) {
        deviationSeen = true;
        markerDeviation = std::clamp(deviationParam->GetValue(), -kDeviationShown, kDeviationShown);
    }
}

void TGuiKorekcjaOdObrotow::SetHomeKeyDown(bool down)
{
    // The Home overlay needs both 3D maps, and only a change of what is shown repaints.
    const bool shown = down && Has3DMaps();
    if (shown == homeKeyDown)
        return;
    homeKeyDown = shown;
    Repaint();
}

QString TGuiKorekcjaOdObrotow::DeviationText(int, int row) const
{
    // lround rounds halves away from zero: 12.5 shows 13 and -12.5 shows -13.
    return deviationSeen && !IsUncorrectedRow(row) ? QString::number(std::lround(markerDeviation)) : QString();
}

QColor TGuiKorekcjaOdObrotow::DeviationColour() const
{
    return CorrectionGridColourOf(markerDeviation, kDeviationScale, -kDeviationScale);
}

void TGuiKorekcjaOdObrotow::Repaint() const
{
    if (OnRepaint)
        OnRepaint();
}

QString TGuiKorekcjaOdObrotow::CellText(int column, int row) const
{
    // Uncorrected rows show blank cells but keep their RPM header in column 0.
    if (column > 0 && IsUncorrectedRow(row))
        return {};
    return CellValueText(column, row);
}

QString TGuiKorekcjaOdObrotow::CellValueText(int column, int row) const
{
    if (column == 0 && row == 0)
        return QStringLiteral("RPM\\[ms]");
    if (row == 0) {
        // The controller's breakpoints to a tenth of a millisecond; the
        // default axis in whole milliseconds.
        const int decimals = injectionTimeAxisTableParam ? 1 : 0;
        // Header column c shows breakpoint c - 1; columns past the axis' length stay blank.
        return column <= static_cast<int>(injectionTimeAxis.size())
                   ? gridLocale.toString(injectionTimeAxis[static_cast<std::size_t>(column - 1)], 'f', decimals)
                   : QString();
    }
    if (column == 0)
        return kRows - row < static_cast<int>(rpmAxis.size())
                   ? QString::number(std::lround(rpmAxis[static_cast<std::size_t>(kRows - row)]))
                   : QString();
    if (!map)
        return {};
    // Cell values are shown rounded to whole numbers.
    return QString::number(std::lround(map->GetPointY(MapIndex(column, row))));
}

bool TGuiKorekcjaOdObrotow::IsUncorrectedRow(int row) const
{
    // With 2 rows without corrections, the bottom two grid rows, kRows - 1 and kRows, are
    // uncorrected.
    return row > kRows - RowsWithoutCorrectionsOf(controller.get());
}

QColor TGuiKorekcjaOdObrotow::CellColour(int column, int row) const
{
    if (IsUncorrectedRow(row))
        return ToQColor(clBtnFace);
    return cellColours[static_cast<std::size_t>(MapIndex(column, row))];
}

bool TGuiKorekcjaOdObrotow::IsMarker(int column, int row) const
{
    // A marker on column or row 0 means none, so no cell is marked.
    return markerColumn > 0 && markerRow > 0 && column == markerColumn && row == markerRow;
}

bool TGuiKorekcjaOdObrotow::IsLocked(int column, int row) const
{
    return adaptationLocks[static_cast<std::size_t>(MapIndex(column, row))] != 0;
}

void TGuiKorekcjaOdObrotow::ClearControllerMap()
{
    TKontrolerZefo_v2* const applicationSide = ApplicationSideOf(controller.get());
    // Nothing is cleared without a v2 application side, a confirmation callback and a yes from it.
    if (applicationSide && editing.ConfirmClearAll && editing.ConfirmClearAll())
        applicationSide->ClearRpmCorrectionMap();
}

bool TGuiKorekcjaOdObrotow::CanEditHeader(int column, int row) const
{
    // Headers are editable only once the controller has reported full-length axes through v4
    // tables, so a breakpoint is never sent with a default axis.
    if (!injectionTimeAxisTableParam || !AxisTablesOf(controller.get()) ||
        injectionTimeAxis.size() != static_cast<std::size_t>(kColumns) ||
        rpmAxis.size() != static_cast<std::size_t>(kRows))
        return false;
    if (row == 0)
        return column >= 2 && column <= kColumns - 1;
    return column == 0 && row >= 2 && row <= kRows - 1;
}

bool TGuiKorekcjaOdObrotow::ApplyHeaderEdit(int column, int row, const QString& text)
{
    if (!CanEditHeader(column, row))
        return false;
    const bool timeHeader = row == 0;
    std::vector<double>& axis = timeHeader ? injectionTimeAxis : rpmAxis;
    // RPM headers count upward from the bottom row, as in CellValueText.
    const auto i = static_cast<std::size_t>(timeHeader ? column - 1 : kRows - row);
    const double gap = timeHeader ? kInjectionTimeGap : kRpmGap;
    double entered = axis[i];
    // Empty or unparsable text keeps the current breakpoint, which is still clamped and sent
    // below.
    if (!text.trimmed().isEmpty()) {
        const std::optional<double> typed = ParseBreakpoint(text, gridLocale);
        if (typed)
            entered = *typed;
        else // the fitter is told, and Enter goes on with the breakpoint the header has
            zefo::ReportException(QStringLiteral("\"%1\" is not a number.").arg(text));
    }
    // Kept at least one gap from both neighbours: between 1000 and 1500 on the RPM axis, 1480
    // becomes 1400 and 900 becomes 1100; neighbours closer than two gaps let the upper bound win.
    axis[i] = std::min(std::max(entered, axis[i - 1] + gap), axis[i + 1] - gap);
    // CanEditHeader has already checked that these v4 tables exist.
    TKontrolerZefo_v4* const v4 = AxisTablesOf(controller.get());
    if (timeHeader)
        v4->SetInjectionTimeAxisTable(axis);
    else
        v4->SetRpmAxisTable(axis);
    // The marker's cell depends on the axes, so it is placed again.
    UpdateMarker();
    return true;
}

void TGuiKorekcjaOdObrotow::SetAdaptationLocked(const TGridSelection& selection, bool locked)
{
    if (!adaptationLockParam)
        return;
    // The selection is limited to value cells, leaving out the headers.
    const int left = std::max(selection.left, 1);
    const int top = std::max(selection.top, 1);
    const int right = std::min(selection.right, kColumns);
    const int bottom = std::min(selection.bottom, kRows);
    // The map's selection is set to the locked block in map row order, as in TMapGridEditing.
    if (map) {
        map->ClearSelection();
        map->SelectRange(left - 1, kRows - bottom, right - 1, kRows - top);
    }
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            adaptationLocks[static_cast<std::size_t>(MapIndex(column, row))] = locked ? 1 : 0;
    // The whole lock table is written each time, not only the changed cells.
    for (int i = 0; i < kColumns * kRows; ++i)
        adaptationLockParam->SetValueAt(static_cast<unsigned>(i), adaptationLocks[static_cast<std::size_t>(i)]);
    Repaint();
}

bool TGuiKorekcjaOdObrotow::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, TGridSelection& selection,
                                      bool changeNeighbours)
{
    // The marker is passed so Space can select its cell.
    return editing.OnKeyDown(key, modifiers, selection, changeNeighbours, {markerColumn, markerRow});
}

QString TGuiKorekcjaOdObrotow::Copy(const TGridSelection& selection) const
{
    // CellValueText, unlike CellText, also gives the values of uncorrected rows, so they are
    // copied too.
    return editing.Copy(selection, [this](int column, int row) { return CellValueText(column, row); });
}

bool TGuiKorekcjaOdObrotow::Paste(const QString& text, const TGridSelection& selection)
{
    // Pasted numbers are read with the grid's own locale, the one its cells are shown in.
    return editing.Paste(text, selection, gridLocale);
}

} // namespace zefo::maps
