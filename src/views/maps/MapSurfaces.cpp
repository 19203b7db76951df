/*
 * Grid-cell helpers for map surfaces: the corner indices of a cell on a flat row-major grid,
 * whether all of them are filled, a cell's clamped gas-versus-petrol deviation, and where an
 * unfilled cell is marked. CellCornerIndices checks no bounds, so CornersFilled's predicate also
 * receives indices below zero or past the grid.
 */
#include "MapSurfaces.h"

#include <algorithm>

namespace zefo::maps {

namespace {

// Pressures and rows compare with this much slack.
constexpr double kSlack = 0.001;
constexpr double kMissingTimeDeviation = 100.0;

} // namespace

std::array<int, 4> CellCornerIndices(int cell, int columns)
{
    std::array<int, 4> corners{};
    std::transform(kCellCorners.begin(), kCellCorners.end(), corners.begin(),
                   [cell, columns](TGridStep step) { return cell + step.column + step.row * columns; });
    return corners;
}

bool CornersFilled(int cell, int columns, const std::function<bool(int)>& filled)
{
    const std::array<int, 4> corners = CellCornerIndices(cell, columns);
    return std::all_of(corners.begin(), corners.end(), filled);
}

double CellDeviation(double petrol, double gas, double minimum, double maximum)
{
    // For petrol 9 and gas 10, the deviation is (10 - 9) / 10 x 100 = 10.
    const double deviation = petrol != 0.0 && gas != 0.0 ? (gas - petrol) / gas * 100.0 : kMissingTimeDeviation;
    return std::max(std::min(deviation, maximum), minimum);
}

EEnvelope EnvelopeOf(bool filled, double x, double xStep, int row, double minimum, double maximum, double fillRow)
{
    // A filled cell, a zero maximum or an inverted window marks nothing.
    if (filled || maximum == 0.0 || minimum >= maximum + kSlack)
        return EEnvelope::None;
    const double low = x - kSlack;
    const double high = low + xStep;
    const auto inCell = [low, high](double pressure) { return pressure > low && pressure < high; };
    const bool marked = inCell(minimum) || inCell(maximum) || (x > minimum - kSlack && x < maximum + kSlack);
    if (!marked)
        return EEnvelope::None;
    return row > fillRow + kSlack ? EEnvelope::Upper : EEnvelope::Lower;
}

} // namespace zefo::maps
