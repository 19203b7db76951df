#pragma once

#include "EditableMap.h"

#include <cstdint>
#include <vector>

// The editable map with a keyboard cursor that selects the range between the
// cursor and its anchor, one reference value per column and a corrected value
// per point: reference + reference x (point value x 0.01). Raising or
// lowering the selection shrinks the step so that the first selected point
// that would leave the value range lands on its edge.
class TEditableMap_v2 : public TEditableMap {
public:
    TEditableMap_v2();
    ~TEditableMap_v2() override;

    void SetResolutionX(double min, double max, std::int32_t count) override;
    // The cursor leaves the held rows for the lowest row that is not held.
    void HoldFirstRows(std::int32_t rows) override;
    void IncreaseSelected(double step) override;
    void DecreaseSelected(double step) override;

    // Takes exactly one value per column.
    void SetReferencePoints(const std::vector<double>& values);
    // A held point is no correction: its corrected value is its column's
    // reference.
    void RecomputeCorrectedValues();
    double GetCorrectedY(std::int32_t index) const;
    double GetCorrectedYAt(double x, double z) const;

    // A row among the held ones puts the cursor on the lowest row that is not.
    void SetCursor(std::int32_t column, std::int32_t row);
    void SetCursorAt(double x, double z);
    std::int32_t GetCursorColumn() const { return cursorColumn; }
    std::int32_t GetCursorRow() const { return cursorRow; }
    double GetCursorX() const;
    double GetCursorZ() const;
    void CursorLeft();
    void CursorRight();
    // Up is the next row in point order.
    void CursorUp();
    void CursorDown();
    void BeginExtendSelection() { extendSelection = true; }
    void EndExtendSelection() { extendSelection = false; }
    void UpdateCursorSelection();

    TNotifyEventList OnCorrectedValuesChanged;

protected:
    std::int32_t AddPoint(std::unique_ptr<TEditableMapPoint> point) override;

private:
    const TEditableMapPoint& CursorPoint() const;
    std::int32_t LowestFreeRow() const;

    std::int32_t cursorColumn = 0;
    std::int32_t cursorRow = 0;
    std::int32_t anchorColumn = 0;
    std::int32_t anchorRow = 0;
    bool extendSelection = false;
    std::vector<double> referencePoints;
    std::vector<double> correctedValues;
};
