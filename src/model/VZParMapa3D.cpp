/*
 * Keeps a grid of cell values with one collected flag per cell, filled either from a whole raw
 * image or from blocks of cells carried in live data. SetBlockNumber announces a block,
 * SetBlockByte and SetBlockFlagBit fill it, and DecodeRawData later merges it into both the cell
 * values and the raw image. A full image is decoded instead whenever new raw data are marked. Each
 * decode calls FillMissingCells, marks the parameter changed and fires ChangeEvent.
 */
#include "VZParMapa3D.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

TVZPar_template3DMap::TVZPar_template3DMap(std::int32_t blockSize, std::int32_t columns, std::int32_t rows)
    : TVirtualZefo2DParam(nullptr), blockSize(blockSize), columnCount(columns), rowCount(rows)
{
    if (blockSize <= 0 || columns <= 0 || rows <= 0)
        throw std::invalid_argument("TVZPar_template3DMap: sizes must be positive");
    const int cells = columns * rows;
    rawBytes.assign(FlagAreaBytes + cells, 0);
    xValues.assign(cells, 0.0);
    yValues.assign(cells, 0.0);
    blockBytes.assign(blockSize, 0);
    blockFlags.assign(blockSize, false);
    cellValues.assign(cells, 0.0);
    collectedFlags.assign(cells, false);
    cellRows.assign(cells, 0);
    approximatedValues.assign(cells, 0.0);
    rowFitted.assign(cells, false);
    leftNeighbours.assign(cells, -1);
    rightNeighbours.assign(cells, -1);
    interpolatedValues.assign(cells, 0.0);
    RebuildCellTables();
}

void TVZPar_template3DMap::RebuildCellTables()
{
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < columnCount; ++c) {
            const int k = c + r * columnCount;
            // Example: with X step 500 and X start 1000, column 3 gets X 2500; Y follows the row
            // the same way.
            xValues[k] = c * xStep + xStart;
            yValues[k] = r * yStep + yStart;
            cellRows[k] = r;
        }
    blockStart = 0;
}

void TVZPar_template3DMap::SetValueRange(double minimum, double maximum)
{
    minValue = minimum;
    maxValue = maximum;
}

void TVZPar_template3DMap::SetXStep(double step)
{
    xStep = step;
    RebuildCellTables();
}

void TVZPar_template3DMap::SetYStep(double step)
{
    yStep = step;
    RebuildCellTables();
}

void TVZPar_template3DMap::SetXStart(double start)
{
    xStart = start;
    RebuildCellTables();
}

void TVZPar_template3DMap::SetYStart(double start)
{
    yStart = start;
    RebuildCellTables();
}

void TVZPar_template3DMap::LatchChangeFlags()
{
    TVirtualZefo2DParam::LatchChangeFlags();
    cellDataChanged = 0;
}

bool TVZPar_template3DMap::BitTest(std::uint8_t source, std::uint8_t mask)
{
    return IsSingleBitMask(mask) && (source & mask) == mask;
}

void TVZPar_template3DMap::SetBlockNumber(std::uint8_t number)
{
    // The first cell of a block is block size x number (4 x number for every
    // map the controllers send); a block past the map keeps the one before.
    const int first = blockSize * number;
    if (first < GetCellCount()) {
        blockStart = first;
        blockUpdated = 1;
        // Only the block starting at cell 0 counts as a new pass over the map; both pass counters
        // stop at CounterLimit.
        if (GetBlockStart() == 0) {
            if (passCount < CounterLimit)
                ++passCount;
            if (passesSinceApproximationFlag < CounterLimit)
                ++passesSinceApproximationFlag;
        }
    }
    // Every call counts here, even one for a block past the map. Once the fifth is counted, the
    // counter stays at BlocksBeforeVerdict and the check is never made again.
    if (blocksReceived < BlocksBeforeVerdict) {
        ++blocksReceived;
        if (blocksReceived == BlocksBeforeVerdict && !(approximationAllowed && statusFlag))
            notCollectedEvent.Fire();
    }
}

void TVZPar_template3DMap::SetApproximationFlag(std::uint8_t source, std::uint8_t mask)
{
    approximationAllowed = BitTest(source, mask) ? 1 : 0;
    // Withdrawing the approximation permission restarts the count of passes since it was given.
    if (!approximationAllowed)
        passesSinceApproximationFlag = 0;
}

void TVZPar_template3DMap::SetStatusFlag(std::uint8_t source, std::uint8_t mask)
{
    statusFlag = BitTest(source, mask) ? 1 : 0;
}

void TVZPar_template3DMap::SetBlockByte(int position, std::uint8_t value)
{
    if (IsLocked())
        return;
    blockBytes.at(position) = value;
    blockUpdated = 1;
    SetMustEncode(true);
}

void TVZPar_template3DMap::SetBlockFlagBit(int position, std::uint8_t source, std::uint8_t mask)
{
    blockFlags.at(position) = BitTest(source, mask);
}

double TVZPar_template3DMap::CellValueFromRaw(std::uint8_t raw) const
{
    // Example: raw 10, value step 0.5 and offset -2 give 3.0, which is then held to the value
    // range.
    const double value = raw * valueStep + valueOffset;
    if (std::isnan(value) || value < minValue)
        return minValue;
    if (value > maxValue)
        return maxValue;
    return value;
}

int TVZPar_template3DMap::FlaggedCellCount() const
{
    // The flag area holds 29 x 8 = 232 flags, so in a 16 x 16 map cells 232 to 255 get no flag
    // from the raw image.
    return std::min(GetCellCount(), FlagAreaBytes * 8);
}

void TVZPar_template3DMap::DecodeRawData()
{
    if (HasNewData()) {
        SetNewData(false);
        // A whole image supersedes a block announced before it: the block flag is cleared first,
        // so the block below is not merged.
        blockUpdated = 0;
        DecodeFullImage();
    }
    if (blockUpdated == 1)
        DecodeBlock();
}

void TVZPar_template3DMap::DecodeFullImage()
{
    for (int k = 0; k < FlaggedCellCount(); ++k)
        collectedFlags[k] = (rawBytes[k / 8] >> (k % 8)) & 1;
    for (int k = 0; k < GetCellCount(); ++k)
        cellValues[k] = CellValueFromRaw(rawBytes[FlagAreaBytes + k]);
    FillMissingCells();
    SetChanged(true);
    ChangeEvent.Fire();
}

void TVZPar_template3DMap::DecodeBlock()
{
    blockUpdated = 0;
    cellDataChanged = 0;
    // A block near the end is cut short: with 10 cells and a block size of 4, block 2 covers only
    // cells 8 and 9.
    for (int i = 0; i < blockSize && blockStart + i < GetCellCount(); ++i) {
        const int k = blockStart + i;
        // Straight into the image, which stays the controller's map; going
        // through SetRawByte would make the next cycle decode a whole image.
        rawBytes[FlagAreaBytes + k] = blockBytes[i];
        const double value = CellValueFromRaw(blockBytes[i]);
        if (value != cellValues[k]) {
            cellValues[k] = value;
            cellDataChanged = 1;
        }
        if (blockFlags[i] != collectedFlags[k]) {
            collectedFlags[k] = blockFlags[i];
            cellDataChanged = 1;
        }
    }
    for (int k = 0; k < FlaggedCellCount(); ++k) {
        const auto bit = static_cast<std::uint8_t>(1u << (k % 8));
        rawBytes[k / 8] = collectedFlags[k] ? (rawBytes[k / 8] | bit) : (rawBytes[k / 8] & ~bit);
    }
    FillMissingCells();
    SetChanged(true);
    ChangeEvent.Fire();
}

void TVZPar_template3DMap::ClearCells()
{
    // Only the decoded values and flags are cleared; the raw image and passCount stay as they are.
    std::fill(cellValues.begin(), cellValues.end(), 0.0);
    std::fill(approximatedValues.begin(), approximatedValues.end(), 0.0);
    std::fill(collectedFlags.begin(), collectedFlags.end(), false);
    std::fill(rowFitted.begin(), rowFitted.end(), false);
    passesSinceApproximationFlag = 0;
    approximated = 0;
}

bool TVZPar_template3DMap::IsCellFilled(int index) const
{
    return cellValues.at(index) != 0.0 && collectedFlags.at(index);
}

bool TVZPar_template3DMap::HasInterpolationNeighbours(int index) const
{
    return leftNeighbours.at(index) != -1 && rightNeighbours.at(index) != -1;
}

bool TVZPar_template3DMap::HasFlaggedNeighbour(int index) const
{
    // Tried by linear index, without a column bound: at column 0 the cell
    // before is the last one of the previous row.
    for (const int k : {index, index - 1, index - columnCount, index - columnCount - 1})
        if (k >= 0 && k < GetCellCount() && collectedFlags[k])
            return true;
    return false;
}
