/*
 * Checks TMapProjection's mapping between box space and the screen, then TMapChart's flat
 * QCustomPlot view and its 3D view. The chart tests cover locale-dependent tick labels, label
 * spacing, agreement of the 3D front view with the flat plot, deferred replotting, surface cell
 * drawing and hit testing, depth ordering, palettes, clipping to the floor, point lookup, clicks
 * and keyboard focus. Most tests build a chart, resize it and add series through AddSeries. They
 * call Repaint, often after SetView3D with elevation, rotation, zoom and perspective, before
 * reading screen positions or rendering into a QImage. Tests that change the language restore the
 * C locale at their end.
 */
#include "MapChart.h"

#include "InputEvents.h"
#include "LanguageLocale.h"

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>

#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

// Colours in zefo::TColor form; the tests compare rendered pixels against them only after
// converting them with zefo::ToQColor.
constexpr zefo::TColor kRedTColor = 0x0000FF;
constexpr zefo::TColor kBlue = 0xFF0000;
constexpr zefo::TColor kGreen = 0x00FF00;

// At elevation 360 and rotation 360, with zoom 100 and no perspective, depth is ignored: each of
// the three z levels from 0 to the box depth of 150 lands on the point's own box x and y, the box
// corners included.
TEST(MapProjection, FlatEndPutsEveryPointOnItsPlotPosition)
{
    TMapProjection projection;
    projection.SetBox(QRectF(60, 15, 400, 300), 150);
    projection.SetView(360, 360, 100, 0);
    for (const QPointF& flat : {QPointF(60, 15), QPointF(460, 315), QPointF(123, 222)})
        for (const double z : {0.0, 75.0, 150.0}) {
            const QPointF screen = projection.ToScreen(flat.x(), flat.y(), z);
            EXPECT_NEAR(screen.x(), flat.x(), 1e-9);
            EXPECT_NEAR(screen.y(), flat.y(), 1e-9);
        }
}

TEST(MapProjection, SeenFromAboveTheDepthRunsUpTheScreenAndHigherPointsAreNearer)
{
    TMapProjection projection;
    projection.SetBox(QRectF(0, 0, 200, 200), 100);
    // Elevation 270 looks straight down on a 200 x 200 box of depth 100.
    projection.SetView(270, 360, 100, 0);
    // A larger z is drawn higher up the screen, that is, with a smaller pixel y.
    EXPECT_LT(projection.ToScreen(100, 100, 100).y(), projection.ToScreen(100, 100, 0).y());
    // Seen from above, the plot's vertical value no longer moves a point on the screen.
    EXPECT_NEAR(projection.ToScreen(100, 0, 50).y(), projection.ToScreen(100, 200, 50).y(), 1e-9);
    EXPECT_LT(projection.Depth(100, 0, 50), projection.Depth(100, 200, 50)); // y 0 is the plot's top
}

TEST(MapProjection, ZoomAndPerspectiveShrinkAroundTheCentre)
{
    TMapProjection projection;
    projection.SetBox(QRectF(0, 0, 200, 200), 100);
    // Zoom 50 halves distances from the box centre.
    projection.SetView(360, 360, 50, 0);
    // x 200 is 100 right of the centre at 100, so it lands at 100 + 100 * 0.5 = 150.
    EXPECT_NEAR(projection.ToScreen(200, 100, 50).x(), 150, 1e-9);
    projection.SetView(360, 360, 100, 100);
    // With full perspective at the front view, the point at depth 100 is pulled further toward the
    // centre than the one at depth 0.
    EXPECT_LT(projection.ToScreen(200, 100, 100).x(), projection.ToScreen(200, 100, 0).x());
}

TEST(MapProjection, AScreenPointGoesBackToTheBoxPointOnItsLevel)
{
    TMapProjection projection;
    projection.SetBox(QRectF(60, 15, 400, 300), 150);
    const struct {
        int elevation, rotation, zoom, perspective;
    } views[] = {{350, 355, 80, 100}, {270, 360, 80, 0}, {300, 280, 120, 40}, {355, 345, 100, 100}};
    for (const auto& view : views) {
        projection.SetView(view.elevation, view.rotation, view.zoom, view.perspective);
        for (const double y : {15.0, 200.0})
            for (const auto& [x, z] : {std::pair{60.0, 0.0}, std::pair{300.0, 120.0}, std::pair{455.0, 31.0}}) {
                double backX = 0;
                double backZ = 0;
                // ToBox inverts ToScreen, given the y level the point lies on, and returns x and
                // z. A failure aborts the test, because the round-trip checks below would then
                // compare unset values.
                ASSERT_TRUE(projection.ToBox(projection.ToScreen(x, y, z), y, backX, backZ)) << view.elevation;
                EXPECT_NEAR(backX, x, 1e-6) << view.elevation << "/" << view.rotation;
                EXPECT_NEAR(backZ, z, 1e-6) << view.elevation << "/" << view.rotation;
            }
    }
    projection.SetView(360, 360, 100, 0); // looking along every level
    double x = 0;
    double z = 0;
    // Seen exactly from the front, one screen point matches a whole line of depths on a level, so
    // ToBox reports failure instead of picking one.
    EXPECT_FALSE(projection.ToBox(QPointF(100, 100), 100, x, z));
}

TEST(MapChart, TheFlatPlotWritesItsNumbersWithTheLanguagesSeparator)
{
    TMapChart chart;
    chart.resize(600, 400);
    QCustomPlot& plot = *chart.Plot2D();
    plot.yAxis->setRange(0.0, 2.5);
    const struct {
        const char* locale;
        const char* half;
    } languages[] = {{"ru_RU", "0,5"}, {"en_GB", "0.5"}, {"pl_PL", "0,5"}};
    for (const auto& language : languages) {
        zefo::ApplyLanguageLocale(QLocale(QString::fromLatin1(language.locale)));
        // An immediate replot recomputes the tick labels now, so they reflect the locale just
        // applied.
        plot.replot(QCustomPlot::rpImmediateRefresh);
        EXPECT_TRUE(plot.yAxis->tickVectorLabels().contains(QString::fromLatin1(language.half)))
            << language.locale << ": " << plot.yAxis->tickVectorLabels().join(QLatin1Char(' ')).toStdString();
    }
    // Puts the C locale back so later tests do not inherit the last language.
    zefo::ApplyLanguageLocale(QLocale::c());
}

// The labels of an axis with a set step, as the map chart's design gives them
// (injection time 0..25.5 every 1 ms, multiplier 0..2.55 every 0.1), never
// run into each other, whatever the size, and all show the step's decimals.
TEST(MapChart, TheFlatPlotsLabelsStandApartAtAnySizeAndShowTheirStepsDecimals)
{
    zefo::ApplyLanguageLocale(QLocale(QStringLiteral("en_GB")));
    const QSize sizes[] = {{520, 300}, {800, 420}, {1400, 700}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
        TMapChart chart;
        chart.resize(size);
        // Axis ranges and steps as the map chart's design sets them. The right axis is configured
        // too, though only the bottom and left axes are measured.
        chart.BottomAxis().Maximum = 25.5;
        chart.BottomAxis().Increment = 1;
        chart.LeftAxis().Maximum = 2.55;
        chart.LeftAxis().Increment = 0.1;
        chart.RightAxis().Maximum = 255;
        chart.RightAxis().Increment = 0.01;
        chart.show();
        chart.Repaint();
        QCustomPlot& plot = *chart.Plot2D();
        for (QCPAxis* axis : {plot.xAxis, plot.yAxis}) {
            const QVector<double> ticks = axis->tickVector();
            const QVector<QString> labels = axis->tickVectorLabels();
            ASSERT_GE(ticks.size(), 3);
            const QFontMetrics metrics(axis->tickLabelFont());
            for (int i = 1; i < ticks.size(); ++i) {
                // Neighbouring x labels need half of each label's width between their centres;
                // stacked y labels need one line height.
                const double apart = std::abs(axis->coordToPixel(ticks[i]) - axis->coordToPixel(ticks[i - 1]));
                const int needed = axis == plot.xAxis
                    ? (metrics.horizontalAdvance(labels[i]) + metrics.horizontalAdvance(labels[i - 1])) / 2
                    : metrics.height();
                EXPECT_GT(apart, needed) << labels[i - 1].toStdString() << " and " << labels[i].toStdString();
            }
        }
        // 2 reads "2.0" among "1.8" and "2.2".
        for (const QString& label : plot.yAxis->tickVectorLabels())
            EXPECT_TRUE(label.contains(QLatin1Char('.'))) << label.toStdString();
        // A step of 1 gives whole numbers, so no x label may carry a decimal point.
        for (const QString& label : plot.xAxis->tickVectorLabels())
            EXPECT_FALSE(label.contains(QLatin1Char('.'))) << label.toStdString();
    }
    zefo::ApplyLanguageLocale(QLocale::c());
}

TEST(MapChart, TheFlatEndOfThe3DViewLandsWhereTheFlatPlotDraws)
{
    TMapChart chart;
    chart.resize(700, 400);
    chart.BottomAxis().Maximum = 25.5;
    chart.LeftAxis().Maximum = 2.55;
    chart.RightAxis().Maximum = 255;
    auto& points = chart.AddSeries<TPoint3DSeries>(QStringLiteral("points"));
    points.AddXYZ(3.2, 1.7, 0);
    // The second point lies deep on the depth axis; at the front view without perspective it must
    // still land on its flat position.
    points.AddXYZ(20, 0.4, 6000);
    chart.show();
    // Lays out the flat plot first, so coordToPixel below reflects the 700 x 400 size.
    chart.Repaint();
    QCustomPlot& plot = *chart.Plot2D();
    chart.SetView3D(true);
    chart.SetElevation(360);
    chart.SetRotation(360);
    chart.SetZoom(100);
    chart.SetPerspective(0);
    chart.Repaint();
    for (int i = 0; i < points.Count(); ++i) {
        const QPointF flatEnd = chart.ValueToScreen(points, i);
        // The two views may differ by at most one pixel.
        EXPECT_NEAR(flatEnd.x(), plot.xAxis->coordToPixel(points.XValue(i)), 1.0);
        EXPECT_NEAR(flatEnd.y(), plot.yAxis->coordToPixel(points.YValue(i)), 1.0);
    }
}

TEST(MapChart, TheFlatPlotFollowsABurstOfChangesWithOneReplotWhenTheLoopRuns)
{
    TMapChart chart;
    chart.resize(400, 300);
    auto& points = chart.AddSeries<TPoint3DSeries>(QStringLiteral("points"));
    int replots = 0;
    QObject::connect(chart.Plot2D(), &QCustomPlot::afterReplot, [&replots] { ++replots; });
    // Lets the replots caused by construction and AddSeries run, then counts from zero.
    QCoreApplication::processEvents();
    replots = 0;

    // Fifty additions, an axis change and an explicit Invalidate must not replot synchronously.
    for (int i = 0; i < 50; ++i)
        points.AddXYZ(i * 0.5, 1, 0);
    chart.RightAxis().Maximum = 100;
    chart.Invalidate();
    EXPECT_EQ(replots, 0);
    QCoreApplication::processEvents();

    // The whole burst collapses into one replot once events are processed. That replot already
    // shows the new right-axis maximum on yAxis2 and still holds one plottable for the one series.
    EXPECT_EQ(replots, 1);
    EXPECT_DOUBLE_EQ(chart.Plot2D()->yAxis2->range().upper, 100);
    EXPECT_EQ(chart.Plot2D()->plottableCount(), 1);
}

// A 3 x 3 grid surface of four cells over the whole plot, in 3D seen
// straight from above.
class SurfaceChart : public ::testing::Test {
protected:
    // Points are indexed column + row * 3, with x = column and depth = row, all at height 0.5,
    // midway up the left axis. Elevation 270 looks straight down, so the height does not move them
    // on the screen.
    SurfaceChart()
    {
        chart.resize(400, 300);
        chart.BottomAxis().Minimum = 0;
        chart.BottomAxis().Maximum = 2;
        chart.DepthAxis().Minimum = 0;
        chart.DepthAxis().Maximum = 2;
        chart.LeftAxis().Minimum = 0;
        chart.LeftAxis().Maximum = 1;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                surface.AddXYZ(column, 0.5, row, kGreen);
        surface.PenVisible = false;
        chart.SetView3D(true);
        chart.SetElevation(270);
        chart.SetRotation(360);
        chart.SetZoom(100);
        chart.SetPerspective(0);
        chart.Repaint();
    }

    // The screen centre of the cell of the point at grid place (column,
    // row): the quad from that point to the next column and back to the
    // previous row.
    QPoint CellCentre(int column, int row) const
    {
        // Example: CellCentre(0, 1) averages the screen points of indices 3 and 1, opposite
        // corners of the quad that covers columns 0..1 and rows 0..1.
        const QPointF a = chart.ValueToScreen(surface, column + row * 3);
        const QPointF b = chart.ValueToScreen(surface, column + 1 + (row - 1) * 3);
        return ((a + b) / 2).toPoint();
    }

    QImage Drawn()
    {
        QImage image(chart.size(), QImage::Format_RGB32);
        chart.render(&image);
        return image;
    }

    TMapChart chart;
    // Initialised from chart, so it must stay declared after chart, since members are constructed
    // in declaration order.
    TSurfaceSeries& surface = chart.AddSeries<TSurfaceSeries>(QStringLiteral("surface"));
};

TEST_F(SurfaceChart, CellsColouredNoneOrWithANullCornerDrawNothingAndCannotBeHit)
{
    surface.SetValueColor(3, clNone); // the cell of (0, 1)
    surface.SetNull(8, true);         // the right corner of the cell of (1, 2)

    EXPECT_EQ(chart.FindCellAt(surface, CellCentre(0, 1)), -1);
    EXPECT_EQ(chart.FindCellAt(surface, CellCentre(1, 2)), -1);
    // A cell is reported by the index of the point that names it: (1, 1) is 1 + 1 * 3 = 4, and (0,
    // 2) is 6.
    EXPECT_EQ(chart.FindCellAt(surface, CellCentre(1, 1)), 4);
    EXPECT_EQ(chart.FindCellAt(surface, CellCentre(0, 2)), 6);

    const QImage image = Drawn();
    // Hidden cells show whatever lies behind them, which must not be the surface green.
    EXPECT_NE(image.pixelColor(CellCentre(0, 1)), zefo::ToQColor(kGreen));
    EXPECT_NE(image.pixelColor(CellCentre(1, 2)), zefo::ToQColor(kGreen));
    EXPECT_EQ(image.pixelColor(CellCentre(1, 1)), zefo::ToQColor(kGreen));
}

TEST_F(SurfaceChart, AnInactiveSurfaceIsNeitherDrawnNorHit)
{
    // Deactivating the series removes it from both drawing and FindCellAt.
    surface.SetActive(false);
    EXPECT_EQ(chart.FindCellAt(surface, CellCentre(1, 1)), -1);
    EXPECT_NE(Drawn().pixelColor(CellCentre(1, 1)), zefo::ToQColor(kGreen));
}

TEST_F(SurfaceChart, TheNearerOfTwoOverlappingPiecesIsDrawnLastWhateverTheSeriesOrder)
{
    // Seen from above, the higher surface is the nearer one; it comes first.
    auto& higher = chart.AddSeries<TSurfaceSeries>(QStringLiteral("higher"));
    auto& lower = chart.AddSeries<TSurfaceSeries>(QStringLiteral("lower"));
    // The fixture surface is hidden but still supplies the CellCentre positions. Seen from above,
    // its points at height 0.5 fall where the new grids' corners at 0.9 and 0.1 fall.
    surface.SetActive(false);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            higher.AddXYZ(column, 0.9, row, kRedTColor);
            lower.AddXYZ(column, 0.1, row, kBlue);
        }
    // The higher surface precedes the lower one in series order, so drawing in series order alone
    // would paint blue over red. Red on top therefore shows ordering by depth.
    ASSERT_LT(chart.SeriesIndex(&higher), chart.SeriesIndex(&lower));

    EXPECT_EQ(Drawn().pixelColor(CellCentre(0, 1)), zefo::ToQColor(kRedTColor));
    // In the 2 x 2 grids, the cell of (0, 1) is point 0 + 1 * 2 = 2.
    EXPECT_EQ(chart.FindCellAt(higher, CellCentre(0, 1)), 2);
}

// Heights 0 to 1 over the grid; the cells of (0, 1) and (1, 2) stand at a
// quarter and three quarters of that range.
TEST_F(SurfaceChart, APaletteWithoutAMiddleColourRunsStraightFromTheStartToTheEndColour)
{
    for (int i = 0; i < surface.Count(); ++i)
        surface.SetValueColor(i, clTeeColor);
    // Points 0 and 8 fix the height range at 0..1; the other points stay at 0.5.
    surface.SetYValue(0, 0.0);
    surface.SetYValue(8, 1.0);
    surface.SetYValue(3, 0.25);
    surface.SetYValue(7, 0.75);
    surface.SetStartColor(0xFFFFFF);
    surface.SetEndColor(kBlue);
    const struct {
        const char* palette;
        zefo::TColor middle;
        QColor quarter;
        QColor threeQuarters;
    } cases[] = {
        {"no middle colour", clNone, QColor(191, 191, 255), QColor(64, 64, 255)},
        {"green in the middle", kGreen, QColor(128, 255, 128), QColor(0, 128, 128)},
    };
    for (const auto& c : cases) {
        surface.SetMidColor(c.middle);
        const QImage image = Drawn();
        EXPECT_EQ(image.pixelColor(CellCentre(0, 1)), c.quarter) << c.palette;
        EXPECT_EQ(image.pixelColor(CellCentre(1, 2)), c.threeQuarters) << c.palette;
    }
}

// A point parked outside the plot's floor (a detached anchor of the
// multiplier line at x -1) is neither drawn nor hit in 3D.
TEST(MapChart, APointOutsideTheBottomOrDepthAxisIsNotDrawnNorHitIn3D)
{
    TMapChart chart; // 0 .. 25.5 ms, 0 .. 2.55 and 0 .. 6000 rpm
    chart.resize(500, 350);
    auto& points = chart.AddSeries<TPoint3DSeries>(QStringLiteral("points"));
    points.SetPointer({true, EPointerStyle::Circle, 5, 5});
    points.SetSeriesColor(kRedTColor);
    // Point 0 lies left of the bottom axis and point 1 beyond the depth axis's 6000; both are
    // expected hidden.
    points.AddXYZ(-1.0, 0.0, 0.0);
    points.AddXYZ(10.0, 0.0, 6100.0);
    points.AddXYZ(10.0, 1.0, 3000.0);
    points.AddXYZ(12.0, 2.7, 3000.0); // above the left axis, as on a raised surface
    chart.SetView3D(true);
    chart.Repaint();
    QImage image(chart.size(), QImage::Format_RGB32);
    chart.render(&image);
    // Only points 2 and 3 must be both drawn in red at their position and found there; a height
    // above the left axis is not clipped.
    const bool shownCases[] = {false, false, true, true};
    for (int i = 0; i < points.Count(); ++i) {
        const QPoint at = chart.ValueToScreen(points, i).toPoint();
        EXPECT_EQ(image.pixelColor(at) == zefo::ToQColor(kRedTColor), shownCases[i]) << "point " << i;
        EXPECT_EQ(chart.FindPointAt(points, at) == i, shownCases[i]) << "point " << i;
    }
}

TEST(MapChart, PointsAreFoundNearTheirFlatPositionAndNullPointsNever)
{
    TMapChart chart;
    chart.resize(400, 300);
    auto& points = chart.AddSeries<TPoint3DSeries>(QStringLiteral("points"));
    points.SetPointer({true, EPointerStyle::Circle, 5, 5});
    points.AddXYZ(5, 1, 0);
    points.AddNullXYZ(10, 1, 0);
    chart.Repaint();

    const QPointF first = chart.ValueToScreen(points, 0);
    // Three pixels off the point's centre is still a hit; thirty is not.
    EXPECT_EQ(chart.FindPointAt(points, (first + QPointF(3, 0)).toPoint()), 0);
    EXPECT_EQ(chart.FindPointAt(points, (first + QPointF(30, 0)).toPoint()), -1);
    // A null point is never found, even exactly at its own position.
    EXPECT_EQ(chart.FindPointAt(points, chart.ValueToScreen(points, 1).toPoint()), -1);

    double x = 0;
    double y = 0;
    // Back from pixels to values on the left axis. The tolerances allow for toPoint's rounding to
    // whole pixels.
    ASSERT_TRUE(chart.ScreenToValues(first.toPoint(), ESeriesAxis::Left, x, y));
    EXPECT_NEAR(x, 5, 0.1);
    EXPECT_NEAR(y, 1, 0.02);

    chart.SetView3D(true);
    chart.SetElevation(300); // steep enough that a pixel is a small step in depth
    chart.Repaint();
    double z = 0;
    const QPointF inSpace = chart.WorldToScreen(7, 1, 3000);
    // ScreenToPlane fixes the height at 1 on the left axis and solves for x and depth. The 3D
    // point (7, 1, 3000) must come back within 0.2 in x and 30 rpm in depth.
    ASSERT_TRUE(chart.ScreenToPlane(inSpace.toPoint(), 1, ESeriesAxis::Left, x, z));
    EXPECT_NEAR(x, 7, 0.2);
    EXPECT_NEAR(z, 3000, 30);
}

TEST(MapChart, ClickOnAPointReachesTheSeriesHandlerAndElsewhereTheBackground)
{
    TMapChart chart;
    chart.resize(400, 300);
    auto& points = chart.AddSeries<TPoint3DSeries>(QStringLiteral("points"));
    points.AddXYZ(5, 1, 0);
    // The chart must be shown and active for the synthetic clicks to reach it.
    ASSERT_TRUE(testinput::ShowActive(chart));
    chart.Repaint();
    int clickedIndex = -1;
    int background = 0;
    chart.OnClickSeries = [&](TChartSeries& series, int index, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        EXPECT_EQ(&series, &points);
        clickedIndex = index;
    };
    chart.OnClickBackground = [&](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++background; };

    const QPointF at = chart.ValueToScreen(points, 0);
    testinput::Click(chart, at);
    // Fifty pixels right of and below the point is background, which OnClickBackground counts
    // once.
    testinput::Click(chart, at + QPointF(50, 50));

    EXPECT_EQ(clickedIndex, 0);
    EXPECT_EQ(background, 1);
}

// The keys belong to the key catchers of the chart's frame: a press on the
// chart, flat or in 3D, leaves the focus where it was.
TEST(MapChart, APressLeavesTheKeyboardFocusWhereItIs)
{
    QWidget window;
    // Owned by window, which deletes it.
    auto* chart = new TMapChart(&window);
    chart->setObjectName(QStringLiteral("chart"));
    chart->setGeometry(0, 0, 400, 300);
    auto* keys = new QLineEdit(&window);
    keys->setObjectName(QStringLiteral("keys"));
    keys->setGeometry(0, 300, 400, 30);
    window.resize(400, 330);
    ASSERT_TRUE(testinput::ShowActive(window));
    keys->setFocus();
    // Left and right presses, in the flat view and in 3D, must all leave the line edit focused.
    for (const bool in3D : {false, true}) {
        chart->SetView3D(in3D);
        chart->Repaint();
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            testinput::Click(*chart, QPointF(200, 150), button);
            EXPECT_TRUE(keys->hasFocus()) << (in3D ? "3D " : "flat ") << button;
        }
    }
}

} // namespace
