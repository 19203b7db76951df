/*
 * Renders the map chart of a maptest::MapFrame filled by MapViewSamples and checks its 3D
 * decorations by pixel colour: the order of the rpm labels series, the working-point marker, and
 * the red hatching of awaited collection cells. The fixture points parPetrolMap3D at its own
 * petrolMap, whose approximation flags the tests change between renders. Helpers project box-space
 * positions to screen pixels through the chart's projection, assuming 19 points per grid row.
 */
#include "MapViewSamples.h"
#include "MapViewTestSupport.h"

#include "VZParMapa3D.h"

#include <QImage>

namespace {

const QColor kRed(255, 0, 0);

// All 3D views filled, the collection-state view shown.
class MapDecorations : public maptest::MapFrame {
protected:
    MapDecorations()
    {
        maptest::MapViewSamples(gui()).FillAll();
        gui().parPetrolMap3D = &petrolMap;
        view().SwitchTo3D(true);
    }

    QImage Drawn()
    {
        chart().Repaint();
        QImage image(chart().size(), QImage::Format_RGB32);
        chart().render(&image);
        return image;
    }
    // Where a point of the lower envelope's box space lands on the screen.
    QPoint OnLowerEnvelope(double columnShare, int row) const
    {
        const TSurfaceSeries& lower = *GuiWykresMap->WykresMapaWarunkowZebraniaBottom_3Dsurface;
        // Column width in box space, taken from the first two points of the bottom row.
        const double w = lower.CalcXPos(1) - lower.CalcXPos(0);
        // With 19 points per row, row * 19 is the first point of that row, and its depth places
        // the row.
        return GuiWykresMap->ChartMap->Projection()
            .ToScreen(lower.CalcXPos(0) + columnShare * w, lower.CalcYPos(0), lower.CalcZPos(row * 19))
            .toPoint();
    }
    // Counts exact colour matches in the 13 x 13 square around the point, so a hatch line passing
    // near the centre is enough.
    static int CountOf(const QImage& image, QPoint around, const QColor& colour)
    {
        int found = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                found += image.pixelColor(around + QPoint(dx, dy)) == colour ? 1 : 0;
        return found;
    }
    QPoint CellCentre(const TSurfaceSeries& surface, int column, int row) const
    {
        // Opposite corners of the cell: point (column, row) and point (column + 1, row + 1).
        const int first = column + row * 19;
        const int last = column + 1 + (row + 1) * 19;
        const auto at = [&](int i) {
            return chart().Projection().ToScreen(surface.CalcXPos(i), surface.CalcYPos(i), surface.CalcZPos(i));
        };
        return ((at(first) + at(last)) / 2).toPoint();
    }
    // A const chart() for the const helpers. The using declaration keeps the base class's chart()
    // visible instead of hiding it.
    const TMapChart& chart() const { return *GuiWykresMap->ChartMap; }
    using maptest::MapFrame::chart;

    TVZPar_template3DMap petrolMap{4, 19, 12};
};

TEST_F(MapDecorations, TheRpmLabelsAreDrawnFirstOnlyWhenTheChartFacesTheFront)
{
    const struct {
        int rotation;
        bool labelsFirstBefore;
        bool labelsFirstAfter;
    } cases[] = {{343, true, false}, {350, true, true}, {350, false, true}, {300, false, false}};
    for (const auto& c : cases) {
        if ((chart().Series(0) == gui().Wykres3DOsZLabel) != c.labelsFirstBefore)
            chart().ExchangeSeries(0, 2);
        chart().SetRotation(c.rotation);
        Drawn();
        EXPECT_EQ(chart().Series(0) == gui().Wykres3DOsZLabel, c.labelsFirstAfter) << c.rotation;
    }
}

TEST_F(MapDecorations, TheWorkingPointIsMarkedOnlyInTheStateViewOfAMapThatExists)
{
    const auto marked = [this] {
        const QPointF at = chart().ValueToScreen(*gui().WykresMapaBenz_3Dwskaznik, 0);
        return CountOf(Drawn(), at.toPoint(), QColor(Qt::yellow)) > 0;
    };
    // The yellow marker appears once the collection-state view is shown, and it disappears when
    // there is no petrol map.
    view().ShowCollectionState();
    EXPECT_TRUE(marked());
    gui().parPetrolMap3D = nullptr;
    EXPECT_FALSE(marked());
}

TEST_F(MapDecorations, AwaitedCellsAreHatchedAndTheStatusBarTellsTheApproximationIsNotAllowed)
{
    view().ShowCollectionState();
    const TSurfaceSeries& lower = *gui().WykresMapaWarunkowZebraniaBottom_3Dsurface;
    const int awaitedColumn = 6;
    const int awaitedRow = 0;
    // Column 6, row 0 is awaited in the samples: 6 > 3, 6 < 9 and (0 + 6) % 3 == 0. Row 0 is
    // within the fill row 5, so its lower-envelope colour is clTeeColor.
    ASSERT_NE(lower.GetValueColor(awaitedColumn + awaitedRow * 19), clNone);

    QImage image = Drawn();
    EXPECT_GT(CountOf(image, CellCentre(lower, awaitedColumn, awaitedRow), kRed), 0);
    EXPECT_EQ(image.pixelColor(OnLowerEnvelope(0.05, 3)), kRed);

    // With this flag set and every cell cleared, neither the hatching nor the red at that spot
    // remains.
    petrolMap.SetApproximationFlag(1, 1);
    for (int i = 0; i < lower.Count(); ++i)
        gui().WykresMapaWarunkowZebraniaBottom_3Dsurface->SetValueColor(i, clNone);
    image = Drawn();
    EXPECT_EQ(CountOf(image, CellCentre(lower, awaitedColumn, awaitedRow), kRed), 0);
    EXPECT_NE(image.pixelColor(OnLowerEnvelope(0.05, 3)), kRed);

    // Changing only the flag's first argument brings the red back even though no cell is awaited.
    petrolMap.SetApproximationFlag(0, 1);
    EXPECT_EQ(Drawn().pixelColor(OnLowerEnvelope(0.05, 3)), kRed); // no cell, but the bar
}

} // namespace
