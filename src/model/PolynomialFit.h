#pragma once

#include <array>
#include <vector>

// Room for a polynomial of degree 9.
using TPolynomialParameters = std::array<double, 10>;

// p0 + sum of p_i x t^i for i = 1 .. degree (powers, not Horner's scheme, so
// the curves match the fits' own residuals bit for bit).
double PolynomialAt(double t, const TPolynomialParameters& parameters, int degree);

// Least-squares fit of a polynomial of `degree` to the points (t, y) by
// Levenberg-Marquardt with the minimiser's usual defaults: tolerances and
// difference step of 30 machine epsilons, initial step bound 100, at most
// 100 x (parameters + 1) evaluations. `parameters` holds the start values and
// receives whatever the minimiser leaves; fewer points than parameters leave
// them untouched. The outcome is not checked: the caller decides what to do
// with parameters that are not finite.
void FitPolynomial(const std::vector<double>& t, const std::vector<double>& y, int degree,
                   TPolynomialParameters& parameters);
