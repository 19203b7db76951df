#pragma once

#include "EditableMap.h"
#include "GridMapEditing.h"
#include "ImprovedVCLTimer.h"

#include <QColor>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TAVirtualZefo;
class TAVirtualZefoScalarParam;

namespace zefo::maps {

// The lambda-probe emulation map of generation 11 as a grid: 13 petrol
// injection times by 12 engine speeds, each cell the emulated signal level in
// percent of 1.25 (parameter 905 holds 0 .. 1.25). Edits from the keys and
// the clipboard go through an editable map and reach the controller one second
// after the last change; the report that echoes the write is not loaded over
// the map. The cell of the engine's working point is marked.
//
// Grid column c (1..13) is map column c - 1; grid row r (1..12) is map row
// 12 - r, so the top row is the highest engine speed.
class TGuiMapaEmulacjiLambda {
public:
    static constexpr unsigned kMapNumber = 905;
    static constexpr unsigned kPetrolTimeNumber = 1010;
    static constexpr unsigned kRpmNumber = 1030;
    static constexpr int kColumns = 13;
    static constexpr int kRows = 12;
    static constexpr int kGridColumns = kColumns + 1;
    static constexpr int kGridRows = kRows + 1;
    static constexpr double kPercentPerLevel = 80.0; // 100 % is the level 1.25
    static constexpr std::int32_t kWriteDelayMs = 1000;
    static const std::array<double, kColumns> kTimeAxis;
    static const std::array<double, kRows> kRpmAxis;

    TGuiMapaEmulacjiLambda();
    ~TGuiMapaEmulacjiLambda();
    TGuiMapaEmulacjiLambda(const TGuiMapaEmulacjiLambda&) = delete;
    TGuiMapaEmulacjiLambda& operator=(const TGuiMapaEmulacjiLambda&) = delete;

    // Takes the controller's parameters; an edit not yet written belongs to
    // the controller it was made for and is dropped.
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();

    // Keys on the grid; true when the key was taken. `selection` is the
    // grid's selection, changed by Ctrl+A and Space.
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers, TGridSelection& selection);
    // The selected block as TAB-separated lines.
    QString Copy(const TGridSelection& selection) const;
    // Writes a TAB-separated block from the selection's top left corner; a
    // block holding a text that is not a number changes nothing and gives
    // false.
    bool Paste(const QString& text, const TGridSelection& selection);
    // Sets every cell to 0 (the caller asks first).
    void Clear();
    // Whether a step also moves the neighbouring cells (on at first).
    void SetChangeNeighbours(bool on) { changeNeighbours = on; }
    // Asked before Delete sets every cell to 0; not set: no question.
    std::function<bool()>& ConfirmClearAll() { return editing.ConfirmClearAll; }

    // What the grid shows.
    QString CellText(int column, int row) const;
    QColor CellColour(int column, int row) const;
    bool IsMarker(int column, int row) const;
    int MarkerColumn() const { return markerColumn; }
    int MarkerRow() const { return markerRow; }

    TEditableMap& Map() { return map; }
    TImprovedVCLTimer& MapTimer() { return mapTimer; }
    // True from a write until a report that differs from it is loaded.
    bool IsReloadSuppressed() const { return reloadSuppressed; }

    // Fired with no sender when cell texts or colours changed, and when the
    // marker moved.
    TNotifyEventList OnCellsChanged;

private:
    void LoadMap();
    bool IsEchoOfWrite() const;
    void WriteMap();
    void RestartWrite();
    void UpdateMarker();
    TEditableMapPoint& PointOfCell(int column, int row) const;

    TEditableMap map;
    std::vector<TEditableMapPoint*> mapPoints;
    TImprovedVCLTimer mapTimer;
    std::shared_ptr<TAVirtualZefo> controller;
    TAVirtualZefoScalarParam* petrolTimeParam = nullptr;
    TAVirtualZefoScalarParam* rpmParam = nullptr;
    TAVirtualZefoScalarParam* mapParam = nullptr;
    int markerColumn = 1;
    int markerRow = 1;
    // A write awaits its echo; `written` holds the levels it sent.
    bool reloadSuppressed = false;
    std::vector<double> written;
    bool changeNeighbours = true;
    TMapGridEditing editing;
    // Numbers in the grid use a decimal comma of their own; the program's
    // other numbers keep theirs.
    QLocale gridLocale{QLocale::Polish};
};

} // namespace zefo::maps
