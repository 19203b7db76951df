/*
 * Checks ChartSeries::Envelope, which gives one min/max ValueRange per screen column, against a
 * brute-force scan of the points. Narrow columns must match exactly, while wide columns may move
 * their edges by up to a quarter column. The series is checked both with its Summary present after
 * Assign and with it dropped after a live AddXY, and gaps must come out as empty columns. The last
 * tests cover ShiftValuesLeft followed by DeleteLast, and the refusal of a point or an array pair
 * that does not continue the series.
 */
#include "ChartSeries.h"

#include <gtest/gtest.h>

#include <random>

using zefo::ChartSeries;
using zefo::ValueRange;

namespace {

// A wavy series with runs of gaps, long enough to span several summary levels.
ChartSeries MakeSeries(std::size_t count)
{
    // A fixed seed makes every run draw the same noise, so a failing column reproduces.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::vector<double> values(count);
    std::vector<std::uint8_t> gaps(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = std::sin(static_cast<double>(i) / 50.0) * 2.0 + noise(random);
        // A point is a gap when its index divided by 37 leaves 3 modulo 5: points 111 to 147, then
        // 296 to 332, so there is a run of 37 gaps every 185 points.
        gaps[i] = (i / 37) % 5 == 3 ? 1 : 0;
    }
    ChartSeries series;
    series.Assign(std::move(values), std::move(gaps));
    return series;
}

// This is the reference result: every non-gap point whose position lies in the half-open [xFrom,
// xTo). The range stays Empty when no point qualifies.
ValueRange ScanPoints(const ChartSeries& series, double xFrom, double xTo)
{
    ValueRange range;
    for (int i = 0; i < series.Count(); ++i)
        if (series.XValue(i) >= xFrom && series.XValue(i) < xTo && !series.IsNull(i))
            range.Include(series.YValue(i));
    return range;
}

// Exact agreement is demanded. With 5000 to 5200 in 1600 columns each column is 0.125 wide, so
// most columns hold no point and must come back Empty.
void ExpectEnvelopeMatchesPoints(const ChartSeries& series, double xFrom, double xTo, int columns)
{
    const std::vector<ValueRange> envelope = series.Envelope(xFrom, xTo, columns);
    ASSERT_EQ(envelope.size(), static_cast<std::size_t>(columns));
    const double width = (xTo - xFrom) / columns;
    for (int column = 0; column < columns; ++column) {
        const ValueRange expected = ScanPoints(series, xFrom + width * column, xFrom + width * (column + 1));
        SCOPED_TRACE(testing::Message() << "column " << column << " of [" << xFrom << ", " << xTo << ")");
        // Emptiness must match first, because min and max are compared only for columns that hold
        // a point.
        ASSERT_EQ(envelope[column].Empty(), expected.Empty());
        if (!expected.Empty()) {
            EXPECT_EQ(envelope[column].min, expected.min);
            EXPECT_EQ(envelope[column].max, expected.max);
        }
    }
}

} // namespace

TEST(ChartSeries, NarrowColumnsEqualTheFullResolutionMinMax)
{
    // With 20011 points the positions run from 0 to 20010. The zooms include one starting before
    // the first point and one ending past the last.
    const ChartSeries series = MakeSeries(20011);
    ASSERT_TRUE(series.Summary().has_value());
    struct Zoom {
        double xFrom;
        double xTo;
        int columns;
    };
    for (const Zoom zoom : {Zoom{5000, 5200, 1600}, Zoom{1234.5, 3234.5, 1600}, Zoom{-300, 700, 333},
                            Zoom{19990, 20400, 50}})
        ExpectEnvelopeMatchesPoints(series, zoom.xFrom, zoom.xTo, zoom.columns);
}

TEST(ChartSeries, WideColumnsFromTheSummaryLoseNoPointAndMoveEdgesByAtMostAQuarterColumn)
{
    const ChartSeries series = MakeSeries(20011);
    struct Zoom {
        double xFrom;
        double xTo;
        int columns;
    };
    for (const Zoom zoom : {Zoom{0, 20011, 300}, Zoom{0, 20011, 7}, Zoom{-1000.3, 25000.7, 97}, Zoom{333, 10333, 100}}) {
        SCOPED_TRACE(testing::Message() << "[" << zoom.xFrom << ", " << zoom.xTo << ") in " << zoom.columns);
        const std::vector<ValueRange> envelope = series.Envelope(zoom.xFrom, zoom.xTo, zoom.columns);
        const double width = (zoom.xTo - zoom.xFrom) / zoom.columns;
        ValueRange all;
        for (int column = 0; column < zoom.columns; ++column) {
            const double left = zoom.xFrom + width * column;
            const ValueRange got = envelope[column];
            all.Include(got);
            // Whatever a column shows must lie within the points up to a quarter column beyond
            // either edge (outer), and it must cover every point in its middle half (inner). For 0
            // to 20011 in 7 columns the width is about 2858.7, so column 0 must cover [714.7,
            // 2144.0).
            const ValueRange outer = ScanPoints(series, left - width / 4, left + width * 5 / 4);
            const ValueRange inner = ScanPoints(series, left + width / 4, left + width * 3 / 4);
            if (!inner.Empty()) {
                ASSERT_FALSE(got.Empty()) << "column " << column;
                EXPECT_LE(got.min, inner.min) << "column " << column;
                EXPECT_GE(got.max, inner.max) << "column " << column;
            }
            if (!got.Empty()) {
                EXPECT_GE(got.min, outer.min) << "column " << column;
                EXPECT_LE(got.max, outer.max) << "column " << column;
            }
        }
        // Together the columns must reach the exact extremes of the whole window, so no extreme
        // point is lost between columns.
        const ValueRange expected = ScanPoints(series, zoom.xFrom, zoom.xTo);
        EXPECT_EQ(all.min, expected.min);
        EXPECT_EQ(all.max, expected.max);
    }
}

TEST(ChartSeries, ColumnHoldingOnlyGapsStaysAGap)
{
    ChartSeries series;
    // Assign places the values at positions 0 to 5. With columns 2 wide, column 1 holds positions
    // 2 and 3, which are both gaps.
    series.Assign({1.0, 2.0, 0.0, 0.0, 5.0, 6.0}, {0, 0, 1, 1, 0, 0});
    const std::vector<ValueRange> envelope = series.Envelope(0.0, 6.0, 3);
    EXPECT_FALSE(envelope[0].Empty());
    EXPECT_TRUE(envelope[1].Empty());
    EXPECT_EQ(envelope[2].min, 5.0);
    EXPECT_EQ(envelope[2].max, 6.0);
}

TEST(ChartSeries, LiveChangesDropTheSummaryAndTheEnvelopeFollowsThePoints)
{
    ChartSeries series = MakeSeries(1000);
    // Position 1000 follows the last of the 1000 points at 0 to 999, so it is accepted, and it
    // drops the summary.
    series.AddXY(1000.0, 99.0);
    EXPECT_FALSE(series.Summary().has_value());
    ExpectEnvelopeMatchesPoints(series, 0.0, 1001.0, 100);
    // The single column from 990 to 1001 holds the new point, so its 99 is the maximum.
    EXPECT_EQ(series.Envelope(990.0, 1001.0, 1)[0].max, 99.0);
}

TEST(ChartSeries, ShiftMovesValuesAndGapsLeftAndKeepsThePositions)
{
    ChartSeries series;
    series.AddXY(10.0, 1.0);
    series.AddNullXY(11.0);
    series.AddXY(12.0, 3.0);
    // Values and gap flags move one place left while positions stay put: point 0 takes point 1's
    // gap and point 1 takes 3.0. DeleteLast then removes the third point.
    series.ShiftValuesLeft();
    series.DeleteLast();
    ASSERT_EQ(series.Count(), 2);
    EXPECT_EQ(series.XValue(0), 10.0);
    EXPECT_EQ(series.XValue(1), 11.0);
    EXPECT_TRUE(series.IsNull(0));
    EXPECT_EQ(series.YValue(1), 3.0);
    EXPECT_FALSE(series.IsNull(1));
}

TEST(ChartSeries, RefusesAPointAwayFromTheNextPositionAndLeavesTheSeriesAsItWas)
{
    ChartSeries series;
    series.AddXY(0.0, 1.0);
    // The next position after 0 is 1, so 5 is refused. Assign with two values and only one gap
    // flag is refused too, and neither refusal changes Count.
    EXPECT_THROW(series.AddXY(5.0, 2.0), std::invalid_argument);
    EXPECT_EQ(series.Count(), 1);
    EXPECT_THROW(series.Assign({1.0, 2.0}, {0}), std::invalid_argument);
    EXPECT_EQ(series.Count(), 1);
}
