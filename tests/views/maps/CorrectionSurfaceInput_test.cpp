// The mouse on the 3D correction view as the fitter uses it, through the
// window: a press over the surface edits the surface whatever is drawn on it
// there, the multiplier line is reached through its anchors and the
// background, and turning the view with the right button leaves the keys
// where they are.

#include "MapViewTestSupport.h"

#include "GenerationNumbers.h"
#include "InputEvents.h"
#include "MapKeyCatcher.h"
#include "ParameterNumbers.h"
#include "PortlessGen2TestSupport.h"
#include "VirtualZefoTransmissionQueue.h"

#include <QLabel>

#include <array>
#include <cmath>
#include <vector>

namespace {

using zefo::maps::TCorrectionMapEditor;

constexpr unsigned kModel = zefo::par::InfoOBootloader_ModelSterownika;
constexpr unsigned kType = zefo::par::InfoOBootloader_TypSterownika;
constexpr unsigned kPetrolTime = 1001;
using zefo::gen::kRpm;

// The frame attached to a generation-2 controller that has the RPM correction
// map, a multiplier line flat at 1.0 (so the surface's lowest RPM row lies on
// it), the correction view shown in 3D, and the window active.
class CorrectionSurfaceInput : public maptest::UnboundMapFrame {
protected:
    void SetUp() override
    {
        zefo->GetQueue().LockAsSuccess();
        zefo->Scalar(kType).SetRawByte(0, 0);
        zefo->Scalar(kModel).SetRawByte(0, 3);
        frame.SetVirtualZefo(zefo);
        gui().multiplierEditor.Line().SetValues(std::vector<double>(256, 1.0));
        gui().RedrawCorrectionSurface();
        view().SwitchTo3D(true);
        ASSERT_TRUE(view().IsCorrectionMapActive());
        ASSERT_TRUE(testinput::ShowActive(frame));
        chart().Repaint();
    }

    // The screen position of the surface point of a cell.
    QPointF Cell(int column, int row)
    {
        return chart().ValueToScreen(*gui().Wykres3DMapaKorekcji, column + TCorrectionMapEditor::kColumns * row);
    }
    // `pixels` away from the point of a cell towards that of another.
    QPointF Near(int column, int row, int towardsColumn, int towardsRow, double pixels)
    {
        const QPointF from = Cell(column, row);
        const QPointF way = Cell(towardsColumn, towardsRow) - from;
        return from + way * (pixels / std::hypot(way.x(), way.y()));
    }
    // A place of the chart where it draws nothing and holds no control.
    QPointF Background()
    {
        const int w = chart().width();
        const int h = chart().height();
        for (const QPoint at : {QPoint(w / 2, 4), QPoint(w - 40, h / 2), QPoint(w / 2, h - 4), QPoint(4, h - 4)}) {
            bool drawn = chart().childAt(at) != nullptr;
            for (int i = 0; i < chart().SeriesCount() && !drawn; ++i) {
                const TChartSeries& series = *chart().Series(i);
                const auto* surface = dynamic_cast<const TSurfaceSeries*>(&series);
                drawn = (surface ? chart().FindCellAt(*surface, at) : chart().FindPointAt(series, at)) >= 0;
            }
            if (!drawn)
                return at;
        }
        ADD_FAILURE() << "the chart has no free background";
        return {};
    }
    void Press(QPointF at, Qt::MouseButton button = Qt::LeftButton) { testinput::Click(chart(), at, button); }
    TEditableMap_v2& Map() { return *gui().GetCorrectionMap(); }
    bool SurfaceEdited() { return gui().KlawiaturaWykresuMapa3D_2->hasFocus() && gui().greyingCorrectionMap.IsRestored(); }

    std::shared_ptr<gentest::PortlessGen2> zefo = std::make_shared<gentest::PortlessGen2>();
};

} // namespace

// The multiplier line runs along the surface's lowest RPM row, the selection
// outline and the working point lie on the surface: a press on any of them
// puts the cursor on the cell nearest to it and gives the surface the keys.
TEST_F(CorrectionSurfaceInput, APressOverTheSurfaceEditsItWhateverIsDrawnOnIt)
{
    Press(Near(10, 6, 11, 7, 5));
    ASSERT_TRUE(SurfaceEdited());
    testinput::TypeKey(*gui().KlawiaturaWykresuMapa3D_2, Qt::Key_Right, {}, Qt::ShiftModifier);
    ASSERT_EQ(Map().GetCursorColumn(), 11) << "the selection runs from column 10 to 11 of row 6";
    gui().DrawCorrectionSelection();
    // The engine runs at the cell (15, 9): the working point is placed from
    // the controller's live values, so every later refresh keeps it there.
    const int workingCell = 15 + TCorrectionMapEditor::kColumns * 9;
    zefo->Scalar(kPetrolTime).SetValue(gui().Wykres3DMapaKorekcji->XValue(workingCell));
    zefo->Scalar(kRpm).SetValue(gui().Wykres3DMapaKorekcji->ZValue(workingCell));
    gui().UpdateCorrectionWorkingPoint();
    chart().Repaint();
    const QPointF workingPoint = chart().ValueToScreen(*gui().Wykres3DWskaznik, 0);
    const QPointF towardsNextCell = Cell(16, 10) - Cell(15, 9);

    const struct {
        const char* what;
        QPointF at;
        const TChartSeries* drawnThere;
        int column;
        int row;
    } cases[] = {
        // The outline comes first: each press moves the cursor, and the
        // selection's redraw timer then draws the outline round the new cell.
        {"the selection outline", Near(10, 6, 11, 7, 2), gui().Wykres3DZaznaczenie, 10, 6},
        {"the first RPM band, by the multiplier line", Near(5, 0, 6, 1, 3), gui().WykresMnoznik, 5, 0},
        {"the working point", workingPoint + towardsNextCell * (2 / std::hypot(towardsNextCell.x(), towardsNextCell.y())),
         gui().Wykres3DWskaznik, 15, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(chart().FindPointAt(*c.drawnThere, c.at.toPoint()), 0) << "the press lands on what is drawn there";
        Press(c.at);
        EXPECT_EQ(Map().GetCursorColumn(), c.column);
        EXPECT_EQ(Map().GetCursorRow(), c.row);
        EXPECT_TRUE(SurfaceEdited());
    }
}

// In 3D the multiplier line takes the keys through a left press on the
// background or on one of its anchors; the surface is greyed meanwhile.
TEST_F(CorrectionSurfaceInput, TheMultiplierLineIsReachedThroughItsAnchorsAndTheBackground)
{
    const TChartSeries& anchors = *gui().WykresPunktyMnoznika;
    int rightEnd = -1;
    for (int i = 0; i < anchors.Count(); ++i)
        if (anchors.XValue(i) == 25.5)
            rightEnd = i;
    ASSERT_GE(rightEnd, 0);
    for (const QPointF at : {Background(), chart().ValueToScreen(anchors, rightEnd)}) {
        Press(Near(10, 6, 11, 7, 5));
        ASSERT_TRUE(SurfaceEdited());
        Press(at);
        EXPECT_TRUE(gui().KlawiaturaWykresuMapa->hasFocus()) << at.x() << ", " << at.y();
        EXPECT_FALSE(gui().greyingCorrectionMap.IsRestored());
        EXPECT_EQ(Map().GetCursorColumn(), 10);
    }
}

// Dragging with the right button turns the view, over the surface or beside
// it; the correction keys keep the focus and the surface its colours.
TEST_F(CorrectionSurfaceInput, TurningTheViewLeavesTheKeysWithTheSurface)
{
    Press(Near(10, 6, 11, 7, 5));
    ASSERT_TRUE(SurfaceEdited());
    const struct {
        const char* what;
        QPointF from;
    } cases[] = {
        {"over the first RPM band", Near(5, 0, 6, 1, 3)},
        {"over the background", Background()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int rotation = chart().Rotation();
        testinput::Drag(chart(), c.from, c.from + QPointF(30, 0), Qt::RightButton);
        Step();
        EXPECT_EQ(chart().Rotation(), rotation - 10) << "30 pixels to the right turn it back by 10 degrees";
        EXPECT_TRUE(SurfaceEdited());
        EXPECT_EQ(Map().GetCursorColumn(), 10);
        EXPECT_EQ(Map().GetCursorRow(), 6);
        EXPECT_TRUE(gui().ImageRotateIndicator->isHidden()) << "the rotation ended with the release";
    }
}

// The correction keys reach the surface only in its 3D view: in 2D and in the
// collection-state view its key catchers take no focus.
TEST_F(CorrectionSurfaceInput, CorrectionKeysActOnlyOnTheCorrectionMapIn3D)
{
    Press(Near(3, 3, 4, 4, 5));
    ASSERT_TRUE(SurfaceEdited());
    const auto raise = [this] { testinput::TypeKeyInWindow(frame, Qt::Key_Up, {}, Qt::ControlModifier); };
    view().SwitchTo2D(true);
    raise();
    EXPECT_DOUBLE_EQ(Map().GetPoint(3, 3)->GetY(), 0.0) << "in 2D";
    view().SwitchTo3D(true);
    view().ShowCollectionState();
    raise();
    EXPECT_DOUBLE_EQ(Map().GetPoint(3, 3)->GetY(), 0.0) << "in the collection-state view";
    view().ShowCorrectionMap();
    Press(Near(3, 3, 4, 4, 5));
    raise();
    EXPECT_DOUBLE_EQ(Map().GetPoint(3, 3)->GetY(), 1.0);
    EXPECT_TRUE(gui().correctionEditor.WriteTimer().GetEnabled());
}
