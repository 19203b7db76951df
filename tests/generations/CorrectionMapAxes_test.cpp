// The correction map's axes and the address tables the controller keeps.

#include "CorrectionMapAxes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace zefo::axes;

namespace {

// Builds an evenly spaced axis from zero: Steps(4, 0.5) gives 0, 0.5, 1.0 and 1.5.
std::vector<double> Steps(std::size_t count, double step)
{
    std::vector<double> axis;
    for (std::size_t i = 0; i < count; ++i)
        axis.push_back(static_cast<double>(i) * step);
    return axis;
}

// Widens an integer address table to doubles, the form AxisFromAddressTable reads.
std::vector<double> AsValues(const std::vector<int>& table) { return {table.begin(), table.end()}; }

// The sizes are asserted first so the loop never indexes past the actual axis; points are then
// compared within 1e-9 and reported by index.
void ExpectAxis(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-9) << "point " << k;
}

TEST(CorrectionMapAxes, DefaultAxesGiveEvenSegmentsAndReadBack)
{
    // With 26 points over 256 entries each segment takes 10 entries and the last takes the rest:
    // entry 249 gives 24, entry 255 gives min(25, 25) = 25. The 13-point rpm axis over 61 entries
    // takes 5 each, so entry 60 gives 12.
    const std::vector<int> time = AddressTableFromAxis(Steps(26, 1.0), kInjectionTime, 256);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(time[static_cast<std::size_t>(i)], std::min(i / 10, 25)) << "entry " << i;
    ExpectAxis(AxisFromAddressTable(AsValues(time), kInjectionTime), Steps(26, 1.0));

    const std::vector<int> rpm = AddressTableFromAxis(Steps(13, 500.0), kRpm, 61);
    for (int i = 0; i < 61; ++i)
        EXPECT_EQ(rpm[static_cast<std::size_t>(i)], i / 5) << "entry " << i;
    ExpectAxis(AxisFromAddressTable(AsValues(rpm), kRpm), Steps(13, 500.0));
}

TEST(CorrectionMapAxes, TheEndsOfAnAxisAreFixed)
{
    // Moving the first and last points leaves the table as it was, so only the inner points place
    // the segment boundaries.
    std::vector<double> time = Steps(26, 1.0);
    time.front() = 0.5;
    time.back() = 24.0;
    EXPECT_EQ(AddressTableFromAxis(time, kInjectionTime, 256), AddressTableFromAxis(Steps(26, 1.0), kInjectionTime, 256));
    std::vector<double> rpm = Steps(13, 500.0);
    rpm.back() = 5000.0;
    EXPECT_EQ(AddressTableFromAxis(rpm, kRpm, 61), AddressTableFromAxis(Steps(13, 500.0), kRpm, 61));
}

TEST(CorrectionMapAxes, AnAxisOfTooFewPointsIsRefused)
{
    // The test expects a std::out_of_range whose message reads "vector" for an axis one point
    // short.
    try {
        AddressTableFromAxis(Steps(25, 1.0), kInjectionTime, 256);
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "vector");
    }
    EXPECT_THROW(AddressTableFromAxis(Steps(12, 500.0), kRpm, 61), std::out_of_range);
}

TEST(CorrectionMapAxes, PointsBeyondTheAxisDoNotAddASegment)
{
    std::vector<double> time = Steps(26, 1.0);
    // A 27th point past the axis end leaves entry 255 at 25 and the table unchanged.
    time.push_back(25.5);
    const std::vector<int> table = AddressTableFromAxis(time, kInjectionTime, 256);
    EXPECT_EQ(table[255], 25);
    EXPECT_EQ(table, AddressTableFromAxis(Steps(26, 1.0), kInjectionTime, 256));
}

TEST(CorrectionMapAxes, PointsRoundHalvesToEvenAndEqualPointsStayApart)
{
    std::vector<double> time = Steps(26, 1.0);
    time[1] = 0.25; // 2.5 entries: 2
    time[2] = 0.75; // 7.5 entries: 8
    const std::vector<int> table = AddressTableFromAxis(time, kInjectionTime, 256);
    // Entries 0 and 1 read 0, entries 2 to 7 read 1, and entry 8 onwards reads 2. Each entry is
    // worth 0.1 on this axis, so the points read back as 0.2 and 0.8.
    EXPECT_EQ(std::vector<int>(table.begin(), table.begin() + 10), (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1, 2, 2}));
    std::vector<double> expected = time;
    expected[1] = 0.2;
    expected[2] = 0.8;
    ExpectAxis(AxisFromAddressTable(AsValues(table), kInjectionTime), expected);

    // Two equal points would give a segment of no entries. The table keeps them one entry apart,
    // so point 3 reads back 0.1 higher, at 2.1.
    std::vector<double> twice = Steps(26, 1.0);
    twice[3] = 2.0; // points 2 and 3 are both 2.0
    const std::vector<double> back = AxisFromAddressTable(AsValues(AddressTableFromAxis(twice, kInjectionTime, 256)),
                                                          kInjectionTime);
    EXPECT_NEAR(back[2], 2.0, 1e-9);
    EXPECT_NEAR(back[3], 2.1, 1e-9);
}

// Neither an all-zero table nor a 0/1 alternating one gives the right number of changes. Each
// reads back as points one entry apart from entry 0: 0.1 apart on the time axis and 100 apart on
// the rpm axis, the per-entry widths of the default tables.
TEST(CorrectionMapAxes, TablesWithTooFewOrTooManyChangesReadAsTheLowestEntries)
{
    struct Case {
        const char* name;
        std::vector<double> entries;
        const TAddressTableShape* shape;
        std::vector<double> axis;
    };
    std::vector<double> alternating(256);
    for (std::size_t i = 0; i < alternating.size(); ++i)
        alternating[i] = static_cast<double>(i % 2);
    const Case cases[] = {
        {"time, all zero", std::vector<double>(256, 0.0), &kInjectionTime, Steps(26, 0.1)},
        {"rpm, all zero", std::vector<double>(61, 0.0), &kRpm, Steps(13, 100.0)},
        {"time, alternating", alternating, &kInjectionTime, Steps(26, 0.1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectAxis(AxisFromAddressTable(c.entries, *c.shape), c.axis);
    }
}

} // namespace
