#pragma once

#include "PolynomialFit.h"

#include <vector>

// Least-squares straight lines for the gap filling of the 3D map.

// p0 + p1 x t (the fits' degree is 1).
double PolynomialValue(double t, const TPolynomialParameters& parameters);

// Fits a straight line to the points (t, y) with Levenberg-Marquardt and writes
// its values at the abscissae u into result (resized to u). No points: result
// untouched; one point: the constant line through it. Never yields NaN
// parameters: a fit that breaks down falls back to its start values.
void FitAndEvaluatePolynomial(const std::vector<double>& t, const std::vector<double>& y, std::vector<double>& result,
                              const std::vector<double>& u);
