/*
 * Shows the lambda-probe emulation map as a grid of percent values and keeps it in step with the
 * controller's parameter. Key, clipboard and clear edits change an editable map of one point per
 * cell. Each change restarts a one-second countdown, and when it runs out every cell's percent
 * goes to the controller as a level. Process polls that countdown and reloads the map from the
 * controller unless the report only echoes the last write. It also moves the working-point marker
 * when injection time or engine speed changes.
 */
#include "GuiMapaEmulacjiLambda.h"

#include "ControllerParameters.h"
#include "CorrectionGrid.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zefo::maps {

namespace {

// 0.8 percent is 0.01 of the level because of 80 percent per level; kShiftStep's 8.0 is likewise
// 0.1 of the level.
constexpr double kStep = 0.8; // 0.01 of the parameter's level
constexpr double kShiftStep = 8.0;
constexpr double kColumnSpacing = 2.0;
constexpr double kRowSpacing = 500.0;
constexpr double kMinimumPercent = 0.0;
constexpr double kMaximumPercent = 100.0;
constexpr double kMiddlePercent = 50.0;
constexpr int kDecimals = 1;
// Only half of it is used, as the tolerance in IsEchoOfWrite: 1.25 / 256 / 2 is about 0.00244.
constexpr double kLevelStep = 1.25 / 256;

} // namespace

const std::array<double, TGuiMapaEmulacjiLambda::kColumns> TGuiMapaEmulacjiLambda::kTimeAxis = {
    0, 1.5, 2, 2.5, 3, 3.5, 4, 5, 6, 8, 10, 12, 14};
const std::array<double, TGuiMapaEmulacjiLambda::kRows> TGuiMapaEmulacjiLambda::kRpmAxis = {
    0, 1000, 1400, 1800, 2000, 2200, 2400, 2600, 2800, 3000, 3500, 4000};

TGuiMapaEmulacjiLambda::TGuiMapaEmulacjiLambda() : editing(kColumns, kRows, {kStep, kShiftStep})
{
    // The map's own X and Z run over evenly spaced indexes (0 .. 24 and 0 .. 5500), not the real
    // axes; the real axis values reach the user only through the header texts from kTimeAxis and
    // kRpmAxis.
    map.SetResolutionX(0.0, kColumnSpacing * (kColumns - 1), kColumns);
    map.SetResolutionZ(0.0, kRowSpacing * (kRows - 1), kRows);
    map.SetResolutionY(kMinimumPercent, kMaximumPercent);
    // Point i sits at map column i % 13 and map row i / 13, so mapPoints[i] matches the
    // parameter's value i in LoadMap and WriteMap.
    for (int i = 0; i < kColumns * kRows; ++i) {
        TEditableMapPoint& point = map.CreatePoint();
        point.SetX(kColumnSpacing * (i % kColumns));
        point.SetZ(kRowSpacing * (i / kColumns));
        point.SetY(0.0);
        mapPoints.push_back(&point);
    }
    editing.SetMap(&map);
    mapTimer.SetEnabled(false);
    mapTimer.SetInterval(kWriteDelayMs);
    mapTimer.OnTimer = [this] { WriteMap(); };
    map.OnValuesChanged.Add(this, &TGuiMapaEmulacjiLambda::RestartWrite);
}

TGuiMapaEmulacjiLambda::~TGuiMapaEmulacjiLambda() = default;

void TGuiMapaEmulacjiLambda::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& newController)
{
    controller = newController;
    petrolTimeParam = controller ? ScalarOf(*controller, kPetrolTimeNumber) : nullptr;
    rpmParam = controller ? ScalarOf(*controller, kRpmNumber) : nullptr;
    mapParam = controller ? ScalarOf(*controller, kMapNumber) : nullptr;
    markerColumn = 1;
    markerRow = 1;
    // An edit still counting down was made for the controller before: it is
    // dropped, and the grid shows this one's values.
    const bool edited = mapTimer.GetEnabled();
    mapTimer.SetEnabled(false);
    reloadSuppressed = false;
    // The map is reloaded here only when a pending edit was dropped; otherwise the new
    // controller's values arrive with its next change report in Process.
    if (edited && mapParam)
        LoadMap();
    OnCellsChanged.Fire(nullptr);
}

void TGuiMapaEmulacjiLambda::Process()
{
    // Polled first, so a write that falls due in this tick sets `written` and reloadSuppressed
    // before the change check below.
    mapTimer.Poll();
    // The echo of the program's own write is not loaded: the map already
    // holds it, and an edit made since keeps counting down. Any other report
    // replaces the map.
    if (mapParam && mapParam->IsChanged() && !(reloadSuppressed && IsEchoOfWrite()))
        LoadMap();
    if ((petrolTimeParam && petrolTimeParam->IsChanged()) || (rpmParam && rpmParam->IsChanged()))
        UpdateMarker();
}

void TGuiMapaEmulacjiLambda::LoadMap()
{
    for (int i = 0; i < kColumns * kRows; ++i)
        mapPoints[static_cast<std::size_t>(i)]->SetY(mapParam->GetValueAt(static_cast<unsigned>(i)) * kPercentPerLevel);
    map.NotifyAll();
    // What was just read is not written back.
    mapTimer.SetEnabled(false);
    reloadSuppressed = false;
    OnCellsChanged.Fire(nullptr);
}

bool TGuiMapaEmulacjiLambda::IsEchoOfWrite() const
{
    // `written` has all 156 entries here, because reloadSuppressed, the caller's condition, is set
    // only by WriteMap after filling it.
    const double tolerance = kLevelStep / 2;
    for (int i = 0; i < kColumns * kRows; ++i)
        if (std::abs(mapParam->GetValueAt(static_cast<unsigned>(i)) - written[static_cast<std::size_t>(i)]) > tolerance)
            return false;
    return true;
}

void TGuiMapaEmulacjiLambda::RestartWrite()
{
    // Every change restarts the countdown, so the write happens kWriteDelayMs after the last
    // change of a burst.
    RestartCountdown(mapTimer);
    OnCellsChanged.Fire(nullptr);
}

void TGuiMapaEmulacjiLambda::WriteMap()
{
    mapTimer.SetEnabled(false);
    // Without the parameter the edit is dropped and reloadSuppressed stays as it was.
    if (!mapParam)
        return;
    written.assign(static_cast<std::size_t>(kColumns * kRows), 0.0);
    for (int i = 0; i < kColumns * kRows; ++i) {
        // Percent goes back to level: 50 % / 80 = 0.625.
        written[static_cast<std::size_t>(i)] = mapPoints[static_cast<std::size_t>(i)]->GetY() / kPercentPerLevel;
        mapParam->SetValueAt(static_cast<unsigned>(i), written[static_cast<std::size_t>(i)]);
    }
    reloadSuppressed = true;
}

void TGuiMapaEmulacjiLambda::UpdateMarker()
{
    const double time = petrolTimeParam ? petrolTimeParam->GetValue() : 0.0;
    const double rpm = rpmParam ? rpmParam->GetValue() : 0.0;
    const TGridCell cell = WorkingPointCell(kTimeAxis, kRpmAxis, time, rpm, {kGridColumns - 1, kGridRows - 1});
    markerColumn = cell.column;
    markerRow = cell.row;
    OnCellsChanged.Fire(nullptr);
}

TEditableMapPoint& TGuiMapaEmulacjiLambda::PointOfCell(int column, int row) const
{
    // Example: grid cell (1, 1), the top-left data cell, gives (12 - 1) * 13 + 0 = 143, the first
    // point of map row 11, the 4000 rpm row.
    return *mapPoints.at(static_cast<std::size_t>((kRows - row) * kColumns + column - 1));
}

QString TGuiMapaEmulacjiLambda::CellText(int column, int row) const
{
    if (column == 0 && row == 0)
        return QStringLiteral("RPM\\[ms]");
    if (row == 0)
        return gridLocale.toString(kTimeAxis[static_cast<std::size_t>(column - 1)]);
    if (column == 0)
        return QString::number(kRpmAxis[static_cast<std::size_t>(kRows - row)]);
    return gridLocale.toString(PointOfCell(column, row).GetY(), 'f', kDecimals);
}

QColor TGuiMapaEmulacjiLambda::CellColour(int column, int row) const
{
    // The colour is centred on 50 %: 75 % gives an offset of 25 within ±50, and 0 % gives -50, the
    // lower bound.
    const double offset = PointOfCell(column, row).GetY() - kMiddlePercent;
    const double half = kMaximumPercent - kMiddlePercent;
    return CorrectionGridColourOf(offset, half, -half);
}

bool TGuiMapaEmulacjiLambda::IsMarker(int column, int row) const
{
    // A zero column or row never matches any cell, so no cell is marked.
    return markerColumn > 0 && markerRow > 0 && column == markerColumn && row == markerRow;
}

bool TGuiMapaEmulacjiLambda::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, TGridSelection& selection)
{
    return editing.OnKeyDown(key, modifiers, selection, changeNeighbours, {markerColumn, markerRow});
}

QString TGuiMapaEmulacjiLambda::Copy(const TGridSelection& selection) const
{
    // Copies the texts as shown, with one decimal and a decimal comma.
    return editing.Copy(selection, [this](int column, int row) { return CellText(column, row); });
}

bool TGuiMapaEmulacjiLambda::Paste(const QString& text, const TGridSelection& selection)
{
    // Numbers are parsed in the grid's locale, so pasted values need the decimal comma that Copy
    // writes.
    return editing.Paste(text, selection, gridLocale);
}

void TGuiMapaEmulacjiLambda::Clear()
{
    for (TEditableMapPoint* point : mapPoints)
        point->SetY(0.0);
    map.NotifyAll();
}

} // namespace zefo::maps
