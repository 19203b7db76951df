// The correction-map axes the finish of a calibration lays around the
// calibrated working point.

#include "InstrukcjeAutoKalibracji.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CalibrationAxes, TheInjectionTimeAxisRunsFromZeroThroughTheCalibrationTimeToTwentyFive)
{
    // Index 3 holds the calibration time, so three points lie below it and twenty-two above it,
    // the last at 25 ms.
    const std::vector<double> axis = TIKZakonczenieKalibracji::InjectionTimeAxis(3.4);
    ASSERT_EQ(axis.size(), 26u);
    EXPECT_DOUBLE_EQ(axis[0], 0.0);
    EXPECT_DOUBLE_EQ(axis[3], 3.4);
    EXPECT_NEAR(axis[25], 25.0, 1e-9);
    // Below the calibration time the points follow a power of 1.3: index 1 lies (2/3)^1.3 of 3.4
    // ms under it, at about 1.39 ms.
    EXPECT_NEAR(axis[1], 3.4 - std::pow(2.0, 1.3) * 3.4 / std::pow(3.0, 1.3), 1e-9);
    for (std::size_t i = 1; i < axis.size(); ++i)
        EXPECT_GT(axis[i], axis[i - 1]) << "at " << i;
}

TEST(CalibrationAxes, TheRpmAxisStopsShortOfSixThousand)
{
    const std::vector<double> axis = TIKZakonczenieKalibracji::RpmAxis(800.0);
    ASSERT_EQ(axis.size(), 13u);
    EXPECT_DOUBLE_EQ(axis[0], 0.0);
    EXPECT_DOUBLE_EQ(axis[3], 800.0);
    // The last point is 800 plus (9/10)^1.3 of the 5200 rpm up to 6000, about 5330 rpm.
    EXPECT_NEAR(axis[12], 800.0 + std::pow(9.0, 1.3) * 5200.0 / std::pow(10.0, 1.3), 1e-9);
    EXPECT_LT(axis[12], 6000.0);
    for (std::size_t i = 1; i < axis.size(); ++i)
        EXPECT_GT(axis[i], axis[i - 1]) << "at " << i;
}
