#include "GuiKorekcjaOdObrotow.h"

#include "ControllerParameters.h"
#include "CorrectionGrid.h"
#include "CorrectionMapEditor.h"
#include "EditableMap_v2.h"
#include "KontrolerZefo_v4.h"
#include "TColor.h"
#include "Zefo_v2.h"

#include <algorithm>
#include <cmath>

namespace zefo::maps {

namespace {

constexpr unsigned kPetrolTime = 1010;
constexpr unsigned kRpm = 1030;
constexpr unsigned kInjectionTimeAxisTable = 705;
constexpr unsigned kRpmAxisTable = 706;
constexpr unsigned kAdaptationLocks = 1230;
constexpr double kRpmStep = 500.0;

TKontrolerZefo_v2* ApplicationSideOf(TAVirtualZefo* controller)
{
    auto* const definition = dynamic_cast<TZefo_v2*>(controller);
    return definition ? definition->GetKontrolerZefo() : nullptr;
}

} // namespace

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
    if (map)
        map->OnCorrectedValuesChanged.Remove(this, &TGuiKorekcjaOdObrotow::RefreshCells);
    map = correctionMap;
    editing.SetMap(map);
    if (map)
        map->OnCorrectedValuesChanged.Add(this, &TGuiKorekcjaOdObrotow::RefreshCells);
    RefreshCells();
}

void TGuiKorekcjaOdObrotow::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& newController)
{
    controller = newController;
    const auto scalar = [this](unsigned number) { return controller ? ScalarOf(*controller, number) : nullptr; };
    petrolTimeParam = scalar(kPetrolTime);
    rpmParam = scalar(kRpm);
    injectionTimeAxisTableParam = scalar(kInjectionTimeAxisTable);
    rpmAxisTableParam = scalar(kRpmAxisTable);
    adaptationLockParam = scalar(kAdaptationLocks);
    TKontrolerZefo_v2* const applicationSide = ApplicationSideOf(controller.get());
    lambdaEmulation = applicationSide && applicationSide->IsLambdaEmulationAvailable();
    markerColumn = 1;
    markerRow = 1;
    rpmAxis.clear();
    for (int i = 0; i < kRows; ++i)
        rpmAxis.push_back(kRpmStep * i);
    // With the axis tables the column breakpoints come from the controller
    // on the next refreshes.
    if (!injectionTimeAxisTableParam) {
        injectionTimeAxis.clear();
        for (int i = 0; i < kColumns; ++i)
            injectionTimeAxis.push_back(i);
    }
    Repaint();
}

void TGuiKorekcjaOdObrotow::Process()
{
    if ((petrolTimeParam && petrolTimeParam->IsChanged()) || (rpmParam && rpmParam->IsChanged()))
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
    if (auto* const v4 = dynamic_cast<TKontrolerZefo_v4*>(ApplicationSideOf(controller.get())))
        injectionTimeAxis = v4->GetInjectionTimeAxis();
    Repaint();
}

void TGuiKorekcjaOdObrotow::LoadRpmAxis()
{
    if (auto* const v4 = dynamic_cast<TKontrolerZefo_v4*>(ApplicationSideOf(controller.get())))
        rpmAxis = v4->GetRpmAxis();
    Repaint();
}

void TGuiKorekcjaOdObrotow::LoadLocks()
{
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
        cellColours[static_cast<std::size_t>(i)] = CorrectionGridColours()[static_cast<std::size_t>(
            TCorrectionMapEditor::CorrectionColourLevel(value, map->GetMaxY(), map->GetMinY()))];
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
    Repaint();
}

void TGuiKorekcjaOdObrotow::Repaint() const
{
    if (OnRepaint)
        OnRepaint();
}

QString TGuiKorekcjaOdObrotow::CellText(int column, int row) const
{
    if (column == 0 && row == 0)
        return QStringLiteral("RPM\\[ms]");
    if (row == 0)
        return column <= static_cast<int>(injectionTimeAxis.size())
                   ? gridLocale.toString(injectionTimeAxis[static_cast<std::size_t>(column - 1)], 'f', 1)
                   : QString();
    if (column == 0)
        return kRows - row < static_cast<int>(rpmAxis.size())
                   ? QString::number(std::lround(rpmAxis[static_cast<std::size_t>(kRows - row)]))
                   : QString();
    if (!map || (lambdaEmulation && row == kRows))
        return {};
    return QString::number(std::lround(map->GetPointY(MapIndex(column, row))));
}

QColor TGuiKorekcjaOdObrotow::CellColour(int column, int row) const
{
    // Where the controller emulates the lambda probe, the lowest engine
    // speed is not corrected.
    if (lambdaEmulation && row == kRows)
        return ToQColor(clBtnFace);
    return cellColours[static_cast<std::size_t>(MapIndex(column, row))];
}

bool TGuiKorekcjaOdObrotow::IsMarker(int column, int row) const
{
    return markerColumn > 0 && markerRow > 0 && column == markerColumn && row == markerRow;
}

bool TGuiKorekcjaOdObrotow::IsLocked(int column, int row) const
{
    return adaptationLocks[static_cast<std::size_t>(MapIndex(column, row))] != 0;
}

void TGuiKorekcjaOdObrotow::ClearControllerMap()
{
    TKontrolerZefo_v2* const applicationSide = ApplicationSideOf(controller.get());
    if (applicationSide && editing.ConfirmClearAll && editing.ConfirmClearAll())
        applicationSide->ClearRpmCorrectionMap();
}

bool TGuiKorekcjaOdObrotow::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, TGridSelection& selection,
                                      bool changeNeighbours)
{
    return editing.OnKeyDown(key, modifiers, selection, changeNeighbours, {markerColumn, markerRow});
}

QString TGuiKorekcjaOdObrotow::Copy(const TGridSelection& selection) const
{
    return editing.Copy(selection, [this](int column, int row) { return CellText(column, row); });
}

bool TGuiKorekcjaOdObrotow::Paste(const QString& text, const TGridSelection& selection)
{
    return editing.Paste(text, selection, gridLocale);
}

} // namespace zefo::maps
