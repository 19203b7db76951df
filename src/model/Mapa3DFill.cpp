/*
 * Fills the map cells that hold no collected value. A missing cell with a collected cell close by
 * on each side in its row gets a straight-line interpolation. Separately, each row with enough
 * collected cells gets a least-squares line across all its columns, and column lines through
 * collected and row-fitted cells fill the rest, all clamped into approximatedValues.
 */
#include "Mapa3DFill.h"

#include "PolynomialFit.h"
#include "VZParMapa3D.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace {

constexpr int FitDegree = 1;
// Rows with fewer collected cells get no row fit, and their cells are left to the column fits.
constexpr int MinimumPointsForRowFit = 8;
constexpr int WorkVectorReserve = 40;
// Interpolation bridges gaps of at most two missing cells.
constexpr int WidestNeighbourDistance = 4;

} // namespace

double PolynomialValue(double t, const TPolynomialParameters& parameters)
{
    return PolynomialAt(t, parameters, FitDegree);
}

void FitAndEvaluatePolynomial(const std::vector<double>& t, const std::vector<double>& y, std::vector<double>& result,
                              const std::vector<double>& u)
{
    if (t.empty())
        return;
    if (y.size() != t.size())
        throw std::invalid_argument("FitAndEvaluatePolynomial: points and values differ in length");

    TPolynomialParameters start;
    start.fill(0.01);
    // The start values are the mean of y as the intercept and 0.01 for the other coefficients;
    // they also serve as the fallback.
    start[0] = std::accumulate(y.begin(), y.end(), 0.0) / static_cast<double>(y.size());
    TPolynomialParameters parameters = start;
    if (t.size() == 1) {
        parameters.fill(0.0);
        parameters[0] = y[0];
    } else {
        FitPolynomial(t, y, FitDegree, parameters);
        // Degenerate points (all at one abscissa, or not finite) can leave the
        // minimiser with NaN; a map view must never get one.
        if (!std::isfinite(parameters[0]) || !std::isfinite(parameters[1]))
            parameters = start;
    }
    result.assign(u.size(), 0.0);
    for (std::size_t j = 0; j < u.size(); ++j)
        result[j] = PolynomialValue(u[j], parameters);
}

double TVZPar_template3DMap::LimitToRange(double value) const
{
    // NaN becomes the lower limit, because the comparisons below are false for NaN and would let
    // it through.
    if (std::isnan(value))
        return minValue;
    if (value > maxValue)
        value = maxValue;
    if (value < minValue)
        value = minValue;
    return value;
}

void TVZPar_template3DMap::FillMissingCells()
{
    if (GetBlockStart() == 0 || !approximationAllowed)
        approximated = 0;
    // After one run it stays idle until the line above clears the flag, and it also needs
    // passesSinceApproximationFlag to be at least 2.
    if (approximated || !approximationAllowed || passesSinceApproximationFlag < 2)
        return;
    InterpolateRows();
    // Both arrays are cleared because FitColumns reads rowFitted, and it leaves cells in columns
    // with no points at 0.
    std::fill(approximatedValues.begin(), approximatedValues.end(), 0.0);
    std::fill(rowFitted.begin(), rowFitted.end(), false);
    FitRows();
    FitColumns();
    approximated = 1;
}

void TVZPar_template3DMap::InterpolateRows()
{
    for (int i = 0; i < GetCellCount(); ++i) {
        const int c = i % columnCount;
        interpolatedValues[i] = 0.0;
        leftNeighbours[i] = -1;
        rightNeighbours[i] = -1;
        if (collectedFlags[i])
            continue;
        if (c >= 1 && collectedFlags[i - 1])
            leftNeighbours[i] = i - 1;
        else if (c >= 2 && collectedFlags[i - 2])
            leftNeighbours[i] = i - 2;
        if (c + 1 < columnCount && collectedFlags[i + 1])
            rightNeighbours[i] = i + 1;
        else if (c + 2 < columnCount && collectedFlags[i + 2])
            rightNeighbours[i] = i + 2;
        // A pair four or more indices apart is dropped: left i - 2 with right i + 1 stays and
        // bridges two missing cells, while i - 2 with i + 2 does not.
        if (rightNeighbours[i] - leftNeighbours[i] >= WidestNeighbourDistance) {
            leftNeighbours[i] = -1;
            rightNeighbours[i] = -1;
        }
        if (HasInterpolationNeighbours(i)) {
            const int left = leftNeighbours[i];
            const int right = rightNeighbours[i];
            // Line through both neighbours: value 10 one cell left and value 14 one cell right
            // give slope (10 - 14) / (-2) = 2, and the cell gets 10 + 1 × 2 = 12.
            const double slope = (cellValues[left] - cellValues[right]) / (left - right);
            interpolatedValues[i] = (i - left) * slope + cellValues[left];
        }
    }
}

void TVZPar_template3DMap::FitRows()
{
    std::vector<double> abscissae, points, values, fitted;
    for (auto* v : {&abscissae, &points, &values, &fitted})
        v->reserve(WorkVectorReserve);
    for (int c = 0; c < columnCount; ++c)
        abscissae.push_back(xValues[c]);
    for (int r = 0; r < rowCount; ++r) {
        points.clear();
        values.clear();
        for (int c = 0; c < columnCount; ++c) {
            const int k = c + r * columnCount;
            if (collectedFlags[k]) {
                points.push_back(xValues[k]);
                values.push_back(cellValues[k]);
            }
        }
        if (static_cast<int>(points.size()) < MinimumPointsForRowFit)
            continue;
        FitAndEvaluatePolynomial(points, values, fitted, abscissae);
        // Every cell of the row is overwritten, collected ones included, and marked as row-fitted.
        for (int c = 0; c < columnCount; ++c) {
            const int k = c + r * columnCount;
            approximatedValues[k] = LimitToRange(fitted[c]);
            rowFitted[k] = true;
        }
    }
}

void TVZPar_template3DMap::FitColumns()
{
    std::vector<double> abscissae, points, values, fitted;
    for (auto* v : {&abscissae, &points, &values, &fitted})
        v->reserve(WorkVectorReserve);
    for (int r = 0; r < rowCount; ++r)
        abscissae.push_back(yValues[r * columnCount]);
    for (int c = 0; c < columnCount; ++c) {
        points.clear();
        values.clear();
        for (int r = 0; r < rowCount; ++r) {
            const int k = c + r * columnCount;
            if (collectedFlags[k]) {
                points.push_back(yValues[k]);
                values.push_back(cellValues[k]);
            } else if (rowFitted[k]) {
                points.push_back(yValues[k]);
                values.push_back(approximatedValues[k]);
            }
        }
        if (points.empty())
            continue;
        FitAndEvaluatePolynomial(points, values, fitted, abscissae);
        for (int r = 0; r < rowCount; ++r) {
            const int k = c + r * columnCount;
            // Row-fitted cells keep their row values; the column line fills only the rest.
            if (!rowFitted[k])
                approximatedValues[k] = LimitToRange(fitted[r]);
        }
    }
}
