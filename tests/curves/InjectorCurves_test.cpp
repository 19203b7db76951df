// The injector curve sets of generations 8 and 11 and the factory that picks one.

#include "CharakterystykiKalibracyjneWtryskiwaczy.h"
#include "CharakterystykiKalibracyjneWtryskiwaczy_v11.h"
#include "CharakterystykiKalibracyjneWtryskiwaczy_v8.h"
#include "Zefo_v11.h"
#include "Zefo_v7.h"
#include "Zefo_v8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Curves = std::vector<double>;
using Codes = std::vector<std::int32_t>;
using Set = TCharakterystykiKalibracyjneWtryskiwaczy;
using SetV8 = TCharakterystykiKalibracyjneWtryskiwaczy_v8;
using SetV11 = TCharakterystykiKalibracyjneWtryskiwaczy_v11;

// Seven points, shared by several generation-8 codes and by every generation-11 code.
const Curves kCommonAxis{0, 4, 6, 8, 12, 16, 25.5};
// Ascending, to match the order CodesWithCurve collects codes in.
const Codes kGeneration8Codes{11, 12, 13, 15, 18, 19, 21, 22, 23, 24, 25, 26, 28, 29,
                              30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};
// The 28 generation-8 codes plus 1, 16 and 20, giving 31 codes.
const Codes kGeneration11Codes{1,  11, 12, 13, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28,
                               29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};

// Every code from -1000 to 1000 and both ends of the range.
Codes CodesWithCurve(const Set& set)
{
    Codes codes;
    // The two int32 ends are probed first, so a curve at either end would come before the listed
    // codes and fail the list comparison.
    for (const std::int32_t code : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()})
        if (set.HasCurve(code))
            codes.push_back(code);
    for (std::int32_t code = -1000; code <= 1000; ++code)
        if (set.HasCurve(code))
            codes.push_back(code);
    return codes;
}

void ExpectNoCurve(const Set& set, std::int32_t code)
{
    EXPECT_FALSE(set.HasCurve(code)) << "code " << code;
    // A code without a curve must give empty vectors rather than fail.
    EXPECT_TRUE(set.GetXAxis(code).empty()) << "code " << code;
    EXPECT_TRUE(set.GetCurve(code).empty()) << "code " << code;
}

// What the calibration relies on when it lays a curve onto the twelve points
// of the multiplier line (x 0 to 25.5 on a 0.1 grid, y up to 2.55), keeping
// one point free for the calibration point.
void ExpectFitsTheMultiplierLine(const Set& set, std::int32_t code)
{
    SCOPED_TRACE(testing::Message() << "code " << code);
    const Curves x = set.GetXAxis(code);
    const Curves y = set.GetCurve(code);
    ASSERT_EQ(x.size(), y.size());
    // At most eleven points, because one of the twelve multiplier-line points stays free for the
    // calibration point.
    ASSERT_GE(x.size(), 5u);
    ASSERT_LE(x.size(), 11u);
    EXPECT_EQ(x.front(), 0.0);
    EXPECT_EQ(x.back(), 25.5);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (i > 0) {
            EXPECT_GT(x[i], x[i - 1]) << "point " << i;
        }
        // Each x must sit on the 0.1 grid: 2.4 times 10 is 24 and passes, while 2.45 would give
        // 24.5 and fail.
        EXPECT_NEAR(x[i] * 10, std::round(x[i] * 10), 1e-9) << "point " << i;
        // Each y lies in (0, 2.55], the range of the multiplier line.
        EXPECT_GT(y[i], 0.0) << "point " << i;
        EXPECT_LE(y[i], 2.55) << "point " << i;
    }
}

// A generation-8 set whose code-23 curve is replaced.
class SetWithOwnType23 : public SetV8 {
protected:
    // Every point is 2, so the overridden curve cannot be mistaken for any base curve.
    Curves GetCurveType23() const override { return {2, 2, 2, 2, 2, 2, 2}; }
};

// The using-declarations make the protected spare axes public so the test can read them.
class SetV11Spares : public SetV11 {
public:
    using SetV11::GetSpareXAxis1;
    using SetV11::GetSpareXAxis2;
};

} // namespace

TEST(InjectorCurvesGeneration8, TheTwentyEightCodesOfTheTableHaveACurveAndNoOtherCode)
{
    const SetV8 set;
    EXPECT_EQ(CodesWithCurve(set), kGeneration8Codes);
    // Codes in the gaps of the table, one past its end, and a negative code.
    for (const std::int32_t code : {0, 1, 10, 14, 16, 17, 20, 27, 44, -1})
        ExpectNoCurve(set, code);
    for (const std::int32_t code : kGeneration8Codes)
        ExpectFitsTheMultiplierLine(set, code);
    // Axis lengths differ by code: nine points for code 11, and five for code 25, the smallest the
    // fit allows.
    EXPECT_EQ(set.GetXAxis(11).size(), 9u);
    EXPECT_EQ(set.GetXAxis(25).size(), 5u);
}

TEST(InjectorCurvesGeneration8, SharedAxisAndRowsThatLookAlike)
{
    const SetV8 set;
    for (const std::int32_t code : {12, 36, 37, 38, 39, 40, 41, 42, 43})
        EXPECT_EQ(set.GetXAxis(code), kCommonAxis) << "code " << code;

    EXPECT_EQ(set.GetXAxis(11), (Curves{0, 2.4, 3.2, 4.8, 5.9, 8.2, 10.6, 15, 25.5}));
    EXPECT_EQ(set.GetCurve(11), (Curves{1.11, 1.11, 1.12, 1.18, 1.19, 1.19, 1.15, 1.09, 1.06}));
    EXPECT_EQ(set.GetCurve(39), (Curves{1, 1, 0.94, 0.88, 0.81, 0.79, 0.77}));
    // Codes 23 and 30 share both axis and curve; 36, 37 and 38 share a curve.
    EXPECT_EQ(set.GetXAxis(23), set.GetXAxis(30));
    EXPECT_EQ(set.GetCurve(23), set.GetCurve(30));
    EXPECT_EQ(set.GetCurve(36), set.GetCurve(37));
    EXPECT_EQ(set.GetCurve(36), set.GetCurve(38));
    EXPECT_EQ(set.GetXAxis(31), set.GetXAxis(33));
    EXPECT_EQ(set.GetXAxis(32), set.GetXAxis(33));
    // Codes 31 to 33 share an axis; only the first two values of code 33 are pinned.
    EXPECT_EQ(set.GetCurve(33)[0], 1.48);
    EXPECT_EQ(set.GetCurve(33)[1], 1.49);
}

TEST(InjectorCurvesGeneration8, OverridingOneCurveBuilderChangesThatCodeAlone)
{
    const SetV8 base;
    const SetWithOwnType23 derived;
    EXPECT_EQ(CodesWithCurve(derived), kGeneration8Codes);
    EXPECT_EQ(derived.GetCurve(23), (Curves{2, 2, 2, 2, 2, 2, 2}));
    for (const std::int32_t code : kGeneration8Codes) {
        EXPECT_EQ(derived.GetXAxis(code), base.GetXAxis(code)) << "code " << code;
        // Every axis matches the base set; only code 23's curve may differ.
        if (code != 23) {
            EXPECT_EQ(derived.GetCurve(code), base.GetCurve(code)) << "code " << code;
        }
    }
}

TEST(InjectorCurvesGeneration11, AddsTypes1And16And20AndPutsEveryCodeOnTheCommonAxis)
{
    const SetV11 set;
    EXPECT_EQ(CodesWithCurve(set), kGeneration11Codes);
    for (const std::int32_t code : {0, 2, 9, 10, 14, 17, 27, 44, 45, -1})
        ExpectNoCurve(set, code);
    for (const std::int32_t code : kGeneration11Codes) {
        ExpectFitsTheMultiplierLine(set, code);
        // Unlike generation 8, every generation-11 code uses the common axis.
        EXPECT_EQ(set.GetXAxis(code), kCommonAxis) << "code " << code;
    }
    const SetV11Spares spares;
    EXPECT_EQ(spares.GetSpareXAxis1(), kCommonAxis);
    EXPECT_EQ(spares.GetSpareXAxis2(), kCommonAxis);
}

TEST(InjectorCurvesGeneration11, EveryCurveIsItsOwnAndFallsFromOneAfterX4)
{
    const SetV11 set;
    const SetV8 generation8;
    EXPECT_EQ(set.GetCurve(39), (Curves{1, 1, 0.97, 0.93, 0.86, 0.82, 0.8}));
    EXPECT_EQ(set.GetCurve(11), (Curves{1, 1, 0.99, 0.97, 0.94, 0.93, 0.92}));
    EXPECT_EQ(set.GetCurve(19), set.GetCurve(20));
    EXPECT_EQ(set.GetCurve(11), set.GetCurve(31));
    for (const std::int32_t code : kGeneration11Codes) {
        SCOPED_TRACE(testing::Message() << "code " << code);
        const Curves y = set.GetCurve(code);
        // For codes 1, 16 and 20, which have no generation-8 curve, the comparison is against an
        // empty vector.
        EXPECT_NE(y, generation8.GetCurve(code));
        EXPECT_EQ(y[0], 1.0);
        EXPECT_EQ(y[1], 1.0);
        // From index 2 (x 6 on the common axis) each value is strictly below the previous one, as
        // with code 39: 1, 1, 0.97, 0.93, 0.86, 0.82, 0.8.
        for (std::size_t i = 2; i < y.size(); ++i)
            EXPECT_LT(y[i], y[i - 1]) << "point " << i;
        EXPECT_GE(y.back(), 0.78);
        EXPECT_LE(y.back(), 0.92);
    }
}

TEST(InjectorCurveFactory, GivesANewGeneration8SetWithoutAGeneration11Definition)
{
    const TZefo_v7 olderDefinition(nullptr, {});
    const auto first = CreateCharakterystykiKalibracyjneWtryskiwaczy(nullptr);
    const auto second = CreateCharakterystykiKalibracyjneWtryskiwaczy(nullptr);
    // Two calls with null give different objects, so each call makes a new set.
    EXPECT_NE(first, second);
    // A generation-7 definition is treated like null: both give a generation-8 set that is not a
    // generation-11 one.
    for (const auto& set : {first, CreateCharakterystykiKalibracyjneWtryskiwaczy(&olderDefinition)}) {
        ASSERT_NE(set, nullptr);
        EXPECT_NE(dynamic_cast<const SetV8*>(set.get()), nullptr);
        EXPECT_EQ(dynamic_cast<const SetV11*>(set.get()), nullptr);
    }
}

TEST(InjectorCurveFactory, AGeneration11DefinitionGetsTheGeneration11Set)
{
    const TZefo_v11 eleventh(nullptr, {});
    const TZefo_v8 eighth(nullptr, {});
    EXPECT_NE(dynamic_cast<const SetV11*>(CreateCharakterystykiKalibracyjneWtryskiwaczy(&eleventh).get()), nullptr);
    // For the generation-8 definition, only the generation-8 cast is checked.
    EXPECT_NE(dynamic_cast<const SetV8*>(CreateCharakterystykiKalibracyjneWtryskiwaczy(&eighth).get()), nullptr);
}
