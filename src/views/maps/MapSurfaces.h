#pragma once

#include <functional>

namespace zefo::maps {

// A quad of a map surface is drawn only where all four of its corners are
// filled: cell i, its right neighbour and the two cells one row lower.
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
