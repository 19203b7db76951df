/*
 * Fits smooth curves to collected map points and to the deviation between petrol and gas maps.
 * TCollectedMapCurve holds fixed-size time and pressure arrays. Its Compute drops empty or
 * non-finite entries, fits a polynomial of kApproximationDegree, samples it on a
 * kApproximationGridSize grid spaced by step, and records in first and last the grid span the data
 * covers. TMapDeviation pairs per-column means of both maps by truncated pressure key, turns each
 * pair into a percent difference, fits that the same way, and keeps grid points inside the span
 * both curves cover.
 */
#include "MapApproximation.h"

#include "VZParMapa3D.h"

#include <algorithm>
#include <cmath>

namespace zefo::maps {

namespace {

// Entries at or below this injection time hold no point of a curve.
constexpr double kNoPointTime = 0.0001;

bool AllFinite(const TPolynomialParameters& parameters)
{
    return std::all_of(parameters.begin(), parameters.end(), [](double p) { return std::isfinite(p); });
}

void ClampRangeToGrid(std::int32_t& last, std::size_t gridSize)
{
    const auto lastIndex = static_cast<std::int32_t>(gridSize) - 1;
    if (last > lastIndex)
        last = lastIndex;
}

} // namespace

TPolynomialParameters ApproximationFallback(const std::vector<double>& xs, const std::vector<double>& ys)
{
    TPolynomialParameters line {};
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n == 0)
        return line;
    // The line runs through the first and last points: (1,2) and (3,6) give slope 2 and intercept
    // 0. A single point, or equal end x values, gives a constant at the mean of the end y values.
    if (n >= 2 && xs[n - 1] != xs[0]) {
        line[1] = (ys[n - 1] - ys[0]) / (xs[n - 1] - xs[0]);
        line[0] = ys[0] - xs[0] * line[1];
    } else {
        line[0] = (ys[0] + ys[n - 1]) / 2.0;
    }
    // A non-finite result, as from huge inputs, falls back to all zeros.
    if (!AllFinite(line))
        line = {};
    return line;
}

double EvaluatePolynomial(double x, const TPolynomialParameters& parameters)
{
    return PolynomialAt(x, parameters, kApproximationDegree);
}

void FitApproximation(const std::vector<double>& xs, const std::vector<double>& ys, std::vector<double>& outY,
                      std::vector<double>& outX, double step)
{
    if (xs.empty())
        return;
    TPolynomialParameters parameters = kApproximationStartParameters;
    FitPolynomial(xs, ys, kApproximationDegree, parameters);
    // A fit with any non-finite coefficient is replaced by the straight-line fallback.
    if (!AllFinite(parameters))
        parameters = ApproximationFallback(xs, ys);
    outX.resize(kApproximationGridSize);
    outY.resize(kApproximationGridSize);
    // The grid starts at 0 and grows by step: with step 0.1 it holds 0, 0.1, 0.2 and so on.
    double x = 0.0;
    for (std::size_t i = 0; i < kApproximationGridSize; ++i) {
        outX[i] = x;
        outY[i] = EvaluatePolynomial(x, parameters);
        x += step;
    }
}

void FindRange(const std::vector<double>& values, double& outMin, double& outMax)
{
    outMin = outMax = 0.0;
    if (values.empty())
        return;
    outMin = outMax = values.front();
    for (const double v : values) {
        if (v < outMin)
            outMin = v;
        if (v > outMax)
            outMax = v;
    }
}

std::int32_t GridIndex(double x, double step)
{
    // Rounds to the nearest grid index for positive x: x 2.34 with step 0.1 gives 23.4 + 0.5 =
    // 23.9, so index 23.
    return static_cast<std::int32_t>(std::trunc(x / step + 0.5));
}

TColumnMeans ColumnMeansFromCollected(const std::vector<double>& times, const std::vector<double>& pressures)
{
    TColumnMeans result;
    double sum = 0.0;
    int count = 0;
    auto closeGroup = [&] {
        if (count > 0)
            result.means.push_back(sum / count);
        sum = 0.0;
        count = 0;
    };
    const std::size_t n = std::min(times.size(), pressures.size());
    for (std::size_t k = 0; k < n; ++k) {
        // Entries with time not above 0, including NaN, are skipped without ending a group. Only
        // consecutive equal pressures share a group, so pressures 30, 30, 40, 30 give keys 30, 40,
        // 30.
        if (!(times[k] > 0.0))
            continue;
        if (count == 0 || pressures[k] != result.keys.back()) {
            closeGroup();
            result.keys.push_back(pressures[k]);
        }
        sum += times[k];
        ++count;
    }
    closeGroup();
    return result;
}

TColumnMeans ColumnMeansFromMap3D(const TVZPar_template3DMap& map)
{
    TColumnMeans result;
    const int columns = map.GetColumnCount();
    for (int c = 0; c < columns; ++c) {
        double sum = 0.0;
        int count = 0;
        // Column c takes cells c, c + columns and so on. Only flagged non-zero cells count, and an
        // empty column still adds its key with mean 0.
        for (int i = c; i < map.GetCellCount(); i += columns) {
            if (map.IsCellFlagSet(i) && map.GetCellValue(i) != 0.0) {
                sum += map.GetCellValue(i);
                ++count;
            }
        }
        result.keys.push_back(map.GetX(static_cast<unsigned>(c)));
        result.means.push_back(count > 0 ? sum / count : 0.0);
    }
    return result;
}

TCollectedMapCurve::TCollectedMapCurve()
    : times(kCollectedMapSize, 0.0)
    , pressures(kCollectedMapSize, 0.0)
    , approxX(kCollectedMapSize, 0.0)
    , approxY(kCollectedMapSize, 0.0)
{
}

void TCollectedMapCurve::Compute(double step)
{
    std::vector<double> xs;
    std::vector<double> ys;
    const std::size_t n = std::min(times.size(), pressures.size());
    for (std::size_t k = 0; k < n; ++k) {
        if (std::fabs(times[k]) <= kNoPointTime || !std::isfinite(times[k]) || !std::isfinite(pressures[k]))
            continue;
        xs.push_back(times[k]);
        ys.push_back(pressures[k]);
    }
    FitApproximation(xs, ys, approxY, approxX, step);
    double xmin = 0.0;
    double xmax = 0.0;
    FindRange(xs, xmin, xmax);
    first = GridIndex(xmin, step);
    last = GridIndex(xmax, step);
    // Only last is clamped to the grid here; first is clamped to 0 where the points are read.
    ClampRangeToGrid(last, approxX.size());
}

std::vector<TCurvePoint> TCollectedMapCurve::DrawnPoints() const
{
    std::vector<TCurvePoint> points;
    // Points run from max(first, 0) up to, but not including, last.
    const auto end = std::min<std::int32_t>(last, static_cast<std::int32_t>(std::min(approxX.size(), approxY.size())));
    for (std::int32_t i = std::max<std::int32_t>(first, 0); i < end; ++i)
        points.push_back({approxX[static_cast<std::size_t>(i)], approxY[static_cast<std::size_t>(i)]});
    return points;
}

void TCollectedMapCurve::ClearPoints()
{
    std::fill(times.begin(), times.end(), 0.0);
    std::fill(pressures.begin(), pressures.end(), 0.0);
    first = last = 0;
}

std::vector<TCurvePoint> TCollectedMapCurve::MapPoints(double threshold) const
{
    std::vector<TCurvePoint> points;
    const std::size_t n = std::min(times.size(), pressures.size());
    for (std::size_t k = 0; k < n; ++k)
        if (times[k] > threshold)
            points.push_back({times[k], pressures[k]});
    return points;
}

void TMapDeviation::Compute(const TCollectedMapCurve& petrol, const TCollectedMapCurve& gas,
                            TColumnMeans petrolColumnMeans, TColumnMeans gasColumnMeans, double step)
{
    petrolMeans = std::move(petrolColumnMeans);
    gasMeans = std::move(gasColumnMeans);
    drawn.clear();
    // The means are stored even when a curve is missing; only the drawn points stay empty.
    if (!petrol.HasCurve() || !gas.HasCurve())
        return;
    PairMeans();
    if (x.empty())
        return;
    FitApproximation(x, percent, approxY, approxX, step);
    double xmin = 0.0;
    double xmax = 0.0;
    FindRange(x, xmin, xmax);
    // Only where both map curves are drawn.
    const std::int32_t lo = std::max({GridIndex(xmin, step), gas.first, petrol.first, 0});
    std::int32_t hi = std::min({GridIndex(xmax, step), gas.last, petrol.last});
    ClampRangeToGrid(hi, approxX.size());
    for (std::int32_t i = lo; i <= hi; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Only grid points with positive x are kept.
        if (approxX[k] > 0.0)
            drawn.push_back({approxX[k], approxY[k]});
    }
}

void TMapDeviation::PairMeans()
{
    x.clear();
    percent.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    // Steps through both key lists together, moving past the smaller key. Gas keys 30.7, 40, 50
    // and petrol keys 30.2, 50 pair at 30 and at 50, and gas 40 is skipped. Pairs line up only
    // when both lists ascend.
    while (i < gasMeans.keys.size() && j < petrolMeans.keys.size()) {
        const double gasKey = std::trunc(gasMeans.keys[i]);
        const double petrolKey = std::trunc(petrolMeans.keys[j]);
        if (gasKey == petrolKey) {
            const double p = petrolMeans.means[j];
            if (p != 0.0) {
                x.push_back(p);
                // The percent is taken relative to petrol: petrol 4 and gas 3.6 give 10. Pairs
                // with a zero petrol mean are skipped to avoid dividing by zero.
                percent.push_back((p - gasMeans.means[i]) / p * 100.0);
            }
            ++i;
            ++j;
        } else if (gasKey < petrolKey) {
            ++i;
        } else {
            ++j;
        }
    }
}

} // namespace zefo::maps
