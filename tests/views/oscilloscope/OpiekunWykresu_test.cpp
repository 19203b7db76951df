/*
 * Unit tests for the chart keeper. A keeper reads one parameter from a bound controller, converts
 * it into the GUI unit, and stores Scale times that value plus Offset in its own series. It
 * positions points by index in a shared reference series, and during playback it writes the
 * recorded value under the cursor back to the replayed controller. The OBD and VLM2 variants draw
 * a point only when a validity value reads exactly one, and leave a gap otherwise. Bound wires a
 * keeper to a series and a reference series without a view.
 */
#include "OpiekunWykresu.h"

#include "ChartSeries.h"
#include "FakeController.h"

#include <gtest/gtest.h>

using zefo::ChartSeries;

namespace {

// Parameter numbers used only inside these tests; the fake controllers answer for whatever numbers
// are added.
constexpr int kValueNumber = 12;
constexpr int kValidityNumber = 13;

// A keeper bound to its own series and to a reference series of `points` consecutive positions.
template <typename Keeper> struct Bound {
    // Reference x values run from 0 to points - 1, so sample index and position coincide unless a
    // test refills the reference.
    explicit Bound(int points = 0)
    {
        for (int i = 0; i < points; ++i)
            reference.AddXY(i, 0.0);
        // The keeper holds raw pointers to the members above, which live as long as the keeper
        // does.
        keeper.Series = &series;
        keeper.ReferenceSeries = &reference;
    }
    ChartSeries series;
    ChartSeries reference;
    Keeper keeper;
};

} // namespace

TEST(OpiekunWykresu, FreshKeeperReadsNeutralValues)
{
    TOpiekunWykresu keeper;
    EXPECT_EQ(keeper.GetRawValue(), 0.0);
    EXPECT_EQ(keeper.GetChartValue(), 0.0);
    EXPECT_EQ(keeper.GetMinValue(), 0.0);
    EXPECT_EQ(keeper.GetMaxValue(), 1.0);
    EXPECT_EQ(keeper.GetStep(), 1.0);
    // With no reference series there is no point to find, so the index is -1 and the value read
    // there is 0.
    EXPECT_EQ(keeper.IndexAt(0.0), -1);
    EXPECT_EQ(keeper.GetValueAt(0.0), 0.0);
}

TEST(OpiekunWykresu, IndexAtFindsTheNearestReferencePoint)
{
    Bound<TOpiekunWykresu> bound(300);
    // Refilled so that positions run from 50 to 349 and differ from the indices.
    bound.reference.Clear();
    for (int i = 0; i < 300; ++i)
        bound.reference.AddXY(50 + i, 0.0);
    struct Case {
        double x;
        int index;
    };
    // The nearest point is chosen, with a tie rounding up: 53.5 gives index 4, at x 54. Positions
    // outside 50 to 349 give -1, and 299.6 rounds to x 300, which is index 250.
    for (const Case c : {Case{50.0, 0}, Case{349.0, 299}, Case{53.7, 4}, Case{53.2, 3}, Case{53.5, 4},
                         Case{49.9, -1}, Case{349.1, -1}, Case{299.6, 250}})
        EXPECT_EQ(bound.keeper.IndexAt(c.x), c.index) << "x " << c.x;
}

TEST(OpiekunWykresu, LivePointIsTheUnitConvertedValueScaledIntoTheChartBand)
{
    const ScopedImperialUnits imperial;
    auto controller = std::make_shared<FakeController>();
    // Stored as 20 degrees Celsius; under imperial GUI units it converts to 68 degrees Fahrenheit.
    controller->Add(kValueNumber, 20.0, FakeScalarParam::Metric(TValueUnits::Celsius, TValueUnits::Fahrenheit));
    Bound<TOpiekunWykresu> bound;
    bound.keeper.SetParamNumber(kValueNumber);
    bound.keeper.Scale = 0.02;
    bound.keeper.SetVirtualZefo(controller);
    bound.keeper.AddPoint(0);
    ASSERT_EQ(bound.series.Count(), 1);
    // 68 times a Scale of 0.02 gives 1.36.
    EXPECT_DOUBLE_EQ(bound.series.YValue(0), 1.36);
    // The raw value stays in the controller's own unit.
    EXPECT_EQ(bound.keeper.GetRawValue(), 20.0);
}

TEST(OpiekunWykresu, KeeperWithoutParameterDrawsItsOffsetAndAConversionErrorAddsNoPoint)
{
    Bound<TOpiekunWykresu> bound;
    bound.keeper.Offset = 2.5;
    // Without a parameter the point is drawn at Offset.
    bound.keeper.AddPoint(0);
    EXPECT_EQ(bound.series.YValue(0), 2.5);

    auto controller = std::make_shared<FakeController>();
    controller->Add(kValueNumber, 1.0, TValueUnits());
    bound.keeper.SetParamNumber(kValueNumber);
    bound.keeper.SetVirtualZefo(controller);
    // A value that cannot be converted throws and adds no point, so the series keeps its single
    // earlier point.
    EXPECT_THROW(bound.keeper.AddPoint(1), std::runtime_error);
    EXPECT_EQ(bound.series.Count(), 1);
}

TEST(OpiekunWykresu, SetVisibleWithoutSeriesOnlyKeepsTheFlag)
{
    TOpiekunWykresu keeper;
    keeper.SetVisible(false);
    EXPECT_FALSE(keeper.Visible);
    ChartSeries series;
    keeper.Series = &series;
    // A new series starts active; only SetVisible with a series attached deactivates it.
    EXPECT_TRUE(series.Active());
    keeper.SetVisible(false);
    EXPECT_FALSE(series.Active());
}

TEST(OpiekunWykresu, CursorWritesTheUnscaledValueOnlyDuringPlaybackAndEndPlaybackClearsOnce)
{
    auto replayed = std::make_shared<FakeController>();
    FakeScalarParam& param = replayed->Add(kValueNumber);
    Bound<TOpiekunWykresu> bound(3);
    bound.keeper.SetParamNumber(kValueNumber);
    bound.keeper.Scale = 0.01;
    bound.keeper.Offset = 1.0;
    bound.keeper.LoadValues({100.0, 250.0, 300.0});
    // 250 times 0.01 plus Offset 1.0 gives 3.5.
    EXPECT_DOUBLE_EQ(bound.series.YValue(1), 3.5);

    // Before BeginPlayback the cursor writes nothing to any controller.
    bound.keeper.ApplyCursorValue(1.0);
    EXPECT_TRUE(param.writes.empty());

    bound.keeper.BeginPlayback(replayed);
    // x 1.2 snaps to index 1, and the unscaled 250 is written, not the drawn 3.5.
    bound.keeper.ApplyCursorValue(1.2);
    ASSERT_EQ(param.writes.size(), 1u);
    EXPECT_DOUBLE_EQ(param.writes[0], 250.0);
    EXPECT_DOUBLE_EQ(bound.keeper.GetRawValue(), 250.0);

    bound.keeper.EndPlayback();
    // The second EndPlayback writes nothing: only one 0.0 follows the cursor write.
    bound.keeper.EndPlayback();
    EXPECT_EQ(param.writes, (std::vector<double>{param.writes[0], 0.0}));
    EXPECT_FALSE(bound.keeper.Playback);
    EXPECT_EQ(bound.keeper.PlaybackVirtualZefo, nullptr);
}

TEST(OpiekunWykresuOBD, LivePointIsAGapUnlessTheValidityReadsExactlyOne)
{
    auto controller = std::make_shared<FakeController>();
    controller->Add(kValueNumber, 2.0);
    // 0.5 is not exactly one, so the first point is a gap.
    FakeScalarParam& validity = controller->Add(kValidityNumber, 0.5);
    Bound<TOpiekunWykresuOBD> bound;
    bound.keeper.SetParamNumber(kValueNumber);
    bound.keeper.SetValidityParamNumber(kValidityNumber);
    bound.keeper.SetVirtualZefo(controller);
    bound.keeper.AddPoint(0);
    validity.Set(1.0);
    bound.keeper.AddPoint(1);
    EXPECT_TRUE(bound.series.IsNull(0));
    EXPECT_FALSE(bound.series.IsNull(1));
    EXPECT_EQ(bound.series.YValue(1), 2.0);

    // A VLM2 keeper that is given no validity parameter draws only gaps.
    Bound<TOpiekunWykresuVLM2> withoutValidity;
    withoutValidity.keeper.SetParamNumber(kValueNumber);
    withoutValidity.keeper.SetVirtualZefo(controller);
    withoutValidity.keeper.AddPoint(0);
    EXPECT_TRUE(withoutValidity.series.IsNull(0));
}

TEST(OpiekunWykresuOBD, RecordedValidityGivesPointsAndGapsAndAGapReadsZero)
{
    Bound<TOpiekunWykresuOBD> bound(3);
    // Validity 0 makes a gap, while x still comes from the reference index.
    bound.keeper.LoadValuesWithValidity({1.0, 2.0, 3.0}, {1, 0, 1});
    ASSERT_EQ(bound.series.Count(), 3);
    EXPECT_FALSE(bound.series.IsNull(0));
    EXPECT_TRUE(bound.series.IsNull(1));
    EXPECT_FALSE(bound.series.IsNull(2));
    EXPECT_EQ(bound.series.XValue(2), 2.0);
    // Reading at a gap gives 0, not the stored 2.0.
    EXPECT_EQ(bound.keeper.GetValueAt(1.0), 0.0);
    EXPECT_EQ(bound.keeper.GetValueAt(2.0), 3.0);
}

TEST(OpiekunWykresuOBD, ShortValidityVectorIsRefusedBeforeTheSeriesChanges)
{
    Bound<TOpiekunWykresuOBD> bound;
    bound.keeper.LoadByteValues({7, 8});
    // Three values with two validities throw before anything is stored, so the earlier 7 and 8
    // remain.
    EXPECT_THROW(bound.keeper.LoadByteValuesWithValidity({1, 2, 3}, {1, 1}), std::out_of_range);
    ASSERT_EQ(bound.series.Count(), 2);
    EXPECT_EQ(bound.series.YValue(1), 8.0);
}
