#pragma once

#include "PolynomialFit.h"

#include <cstdint>
#include <vector>

class TVZPar_template3DMap;

namespace zefo::maps {

// Every approximation is a cubic.
inline constexpr int kApproximationDegree = 3;
inline constexpr TPolynomialParameters kApproximationStartParameters {0.01, 18.0, -1.0, 0.013, 0.0001,
                                                                      0.01, 0.01, 0.01, 0.01, 0.01};
// The curves are evaluated on 254 grid points from 0.0 ms (0.0 .. 25.3 at the
// 0.1 ms step): the grid has always had this length, one short of 25.5 ms.
inline constexpr std::size_t kApproximationGridSize = 254;
// Injection-time step of the approximation grids.
inline constexpr double kMapPointStep = 0.1;
// Entries of a collected map.
inline constexpr std::size_t kCollectedMapSize = 256;

struct TCurvePoint {
    double x;
    double y;
};

double EvaluatePolynomial(double x, const TPolynomialParameters& parameters);

// What a fit that breaks down is replaced by: the straight line through the
// first and the last point, or, where they share their x, the level line at
// their mean; all zeros where even that is not finite. Needs one point.
TPolynomialParameters ApproximationFallback(const std::vector<double>& xs, const std::vector<double>& ys);

// Fits the cubic to the points (xs, ys) and evaluates it on the grid into
// outX / outY. No point: both keep their contents. Fewer points than
// parameters: the start polynomial. A fit that breaks down gives the straight
// line through the first and the last point, or the level line at their mean
// when they share their x: a curve never carries a value that is not finite.
void FitApproximation(const std::vector<double>& xs, const std::vector<double>& ys, std::vector<double>& outY,
                      std::vector<double>& outX, double step = kMapPointStep);

// Smallest and largest value; 0.0 and 0.0 for an empty list.
void FindRange(const std::vector<double>& values, double& outMin, double& outMax);

// The grid index nearest to x.
std::int32_t GridIndex(double x, double step = kMapPointStep);

// Per-pressure means of one map: pressure keys and mean injection times.
struct TColumnMeans {
    std::vector<double> keys;
    std::vector<double> means;
};

// From the collected lists: entries with a time above 0.0, consecutive ones
// with the same pressure averaged into one key.
TColumnMeans ColumnMeansFromCollected(const std::vector<double>& times, const std::vector<double>& pressures);
// From a 3D map: one key per column (its pressure) with the mean of the
// flagged, non-zero cells of every row of that column (0.0 when there is none).
TColumnMeans ColumnMeansFromMap3D(const TVZPar_template3DMap& map);

// One collected map (petrol or gas) and its approximation: pressure as a
// function of injection time over the time span of the map's own points.
class TCollectedMapCurve {
public:
    TCollectedMapCurve();

    // Fits the curve to the current lists. Entries whose time is 0.0001 ms
    // or less, or which are not finite, hold no point.
    void Compute(double step = kMapPointStep);
    // The drawn part of the curve: grid indices first .. last - 1.
    std::vector<TCurvePoint> DrawnPoints() const;
    bool HasCurve() const { return last > first; }
    // Every entry of both lists 0.0; the curve is dropped.
    void ClearPoints();
    // Points of the lists worth drawing: time above `threshold`.
    std::vector<TCurvePoint> MapPoints(double threshold) const;

    std::vector<double> times;
    std::vector<double> pressures;
    std::vector<double> approxX;
    std::vector<double> approxY;
    std::int32_t first = 0;
    std::int32_t last = 0;
};

// The deviation of the gas map from the petrol map, per pressure, in percent
// of the petrol injection time, and its approximation.
class TMapDeviation {
public:
    // Pairs the means by truncated pressure and fits the deviation; drawn
    // only where both map curves are drawn.
    void Compute(const TCollectedMapCurve& petrol, const TCollectedMapCurve& gas, TColumnMeans petrolColumnMeans,
                 TColumnMeans gasColumnMeans, double step = kMapPointStep);
    const std::vector<TCurvePoint>& DrawnPoints() const { return drawn; }

    TColumnMeans petrolMeans;
    TColumnMeans gasMeans;
    std::vector<double> x;
    std::vector<double> percent;
    std::vector<double> approxX;
    std::vector<double> approxY;

private:
    void PairMeans();

    std::vector<TCurvePoint> drawn;
};

} // namespace zefo::maps
