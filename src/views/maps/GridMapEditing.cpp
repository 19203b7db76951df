/*
 * Turns keys, copy and paste on a grid into edits of a TEditableMap, with grid cells counted from
 * 1 and the top grid row standing for the map's last row. Key edits go through ChangeSelected,
 * which borrows the map's own selection to run one of its selected-point operations and then puts
 * back the selection the map had. Paste parses the whole block before it writes any cell, so a bad
 * field leaves the map untouched. With no map set, ChangeSelected returns at once and Paste gives
 * false, while Ctrl+A and Space still move the grid selection.
 */
#include "GridMapEditing.h"

#include "EditableMap.h"
#include "EditableMapPoint.h"

#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace zefo::maps {

namespace {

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
            // Inside quotes a doubled quote yields one quote and skips the second, so the quoted
            // text a""b gives a"b.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            // A quote opens a quoted field only at the field's start; anywhere else it is kept as
            // a plain character.
            quoted = true;
        } else if (c == QLatin1Char('\t')) {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // Only a non-empty last field is kept: "1\t2\t" gives two fields, "1\t\t" gives "1" and an
    // empty field, and a lone "" gives none.
    if (!field.isEmpty())
        fields.push_back(field);
    return fields;
}

} // namespace

TMapGridEditing::TMapGridEditing(int columns, int rows, TSteps steps) : columns(columns), rows(rows), steps(steps) {}

TEditableMapPoint* TMapGridEditing::PointOfCell(int column, int row) const
{
    // With rows = 8, grid cell (3, 1) is map point (2, 7) and grid cell (3, 8) is map point (2,
    // 0).
    return map ? map->GetPoint(column - 1, rows - row) : nullptr;
}

// With rows = 8 and two held rows, the last editable grid row is 6, and grid rows 7 and 8 are map
// rows 1 and 0.
int TMapGridEditing::LastEditableRow() const { return map ? rows - map->GetHeldRows() : rows; }

bool TMapGridEditing::CoversAllCells(const TGridSelection& selection) const
{
    return selection.left <= 1 && selection.top <= 1 && selection.right >= columns
        && selection.bottom >= LastEditableRow();
}

void TMapGridEditing::ChangeSelected(const TGridSelection& selection, void (TEditableMap::*operation)(double),
                                     double step)
{
    if (!map)
        return;
    // The operation acts on whatever the map has selected, so the user's map selection is saved as
    // point pointers and the grid block stands in for it only during the call.
    const TEditableMap::PointList remembered = map->GetSelectedPoints();
    map->ClearSelection();
    // Top and bottom swap in map order: with rows = 8, grid rows 2 to 4 select map rows 4 to 6.
    map->SelectRange(selection.left - 1, rows - selection.bottom, selection.right - 1, rows - selection.top);
    (map->*operation)(step);
    map->ClearSelection();
    for (TEditableMapPoint* point : remembered)
        point->Select();
    // Fired once after the restore, with no sender.
    map->OnSelectionChanged.Fire(nullptr);
}

bool TMapGridEditing::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, TGridSelection& selection,
                                bool changeNeighbours, TGridCell marker)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const double step = modifiers.testFlag(Qt::ShiftModifier) ? steps.shiftStep : steps.step;
    if (ctrl && key == Qt::Key_A) {
        // Ctrl+A stops at the last editable row, leaving the held rows out.
        selection = {1, 1, columns, LastEditableRow()};
        return true;
    }
    if (key == Qt::Key_Delete) {
        // Clearing the whole map is as weighty as the clear button: ask first.
        if (CoversAllCells(selection) && ConfirmClearAll && !ConfirmClearAll())
            return true;
        // Delete writes 0 into each selected cell; a partial selection is never asked about, and a
        // declined question above still takes the key.
        ChangeSelected(selection, &TEditableMap::SetSelectedY, 0.0);
        return true;
    }
    if (ctrl && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        const bool up = key == Qt::Key_Up;
        // Both pairs of operations get the same step; changeNeighbours only picks which pair of
        // map operations runs.
        if (changeNeighbours)
            ChangeSelected(selection, up ? &TEditableMap::IncreaseSelected : &TEditableMap::DecreaseSelected, step);
        else
            ChangeSelected(selection, up ? &TEditableMap::AddToSelected : &TEditableMap::SubtractFromSelected, step);
        return true;
    }
    if (key == Qt::Key_Space) {
        // Without a marker (column or row 0) Space is still taken but the selection stays as it
        // is.
        if (marker.column > 0 && marker.row > 0)
            selection = {marker.column, marker.row, marker.column, marker.row};
        return true;
    }
    // Home and End are taken without effect; every other key goes back to the caller.
    return key == Qt::Key_Home || key == Qt::Key_End;
}

QString TMapGridEditing::Copy(const TGridSelection& selection, const std::function<QString(int, int)>& cellText) const
{
    QString text;
    for (int row = selection.top; row <= selection.bottom; ++row) {
        for (int column = selection.left; column <= selection.right; ++column) {
            text += cellText(column, row);
            // A block ending in the grid's last column gives lines without a trailing TAB; any
            // other block ends each line in a TAB, whose empty field Paste drops.
            if (column != columns)
                text += QLatin1Char('\t');
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool TMapGridEditing::Paste(const QString& text, const TGridSelection& selection, const QLocale& locale)
{
    struct TCellValue {
        TEditableMapPoint* point;
        double value;
    };
    if (!map)
        return false;
    std::vector<TCellValue> cells;
    // Empty lines are skipped, so a trailing CRLF adds no row, and a blank line inside the block
    // moves the lines after it up one row.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = SplitDelimited(lines[i]);
        for (int j = 0; j < fields.size(); ++j) {
            const int column = selection.left + j;
            const int row = selection.top + i;
            // What falls beyond the grid, as the trailing TAB's empty field, is left out.
            if (column < 1 || column > columns || row < 1 || row > rows)
                continue;
            bool ok = false;
            const double value = locale.toDouble(fields[j].trimmed(), &ok);
            // Writes wait for the loop below, so one field that is not a number returns before any
            // cell has changed.
            if (!ok)
                return false;
            TEditableMapPoint* const point = PointOfCell(column, row);
            // Cells in held rows are still parsed, so a bad number there still fails the paste,
            // but they are not written.
            if (!map->IsHeld(*point))
                cells.push_back({point, value});
        }
    }
    for (const TCellValue& cell : cells)
        cell.point->SetY(cell.value);
    // Listeners hear of the paste once, after every cell has been written.
    map->NotifyAll();
    return true;
}

} // namespace zefo::maps
