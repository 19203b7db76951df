#pragma once

#include "EditableMap_v2.h"
#include "ImprovedVCLTimer.h"

#include <QtCore/qnamespace.h>

#include <array>
#include <cstdint>
#include <vector>

class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TLibLinia;

namespace zefo::maps {

// The column (injection time, ms) and row (engine speed, rpm) positions of
// the RPM correction map.
struct TCorrectionAxes {
    std::vector<double> columns;
    std::vector<double> rows;
};

// The axes a controller gives the correction map: its own tables from
// generation 4 on, else 0 .. 25 ms and 0 .. 6000 rpm.
TCorrectionAxes CorrectionAxesOf(TAVirtualZefo* controller);

// The rows at the foot of the correction map that hold no corrections on the
// controller: where the board emulates the lambda probe, the first row's
// place keeps the emulation's settings.
std::int32_t RowsWithoutCorrectionsOf(TAVirtualZefo* controller);

// Where the engine works on the correction map, held inside the map.
struct TCorrectionWorkingPoint {
    double time;
    double rpm;
    // Just above the surface there.
    double height;
};

// The RPM correction map (parameter 1210: 26 injection-time columns by 13
// RPM rows of percent, row by row) as the map chart edits it: loaded from the
// controller, edited through the editable map, written back one second after
// the last edit. The echo of that write is loaded again, so that the cells
// show what the controller keeps: the values decoded from the bytes sent.
class TCorrectionMapEditor {
public:
    static constexpr std::int32_t kColumns = 26;
    static constexpr std::int32_t kRows = 13;
    static constexpr std::int32_t kPoints = kColumns * kRows;
    static constexpr std::int32_t kWriteDelayMs = 1000;
    // Colour levels run from -kHalfLevels (darkest green) to +kHalfLevels
    // (darkest red) around 0 (near-white).
    static constexpr std::int32_t kHalfLevels = 13;

    TCorrectionMapEditor();
    ~TCorrectionMapEditor();
    TCorrectionMapEditor(const TCorrectionMapEditor&) = delete;
    TCorrectionMapEditor& operator=(const TCorrectionMapEditor&) = delete;

    // Takes the controller's parameters and loads its map on its axes. An
    // edit not yet written belongs to the previous controller and is dropped.
    void Bind(TAVirtualZefo& controller);
    // Stops the write timer and forgets the awaited echo.
    void StopWrites();

    struct TRefreshResult {
        bool reloaded = false;
        bool workingPointMoved = false;
        bool axesChanged = false;
        // The rows that hold no corrections are others now.
        bool heldRowsChanged = false;
    };
    // Follows what the controller reported since the last refresh.
    TRefreshResult Refresh();
    // Fires a write that has come due by the program clock.
    void PollTimer() { writeTimer.Poll(); }

    // The multiplier line gives every column its reference (the line's value
    // at the column's injection time); the surface shows the corrected values.
    void UpdateReferences(const TLibLinia& multiplierLine);

    // A key on one of the map's key catchers: `feathered` tells which one has
    // the focus. True when it was the map's key.
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool feathered);

    // Palette index (0 .. 2 x kHalfLevels) of a correction in a range.
    static std::int32_t CorrectionColourLevel(double value, double maximum, double minimum);
    // The index CellPaletteIndices gives a cell with a corner in a row that
    // holds no corrections: it is drawn apart from the palette.
    static constexpr std::int32_t kUncorrectedCell = -1;
    // Whether the surface cell with these corner points touches a row that
    // holds no corrections: such a cell is drawn apart and has no value.
    bool IsUncorrectedCell(const std::array<int, 4>& corners) const;
    // Palette index of every point's cell: the rounded mean level of the
    // point, its right neighbour and the two points one row lower.
    std::vector<std::int32_t> CellPaletteIndices() const;
    TCorrectionWorkingPoint WorkingPoint() const;

    TEditableMap_v2& Map() { return map; }
    const TEditableMap_v2& Map() const { return map; }
    const TCorrectionAxes& Axes() const { return axes; }
    TImprovedVCLTimer& WriteTimer() { return writeTimer; }
    bool IsWritePending() const { return writePending; }

private:
    // The arrows move the cursor; false for any other key.
    bool MoveCursor(int key);
    void ApplyAxes(bool loadValues);
    // Holds the rows the controller keeps no corrections in.
    void HoldRowsWithoutCorrections();
    void LoadValues();
    void WriteMap();
    void RestartWrite();

    TEditableMap_v2 map;
    TCorrectionAxes axes;
    TAVirtualZefo* controller = nullptr;
    TAVirtualZefoScalarParam* parRpmCorrectionMap = nullptr;
    TAVirtualZefoScalarParam* parCorrectionTimeAxis = nullptr;
    TAVirtualZefoScalarParam* parCorrectionRpmAxis = nullptr;
    TAVirtualZefoScalarParam* parCorrectionPetrolTime = nullptr;
    TAVirtualZefoScalarParam* parCorrectionRpm = nullptr;
    TImprovedVCLTimer writeTimer;
    bool writePending = false;
};

} // namespace zefo::maps
