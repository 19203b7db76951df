// The mouse and the keys on the 3D correction view as the fitter uses them,
// through the window: a press over the surface edits the surface whatever is
// drawn on it there, the multiplier line is reached through its anchors and
// the background, turning the view with the right button leaves the keys
// where they are, and the chart shows which of its editors holds the keys
// and where they act.

#include "MapViewTestSupport.h"

#include "DialogBox.h"
#include "GenerationNumbers.h"
#include "InputEvents.h"
#include "KeyMark.h"
#include "MapKeyCatcher.h"
#include "PaintedTexts.h"
#include "ParameterNumbers.h"
#include "QMZefoBitBtn.h"
#include "TColor.h"
#include "PortlessGen2TestSupport.h"
#include "QtMessageBoxPresenter.h"
#include "VirtualZefoTransmissionQueue.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cmath>
#include <algorithm>
#include <functional>
#include <optional>
#include <ranges>
#include <string>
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
    // The engine works at the cell (15, 9); the fitter presses the surface
    // elsewhere and Space puts the cursor there.
    static constexpr int kWorkingCell = 15 + TCorrectionMapEditor::kColumns * 9;
    void SpaceOnTheWorkingPoint()
    {
        zefo->Scalar(kPetrolTime).SetValue(gui().Wykres3DMapaKorekcji->XValue(kWorkingCell));
        zefo->Scalar(kRpm).SetValue(gui().Wykres3DMapaKorekcji->ZValue(kWorkingCell));
        gui().UpdateCorrectionWorkingPoint();
        Press(Near(10, 6, 11, 7, 5));
        ASSERT_TRUE(SurfaceEdited());
        testinput::TypeKey(*gui().KlawiaturaWykresuMapa3D_2, Qt::Key_Space);
        ASSERT_EQ(Map().GetCursorColumn(), 15);
        ASSERT_EQ(Map().GetCursorRow(), 9);
    }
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

namespace {

// The marks of the chart's key catchers on show, by name.
std::string MarksOnShow(TGuiWykresMap& gui)
{
    std::string shown;
    for (const QWidget* mark : {gui.ImageLineEditionIndicator, gui.ImageSurfaceEditionIndicator,
                               gui.ImageSurfaceEditionIndicator_2, gui.ImageRotateIndicator})
        if (mark->isVisible())
            shown += mark->objectName().toStdString() + " ";
    return shown;
}

} // namespace

// However the keys come to a key catcher (a press, Tab, a turn of the chart
// it keeps them through), its mark shows while it holds them, in the flat
// view too, and no other catcher's does.
TEST_F(CorrectionSurfaceInput, EachKeyCatcherShowsItsMarkExactlyWhileItHoldsTheKeys)
{
    const auto holding = [this](const TMapKeyCatcher* catcher) {
        EXPECT_TRUE(catcher->hasFocus()) << catcher->objectName().toStdString();
        return catcher->hasFocus();
    };
    Press(Background());
    ASSERT_TRUE(holding(gui().KlawiaturaWykresuMapa));
    EXPECT_EQ(MarksOnShow(gui()), "ImageLineEditionIndicator ");
    EXPECT_FALSE(gui().Wykres3DZaznaczenie->Active()) << "the surface's cursor, without its keys";

    const struct {
        const TMapKeyCatcher* catcher;
        const char* mark;
        bool cursor;
    } tabbed[] = {{gui().KlawiaturaWykresuMapa3D_2, "ImageSurfaceEditionIndicator_2 ", true},
                  {gui().KlawiaturaWykresuMapa3D, "ImageSurfaceEditionIndicator ", true},
                  {gui().KlawiaturaWykresuMapa3DObrot, "ImageRotateIndicator ", false},
                  {gui().KlawiaturaWykresuMapa, "ImageLineEditionIndicator ", false}};
    for (const auto& next : tabbed) {
        testinput::TypeKeyInWindow(frame, Qt::Key_Tab);
        ASSERT_TRUE(holding(next.catcher));
        EXPECT_EQ(MarksOnShow(gui()), next.mark);
        EXPECT_EQ(gui().Wykres3DZaznaczenie->Active(), next.cursor) << next.mark;
    }

    // Turning the view with the mouse shows the rotation's mark for as long
    // as it turns; the rotation's catcher keeps it after the release.
    testinput::TypeKeyInWindow(frame, Qt::Key_Backtab);
    ASSERT_TRUE(holding(gui().KlawiaturaWykresuMapa3DObrot));
    testinput::Drag(chart(), Background(), Background() + QPointF(30, 0), Qt::RightButton);
    EXPECT_EQ(MarksOnShow(gui()), "ImageRotateIndicator ");
    Press(Background());
    ASSERT_TRUE(holding(gui().KlawiaturaWykresuMapa));
    testinput::Drag(chart(), Background(), Background() + QPointF(30, 0), Qt::RightButton);
    EXPECT_EQ(MarksOnShow(gui()), "ImageLineEditionIndicator ");

    // The multiplier line keeps the keys through the turns of the 2D/3D
    // button, and its mark with them.
    for (const bool to3D : {false, true}) {
        testinput::Click(*gui().Button3DView);
        for (int step = 0; step < 7; ++step)
            Step();
        ASSERT_EQ(view().Is3D(), to3D);
        ASSERT_TRUE(holding(gui().KlawiaturaWykresuMapa));
        EXPECT_EQ(MarksOnShow(gui()), "ImageLineEditionIndicator ") << (to3D ? "in 3D" : "flat");
    }
}

// Space puts the cursor on the cell the engine works at; the cursor is then
// drawn there, in a colour no cell has, with the place and the correction of
// its cell written beside it, and Ctrl+Up raises the corrections there.
TEST_F(CorrectionSurfaceInput, TheCursorIsDrawnWhereTheKeysAct)
{
    const int workingCell = kWorkingCell;
    ASSERT_NO_FATAL_FAILURE(SpaceOnTheWorkingPoint());
    gui().DrawCorrectionSelection();
    chart().Repaint();

    const TChartSeries& cursor = *gui().Wykres3DZaznaczenie;
    ASSERT_TRUE(cursor.Active());
    ASSERT_TRUE(cursor.MarksVisible);
    int atTheCell = -1;
    for (int i = 0; i < cursor.Count(); ++i)
        if (cursor.XValue(i) == Map().GetCursorX() && cursor.ZValue(i) == Map().GetCursorZ())
            atTheCell = i;
    ASSERT_GE(atTheCell, 0);
    const TChartSeries& surface = *gui().Wykres3DMapaKorekcji;
    const QString place = QLocale().toString(surface.XValue(workingCell), 'f', 1) + QStringLiteral("[ms] ")
                        + QString::number(surface.ZValue(workingCell), 'f', 0) + QStringLiteral("[rpm] 0[%]");
    EXPECT_EQ(gui().CorrectionSelectionMarkText(atTheCell), place);

    // The cursor's colour, which no cell of the surface wears, at the cell
    // and in the text beside it.
    const QColor colour = zefo::ToQColor(cursor.SeriesColor());
    const QImage picture = chart().grab().toImage();
    const QPoint at = chart().ValueToScreen(cursor, atTheCell).toPoint();
    const auto inkWithin = [&](const QRect& area) {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += picture.rect().contains(x, y) && picture.pixelColor(x, y) == colour ? 1 : 0;
        return ink;
    };
    for (const QColor& cell : gui().correctionPalette | std::views::transform(zefo::ToQColor))
        ASSERT_NE(cell, colour);
    EXPECT_GT(inkWithin(QRect(at - QPoint(2, 2), QSize(5, 5))), 0) << "at the cell";
    const QFontMetrics metrics(chart().font());
    const QRect beside(at + QPoint(4, -4 - metrics.height()),
                       QSize(metrics.horizontalAdvance(place), metrics.height()));
    EXPECT_GT(inkWithin(beside), metrics.height())
        << "in the text beside it";

    testinput::TypeKey(*gui().KlawiaturaWykresuMapa3D_2, Qt::Key_Up, {}, Qt::ControlModifier);
    EXPECT_GT(Map().GetPoint(15, 9)->GetY(), 0.0);
    EXPECT_DOUBLE_EQ(Map().GetPoint(10, 6)->GetY(), 0.0);

    // At the far corner of the surface, by the right edge of a chart as
    // narrow as an 800-pixel window gives it, the text goes to the other side
    // of the cursor and reads whole.
    ASSERT_TRUE(testinput::ResizeWindow(frame, QSize(575, 400)));
    for (int key = 0; key < TCorrectionMapEditor::kColumns; ++key)
        testinput::TypeKey(*gui().KlawiaturaWykresuMapa3D_2, Qt::Key_Right);
    for (int key = 0; key < TCorrectionMapEditor::kRows; ++key)
        testinput::TypeKey(*gui().KlawiaturaWykresuMapa3D_2, Qt::Key_Up);
    gui().DrawCorrectionSelection();
    int written = 0;
    for (const maptest::PaintedText& text : maptest::TextRecorder::TextsOf(chart())) {
        if (!text.text.endsWith(QStringLiteral("[%]")) || !text.text.contains(QStringLiteral("6000[rpm]")))
            continue;
        ++written;
        EXPECT_TRUE(QRectF(chart().rect()).contains(text.Ink())) << text.text.toStdString();
    }
    EXPECT_EQ(written, 1);
}

// A turn of the chart leaves the keys where they are, but for the turns the
// fitter asks for with the chart's own 2D/3D button, at whose end the
// multiplier line takes them.
TEST_F(CorrectionSurfaceInput, OnlyTheChartsOwnButtonGivesTheMultiplierLineTheKeysAtTheEndOfATurn)
{
    auto* const elsewhere = new QWidget(&frame);
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    elsewhere->show();
    const auto button = [this] {
        testinput::Click(*gui().Button3DView);
        for (int step = 0; step < 7; ++step)
            Step();
    };
    const struct {
        const char* turn;
        bool from3D;
        std::function<void()> make;
        const QWidget* holder;
    } cases[] = {
        {"the 2D/3D button, to 2D", true, button, gui().KlawiaturaWykresuMapa},
        {"the 2D/3D button, to 3D", false, button, gui().KlawiaturaWykresuMapa},
        {"a switch to 2D at once, as the deviation view and a replay make it", true,
         [this] { view().SwitchTo2D(true); }, elsewhere},
        {"the collection-state view", true, [this] { view().ShowCollectionState(); }, elsewhere},
        {"the collection-state view, from 2D", false, [this] { view().ShowCollectionState(); }, elsewhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        c.from3D ? view().SwitchTo3D(true) : view().SwitchTo2D(true);
        view().ShowCorrectionMap();
        elsewhere->setFocus();
        ASSERT_TRUE(elsewhere->hasFocus());
        c.make();
        EXPECT_EQ(QApplication::focusWidget(), c.holder);
        EXPECT_EQ(MarksOnShow(gui()), c.holder == elsewhere ? "" : "ImageLineEditionIndicator ");
    }
}

// The fitter may put the keys somewhere else while the turn the chart's own
// button started runs: a click or a key that moved them then wins, and the
// end of the turn leaves them where the fitter put them.
TEST_F(CorrectionSurfaceInput, KeysTheFitterMovesDuringTheButtonsTurnStayWhereHePutThem)
{
    // Two controls beside the chart: the keys are on the first when the
    // button is pressed, and the fitter may click the second.
    const auto control = [this](int left) {
        auto* const made = new QWidget(&frame);
        made->setFocusPolicy(Qt::StrongFocus);
        made->setGeometry(left, 0, 20, 20);
        made->show();
        return made;
    };
    QWidget* const before = control(0);
    QWidget* const elsewhere = control(30);
    const struct {
        const char* move;
        std::function<void()> make;
    } moves[] = {
        {"a click on another control", [&] { testinput::Click(*elsewhere); }},
        // Tab on past the line's catcher, should the chain lead there first.
        {"Tab",
         [this] {
             for (int tab = 0; tab < 8; ++tab) {
                 testinput::TypeKeyInWindow(frame, Qt::Key_Tab);
                 if (QApplication::focusWidget() != gui().KlawiaturaWykresuMapa)
                     return;
             }
         }},
    };
    for (const bool from3D : {true, false}) {
        for (const auto& move : moves) {
            SCOPED_TRACE(std::string(move.move) + (from3D ? ", turning to 2D" : ", turning to 3D"));
            from3D ? view().SwitchTo3D(true) : view().SwitchTo2D(true);
            before->setFocus();
            testinput::Click(*gui().Button3DView);
            Step();
            ASSERT_TRUE(view().IsAnimating());
            move.make();
            const QWidget* const movedTo = QApplication::focusWidget();
            ASSERT_NE(movedTo, before) << "the move must take the keys elsewhere";
            ASSERT_NE(movedTo, gui().KlawiaturaWykresuMapa) << "the move must take the keys elsewhere";
            for (int step = 0; step < 7 && view().IsAnimating(); ++step)
                Step();
            ASSERT_FALSE(view().IsAnimating());
            EXPECT_EQ(QApplication::focusWidget(), movedTo);
            EXPECT_NE(MarksOnShow(gui()), "ImageLineEditionIndicator ");
        }
    }
}

namespace {

// Each mark with a box of its own is written on it, 3 pixels round its letters.
QRectF MarkBoxOf(const maptest::PaintedText& text) { return text.Ink().adjusted(-3, -3, 3, 3); }

} // namespace

// After Space the cursor stands on the working point's cell: its mark goes to
// a side of its point where the working point's mark does not cover it, and
// at the top row it keeps clear of the RPM labels beside the surface.
TEST_F(CorrectionSurfaceInput, TheCursorsMarkStandsClearOfTheWorkingPointsMarkAndTheRpmLabels)
{
    view().SetShowMapCursor(true);
    ASSERT_NO_FATAL_FAILURE(SpaceOnTheWorkingPoint());

    const QString workingPointMark = gui().CorrectionWorkingPointMarkText(0);
    const auto marks = [this] {
        gui().DrawCorrectionSelection();
        chart().Repaint();
        return maptest::TextRecorder::TextsOf(chart());
    };
    const auto cursorMark = [](const std::vector<maptest::PaintedText>& texts) {
        const auto found = std::ranges::find_if(texts, [](const maptest::PaintedText& text) {
            return text.text.endsWith(QStringLiteral("[%]"));
        });
        return found == texts.end() ? std::optional<maptest::PaintedText>() : std::optional(*found);
    };
    std::vector<maptest::PaintedText> texts = marks();
    const auto working = std::ranges::find_if(texts, [&](const auto& text) { return text.text == workingPointMark; });
    ASSERT_NE(working, texts.end()) << "the working point's mark is not written";
    std::optional<maptest::PaintedText> cursor = cursorMark(texts);
    ASSERT_TRUE(cursor.has_value());
    EXPECT_FALSE(MarkBoxOf(*cursor).intersects(MarkBoxOf(*working)));
    // Its letters show in its colour.
    const QImage picture = chart().grab().toImage();
    const QColor colour = zefo::ToQColor(gui().Wykres3DZaznaczenie->MarksColor);
    const QRect letters = cursor->Ink().toAlignedRect();
    int ink = 0;
    for (int y = letters.top(); y <= letters.bottom(); ++y)
        for (int x = letters.left(); x <= letters.right(); ++x)
            ink += picture.rect().contains(x, y) && picture.pixelColor(x, y) == colour ? 1 : 0;
    EXPECT_GT(ink, letters.height());

    // The top row, from the far right inwards, beside the RPM labels.
    for (int key = 0; key < TCorrectionMapEditor::kColumns; ++key)
        testinput::TypeKey(*gui().KlawiaturaWykresuMapa3D_2, Qt::Key_Right);
    for (int key = 0; key < TCorrectionMapEditor::kRows; ++key)
        testinput::TypeKey(*gui().KlawiaturaWykresuMapa3D_2, Qt::Key_Up);
    for (int column = TCorrectionMapEditor::kColumns - 1; column >= TCorrectionMapEditor::kColumns - 4; --column) {
        SCOPED_TRACE(column);
        ASSERT_EQ(Map().GetCursorColumn(), column);
        texts = marks();
        cursor = cursorMark(texts);
        ASSERT_TRUE(cursor.has_value());
        for (const maptest::PaintedText& text : texts) {
            if (text.text.startsWith(QStringLiteral("  "))) {
                EXPECT_FALSE(MarkBoxOf(*cursor).intersects(text.Ink())) << text.text.toStdString();
            }
        }
        testinput::TypeKey(*gui().KlawiaturaWykresuMapa3D_2, Qt::Key_Left);
    }
}

// While the right button turns the view, its mark alone stands in the plot's
// corner, whichever catcher holds the keys; the catcher's mark is back with
// the release.
TEST_F(CorrectionSurfaceInput, TurningByTheMouseShowsTheRotationsMarkAlone)
{
    const struct {
        const char* holder;
        std::function<void()> give;
        const char* mark;
    } holders[] = {
        {"the multiplier line", [this] { Press(Background()); }, "ImageLineEditionIndicator "},
        {"the surface", [this] { Press(Near(10, 6, 11, 7, 5)); }, "ImageSurfaceEditionIndicator_2 "},
    };
    for (const auto& h : holders) {
        SCOPED_TRACE(h.holder);
        h.give();
        ASSERT_EQ(MarksOnShow(gui()), h.mark);
        const QPointF from = Background();
        testinput::PressButton(chart(), from, Qt::RightButton);
        testinput::MoveTo(chart(), from + QPointF(20, 0));
        EXPECT_EQ(MarksOnShow(gui()), "ImageRotateIndicator ");
        testinput::ReleaseButton(chart(), from + QPointF(20, 0), Qt::RightButton);
        EXPECT_EQ(MarksOnShow(gui()), h.mark);
    }
}

namespace {

std::vector<double> LineValues(const TLibLinia& line)
{
    std::vector<double> values;
    for (int i = 0; i < line.GetCount(); ++i)
        values.push_back(line.GetValue(static_cast<std::uint32_t>(i)));
    return values;
}

// Opens a box of the program's own message box, as a notice or a question
// comes by itself, and lets `meanwhile` act while it is up; the fitter then
// closes it with Enter.
void ThroughAMessageBox(const std::function<void()>& meanwhile)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll, &meanwhile] {
        QWidget* const box = QApplication::activeModalWidget();
        if (!box || QApplication::activeWindow() != box)
            return;
        poll.stop();
        meanwhile();
        testinput::TypeKeyInWindow(*box, Qt::Key_Return);
    });
    poll.start(10);
    TDialogBox(std::make_shared<zefo::QtMessageBoxPresenter>())
        .Show(zefo::box::kWarning, QStringLiteral("801"), zefo::mb::Ok);
}

// The pointer moved over `at` of `over` with no button held, as the window
// system tells it once a release went elsewhere: to the widget under it.
void MoveWithNoButtonHeld(QWidget& over, QPointF at)
{
    QWidget& window = *over.window();
    const QPoint inWindow = over.mapTo(&window, at.toPoint());
    QWidget* const under = window.childAt(inWindow);
    QWidget& receiver = under ? *under : window;
    const QPointF local = receiver.mapFrom(&window, inWindow);
    QMouseEvent move(QEvent::MouseMove, local, receiver.mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&move);
    QApplication::instance()->notify(&receiver, &move);
}

} // namespace

// The release of the right button that turns the view may never reach the
// chart: a message box opened meanwhile blocks its window, another window
// takes the input, or the release lands elsewhere. The turn ends all the
// same, and when the fitter is back only the mark of the catcher that holds
// the keys stands, the multiplier line is drawn as holding them only where
// it does, and the arrows act there alone.
TEST_F(CorrectionSurfaceInput, ATurnWhoseReleaseGoesElsewhereEndsAndLeavesTheMarkWithTheKeys)
{
    const QPointF from = Background();
    const QPointF to = from + QPointF(20, 0);
    const struct {
        const char* lost;
        std::function<void()> loseTheRelease;
        // The release never came: the hand lets go at last, after the
        // checks, so that the next case starts with no button held.
        bool letGoAfterwards;
    } losses[] = {
        // Qt drops the release over a window a modal box blocks.
        {"a message box opens",
         [this, to] {
             ThroughAMessageBox([this, to] {
                 QTest::mouseRelease(frame.windowHandle(), Qt::RightButton, {}, chart().mapTo(&frame, to.toPoint()));
             });
         },
         false},
        {"another window takes the input",
         [] {
             QWidget other;
             other.resize(200, 100);
             ASSERT_TRUE(testinput::ShowActive(other));
         },
         true},
        {"the pointer comes back over the chart with no button held",
         [this, to] { MoveWithNoButtonHeld(chart(), to + QPointF(5, 5)); }, true},
    };
    const struct {
        const char* holder;
        std::function<void()> give;
        const char* mark;
        bool line;
    } holders[] = {
        {"the multiplier line", [this] { Press(Background()); }, "ImageLineEditionIndicator ", true},
        {"the surface", [this] { Press(Near(10, 6, 11, 7, 5)); }, "ImageSurfaceEditionIndicator_2 ", false},
    };
    for (const auto& loss : losses) {
        for (const auto& h : holders) {
            SCOPED_TRACE(std::string(h.holder) + " holds the keys; " + loss.lost);
            h.give();
            testinput::PressButton(chart(), from, Qt::RightButton);
            testinput::MoveTo(chart(), to);
            ASSERT_EQ(MarksOnShow(gui()), "ImageRotateIndicator ");
            loss.loseTheRelease();
            ASSERT_TRUE(testinput::ShowActive(frame));
            Step(); // the turn so far reaches the chart

            EXPECT_EQ(MarksOnShow(gui()), h.mark);
            EXPECT_EQ(gui().greyingMultiplierLine.IsRestored(), h.line) << "the line's look";
            EXPECT_EQ(gui().greyingCorrectionMap.IsRestored(), !h.line) << "the surface's look";
            const std::vector<double> line = LineValues(gui().multiplierEditor.Line());
            const int row = Map().GetCursorRow();
            const int rotation = chart().Rotation();
            const int elevation = chart().Elevation();
            testinput::TypeKeyInWindow(frame, Qt::Key_Up);
            Step();
            EXPECT_EQ(LineValues(gui().multiplierEditor.Line()) != line, h.line) << "Up moved the line";
            EXPECT_EQ(Map().GetCursorRow() != row, !h.line) << "Up moved the cursor";
            EXPECT_EQ(chart().Rotation(), rotation);
            EXPECT_EQ(chart().Elevation(), elevation);
            if (loss.letGoAfterwards)
                testinput::ReleaseButton(chart(), to, Qt::RightButton);
        }
    }
}

// While another window is in front, the keys of the chart's window stay
// where they were and come back there: the marks and the looks follow the
// control that holds them there, also when the program moves them meanwhile.
TEST_F(CorrectionSurfaceInput, TheMarksFollowTheKeysOfTheChartsWindowWhileAnotherWindowIsInFront)
{
    auto* const elsewhere = new QWidget(&frame);
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    elsewhere->setGeometry(0, 0, 20, 20);
    elsewhere->show();
    Press(Background());
    ASSERT_TRUE(gui().KlawiaturaWykresuMapa->hasFocus());
    QWidget other;
    other.resize(200, 100);
    ASSERT_TRUE(testinput::ShowActive(other));

    const struct {
        const char* holder;
        std::function<void()> move;
        const char* mark;
        bool line;
        bool surface;
    } moves[] = {
        {"the multiplier line, as before", [] {}, "ImageLineEditionIndicator ", true, false},
        {"the surface", [this] { gui().KlawiaturaWykresuMapa3D_2->TakeFocus(); }, "ImageSurfaceEditionIndicator_2 ",
         false, true},
        {"another control", [elsewhere] { elsewhere->setFocus(Qt::OtherFocusReason); }, "", false, false},
        {"the multiplier line, again", [this] { gui().KlawiaturaWykresuMapa->TakeFocus(); },
         "ImageLineEditionIndicator ", true, false},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.holder);
        m.move();
        ASSERT_EQ(QApplication::activeWindow(), &other);
        EXPECT_EQ(MarksOnShow(gui()), m.mark);
        EXPECT_EQ(gui().greyingMultiplierLine.IsRestored(), m.line) << "the line's look";
        EXPECT_EQ(gui().greyingCorrectionMap.IsRestored(), m.surface) << "the surface's look";
        EXPECT_EQ(gui().Wykres3DZaznaczenie->Active(), m.surface) << "the 3D cursor";
    }
    elsewhere->setFocus(Qt::OtherFocusReason);
    other.close();
    ASSERT_TRUE(testinput::ShowActive(frame));
    EXPECT_TRUE(elsewhere->hasFocus());
    EXPECT_EQ(MarksOnShow(gui()), "");
    EXPECT_FALSE(gui().greyingMultiplierLine.IsRestored());
}
