/*
 * Tests for filling the uncollected cells of a 19 x 12 map decoded from a raw image: interpolation
 * across short gaps within a row, and a surface approximation built from straight-line fits along
 * rows and columns. FilledMap drives each map in the order the fill needs: approximation allowed,
 * image sent, then one Cycle that latches the flags and decodes. Cell k is column k mod 19 of row
 * k div 19, and a raw byte b reads as 0.1 b. The last tests pin down when the fill runs against
 * the controller's block numbers and check the line-fit helpers directly.
 */
#include "Mapa3DFill.h"
#include "Mapa3DTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

const double infinity = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// Decodes the image with approximation allowed through two passes.
std::unique_ptr<TVZPar_template3DMap> FilledMap(const MapImage& image)
{
    auto map = MakeCollectedMap();
    AllowApproximation(*map);
    image.SendTo(*map);
    Cycle(*map);
    return map;
}

void ExpectEverythingFinite(const TVZPar_template3DMap& map)
{
    for (int k = 0; k < map.GetCellCount(); ++k) {
        // All three views are checked for every cell, so a NaN or infinity from any stage fails
        // with the cell index.
        EXPECT_TRUE(std::isfinite(map.GetCellValue(k))) << k;
        EXPECT_TRUE(std::isfinite(map.GetInterpolatedValue(k))) << k;
        EXPECT_TRUE(std::isfinite(map.GetApproximatedValue(k))) << k;
    }
}

// raw = column + 5 x row + 10: the plane 1.0 + 0.1 column + 0.5 row.
std::uint8_t PlaneRaw(int column, int row) { return static_cast<std::uint8_t>(column + 5 * row + 10); }
// The raw byte stays small (83 at column 18, row 11), and column 2, row 3 gives raw 27, value 2.7;
// the value is exactly linear both ways, so row and column fits can reproduce it.
double Plane(int column, int row) { return 0.1 * PlaneRaw(column, row); }

} // namespace

TEST(Mapa3DFill, InterpolatesGapsOfOneAndTwoCellsInARow)
{
    MapImage image;
    const int row = 2, other = 4;
    image.SetAt(3, row, 30);
    image.SetAt(5, row, 50); // one missing: column 4
    image.SetAt(3, other, 30);
    image.SetAt(6, other, 60); // two missing: columns 4 and 5
    image.SetAt(10, row, 100);
    image.SetAt(14, row, 140); // three missing: not bridged
    image.SetAt(1, 6, 10);     // column 0 and the last column have no outer neighbour
    image.SetAt(17, 6, 10);
    auto map = FilledMap(image);
    ASSERT_TRUE(map->IsApproximated());
    const auto at = [](int c, int r) { return c + r * 19; };

    // Column 4 lies between 3.0 and 5.0 in row 2, so it gets their mean, 4.0.
    EXPECT_NEAR(map->GetInterpolatedValue(at(4, row)), 4.0, 1e-9);
    EXPECT_TRUE(map->HasInterpolationNeighbours(at(4, row)));
    // The two-cell gap from 3.0 to 6.0 is filled linearly: 4.0 at column 4 and 5.0 at column 5.
    EXPECT_NEAR(map->GetInterpolatedValue(at(4, other)), 3.0 + 3.0 / 3, 1e-9);
    EXPECT_NEAR(map->GetInterpolatedValue(at(5, other)), 3.0 + 2 * 3.0 / 3, 1e-9);
    for (int c = 11; c <= 13; ++c) {
        // A gap of three cells between 10.0 and 14.0 is left at 0.0 with no neighbours marked.
        EXPECT_DOUBLE_EQ(map->GetInterpolatedValue(at(c, row)), 0.0) << c;
        EXPECT_FALSE(map->HasInterpolationNeighbours(at(c, row))) << c;
    }
    EXPECT_FALSE(map->HasInterpolationNeighbours(at(0, 6)));
    EXPECT_FALSE(map->HasInterpolationNeighbours(at(18, 6)));
    EXPECT_DOUBLE_EQ(map->GetInterpolatedValue(at(3, row)), 0.0); // collected cells get none
    EXPECT_FALSE(map->HasInterpolationNeighbours(at(3, row)));
}

TEST(Mapa3DFill, RowsNeedEightCollectedCellsForTheirOwnLine)
{
    MapImage image;
    for (int c = 0; c < 8; ++c)
        image.SetAt(2 * c, 1, static_cast<std::uint8_t>(20 + 30 * c)); // 2.0 + 1.5 per column, past 25.5 at the right
    for (int c = 0; c < 7; ++c)
        image.SetAt(c, 9, 50);
    auto map = FilledMap(image);
    ASSERT_TRUE(map->IsApproximated());
    for (int c = 0; c < 19; ++c) {
        // The line continues past the last collected column and is clipped at the range top: 2.0 +
        // 1.5 × 16 = 26.0 already exceeds 25.5, so columns 16 to 18 read 25.5.
        const double line = std::min(25.5, 2.0 + 1.5 * c);
        EXPECT_NEAR(map->GetApproximatedValue(c + 19), line, 1e-6) << c; // collected cells too carry the line
    }
    // Row 9 has no line of its own; its columns get the column fits, which
    // for columns 0..6 pass through row 1's line and row 9's cells.
    const double slope = (5.0 - 3.5) / 8; // column 1: 3.5 at row 1, 5.0 at row 9
    EXPECT_NEAR(map->GetApproximatedValue(1 + 9 * 19), 5.0, 1e-6);
    // Row 5 lies halfway between rows 1 and 9, so column 1 reads 3.5 + 4 × 0.1875 = 4.25.
    EXPECT_NEAR(map->GetApproximatedValue(1 + 5 * 19), 3.5 + 4 * slope, 1e-6);
}

TEST(Mapa3DFill, SurfaceFollowsAPlaneFromFullRowsAndSparseOnes)
{
    MapImage image;
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 19; ++c) {
            // The bytes of uncollected cells still hold plane values but are flagged as not
            // collected, so matching them everywhere shows the fill rebuilt the plane rather than
            // reading those bytes.
            const bool collected = r < 8 || c % 7 == 3; // rows 8..11 hold only 3 cells
            image.SetAt(c, r, PlaneRaw(c, r), collected);
        }
    auto map = FilledMap(image);
    ASSERT_TRUE(map->IsApproximated());
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 19; ++c)
            EXPECT_NEAR(map->GetApproximatedValue(c + r * 19), Plane(c, r), 1e-6) << c << "," << r;
    ExpectEverythingFinite(*map);
}

TEST(Mapa3DFill, ColumnsWithOneOrNoUsablePoint)
{
    MapImage image;
    image.SetAt(4, 7, 123);
    auto map = FilledMap(image);
    ASSERT_TRUE(map->IsApproximated());
    for (int r = 0; r < 12; ++r) {
        // A single collected cell makes its whole column constant at 12.3; column 5, with no point
        // at all, stays 0.0.
        EXPECT_NEAR(map->GetApproximatedValue(4 + r * 19), 12.3, 1e-9) << r;
        EXPECT_DOUBLE_EQ(map->GetApproximatedValue(5 + r * 19), 0.0) << r;
    }
}

TEST(Mapa3DFill, MapWithNothingCollectedIsApproximatedToZero)
{
    auto map = FilledMap(MapImage{});
    // With nothing collected the fill still runs and counts as done, leaving every cell at 0.0.
    EXPECT_TRUE(map->IsApproximated());
    for (int k = 0; k < map->GetCellCount(); ++k) {
        EXPECT_DOUBLE_EQ(map->GetApproximatedValue(k), 0.0);
        EXPECT_FALSE(map->HasInterpolationNeighbours(k));
    }
}

// Degenerate set-ups must still give the views plain numbers.
TEST(Mapa3DFill, DegenerateGeometryNeverYieldsNaNOrInfinity)
{
    struct Case {
        const char* what;
        std::function<void(TVZPar_template3DMap&)> setUp;
    };
    const Case cases[] = {
        {"geometry never set", [](TVZPar_template3DMap& m) {
             m.SetXStep(0.0);
             m.SetYStep(0.0);
             m.SetXStart(0.0);
             m.SetYStart(0.0);
         }},
        {"x step 0 only", [](TVZPar_template3DMap& m) { m.SetXStep(0.0); }},
        {"infinite x start", [](TVZPar_template3DMap& m) { m.SetXStart(infinity); }},
        {"NaN y step", [](TVZPar_template3DMap& m) { m.SetYStep(notANumber); }},
        {"NaN value step", [](TVZPar_template3DMap& m) { m.SetValueStep(notANumber); }},
        {"infinite value step", [](TVZPar_template3DMap& m) { m.SetValueStep(infinity); }},
    };
    MapImage image;
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 19; ++c)
            image.SetAt(c, r, static_cast<std::uint8_t>((c * 37 + r * 11) % 256), r < 9 ? (c + r) % 3 != 0 : c % 6 == 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto map = MakeCollectedMap();
        c.setUp(*map);
        AllowApproximation(*map);
        image.SendTo(*map);
        Cycle(*map);
        EXPECT_TRUE(map->IsApproximated());
        ExpectEverythingFinite(*map);
        for (int k = 0; k < map->GetCellCount(); ++k) {
            // Results must also stay inside the value range 0 to 25.5 set by MakeCollectedMap.
            EXPECT_GE(map->GetApproximatedValue(k), 0.0);
            EXPECT_LE(map->GetApproximatedValue(k), 25.5);
        }
    }
}

TEST(Mapa3DFill, RunsOncePerPassAndOnlyWhenAllowed)
{
    MapImage image;
    image.SetAt(4, 0, 10);
    image.SetAt(6, 0, 20);

    auto early = MakeCollectedMap(); // allowed, but one pass only
    // Block 0 is announced only once here, against twice in AllowApproximation, so this decode
    // does not fill and cell 5 gets no neighbours.
    early->SetApproximationFlag(1, 1);
    early->SetBlockNumber(0);
    image.SendTo(*early);
    Cycle(*early);
    EXPECT_FALSE(early->IsApproximated());
    EXPECT_FALSE(early->HasInterpolationNeighbours(5));

    auto map = FilledMap(image);
    ASSERT_TRUE(map->IsApproximated());
    // Cells 4 and 6 of row 0 hold 1.0 and 2.0, so cell 5 interpolates to 1.5.
    EXPECT_NEAR(map->GetInterpolatedValue(5), 1.5, 1e-9);

    // Blocks 1..56 of the same pass do not recompute.
    const auto block = [&map](std::uint8_t number, const std::uint8_t (&bytes)[4], std::uint8_t flags) {
        map->SetBlockNumber(number);
        map->SetApproximationFlag(1, 1);
        for (int i = 0; i < 4; ++i) {
            map->SetBlockByte(i, bytes[i]);
            // Bit i of flags marks cell i of the block as collected.
            map->SetBlockFlagBit(i, flags, static_cast<std::uint8_t>(1u << i));
        }
    };
    block(1, {0, 0, 60, 0}, 0b0101); // cells 4..7: cell 4 becomes 0.0, cell 6 6.0, both still collected
    Cycle(*map);
    EXPECT_TRUE(map->IsApproximated());
    EXPECT_NEAR(map->GetCellValue(6), 6.0, 1e-9);
    // Cell 6 now holds 6.0, yet cell 5 still reads 1.5: later blocks of a pass change cells but
    // leave the fill results alone.
    EXPECT_NEAR(map->GetInterpolatedValue(5), 1.5, 1e-9);

    // The next block 0 starts the next pass: the results follow the map again.
    block(0, {0, 0, 0, 0}, 0);
    Cycle(*map);
    EXPECT_TRUE(map->IsApproximated());
    // Cells 4 and 6 keep 0.0 and 6.0 from block 1, and the recomputed fill gives cell 5 their
    // mean, 3.0.
    EXPECT_NEAR(map->GetInterpolatedValue(5), (0.0 + 6.0) / 2, 1e-9);

    // A clear flag stops the work and makes the next two passes wait.
    map->SetApproximationFlag(0, 1);
    map->SetBlockNumber(3);
    Cycle(*map);
    EXPECT_FALSE(map->IsApproximated());
    map->SetApproximationFlag(1, 1);
    map->SetBlockNumber(0);
    Cycle(*map);
    EXPECT_FALSE(map->IsApproximated());
    map->SetBlockNumber(0);
    Cycle(*map);
    // Only the second block 0 after the flag returns fills again.
    EXPECT_TRUE(map->IsApproximated());

    map->ClearCells();
    EXPECT_FALSE(map->IsApproximated());
    EXPECT_DOUBLE_EQ(map->GetApproximatedValue(4), 0.0);
    // ClearCells drops the approximation, so approximated values read 0.0, but the interpolated
    // values are kept.
    EXPECT_NEAR(map->GetInterpolatedValue(5), 3.0, 1e-9); // interpolation results stay
}

TEST(Mapa3DFill, StraightLineFit)
{
    std::vector<double> result{7.0};
    // Without points result keeps its old size and contents, even though two abscissas are asked
    // for.
    FitAndEvaluatePolynomial({}, {}, result, {1.0, 2.0});
    EXPECT_EQ(result, std::vector<double>{7.0}); // no points: untouched

    FitAndEvaluatePolynomial({3.0}, {4.5}, result, {0.0, 10.0});
    // One point gives a flat line: its value at every abscissa, with result resized to the
    // abscissa count.
    EXPECT_EQ(result, (std::vector<double>{4.5, 4.5}));

    // Scattered points: the ordinary least-squares line.
    const std::vector<double> t{500, 1000, 1500, 2000, 2500, 3000};
    const std::vector<double> y{1.0, 2.1, 2.9, 4.2, 4.8, 6.1};
    double mt = 0, my = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Reference line from the means and centred sums: slope = Σ(t − mt)(y − my) / Σ(t − mt)²,
        // intercept = my − slope × mt, with mt = 1750 here.
        mt += t[i] / t.size();
        my += y[i] / y.size();
    }
    double sty = 0, stt = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        sty += (t[i] - mt) * (y[i] - my);
        stt += (t[i] - mt) * (t[i] - mt);
    }
    const double slope = sty / stt, intercept = my - slope * mt;
    FitAndEvaluatePolynomial(t, y, result, {0.0, 6000.0});
    ASSERT_EQ(result.size(), 2u);
    EXPECT_NEAR(result[0], intercept, 1e-6);
    EXPECT_NEAR(result[1], intercept + 6000 * slope, 1e-6);

    // All points at one abscissa: no line exists, but the answer is a number.
    FitAndEvaluatePolynomial({2.0, 2.0, 2.0}, {1.0, 2.0, 6.0}, result, {2.0, 50.0});
    for (const double v : result)
        EXPECT_TRUE(std::isfinite(v));

    TPolynomialParameters p{};
    p[0] = 1.5;
    p[1] = -0.5;
    p[2] = 100.0; // beyond the fits' degree
    // Only p[0] and p[1] count: 1.5 + (−0.5 × 4.0) = −0.5, with p[2] ignored.
    EXPECT_DOUBLE_EQ(PolynomialValue(4.0, p), -0.5);
}
