#pragma once

#include "GridMapEditing.h"

#include <QColor>
#include <QLocale>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TAVirtualZefo;
class TAVirtualZefo2DParam;
class TAVirtualZefoScalarParam;
class TEditableMap_v2;

namespace zefo::maps {

// The RPM correction map of the map chart as a colour-coded table: 26
// petrol injection times by 13 engine speeds, each cell the correction in
// whole percent on the 27-colour scale, the working point's cell marked, the
// cells locked against automatic adaptation greyed. The axes come from the
// controller's address tables where it has them (generation 4 on), else
// 0 .. 25 ms and 0 .. 6000 rpm.
//
// Grid column c (1..26) is map column c - 1; grid row r (1..13) is map row
// 13 - r, so the top row is the highest engine speed.
class TGuiKorekcjaOdObrotow {
public:
    static constexpr int kColumns = 26;
    static constexpr int kRows = 13;
    static constexpr int kGridColumns = kColumns + 1;
    static constexpr int kGridRows = kRows + 1;

    TGuiKorekcjaOdObrotow();
    ~TGuiKorekcjaOdObrotow();
    TGuiKorekcjaOdObrotow(const TGuiKorekcjaOdObrotow&) = delete;
    TGuiKorekcjaOdObrotow& operator=(const TGuiKorekcjaOdObrotow&) = delete;

    // The map chart's correction map (not owned; null leaves the cells empty).
    void SetMap(TEditableMap_v2* correctionMap);
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();

    // The text a cell shows: none in a row that shows no values.
    QString CellText(int column, int row) const;
    // The cell's text as copied: every data cell's value, shown or not.
    QString CellValueText(int column, int row) const;
    QColor CellColour(int column, int row) const;
    bool IsMarker(int column, int row) const;
    bool IsLocked(int column, int row) const;
    // A cell of a row without corrections is no cell to select or edit.
    bool IsEditable(int, int row) const { return !IsUncorrectedRow(row); }
    int MarkerColumn() const { return markerColumn; }
    int MarkerRow() const { return markerRow; }
    const std::vector<double>& InjectionTimeAxis() const { return injectionTimeAxis; }
    const std::vector<double>& RpmAxis() const { return rpmAxis; }

    // Keys on the grid; true when the key was taken. `selection` is the
    // grid's, changed by Ctrl+A and Space. Ctrl+Up/Down step by 1, with
    // Shift by 10; `changeNeighbours` feathers the step into the cells
    // around the selection.
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers, TGridSelection& selection, bool changeNeighbours);
    // The selected block as TAB-separated lines of the cells' texts.
    QString Copy(const TGridSelection& selection) const;
    // A TAB-separated block from the selection's top left corner, taken
    // whole or, when a field is not a number, not at all (false).
    bool Paste(const QString& text, const TGridSelection& selection);
    // Asked ("486", No the default) before Delete clears every cell at
    // once; the host sets it.
    std::function<bool()>& ConfirmClearAll() { return editing.ConfirmClearAll; }

    // After `ConfirmClearAll` agrees, the controller sets every cell of its
    // correction map to 0 (later generations unlock every cell too); the
    // table follows when the parameters report it.
    void ClearControllerMap();

    // Axis breakpoints (controllers with address tables): the headers of
    // rows 2 .. 12 and columns 2 .. 25; the first and last breakpoint of each
    // axis stay where they are.
    bool CanEditHeader(int column, int row) const;
    // The text entered over an editable header becomes its breakpoint, kept
    // a step (0.1 ms, 100 rpm) inside its neighbours, and is sent to the
    // controller; an empty text keeps the breakpoint. A text that is no
    // number is reported as an error and the breakpoint goes out as it
    // stands. False: nothing sent.
    bool ApplyHeaderEdit(int column, int row, const QString& text);

    // Whether the controller keeps cells out of its automatic adaptation.
    bool HasAdaptationLocks() const { return adaptationLockParam != nullptr; }
    // Locks (or frees) the selected cells and writes the whole lock map;
    // the map's selection becomes those cells.
    void SetAdaptationLocked(const TGridSelection& selection, bool locked);

    // While the Home key is held (controllers with the 3D maps), the
    // working point's cell shows the controller's adaptation deviation.
    void SetHomeKeyDown(bool down);
    bool ShowsDeviationAt(int column, int row) const { return homeKeyDown && IsMarker(column, row); }
    // The deviation on the colour scale of -50 .. 50; no text before the
    // controller first reported a valid one, nor in a row that shows no
    // values.
    QString DeviationText(int column, int row) const;
    QColor DeviationColour() const;

    // Called with no arguments whenever what the table shows changed.
    std::function<void()> OnRepaint;

private:
    void RefreshCells();
    void UpdateMarker();
    void ResetAxes();
    void LoadInjectionTimeAxis();
    void LoadRpmAxis();
    void LoadLocks();
    void Repaint() const;
    void UpdateDeviation();
    bool Has3DMaps() const { return petrolMap3D && gasMap3D; }
    int MapIndex(int column, int row) const { return (kRows - row) * kColumns + column - 1; }
    // Where the controller emulates the lambda probe, the lowest engine
    // speed is not corrected: its row is grey and shows no values. Asked
    // afresh, as the board is known only once the settings are read.
    bool IsUncorrectedRow(int row) const;

    TEditableMap_v2* map = nullptr;
    std::shared_ptr<TAVirtualZefo> controller;
    TAVirtualZefoScalarParam* petrolTimeParam = nullptr;
    TAVirtualZefoScalarParam* rpmParam = nullptr;
    TAVirtualZefoScalarParam* injectionTimeAxisTableParam = nullptr;
    TAVirtualZefoScalarParam* rpmAxisTableParam = nullptr;
    TAVirtualZefoScalarParam* adaptationLockParam = nullptr;
    TAVirtualZefoScalarParam* deviationParam = nullptr;
    TAVirtualZefoScalarParam* deviationValidParam = nullptr;
    TAVirtualZefoScalarParam* lpgValveParam = nullptr;
    TAVirtualZefo2DParam* petrolMap3D = nullptr;
    TAVirtualZefo2DParam* gasMap3D = nullptr;
    std::vector<QColor> cellColours;
    std::vector<std::uint8_t> adaptationLocks;
    std::vector<double> injectionTimeAxis;
    std::vector<double> rpmAxis;
    bool bound = false;
    int markerColumn = 0;
    int markerRow = 0;
    bool homeKeyDown = false;
    bool deviationSeen = false;
    double markerDeviation = 0.0;
    QLocale gridLocale{QLocale::Polish};
    TMapGridEditing editing{kColumns, kRows, {1.0, 10.0}};
};

} // namespace zefo::maps
