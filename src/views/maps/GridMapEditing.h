#pragma once

#include "CorrectionGrid.h"

#include <QLocale>
#include <QString>
#include <Qt>

#include <functional>

class TEditableMap;
class TEditableMapPoint;

namespace zefo::maps {

// A rectangle of grid cells, both corners included.
struct TGridSelection {
    int left = 1;
    int top = 1;
    int right = 1;
    int bottom = 1;
};

// The keys and the clipboard of a grid over an editable map: grid column c
// is map column c - 1, grid row r is map row `rows` - r, so the top row is
// the map's last. Row 0 and column 0 are the axis headers. The rows the map
// holds (its first, the grid's last) are no cells to edit: Ctrl+A leaves
// them out and a paste passes them by.
class TMapGridEditing {
public:
    struct TSteps {
        double step;      // Ctrl+Up / Ctrl+Down
        double shiftStep; // with Shift as well
    };

    TMapGridEditing(int columns, int rows, TSteps steps);

    // The map edited (not owned; null: the keys and pastes change nothing).
    void SetMap(TEditableMap* editedMap) { map = editedMap; }

    // True when the key was taken. `selection` is the grid's, changed by
    // Ctrl+A and Space (to the marker, when there is one).
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers, TGridSelection& selection, bool changeNeighbours,
                   TGridCell marker);
    // The selected block as TAB-separated lines, each cell but one in the
    // grid's last column followed by a TAB.
    QString Copy(const TGridSelection& selection, const std::function<QString(int, int)>& cellText) const;
    // Writes a TAB-separated block (fields may be double-quoted) from the
    // selection's top left corner. A block holding a text that is not a
    // number changes nothing and gives false.
    bool Paste(const QString& text, const TGridSelection& selection, const QLocale& locale);

    // Asked before Delete sets every cell of the map to 0; not set: no
    // question.
    std::function<bool()> ConfirmClearAll;

private:
    void ChangeSelected(const TGridSelection& selection, void (TEditableMap::*operation)(double), double step);
    bool CoversAllCells(const TGridSelection& selection) const;
    // The grid's last row that the map lets the keys edit.
    int LastEditableRow() const;
    TEditableMapPoint* PointOfCell(int column, int row) const;

    int columns;
    int rows;
    TSteps steps;
    TEditableMap* map = nullptr;
};

} // namespace zefo::maps
