#pragma once

#include "VirtualZefoEvent.h"
#include "VirtualZefoScalarParam.h"

#include <cstdint>
#include <vector>

// A three-dimensional map that the controller collects while the car runs: a
// grid of one-byte cells over two axes, with one collected flag per cell. It
// arrives whole (the raw image: 29 flag bytes, then one byte per cell) or four
// cells at a time inside live data. Read-only towards the controller.
// Cells are numbered in row order: index = column + row x columns.
class TVZPar_template3DMap : public TVirtualZefo2DParam {
public:
    static constexpr int FlagAreaBytes = 29;

    // Throws std::invalid_argument unless all three are positive.
    TVZPar_template3DMap(std::int32_t blockSize, std::int32_t columns, std::int32_t rows);

    void LatchChangeFlags() override;
    void DecodeRawData() override;
    void EncodeRawData() override { SetMustEncode(false); }
    // Cell coordinates follow the axes only.
    void SetX(unsigned, double) override {}
    void SetY(unsigned, double) override {}

    virtual double GetCellValue(int index) const { return cellValues.at(index); }
    virtual double GetCellValueAt(int column, int row) const { return cellValues.at(column + row * columnCount); }
    virtual void ClearCells();
    virtual bool IsApproximated() const { return approximated != 0; }
    virtual bool IsApproximationAllowed() const { return approximationAllowed != 0; }
    virtual bool IsStatusFlagSet() const { return statusFlag != 0; }
    virtual double GetApproximatedValue(int index) const { return approximatedValues.at(index); }
    virtual double GetInterpolatedValue(int index) const { return interpolatedValues.at(index); }
    virtual bool IsCellDataChanged() const { return cellDataChanged != 0; }
    virtual bool IsCellFilled(int index) const;
    virtual bool IsCellFilledAt(int column, int row) const { return IsCellFilled(column + row * columnCount); }
    virtual bool IsCellFlagSet(int index) const { return collectedFlags.at(index); }
    virtual bool HasInterpolationNeighbours(int index) const;
    virtual bool HasFlaggedNeighbour(int index) const;
    virtual bool HasEnoughPasses() const { return passCount >= 2; }
    virtual int GetBlockStart() const { return blockStart; }

    void SetValueOffset(double offset) { valueOffset = offset; }
    void SetValueStep(double step) { valueStep = step; }
    void SetValueRange(double minimum, double maximum);
    void SetXStep(double step);
    void SetYStep(double step);
    void SetXStart(double start);
    void SetYStart(double start);
    double GetXStep() const { return xStep; }
    double GetYStep() const { return yStep; }
    double GetXStart() const { return xStart; }
    double GetYStart() const { return yStart; }
    int GetCellCount() const { return static_cast<int>(cellValues.size()); }
    int GetColumnCount() const { return columnCount; }
    int GetRowCount() const { return rowCount; }
    int GetCellRow(int index) const { return cellRows.at(index); }
    void RebuildCellTables();

    // Live-data block input.
    void SetBlockNumber(std::uint8_t number);
    void SetApproximationFlag(std::uint8_t source, std::uint8_t mask);
    void SetStatusFlag(std::uint8_t source, std::uint8_t mask);
    void SetBlockByte(int position, std::uint8_t value);
    void SetBlockFlagBit(int position, std::uint8_t source, std::uint8_t mask);

    // Fires at most once in the life of the map: at the fifth block announced,
    // unless the controller reported the map as collected by then.
    TVirtualZefoEvent notCollectedEvent;

private:
    static constexpr std::int32_t CounterLimit = 1000;
    static constexpr std::int32_t BlocksBeforeVerdict = 5;

    static bool BitTest(std::uint8_t source, std::uint8_t mask);
    // Raw byte -> value, limited to the range; never NaN.
    double CellValueFromRaw(std::uint8_t raw) const;
    // Cells whose flags live in the flag area of the raw image.
    int FlaggedCellCount() const;
    void DecodeFullImage();
    void DecodeBlock();

    // Interpolation along rows and the approximated surface (gap filling).
    void FillMissingCells();
    void InterpolateRows();
    void FitRows();
    void FitColumns();
    double LimitToRange(double value) const;

    std::int32_t blockStart = 0;
    std::uint8_t blockUpdated = 0;
    std::vector<std::uint8_t> blockBytes;
    std::vector<bool> blockFlags;
    std::uint8_t cellDataChanged = 0;
    std::vector<double> cellValues;
    std::vector<bool> collectedFlags;
    std::vector<std::int32_t> cellRows;
    std::int32_t blockSize;
    std::int32_t columnCount;
    std::int32_t rowCount;
    double xStep = 0.0;
    double yStep = 0.0;
    double valueStep = 0.0;
    double xStart = 0.0;
    double yStart = 0.0;
    double valueOffset = 0.0;
    double minValue = -999999.0;
    double maxValue = 999999.0;
    std::int32_t passCount = 0;
    std::int32_t passesSinceApproximationFlag = 0;
    std::uint8_t approximationAllowed = 0;
    std::uint8_t approximated = 0;
    std::vector<double> approximatedValues;
    std::vector<bool> rowFitted;
    std::vector<std::int32_t> leftNeighbours;
    std::vector<std::int32_t> rightNeighbours;
    std::vector<double> interpolatedValues;
    std::int32_t blocksReceived = 0;
    std::uint8_t statusFlag = 0;
};
