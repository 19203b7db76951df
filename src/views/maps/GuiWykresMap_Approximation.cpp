#include "GuiWykresMap.h"

// Placeholder bodies until this concern is built.

void TGuiWykresMap::ComputePetrolApproximation()
{}

void TGuiWykresMap::ComputeGasApproximation()
{}

void TGuiWykresMap::ComputeDeviation()
{}

void TGuiWykresMap::ComputePetrolColumnMeans()
{}

void TGuiWykresMap::ComputeGasColumnMeans()
{}

void TGuiWykresMap::FitApproximation(const std::vector<double>&, const std::vector<double>&, std::vector<double>&, std::vector<double>&)
{}

double TGuiWykresMap::EvaluatePolynomial(double, const double*)
{ return 0.0; }

void TGuiWykresMap::FindRange(const std::vector<double>&, double&, double&)
{}
