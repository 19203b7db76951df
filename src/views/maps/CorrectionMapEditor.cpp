/*
 * Keeps the controller's RPM correction map and the editable surface in step. Bind looks up the
 * controller's parameters and loads the map on its axes. Refresh follows each report, reloading
 * cells, axes or held rows as needed. Each edit of the cells restarts a one-second countdown; when
 * it expires, the cells outside the held rows are written back and an echo is marked as pending.
 * The rest derives what the map chart draws: palette levels for cells and the working point on the
 * surface.
 */
#include "CorrectionMapEditor.h"

#include "ControllerParameters.h"
#include "EditableMapPoint.h"
#include "GenerationNumbers.h"
#include "KontrolerZefo_v4.h"
#include "LibLinia.h"
#include "MapSurfaces.h"
#include "VZParVector.h"
#include "VirtualZefoInterfaces.h"
#include "AZefo_v2.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zefo::maps {

namespace {

constexpr unsigned kRpmCorrectionMap = 1210;
constexpr unsigned kCorrectionTimeAxis = 705;
constexpr unsigned kCorrectionRpmAxis = 706;
constexpr unsigned kCylinderPetrolTime = 1001;
using zefo::gen::kRpm;
constexpr double kLastColumnTime = 25.0;
constexpr double kLastRowRpm = 6000.0;
constexpr double kRowRpmStep = 500.0;
constexpr double kLowestCorrection = -50.0;
constexpr double kHighestCorrection = 50.0;
constexpr double kStartCursorTime = 10.0;
constexpr double kStartCursorRpm = 3000.0;
constexpr double kSmallStep = 1.0;
constexpr double kLargeStep = 10.0;
// The working-point marker floats this far above the surface.
constexpr double kAboveSurface = 0.001;
// A cell takes the next level once the mean of its corners passes this.
constexpr double kLevelThreshold = 0.2;

// A missing parameter reads as 0.
double ValueOf(const TAVirtualZefoScalarParam* parameter) { return parameter ? parameter->GetValue() : 0.0; }

// A missing parameter never counts as changed.
bool HasChanged(const TAVirtualZefoScalarParam* parameter) { return parameter && parameter->IsChanged(); }

// Gives 26 columns from 0 to 25 ms in 1 ms steps (c = 25 gives 25 x 25 / 25 = 25) and 13 rows from
// 0 to 6000 rpm in 500 rpm steps.
TCorrectionAxes UniformAxes()
{
    TCorrectionAxes uniform;
    for (std::int32_t c = 0; c < TCorrectionMapEditor::kColumns; ++c)
        uniform.columns.push_back(kLastColumnTime * c / (TCorrectionMapEditor::kColumns - 1));
    for (std::int32_t r = 0; r < TCorrectionMapEditor::kRows; ++r)
        uniform.rows.push_back(kRowRpmStep * r);
    return uniform;
}

} // namespace

TCorrectionAxes CorrectionAxesOf(TAVirtualZefo* controller)
{
    TCorrectionAxes result = UniformAxes();
    // A null controller or any failed cast keeps the uniform axes.
    auto* const definition = dynamic_cast<TAZefo_v2*>(controller);
    auto* const kontroler = definition ? dynamic_cast<TKontrolerZefo_v4*>(definition->GetKontroler()) : nullptr;
    if (!kontroler)
        return result;
    std::vector<double> columns = kontroler->GetInjectionTimeAxis();
    std::vector<double> rows = kontroler->GetRpmAxis();
    // The controller's tables replace the axes only when both match the 26 by 13 grid, so
    // ApplyAxes can index every column and row.
    if (columns.size() == result.columns.size() && rows.size() == result.rows.size()) {
        result.columns = std::move(columns);
        result.rows = std::move(rows);
    }
    return result;
}

std::int32_t RowsWithoutCorrectionsOf(TAVirtualZefo* controller)
{
    // The controller's side holds those rows' cells against every set of the
    // map; the editors follow what it holds.
    const auto* const map = controller ? dynamic_cast<const CellVectorParam*>(ScalarOf(*controller, kRpmCorrectionMap))
                                       : nullptr;
    std::int32_t rows = 0;
    // Counts leading rows whose first cell is held and stops at the first that is not: with cells
    // 0 and 26 held and 52 not, the count is 2. A null controller, or a map that is not a
    // CellVectorParam, gives 0.
    while (map && rows < TCorrectionMapEditor::kRows
           && map->IsHeld(static_cast<std::size_t>(rows * TCorrectionMapEditor::kColumns)))
        ++rows;
    return rows;
}

TCorrectionMapEditor::TCorrectionMapEditor() : axes(UniformAxes())
{
    writeTimer.SetInterval(kWriteDelayMs);
    writeTimer.SetEnabled(false);
    writeTimer.OnTimer = [this] { WriteMap(); };
    map.SetResolutionX(0.0, kLastColumnTime, kColumns);
    map.SetResolutionZ(0.0, kLastRowRpm, kRows);
    map.SetResolutionY(kLowestCorrection, kHighestCorrection);
    // Creates one point for each of the 338 cells; index n stands at column n % 26, row n / 26.
    for (std::int32_t n = 0; n < kPoints; ++n)
        map.CreatePoint();
    // There is no controller yet, so this lays the points on the uniform axes without loading
    // values.
    ApplyAxes(false);
    // Only an edit of the cells starts the countdown of a write: new axes or
    // new references move the surface but leave the controller's map as it is.
    map.OnValuesChanged.Add(this, &TCorrectionMapEditor::RestartWrite);
}

TCorrectionMapEditor::~TCorrectionMapEditor() = default;

void TCorrectionMapEditor::Bind(TAVirtualZefo& newController)
{
    controller = &newController;
    // A parameter the controller lacks stays null, and every use checks for that.
    parCorrectionPetrolTime = ScalarOf(newController, kCylinderPetrolTime);
    parCorrectionRpm = ScalarOf(newController, kRpm);
    parCorrectionTimeAxis = ScalarOf(newController, kCorrectionTimeAxis);
    parCorrectionRpmAxis = ScalarOf(newController, kCorrectionRpmAxis);
    parRpmCorrectionMap = ScalarOf(newController, kRpmCorrectionMap);
    HoldRowsWithoutCorrections();
    ApplyAxes(true);
    map.SetCursorAt(kStartCursorTime, kStartCursorRpm);
    // Comes after loading, so no countdown still running from before binding fires against the new
    // controller's parameters.
    StopWrites();
}

void TCorrectionMapEditor::StopWrites()
{
    writeTimer.SetEnabled(false);
    writePending = false;
}

void TCorrectionMapEditor::ApplyAxes(bool loadValues)
{
    axes = CorrectionAxesOf(controller);
    for (std::int32_t n = 0; n < kPoints; ++n) {
        TEditableMapPoint* const point = map.GetPoint(n % kColumns, n / kColumns);
        point->SetX(axes.columns[static_cast<std::size_t>(n % kColumns)]);
        point->SetZ(axes.rows[static_cast<std::size_t>(n / kColumns)]);
    }
    if (loadValues)
        LoadValues();
    map.RecomputeCorrectedValues();
}

void TCorrectionMapEditor::LoadValues()
{
    if (!parRpmCorrectionMap)
        return;
    // A map with fewer values than points loads only those values; the remaining points keep their
    // heights.
    const std::int32_t count = std::min<std::int32_t>(kPoints, parRpmCorrectionMap->GetValueCount());
    for (std::int32_t n = 0; n < count; ++n)
        map.GetPoint(n % kColumns, n / kColumns)->SetY(parRpmCorrectionMap->GetValueAt(static_cast<unsigned>(n)));
}

void TCorrectionMapEditor::HoldRowsWithoutCorrections() { map.HoldFirstRows(RowsWithoutCorrectionsOf(controller)); }

TCorrectionMapEditor::TRefreshResult TCorrectionMapEditor::Refresh()
{
    TRefreshResult result;
    // The board is known only once the controller has told it.
    const std::int32_t held = map.GetHeldRows();
    HoldRowsWithoutCorrections();
    // Held rows are reread on every refresh and compared with the count from before.
    result.heldRowsChanged = map.GetHeldRows() != held;
    if (HasChanged(parRpmCorrectionMap)) {
        // The echo of a write is loaded too: the controller keeps a correction
        // in steps of its raw byte, and the cells are to show the step it
        // keeps, not the edit's value between two steps. The points keep the
        // axes they stand on; only the values reload.
        LoadValues();
        map.NotifyAll();
        result.reloaded = true;
        // A report while an edit waits replaces the edit; the reload itself
        // is no edit to write.
        writeTimer.SetEnabled(false);
        writePending = false;
    }
    // The working point moves when either the injection time or the engine speed was reported.
    result.workingPointMoved = HasChanged(parCorrectionPetrolTime) || HasChanged(parCorrectionRpm);
    // Both axis parameters must exist; a change in either one reloads the axes and the cells
    // together.
    if (parCorrectionTimeAxis && parCorrectionRpmAxis
        && (parCorrectionTimeAxis->IsChanged() || parCorrectionRpmAxis->IsChanged())) {
        // The cells come with the axes as the controller keeps them.
        ApplyAxes(true);
        result.axesChanged = true;
    }
    return result;
}

// Disabling and then enabling reruns the whole 1000 ms from the latest edit, so a burst of edits
// leads to a single write.
void TCorrectionMapEditor::RestartWrite() { RestartCountdown(writeTimer); }

void TCorrectionMapEditor::WriteMap()
{
    writeTimer.SetEnabled(false);
    // Set even when the map parameter is missing; Refresh clears it when the controller reports
    // the map.
    writePending = true;
    if (!parRpmCorrectionMap)
        return;
    // A held row is left as the controller gave it.
    const std::int32_t count = std::min<std::int32_t>(kPoints, parRpmCorrectionMap->GetValueCount());
    // Writing starts at the first unheld row: with one held row, at index 26.
    for (std::int32_t n = map.GetHeldRows() * kColumns; n < count; ++n)
        parRpmCorrectionMap->SetValueAt(static_cast<unsigned>(n), map.GetPointY(n));
}

void TCorrectionMapEditor::UpdateReferences(const TLibLinia& multiplierLine)
{
    std::vector<double> references;
    // Gives one reference per column: the line's value at the index XToIndex returns for the
    // column's time, held within the line. An empty line (count 0, lastIndex -1) clamps to index 0
    // and yields 0 for every column.
    const std::int32_t lastIndex = multiplierLine.GetCount() - 1;
    for (const double time : axes.columns) {
        const std::int32_t i = std::clamp(multiplierLine.XToIndex(time), 0, std::max(lastIndex, 0));
        references.push_back(lastIndex >= 0 ? multiplierLine.GetValue(static_cast<std::uint32_t>(i)) : 0.0);
    }
    map.SetReferencePoints(references);
}

bool TCorrectionMapEditor::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool feathered)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    bool handled = false;
    // Delete sets every selected cell to 0, whether or not Control is held.
    if (key == Qt::Key_Delete) {
        map.SetSelectedY(0.0);
        handled = true;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        // Control with Up or Down steps the selection by 1, or by 10 with Shift. The feathered key
        // catcher uses the increase and decrease calls instead of add and subtract.
        const double step = shift ? kLargeStep : kSmallStep;
        if (key == Qt::Key_Up) {
            feathered ? map.IncreaseSelected(step) : map.AddToSelected(step);
            handled = true;
        } else if (key == Qt::Key_Down) {
            feathered ? map.DecreaseSelected(step) : map.SubtractFromSelected(step);
            handled = true;
        }
    } else {
        // Every plain key ends a range extension unless Shift holds it, Space
        // too: a Space after Shift+arrow starts again from a single cell.
        shift ? map.BeginExtendSelection() : map.EndExtendSelection();
        // Arrows move the cursor only without Control, so Control with Left or Right is not
        // treated as the map's key.
        handled = MoveCursor(key) || handled;
    }
    // Space, with or without Control, puts the cursor on the working point and starts a range from
    // there.
    if (key == Qt::Key_Space) {
        const TCorrectionWorkingPoint working = WorkingPoint();
        map.SetCursorAt(working.time, working.rpm);
        map.BeginExtendSelection();
        handled = true;
    }
    return handled;
}

bool TCorrectionMapEditor::MoveCursor(int key)
{
    switch (key) {
    case Qt::Key_Left:
        map.CursorLeft();
        return true;
    case Qt::Key_Right:
        map.CursorRight();
        return true;
    case Qt::Key_Up:
        map.CursorUp();
        return true;
    case Qt::Key_Down:
        map.CursorDown();
        return true;
    default:
        return false;
    }
}

std::int32_t TCorrectionMapEditor::CorrectionColourLevel(double value, double maximum, double minimum)
{
    // Rounds the value half away from zero, scales it by 26 / (maximum - minimum) and truncates.
    // Any rounded value beyond ±0.9 is then pushed one level outward, so only corrections that
    // round to 0 stay near-white. With bounds 50 and -50: 3.4 rounds to 3, and 3 x 0.26 = 0.78
    // truncates to 0, becomes 1 and gives 14. A value of 0.4 gives 13. A value of 50 gives 13 + 1
    // = 14, clamped to 13, so 26.
    const double scale = 2.0 * kHalfLevels / (maximum - minimum);
    const double rounded = value > 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5);
    auto level = static_cast<std::int32_t>(std::trunc(rounded * scale));
    if (rounded > 0.9)
        ++level;
    if (rounded < -0.9)
        --level;
    return kHalfLevels + std::clamp(level, -kHalfLevels, kHalfLevels);
}

bool TCorrectionMapEditor::IsUncorrectedCell(const std::array<int, 4>& corners) const
{
    // A corner's row is its index divided by 26.
    return std::any_of(corners.begin(), corners.end(),
                       [this](int corner) { return corner / kColumns < map.GetHeldRows(); });
}

std::vector<std::int32_t> TCorrectionMapEditor::CellPaletteIndices() const
{
    std::vector<std::int32_t> level(kPoints);
    for (std::int32_t n = 0; n < kPoints; ++n)
        level[static_cast<std::size_t>(n)]
            = CorrectionColourLevel(map.GetPointY(n), map.GetMaxY(), map.GetMinY()) - kHalfLevels;
    // Cells of row 0 and the last point are never visited, so they stay near-white.
    std::vector<std::int32_t> cells(kPoints, kHalfLevels);
    for (std::int32_t n = kColumns; n < kPoints - 1; ++n) {
        const std::array<int, 4> corners = CellCornerIndices(n, kColumns);
        if (IsUncorrectedCell(corners)) {
            cells[static_cast<std::size_t>(n)] = kUncorrectedCell;
            continue;
        }
        double mean = 0;
        for (const int corner : corners)
            mean += level[static_cast<std::size_t>(corner)] * 0.25;
        // Levels are whole numbers, so the mean is a multiple of 0.25 and any nonzero mean passes
        // the threshold. For example, {1, 0, 0, 0} averages 0.25 and gives level 1, {-1, 0, 0, 0}
        // gives -1, and {2, 1, 1, 1} averages 1.25 and gives 2.
        std::int32_t cell = 0;
        if (mean > kLevelThreshold)
            cell = static_cast<std::int32_t>(std::ceil(mean));
        else if (mean < -kLevelThreshold)
            cell = static_cast<std::int32_t>(std::floor(mean));
        cells[static_cast<std::size_t>(n)] = kHalfLevels + cell;
    }
    return cells;
}

TCorrectionWorkingPoint TCorrectionMapEditor::WorkingPoint() const
{
    // Each value is held between 0 and the largest coordinate among the points, so the marker
    // stays over the surface.
    const double time = std::max(std::min(ValueOf(parCorrectionPetrolTime), map.GetMaxX()), 0.0);
    const double rpm = std::max(std::min(ValueOf(parCorrectionRpm), map.GetMaxZ()), 0.0);
    return {time, rpm, map.GetCorrectedYAt(time, rpm) + kAboveSurface};
}

} // namespace zefo::maps
