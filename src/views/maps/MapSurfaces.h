#pragma once

#include <array>
#include <functional>

namespace zefo::maps {

// A surface cell belongs to one point of its grid and takes that point's
// colour: the quad from the point to the next column and back to the row
// before it (one step lower in depth). Its corners as steps from its point,
// in outline order. The first row's points and the last column's own no cell.
struct TGridStep {
    int column;
    int row;
};
inline constexpr std::array<TGridStep, 4> kCellCorners{{{0, 0}, {1, 0}, {1, -1}, {0, -1}}};

// The corners of the cell of point `cell` on a row-major grid of `columns`
// columns. For a point of the last column the right-hand corners are the
// first points of its row and of the next row; the first row's cells reach
// below index 0.
std::array<int, 4> CellCornerIndices(int cell, int columns);

// A quad of a map surface is drawn only where all four of its corners are
// filled.
bool CornersFilled(int cell, int columns, const std::function<bool(int)>& filled);

// The deviation of the gas time from the petrol time of one cell, in percent
// of the gas time, held to [minimum, maximum]; 100 (then held) where either
// time is 0.
double CellDeviation(double petrol, double gas, double minimum, double maximum);

// Where the collection state marks an unfilled cell: on the lower surface up
// to the fill row, on the upper one above it, or nowhere when the cell lies
// outside its row's pressure window [minimum, maximum].
enum class EEnvelope { None, Lower, Upper };
EEnvelope EnvelopeOf(bool filled, double x, double xStep, int row, double minimum, double maximum, double fillRow);

} // namespace zefo::maps
