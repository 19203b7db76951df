/*
 * Tests how a collected map curve is reduced to something drawable. Each curve holds one time and
 * one pressure per slot. Compute derives a drawn range in 0.1 ms steps and a fitted polynomial
 * sampled over a fixed grid. The fit falls back to a line when it breaks down. Per-pressure means
 * come either from slot lists or from a 3D map, and a petrol and a gas curve give a deviation in
 * percent. The helpers here build curves by storing each time at the slot its pressure truncates
 * to.
 */
#include "MapApproximation.h"

#include "../../model/Mapa3DTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace zefo::maps;

namespace {

// Expected approxY for a curve with fewer points than the fit has parameters; the third test
// compares the sampled grid against it.
double StartPolynomial(double x) { return 0.01 + 18.0 * x - x * x + 0.013 * x * x * x; }

// A petrol map with one point per given time, stored at the entry of its
// pressure (pressure = 20 + 5 x time), as controllers of generations 2 to 6 do.
TCollectedMapCurve CurveThrough(const std::vector<double>& times)
{
    TCollectedMapCurve curve;
    for (const double t : times) {
        const double pressure = 20.0 + 5.0 * t;
        // Truncation picks the slot: t = 2.02 gives pressure 30.1 and slot 30. Two times that
        // truncate to one slot overwrite each other, e.g. 3.0 and 3.1 both land in slot 35. at()
        // throws rather than writing past the arrays.
        const auto entry = static_cast<std::size_t>(pressure);
        curve.times.at(entry) = t;
        curve.pressures.at(entry) = pressure;
    }
    return curve;
}

TCollectedMapCurve ComputedCurveThrough(const std::vector<double>& times)
{
    TCollectedMapCurve curve = CurveThrough(times);
    curve.Compute();
    return curve;
}

std::vector<double> Linspace(double from, double to, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(from + (to - from) * i / (count - 1));
    return values;
}

void ExpectFinite(const std::vector<double>& values)
{
    // ASSERT_TRUE only leaves this helper, so the calling test goes on after a non-finite value.
    for (const double v : values)
        ASSERT_TRUE(std::isfinite(v));
}

} // namespace

TEST(MapApproximation, DrawnRangeRunsFromTheRoundedFirstTimeToOneStepShortOfTheRoundedLast)
{
    struct Case {
        const char* name;
        std::vector<double> times;
        std::int32_t first;
        std::int32_t last;
    };
    // The range is the first and last time times ten, rounded. 2.02 gives 20 and 9.97 gives 100,
    // so 80 points are drawn. One point gives 50 to 50 and draws nothing. In the third case 25.5
    // ms is held at 253, the grid's end of 25.3 ms.
    const Case cases[] = {
        {"2.02 to 9.97 ms", Linspace(2.02, 9.97, 12), 20, 100},
        {"one point", {5.0}, 50, 50},
        {"up to the end of the axis", Linspace(15.0, 25.5, 8), 150, 253},
    };
    for (const Case& c : cases) {
        TCollectedMapCurve curve;
        for (std::size_t k = 0; k < c.times.size(); ++k) {
            curve.times[k] = c.times[k];
            // Here times fill slots 0, 1, 2 in order rather than the slot of their pressure, with
            // distinct pressures 30 + k.
            curve.pressures[k] = 30.0 + static_cast<double>(k);
        }
        curve.Compute();
        EXPECT_EQ(curve.first, c.first) << c.name;
        EXPECT_EQ(curve.last, c.last) << c.name;
        const auto drawn = curve.DrawnPoints();
        // One point per 0.1 ms from first up to last - 1, hence last - first points.
        ASSERT_EQ(drawn.size(), static_cast<std::size_t>(c.last - c.first)) << c.name;
        if (!drawn.empty()) {
            EXPECT_NEAR(drawn.front().x, 0.1 * c.first, 1e-9) << c.name;
            EXPECT_NEAR(drawn.back().x, 0.1 * (c.last - 1), 1e-9) << c.name;
        }
        EXPECT_EQ(curve.approxX.size(), kApproximationGridSize) << c.name;
        EXPECT_NEAR(curve.approxX.back(), 25.3, 1e-9) << c.name;
    }
}

TEST(MapApproximation, FewerPointsThanParametersGiveTheStartPolynomial)
{
    // Both the one-point and the three-point curve must give the start polynomial; every 17th grid
    // sample is checked.
    for (const auto& times : {std::vector<double> {5.0}, std::vector<double> {2.0, 4.0, 6.0}}) {
        TCollectedMapCurve curve = CurveThrough(times);
        curve.Compute();
        for (std::size_t i = 0; i < curve.approxX.size(); i += 17)
            EXPECT_NEAR(curve.approxY[i], StartPolynomial(curve.approxX[i]), 1e-9) << i;
    }
    TCollectedMapCurve three = CurveThrough({2.0, 4.0, 6.0});
    three.Compute();
    // The drawn range is still set without a fit: 2.0 and 6.0 ms give 20 and 60.
    EXPECT_EQ(three.first, 20);
    EXPECT_EQ(three.last, 60);
}

TEST(MapApproximation, FitsACubicThroughManyPoints)
{
    auto cubic = [](double x) { return 12.0 + 9.0 * x - 0.4 * x * x + 0.006 * x * x * x; };
    std::vector<double> xs = Linspace(1.5, 14.0, 60);
    std::vector<double> ys;
    for (const double x : xs)
        ys.push_back(cubic(x));
    std::vector<double> outX;
    std::vector<double> outY;
    // The fitted values come before the grid in the argument order.
    FitApproximation(xs, ys, outY, outX);
    ASSERT_EQ(outX.size(), kApproximationGridSize);
    // Only interior samples from index 15 to 135 are compared.
    for (std::size_t i = 15; i < 140; i += 5)
        EXPECT_NEAR(outY[i], cubic(outX[i]), 1e-6) << outX[i];
}

TEST(MapApproximation, NoPointLeavesTheGridAsItWasAndDrawsNothing)
{
    TCollectedMapCurve curve = CurveThrough(Linspace(3.0, 9.0, 10));
    curve.Compute();
    // The grid of a good fit, kept to show that a later Compute without points leaves it
    // untouched.
    const std::vector<double> gridBefore = curve.approxY;
    curve.ClearPoints();
    // Slot 40 holds a time too small to be a point of the curve.
    curve.times[40] = 0.00005; // at or below 0.0001 ms: no point of the curve
    curve.pressures[40] = 40.0;
    curve.Compute();
    EXPECT_EQ(curve.approxY, gridBefore);
    EXPECT_FALSE(curve.HasCurve());
    EXPECT_TRUE(curve.DrawnPoints().empty());
    // The per-pressure means still count it: its time is above 0.0.
    const TColumnMeans means = ColumnMeansFromCollected(curve.times, curve.pressures);
    ASSERT_EQ(means.keys.size(), 1u);
    EXPECT_DOUBLE_EQ(means.keys[0], 40.0);
}

TEST(MapApproximation, ABrokenDownFitFallsBackToALineThatIsAlwaysFinite)
{
    struct Case {
        const char* name;
        std::vector<double> xs;
        std::vector<double> ys;
        double p0;
        double p1;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"line through first and last", {2.0, 3.0, 9.0, 4.0}, {30.0, 10.0, 50.0, 50.0}, 10.0, 10.0},
        {"first and last at the same time", {5.0, 6.0, 7.0, 5.0}, {30.0, 70.0, 70.0, 50.0}, 40.0, 0.0},
        {"a single point", {5.0}, {30.0}, 30.0, 0.0},
        {"not finite", {2.0, 3.0, 4.0, 5.0}, {infinity, 10.0, 20.0, 30.0}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const TPolynomialParameters line = ApproximationFallback(c.xs, c.ys);
        EXPECT_DOUBLE_EQ(line[0], c.p0) << c.name;
        EXPECT_DOUBLE_EQ(line[1], c.p1) << c.name;
        EXPECT_DOUBLE_EQ(line[2], 0.0) << c.name;
    }
    // Times whose cubes overflow: the curve still holds only finite values.
    std::vector<double> outX;
    std::vector<double> outY;
    // Cubes of these times overflow a double, so the fit cannot be solved normally.
    FitApproximation({1e120, 2e120, 3e120, 4e120, 1e120}, {10.0, 30.0, 50.0, 70.0, 30.0}, outY, outX);
    ExpectFinite(outY);
    // Points that are not finite are no points of a curve.
    TCollectedMapCurve curve = CurveThrough(Linspace(3.0, 9.0, 10));
    // One slot with an infinite pressure among ten good points.
    curve.pressures[50] = infinity;
    curve.times[50] = 6.0;
    curve.Compute();
    ExpectFinite(curve.approxY);
    EXPECT_TRUE(curve.HasCurve());
}

TEST(MapApproximation, MeansOfSlotIndexedListsGroupNeighbouringSlotsOfOnePressure)
{
    std::vector<double> times(256, 0.0);
    std::vector<double> pressures(256, 0.0);
    auto slot = [&](std::size_t j, double pressure) {
        times[j] = 0.1 * static_cast<double>(j);
        pressures[j] = pressure;
    };
    slot(30, 40.0);
    slot(31, 40.0);
    slot(32, 45.0);
    // Slots 30 and 31 group at 40 with mean (3.0 + 3.1) / 2 = 3.05. Slot 32 alone gives 3.2. Empty
    // slot 33 ends the run, so slot 34 starts a new group at 40 with 3.4.
    slot(34, 40.0); // same pressure again after a gap: a group of its own
    const TColumnMeans means = ColumnMeansFromCollected(times, pressures);
    ASSERT_EQ(means.keys, (std::vector<double> {40.0, 45.0, 40.0}));
    EXPECT_NEAR(means.means[0], 3.05, 1e-12);
    EXPECT_NEAR(means.means[1], 3.2, 1e-12);
    EXPECT_NEAR(means.means[2], 3.4, 1e-12);
}

TEST(MapApproximation, MeansOfA3DMapCountEveryRowOfAColumn)
{
    auto map = MakeCollectedMap();
    MapImage image;
    image.SetAt(0, 0, 40);
    image.SetAt(0, 11, 60); // the highest engine speed counts too
    image.SetAt(0, 5, 0);   // flagged, but 0.0
    image.SetAt(2, 3, 90, false);
    image.SendTo(*map);
    Cycle(*map);
    const TColumnMeans means = ColumnMeansFromMap3D(*map);
    // Nineteen keys from 10 to 100 are steps of 5 pressure units, one per column.
    ASSERT_EQ(means.keys.size(), 19u);
    EXPECT_DOUBLE_EQ(means.keys[0], 10.0);
    EXPECT_DOUBLE_EQ(means.keys[18], 100.0);
    EXPECT_NEAR(means.means[0], 5.0, 1e-12);
    // Column 2's only cell is set with its flag cleared, so the mean counts nothing.
    EXPECT_DOUBLE_EQ(means.means[2], 0.0); // its only cell is not flagged
}

TEST(MapDeviation, PairsMeansByWholePressureInPercentOfThePetrolTime)
{
    const TCollectedMapCurve petrol = ComputedCurveThrough(Linspace(1.0, 20.0, 20));
    const TCollectedMapCurve gas = ComputedCurveThrough(Linspace(1.0, 20.0, 20));
    TMapDeviation deviation;
    // Deviation is (petrol - gas) / petrol in percent, placed at the petrol mean. At 35, (10 - 9)
    // / 10 gives 10 %. At 40, (10 - 11) / 10 gives -10 %.
    deviation.Compute(petrol, gas, {{35.0, 40.0, 50.0, 60.0}, {10.0, 10.0, 0.0, 8.0}},
                      {{35.7, 40.0, 50.0, 61.0}, {9.0, 11.0, 7.0, 8.0}});
    // 35.0 and 35.7 pair; a petrol mean of 0.0 gives no point; 60 and 61 do not pair.
    EXPECT_EQ(deviation.x, (std::vector<double> {10.0, 10.0}));
    ASSERT_EQ(deviation.percent.size(), 2u);
    EXPECT_NEAR(deviation.percent[0], 10.0, 1e-12);
    EXPECT_NEAR(deviation.percent[1], -10.0, 1e-12);
}

TEST(MapDeviation, IsDrawnOnlyWhereBothMapCurvesAreDrawn)
{
    const TCollectedMapCurve petrol = ComputedCurveThrough(Linspace(2.0, 16.0, 15));
    const TCollectedMapCurve gas = ComputedCurveThrough(Linspace(4.0, 12.0, 9));
    TColumnMeans petrolMeans;
    TColumnMeans gasMeans;
    for (int p = 20; p < 120; p += 5) {
        petrolMeans.keys.push_back(p);
        petrolMeans.means.push_back(0.15 * p);
        gasMeans.keys.push_back(p);
        gasMeans.means.push_back(0.14 * p);
    }
    TMapDeviation deviation;
    deviation.Compute(petrol, gas, petrolMeans, gasMeans);
    const auto& drawn = deviation.DrawnPoints();
    ASSERT_FALSE(drawn.empty());
    // The gas curve is the narrower one, so its range bounds the drawn deviation.
    EXPECT_GE(drawn.front().x, 0.1 * gas.first - 1e-9);
    EXPECT_LE(drawn.back().x, 0.1 * gas.last + 1e-9);

    // Without a gas curve there is no deviation.
    TCollectedMapCurve noGas;
    // An empty curve computed has no curve, so the deviation draws nothing even with means
    // present.
    noGas.Compute();
    deviation.Compute(petrol, noGas, petrolMeans, gasMeans);
    EXPECT_TRUE(deviation.DrawnPoints().empty());
}
