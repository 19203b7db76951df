#include "MapViewSamples.h"
#include "MapViewTestSupport.h"

#include "../../model/Mapa3DTestSupport.h"
#include "EditableMapPoint.h"
#include "InputEvents.h"
#include "MapKeyCatcher.h"

#include <QImage>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kMapColumns = 19;

// The frame bound to a stand-in controller with the 3D petrol and gas maps
// of a generation-7 controller.
class MapChartProcess : public maptest::MapFrame {
protected:
    MapChartProcess()
    {
        gui().controller = fake;
        gui().parPetrolMap3D = petrol.get();
        gui().parGasMap3D = gas.get();
        chart().LeftAxis().Maximum = 25.5;
        gui().RebuildSeries();
    }
    // A whole pass of both maps arrives: cells (c, r) of the block list get
    // their raw values.
    void Arrive(const std::vector<std::tuple<int, int, std::uint8_t, std::uint8_t>>& cells)
    {
        MapImage petrolImage;
        MapImage gasImage;
        for (const auto& [c, r, petrolRaw, gasRaw] : cells) {
            petrolImage.SetAt(c, r, petrolRaw);
            gasImage.SetAt(c, r, gasRaw);
        }
        for (auto [map, image] : {std::pair {petrol.get(), &petrolImage}, std::pair {gas.get(), &gasImage}}) {
            map->SetBlockNumber(0);
            map->SetBlockNumber(0);
            image->SendTo(*map);
            Cycle(*map);
        }
        gui().Process();
    }
    static int Cell(int c, int r) { return c + kMapColumns * r; }

    std::shared_ptr<FakeController> fake = std::make_shared<FakeController>();
    std::unique_ptr<TVZPar_template3DMap> petrol = MakeCollectedMap();
    std::unique_ptr<TVZPar_template3DMap> gas = MakeCollectedMap();
};

} // namespace

TEST_F(MapChartProcess, APassOfTheMapsFillsTheirSurfacesAndTheDeviation)
{
    ASSERT_EQ(gui().WykresMapaBenz_3Dsurface->Count(), 228);
    // Cells (4..5, 2..3) filled on both maps; (4, 2) at the top of the axis.
    Arrive({{4, 2, 255, 255}, {5, 2, 120, 100}, {4, 3, 120, 100}, {5, 3, 120, 100}});
    const int top = Cell(4, 2);
    EXPECT_DOUBLE_EQ(gui().WykresMapaBenz_3Dsurface->YValue(top), 25.5 - 0.000001);
    EXPECT_DOUBLE_EQ(gui().WykresMapaGaz_3Dsurface->YValue(top), 25.5);
    EXPECT_FALSE(gui().WykresMapaBenz_3Dpoint->IsNull(top));
    EXPECT_TRUE(gui().WykresMapaBenz_3Dpoint->IsNull(Cell(6, 2)));
    // Petrol 12.0 ms, gas 10.0 ms: the gas time is 20 % shorter, in percent of itself.
    EXPECT_NEAR(gui().WykresMapaOdchylka_3Dsurface->YValue(Cell(5, 3)), -20.0, 1e-9);
    // Only the quad whose four corners are filled is drawn: the one of (4, 3).
    EXPECT_EQ(gui().WykresMapaBenz_3Dsurface->GetValueColor(Cell(4, 3)), clTeeColor);
    EXPECT_EQ(gui().WykresMapaBenz_3Dsurface->GetValueColor(Cell(5, 3)), clNone);
    EXPECT_EQ(gui().WykresMapaOdchylka_3Dsurface->GetValueColor(Cell(4, 3)), clTeeColor);
}

TEST_F(MapChartProcess, ATurboEngineStretchesThePressureAxis)
{
    EXPECT_DOUBLE_EQ(chart().RightAxis().Maximum, 100.0);
    turbo.Set(1.0);
    gui().RebuildSeries();
    EXPECT_DOUBLE_EQ(chart().RightAxis().Maximum, 255.0);
    EXPECT_EQ(gui().WykresMapaGaz_3Dsurface->Count(), 228);
    EXPECT_EQ(gui().WykresMapaBenz_3Dwskaznik->Count(), 1);
}

TEST_F(MapChartProcess, ViewButtonsFollowTheMapsAndTheAdaptationTheControllerHas)
{
    view().SwitchTo3D(true);
    view().ShowCorrectionMap();
    const auto shown = [this](QToolButton* button) { return !button->isHidden(); };
    gui().UpdateViewButtons();
    EXPECT_TRUE(shown(gui().ButtonShowBenz));
    EXPECT_FALSE(shown(gui().ButtonShowStan)) << "no 3D adaptation switch";
    EXPECT_TRUE(gui().ButtonShowMapa->isChecked());
    EXPECT_TRUE(shown(gui().ButtonKasujMapeOdObrotow));

    FakeScalarParam adaptation3D;
    gui().parAdaptation3D = &adaptation3D;
    gui().UpdateViewButtons();
    EXPECT_TRUE(shown(gui().ButtonShowStan));

    gui().parGasMap3D = nullptr; // a generation without the 3D maps
    gui().UpdateViewButtons();
    for (QToolButton* button : {gui().ButtonShowMapa, gui().ButtonShowBenz, gui().ButtonShowGaz,
                                gui().ButtonShowOdchylka, gui().ButtonShowStan})
        EXPECT_FALSE(shown(button)) << button->objectName().toStdString();
    gui().parAdaptation3D = nullptr;
}

TEST_F(MapChartProcess, ARightClickOnTheFlatChartAttachesAnAnchorThereAndALeftClickDropsTheSelection)
{
    gui().BindMultiplier();
    gui().multiplierEditor.Line().SetValues(std::vector<double>(256, 1.0));
    ASSERT_EQ(gui().WykresMnoznik->Count(), 256);
    ASSERT_TRUE(testinput::ShowActive(frame));
    chart().Repaint();
    // Above the line at 10.0 ms, on the background.
    const QPointF at = chart().WorldToScreen(10.0, 2.0, 0.0);
    testinput::Click(chart(), at, Qt::RightButton);
    const TLibPunktNaLinii* active = gui().multiplierEditor.GetActiveAnchor();
    ASSERT_NE(active, nullptr);
    EXPECT_NEAR(active->GetX(), 10.0, 0.15);
    EXPECT_DOUBLE_EQ(gui().WykresPunktMnoznikaAktywny->XValue(0), active->GetX());
    EXPECT_EQ(gui().LebelPozycjaWskX->text(), QString::number(active->GetX(), 'f', 1));

    EXPECT_TRUE(gui().KlawiaturaWykresuMapa->hasFocus());

    testinput::Click(chart(), at + QPointF(0, -20));
    EXPECT_EQ(gui().multiplierEditor.GetActiveAnchor(), nullptr);
    EXPECT_DOUBLE_EQ(gui().WykresPunktMnoznikaAktywny->XValue(0), -1.0) << "no active point is drawn";
}

TEST_F(MapChartProcess, MarkTextsOfTheWorkingPointAndTheRpmLabels)
{
    gui().Wykres3DWskaznik->Clear();
    gui().Wykres3DWskaznik->AddXYZ(3.5, 1.0, 2500.0);
    EXPECT_EQ(gui().CorrectionWorkingPointMarkText(0), QStringLiteral("3.5[ms] 2500[rpm]"));
    QStringList labels;
    for (int i = 0; i < gui().Wykres3DOsZLabel->Count(); ++i)
        labels << gui().DepthLabelMarkText(i);
    EXPECT_EQ(labels, (QStringList {"", "  500", "  1500", "  2500", "  3500", "  4500", "  5500", ""}));
}

namespace {

constexpr int kRows = 12;

// The 3D views seen straight from above, where every quad of a surface shows
// its own colour at its centre.
class MapSurfacesFromAbove : public MapChartProcess {
protected:
    MapSurfacesFromAbove() { view().SwitchTo3D(true); }

    QImage FromAbove()
    {
        chart().SetElevation(270);
        chart().SetRotation(360);
        chart().SetZoom(100);
        chart().SetPerspective(0);
        chart().Repaint();
        QImage image(chart().size(), QImage::Format_RGB32);
        chart().render(&image);
        return image;
    }
    // The centre on the screen of the quad between columns c and c + 1 and
    // rows r and r + 1 of a surface of `columns` columns.
    QPoint QuadCentre(const TSurfaceSeries& surface, int columns, int c, int r)
    {
        const auto at = [&](int column, int row) { return chart().ValueToScreen(surface, column + columns * row); };
        return ((at(c, r) + at(c + 1, r) + at(c, r + 1) + at(c + 1, r + 1)) / 4).toPoint();
    }

    // The palette of the petrol and gas surfaces at a share of their range:
    // straight from white to the end colour.
    static QColor Blend(QColor end, double share)
    {
        const auto channel = [share](int to) { return static_cast<int>(255 + (to - 255) * share + 0.5); };
        return {channel(end.red()), channel(end.green()), channel(end.blue())};
    }
    // Every cell of both maps filled, 5.0 ms in the first (500 rpm) row and
    // 1 ms more in each row above.
    void ArriveFull()
    {
        std::vector<std::tuple<int, int, std::uint8_t, std::uint8_t>> cells;
        for (int r = 0; r < kRows; ++r)
            for (int column = 0; column < kMapColumns; ++column)
                cells.emplace_back(column, r, static_cast<std::uint8_t>(50 + 10 * r),
                                   static_cast<std::uint8_t>(50 + 10 * r));
        Arrive(cells);
    }
    const QColor blue{0, 0, 255};
    const QColor green{0, 128, 0};
};

// Cells (4..5, 2..3) filled on both maps, (4, 2) at 25.5 ms, the others at
// 12.0 ms petrol and 10.0 ms gas: only the quad between those four cells is
// drawn, in the colour of its upper row's cell (4, 3), and only there a click
// finds a cell, that one.
TEST_F(MapSurfacesFromAbove, OnlyTheQuadWhoseFourCellsAreFilledIsDrawnAndHit)
{
    Arrive({{4, 2, 255, 255}, {5, 2, 120, 100}, {4, 3, 120, 100}, {5, 3, 120, 100}});
    const struct {
        const char* view;
        std::function<void()> show;
        TSurfaceSeries* surface;
        QColor colour;
    } cases[] = {
        // 12.0 of 0 .. 25.5 and 10.0 of 0 .. 25.5; the deviation, -20 %, is
        // the lowest of its surface.
        {"petrol", [this] { view().ShowPetrolMap(true); }, gui().WykresMapaBenz_3Dsurface, Blend(blue, 12.0 / 25.5)},
        {"gas", [this] { view().ShowGasMap(true); }, gui().WykresMapaGaz_3Dsurface, Blend(green, 10.0 / 25.5)},
        {"deviation", [this] { view().ShowDeviation(true); }, gui().WykresMapaOdchylka_3Dsurface, QColor(Qt::white)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        c.show();
        c.surface->SetActive(false);
        const QImage without = FromAbove();
        c.surface->SetActive(true);
        const QImage with = FromAbove();
        for (int r = 0; r + 1 < kRows; ++r)
            for (int column = 0; column + 1 < kMapColumns; ++column) {
                const QPoint centre = QuadCentre(*c.surface, kMapColumns, column, r);
                const bool filled = column == 4 && r == 2;
                EXPECT_EQ(with.pixelColor(centre), filled ? c.colour : without.pixelColor(centre))
                    << "quad " << column << ", " << r;
                EXPECT_EQ(chart().FindCellAt(*c.surface, centre), filled ? Cell(4, 3) : -1)
                    << "quad " << column << ", " << r;
            }
        view().ShowPetrolMap(false);
        view().ShowGasMap(false);
        view().ShowDeviation(false);
    }
}

// Every cell filled, 5.0 ms in the first (500 rpm) row and 1 ms more in
// each row above: every quad is drawn, the 500-1000 rpm band too, each in
// the colour of its upper row.
TEST_F(MapSurfacesFromAbove, AFullMapDrawsEveryQuadInTheColourOfItsUpperRow)
{
    ArriveFull();
    view().ShowPetrolMap(true);
    const QImage image = FromAbove();
    for (int r = 0; r + 1 < kRows; ++r)
        for (int column = 0; column + 1 < kMapColumns; ++column)
            EXPECT_EQ(image.pixelColor(QuadCentre(*gui().WykresMapaBenz_3Dsurface, kMapColumns, column, r)),
                      Blend(blue, (r + 1) / 11.0))
                << "quad " << column << ", " << r;
}

// With imperial units the pressure axis runs from 10 to 100 kPa in psi, and
// the cells of a full map sit on it at their columns' pressures (10 kPa and
// 5 kPa more in each column) in psi: every quad is drawn where those put it,
// in the colour of its upper row, and a click there finds its cell. The
// working point at 0.5 bar, 50 kPa, stands on the column of 50 kPa.
TEST_F(MapSurfacesFromAbove, InImperialUnitsTheCellsAndTheWorkingPointSitAtTheirPressuresInPsi)
{
    constexpr double kPsiPerKPa = 0.1450377;
    const ScopedImperialUnits imperial;
    gui().RebuildSeries();
    ArriveFull();
    view().ShowPetrolMap(true);
    ASSERT_NEAR(chart().BottomAxis().Minimum, 10 * kPsiPerKPa, 1e-9);
    ASSERT_NEAR(chart().BottomAxis().Maximum, 100 * kPsiPerKPa, 1e-9);
    FakeScalarParam manifold{0.5};
    FakeScalarParam rpm{2750.0};
    FakeScalarParam petrolTime{8.0};
    gui().parPressure = &manifold;
    gui().parRpm = &rpm;
    gui().parPetrolTime = &petrolTime;
    gui().UpdateCorrectionWorkingPoint();

    const QImage image = FromAbove();
    const TSurfaceSeries& surface = *gui().WykresMapaBenz_3Dsurface;
    for (int r = 0; r + 1 < kRows; ++r)
        for (int column = 0; column + 1 < kMapColumns; ++column) {
            const double pressure = (12.5 + 5 * column) * kPsiPerKPa;
            const QPoint centre = chart().WorldToScreen(pressure, 5.5 + r, 750.0 + 500 * r).toPoint();
            EXPECT_EQ(image.pixelColor(centre), Blend(blue, (r + 1) / 11.0)) << "quad " << column << ", " << r;
            EXPECT_EQ(chart().FindCellAt(surface, centre), Cell(column, r + 1)) << "quad " << column << ", " << r;
        }
    EXPECT_NEAR(gui().WykresMapaBenz_3Dwskaznik->XValue(0), 50 * kPsiPerKPa, 1e-9);
    EXPECT_DOUBLE_EQ(gui().WykresMapaBenz_3Dwskaznik->XValue(0), surface.XValue(Cell(8, 4)));
}

// The series were built while the maps were empty: a cell collected later,
// with no filled neighbour to make a quad with, still shows its point.
TEST_F(MapSurfacesFromAbove, ACellCollectedAfterTheSeriesWereBuiltShowsItsPoint)
{
    Arrive({{10, 5, 120, 100}});
    view().ShowPetrolMap(true);
    TChartSeries& points = *gui().WykresMapaBenz_3Dpoint;
    points.SetActive(false);
    const QImage without = FromAbove();
    points.SetActive(true);
    const QImage with = FromAbove();
    const QPoint at = chart().ValueToScreen(points, Cell(10, 5)).toPoint();
    int changed = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            changed += with.pixelColor(at + QPoint(dx, dy)) != without.pixelColor(at + QPoint(dx, dy)) ? 1 : 0;
    EXPECT_GT(changed, 0);
}

// The correction map's quads take the rounded mean level of their four
// corners: +50 % at (7, 12) is level 13 at one corner of the two quads below
// it in the top band, a mean of 3.25, rounded up to 4: palette index 17. At
// (15, 0) it colours the two quads above it in the bottom band. A click near
// a point, inside any quad it is a corner of, puts the cursor on it.
TEST_F(MapSurfacesFromAbove, CorrectionsColourTheQuadsTheyAreCornersOfAndAClickPicksThePointNearest)
{
    constexpr int kCorrectionColumns = 26;
    constexpr int kCorrectionRows = 13;
    maptest::MapViewSamples(gui()).FillCorrectionMap();
    // The surface holds the keys: it is drawn in its colours.
    ASSERT_TRUE(testinput::ShowActive(frame));
    ASSERT_TRUE(gui().KlawiaturaWykresuMapa3D_2->TakeFocus());
    TEditableMap_v2& map = *gui().GetCorrectionMap();
    map.GetPoint(7, 12)->SetY(50.0);
    map.GetPoint(15, 0)->SetY(50.0);
    gui().RedrawCorrectionSurface();
    // The cursor's outline and the working point stand over the surface.
    gui().Wykres3DZaznaczenie->SetActive(false);
    gui().Wykres3DWskaznik->SetActive(false);
    const QImage image = FromAbove();
    const TSurfaceSeries& surface = *gui().Wykres3DMapaKorekcji;
    const QColor raised(250, 150, 150);
    const QColor level(250, 250, 250);
    for (int r = 0; r + 1 < kCorrectionRows; ++r)
        for (int column = 0; column + 1 < kCorrectionColumns; ++column) {
            const bool nearRaised = (r == 11 && (column == 6 || column == 7)) || (r == 0 && (column == 14 || column == 15));
            EXPECT_EQ(image.pixelColor(QuadCentre(surface, kCorrectionColumns, column, r)), nearRaised ? raised : level)
                << "quad " << column << ", " << r;
        }

    const struct {
        int column;
        int row;
        int towardsColumn;
        int towardsRow;
    } clicks[] = {{7, 12, 8, 11}, {7, 12, 6, 11}, {15, 0, 14, 1}, {3, 6, 4, 7}, {3, 6, 2, 5}};
    for (const auto& click : clicks) {
        const auto at = [&](int column, int row) { return chart().ValueToScreen(surface, column + kCorrectionColumns * row); };
        const QPointF point = at(click.column, click.row);
        const QPointF pixel = point + (at(click.towardsColumn, click.towardsRow) - point) * 0.3;
        testinput::Click(chart(), pixel);
        EXPECT_EQ(map.GetCursorColumn(), click.column) << click.column << ", " << click.row;
        EXPECT_EQ(map.GetCursorRow(), click.row) << click.column << ", " << click.row;
    }
}

} // namespace
