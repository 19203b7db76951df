#include "GuiMapaEmulacjiLambda.h"

#include "ControllerParameters.h"
#include "CorrectionGrid.h"
#include "CorrectionMapEditor.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zefo::maps {

namespace {

constexpr double kStep = 0.8; // 0.01 of the parameter's level
constexpr double kShiftStep = 8.0;
constexpr double kColumnSpacing = 2.0;
constexpr double kRowSpacing = 500.0;
constexpr double kMinimumPercent = 0.0;
constexpr double kMaximumPercent = 100.0;
constexpr double kMiddlePercent = 50.0;
constexpr int kDecimals = 1;
constexpr double kLevelStep = 1.25 / 256;

// One clipboard line split at TABs; a field in double quotes may hold TABs,
// and two double quotes in it stand for one. An empty last field (the TAB
// that ends a copied line) is dropped.
QStringList SplitDelimited(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
        } else if (c == QLatin1Char('\t')) {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.isEmpty())
        fields.push_back(field);
    return fields;
}

} // namespace

const std::array<double, TGuiMapaEmulacjiLambda::kColumns> TGuiMapaEmulacjiLambda::kTimeAxis = {
    0, 1.5, 2, 2.5, 3, 3.5, 4, 5, 6, 8, 10, 12, 14};
const std::array<double, TGuiMapaEmulacjiLambda::kRows> TGuiMapaEmulacjiLambda::kRpmAxis = {
    0, 1000, 1400, 1800, 2000, 2200, 2400, 2600, 2800, 3000, 3500, 4000};

TGuiMapaEmulacjiLambda::TGuiMapaEmulacjiLambda()
{
    map.SetResolutionX(0.0, kColumnSpacing * (kColumns - 1), kColumns);
    map.SetResolutionZ(0.0, kRowSpacing * (kRows - 1), kRows);
    map.SetResolutionY(kMinimumPercent, kMaximumPercent);
    for (int i = 0; i < kColumns * kRows; ++i) {
        TEditableMapPoint& point = map.CreatePoint();
        point.SetX(kColumnSpacing * (i % kColumns));
        point.SetZ(kRowSpacing * (i / kColumns));
        point.SetY(0.0);
        mapPoints.push_back(&point);
    }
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
    // An edit still counting down was made for the controller before.
    mapTimer.SetEnabled(false);
    reloadSuppressed = false;
    OnCellsChanged.Fire(nullptr);
}

void TGuiMapaEmulacjiLambda::Process()
{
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
    const double tolerance = kLevelStep / 2;
    for (int i = 0; i < kColumns * kRows; ++i)
        if (std::abs(mapParam->GetValueAt(static_cast<unsigned>(i)) - written[static_cast<std::size_t>(i)]) > tolerance)
            return false;
    return true;
}

void TGuiMapaEmulacjiLambda::RestartWrite()
{
    RestartCountdown(mapTimer);
    OnCellsChanged.Fire(nullptr);
}

void TGuiMapaEmulacjiLambda::WriteMap()
{
    mapTimer.SetEnabled(false);
    if (!mapParam)
        return;
    written.assign(static_cast<std::size_t>(kColumns * kRows), 0.0);
    for (int i = 0; i < kColumns * kRows; ++i) {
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
    const double offset = PointOfCell(column, row).GetY() - kMiddlePercent;
    const double half = kMaximumPercent - kMiddlePercent;
    return CorrectionGridColours()[static_cast<std::size_t>(
        TCorrectionMapEditor::CorrectionColourLevel(offset, half, -half))];
}

bool TGuiMapaEmulacjiLambda::IsMarker(int column, int row) const
{
    return markerColumn > 0 && markerRow > 0 && column == markerColumn && row == markerRow;
}

void TGuiMapaEmulacjiLambda::ChangeSelected(const TGridSelection& selection, void (TEditableMap::*operation)(double),
                                            double step)
{
    const TEditableMap::PointList remembered = map.GetSelectedPoints();
    map.ClearSelection();
    map.SelectRange(selection.left - 1, kRows - selection.bottom, selection.right - 1, kRows - selection.top);
    (map.*operation)(step);
    map.ClearSelection();
    for (TEditableMapPoint* point : remembered)
        point->Select();
    map.OnSelectionChanged.Fire(nullptr);
}

bool TGuiMapaEmulacjiLambda::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, TGridSelection& selection)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const double step = modifiers.testFlag(Qt::ShiftModifier) ? kShiftStep : kStep;
    if (ctrl && key == Qt::Key_A) {
        selection = {1, 1, kColumns, kRows};
        return true;
    }
    if (key == Qt::Key_Delete) {
        ChangeSelected(selection, &TEditableMap::SetSelectedY, 0.0);
        return true;
    }
    if (ctrl && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        const bool up = key == Qt::Key_Up;
        if (changeNeighbours)
            ChangeSelected(selection, up ? &TEditableMap::IncreaseSelected : &TEditableMap::DecreaseSelected, step);
        else
            ChangeSelected(selection, up ? &TEditableMap::AddToSelected : &TEditableMap::SubtractFromSelected, step);
        return true;
    }
    if (key == Qt::Key_Space) {
        if (markerColumn > 0 && markerRow > 0)
            selection = {markerColumn, markerRow, markerColumn, markerRow};
        return true;
    }
    return key == Qt::Key_Home || key == Qt::Key_End;
}

QString TGuiMapaEmulacjiLambda::Copy(const TGridSelection& selection) const
{
    QString text;
    for (int row = selection.top; row <= selection.bottom; ++row) {
        for (int column = selection.left; column <= selection.right; ++column) {
            text += CellText(column, row);
            if (column != kGridColumns - 1)
                text += QLatin1Char('\t');
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

std::optional<double> TGuiMapaEmulacjiLambda::ParseNumber(const QString& text) const
{
    bool ok = false;
    const double value = gridLocale.toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool TGuiMapaEmulacjiLambda::Paste(const QString& text, const TGridSelection& selection)
{
    struct TCellValue {
        TEditableMapPoint* point;
        double value;
    };
    std::vector<TCellValue> cells;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = SplitDelimited(lines[i]);
        for (int j = 0; j < fields.size(); ++j) {
            const int column = selection.left + j;
            const int row = selection.top + i;
            // What falls beyond the grid, as the trailing TAB's empty field, is left out.
            if (column < 1 || column >= kGridColumns || row < 1 || row >= kGridRows)
                continue;
            const std::optional<double> value = ParseNumber(fields[j]);
            if (!value)
                return false;
            cells.push_back({&PointOfCell(column, row), *value});
        }
    }
    for (const TCellValue& cell : cells)
        cell.point->SetY(cell.value);
    map.NotifyAll();
    return true;
}

void TGuiMapaEmulacjiLambda::Clear()
{
    for (TEditableMapPoint* point : mapPoints)
        point->SetY(0.0);
    map.NotifyAll();
}

} // namespace zefo::maps
