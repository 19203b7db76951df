/*
 * Fits polynomials by least squares through MINPACK's lmdif, which is loaded from a shared library
 * on first use. It is handed a residual callback that evaluates the same PolynomialAt the callers
 * use.
 */
#include "PolynomialFit.h"

#include "SharedLibrary.h"

#include <cminpack.h>

#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace {

constexpr double FitTolerance = 30.0 * DBL_EPSILON;
constexpr double FitStepBound = 100.0;
constexpr int FitPatience = 100;

struct FitData {
    const double* t;
    const double* y;
    int degree;
};

int Residuals(void* p, int m, int n, const double* x, double* fvec, int)
{
    const auto* data = static_cast<const FitData*>(p);
    TPolynomialParameters parameters {};
    std::copy(x, x + n, parameters.begin());
    for (int i = 0; i < m; ++i)
        fvec[i] = data->y[i] - PolynomialAt(data->t[i], parameters, data->degree);
    // Returning 0 lets lmdif carry on; a negative value would make it stop.
    return 0;
}

// MINPACK's Levenberg-Marquardt, loaded at the first fit.
decltype(&::lmdif) Lmdif()
{
    // These are function-local statics, so the library is opened and lmdif resolved once, on the
    // first fit, and both are kept for the program's life.
    static const zefo::SharedLibrary library(ZEFO_SONAME_CMINPACK, "to fit curves to map points");
    static const auto function = ZEFO_RESOLVE(library, lmdif);
    return function;
}

} // namespace

double PolynomialAt(double t, const TPolynomialParameters& parameters, int degree)
{
    double value = parameters[0];
    for (int i = 1; i <= degree; ++i)
        value += parameters[static_cast<std::size_t>(i)] * std::pow(t, i);
    return value;
}

void FitPolynomial(const std::vector<double>& t, const std::vector<double>& y, int degree,
                   TPolynomialParameters& parameters)
{
    if (y.size() != t.size())
        throw std::invalid_argument("FitPolynomial: points and values differ in length");
    if (degree < 0 || degree >= static_cast<int>(parameters.size()))
        throw std::invalid_argument("FitPolynomial: degree out of range");
    const int m = static_cast<int>(t.size());
    const int n = degree + 1;
    if (m < n)
        return;
    FitData data {t.data(), y.data(), degree};
    std::vector<double> fvec(m), fjac(static_cast<std::size_t>(m) * n), diag(n), qtf(n), wa1(n), wa2(n), wa3(n),
        wa4(m);
    std::vector<int> ipvt(n);
    int evaluations = 0;
    // mode 1 lets lmdif scale the parameters itself, and nprint 0 turns off its progress
    // callbacks. Its return code is dropped. For degree 1, n is 2, so at most 300 evaluations run.
    Lmdif()(Residuals, &data, m, n, parameters.data(), fvec.data(), FitTolerance, FitTolerance, FitTolerance,
          FitPatience * (n + 1), FitTolerance, diag.data(), 1, FitStepBound, 0, &evaluations, fjac.data(), m,
          ipvt.data(), qtf.data(), wa1.data(), wa2.data(), wa3.data(), wa4.data());
}
