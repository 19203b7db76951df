// The correction map's mouse readout: a box 20 pixels below the pointer with
// the injection time, the RPM and the correction of the cell under it, on the
// chart's picture only while the pointer is over the correction surface.

#include "MapViewSamples.h"
#include "MapViewTestSupport.h"

#include "EditableMapPoint.h"
#include "InputEvents.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QScreen>
#include <QTest>

#include <functional>
#include <optional>

namespace {

using zefo::maps::TCorrectionMapEditor;
// Between the pointer and the top of the box.
constexpr int kReadoutOffset = 20;

// What of the pointer has reached a widget: on a desktop the window system
// reports a pointer moved by the test in its own time.
class PointerWatch : public QObject {
public:
    explicit PointerWatch(QWidget& watched) { watched.installEventFilter(this); }

    std::optional<QPoint> lastMove;
    bool left = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            lastMove = static_cast<QMouseEvent*>(event)->position().toPoint();
            left = false;
        } else if (event->type() == QEvent::Leave) {
            lastMove.reset();
            left = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

class CorrectionMouseReadout : public maptest::MapFrame {
protected:
    CorrectionMouseReadout()
    {
        // The pointer is placed in screen coordinates: the window has to
        // stand where the window system puts it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        maptest::MapViewSamples(gui()).FillCorrectionMap();
        view().SwitchTo3D(true);
        // Cell (4, 6): 4.0 ms at 3000 rpm, -7.6 % written as -7.
        gui().GetCorrectionMap()->GetPoint(4, 6)->SetY(-7.6);
        chart().Repaint();
        Settle();
    }
    ~CorrectionMouseReadout() override { QCursor::setPos(kFarAway); }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // A pixel inside the cell that starts at `point`, nearer to that point
    // than to the cell's other corners.
    QPoint NearPoint(int column, int row) const
    {
        const TSurfaceSeries& surface = *GuiWykresMap->Wykres3DMapaKorekcji;
        const auto at = [&](int c, int r) { return chart().ValueToScreen(surface, c + TCorrectionMapEditor::kColumns * r); };
        const QPointF corner = at(column, row);
        const QPointF centre = (corner + at(column + 1, row) + at(column, row + 1) + at(column + 1, row + 1)) / 4;
        return (corner + (centre - corner) * 0.3).toPoint();
    }
    const TMapChart& chart() const { return *GuiWykresMap->ChartMap; }
    using maptest::MapFrame::chart;

    // The pointer moves there as the mouse moves it. One that comes in from
    // outside the chart is reported as entering it, a move inside it as a
    // move.
    void PointAt(QPoint at)
    {
        if (!chart().underMouse()) {
            QCursor::setPos(chart().mapToGlobal(at + QPoint(1, 1)));
            EXPECT_TRUE(QTest::qWaitFor([this] { return chart().underMouse(); })) << "the pointer never came in";
        }
        QCursor::setPos(chart().mapToGlobal(at));
        EXPECT_TRUE(QTest::qWaitFor([this, at] { return pointer_.lastMove == at; })) << "the pointer never came";
        Settle();
    }
    // The pointer moves off the chart, far away.
    void PointAway()
    {
        pointer_.left = false;
        QCursor::setPos(kFarAway);
        EXPECT_TRUE(QTest::qWaitFor([this] { return pointer_.left; })) << "the pointer never left";
        Settle();
    }
    QImage Grabbed() { return chart().grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // What the window shows now, parts repainted by the last changes included.
    QImage OnScreen()
    {
        Settle();
        const QImage window = frame.screen()->grabWindow(frame.winId()).toImage();
        return window.copy(QRect(chart().mapTo(&frame, QPoint(0, 0)), chart().size())).convertToFormat(QImage::Format_RGB32);
    }

    // The box as the readout draws it: the marks font of the working point at
    // 10 points, 5 pixels in and 3 down, filled with the marks' colour and
    // outlined.
    QImage ExpectedBox(const QString& text) const
    {
        QFont font = chart().font();
        font.setPointSize(10);
        const QFontMetrics metrics(font, &chart());
        QImage box(metrics.horizontalAdvance(text) + 10, metrics.height() + 6, QImage::Format_RGB32);
        box.fill(MarksBackground());
        QPainter painter(&box);
        painter.setPen(Qt::black);
        painter.drawRect(box.rect().adjusted(0, 0, -1, -1));
        painter.setFont(font);
        painter.setPen(zefo::ToQColor(GuiWykresMap->Wykres3DWskaznik->MarksColor));
        painter.drawText(5, 3 + metrics.ascent(), text);
        return box;
    }
    static bool Shows(const QImage& picture, QPoint pointer, const QImage& box)
    {
        return picture.copy(QRect(pointer + QPoint(0, kReadoutOffset), box.size())) == box;
    }
    // Pixels of the marks' colour anywhere on the picture.
    static int MarksPixels(const QImage& picture)
    {
        int found = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                found += picture.pixelColor(x, y) == MarksBackground() ? 1 : 0;
        return found;
    }
    static QColor MarksBackground() { return zefo::ToQColor(GuiWykresMap->Wykres3DWskaznik->MarksBackColor); }

    const QPoint kFarAway{5000, 5000};
    PointerWatch pointer_{chart()};
};

TEST_F(CorrectionMouseReadout, TheCellUnderThePointerIsWrittenInABoxTwentyPixelsBelowIt)
{
    ASSERT_EQ(MarksPixels(Grabbed()), 0) << "the chart itself draws nothing in the marks' colour";
    const QPoint pointer = NearPoint(4, 6);
    PointAt(pointer);
    const QImage picture = Grabbed();
    EXPECT_TRUE(Shows(picture, pointer, ExpectedBox(QStringLiteral("4.0[ms] 3000[rpm] -7[%]"))));
    EXPECT_EQ(picture.pixelColor(pointer + QPoint(1, kReadoutOffset + 1)), MarksBackground());
    EXPECT_NE(picture.pixelColor(pointer + QPoint(1, kReadoutOffset - 1)), MarksBackground()) << "nothing above the box";
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/map-readout.png")));
}

TEST_F(CorrectionMouseReadout, TheBoxFollowsThePointerAndLeavesNothingBehindOnTheScreen)
{
    const QPoint first = NearPoint(4, 6);
    PointAt(first);
    ASSERT_TRUE(Shows(OnScreen(), first, ExpectedBox(QStringLiteral("4.0[ms] 3000[rpm] -7[%]"))));

    const QPoint second = NearPoint(18, 2);
    PointAt(second);
    const QImage screen = OnScreen();
    const QImage box = ExpectedBox(QStringLiteral("18.0[ms] 1000[rpm] 0[%]"));
    EXPECT_TRUE(Shows(screen, second, box));
    EXPECT_EQ(MarksPixels(screen), MarksPixels(box)) << "only the new box is on the screen";
}

TEST_F(CorrectionMouseReadout, AChartDrawnAgainKeepsTheBoxAtItsPlaceWithWhatLiesUnderItNow)
{
    const QPoint pointer = NearPoint(4, 6);
    PointAt(pointer);
    chart().Repaint();
    EXPECT_TRUE(Shows(Grabbed(), pointer, ExpectedBox(QStringLiteral("4.0[ms] 3000[rpm] -7[%]"))));

    gui().GetCorrectionMap()->GetPoint(4, 6)->SetY(12.9);
    chart().Invalidate();
    EXPECT_TRUE(Shows(OnScreen(), pointer, ExpectedBox(QStringLiteral("4.0[ms] 3000[rpm] 12[%]"))));
}

TEST_F(CorrectionMouseReadout, NoBoxWithTheOptionOffOutsideTheChartOffTheSurfaceOrOnAnotherView)
{
    const QPoint pointer = NearPoint(4, 6);
    const struct {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"the option off", [&] {
             view().SetShowMouseCursor(false);
             PointAt(pointer);
         }},
        {"the pointer outside the chart", [&] {
             // A move reported at the cell while the pointer is elsewhere, as
             // a button held down over the chart and dragged out reports it.
             PointAway();
             testinput::MoveTo(chart(), pointer);
         }},
        {"over the chart but off the surface", [&] { PointAt(QPoint(3, 3)); }},
        {"the petrol map on show", [&] {
             view().ShowPetrolMap(true);
             PointAt(pointer);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PointAt(NearPoint(10, 3));
        ASSERT_GT(MarksPixels(Grabbed()), 0);
        c.arrange();
        EXPECT_EQ(MarksPixels(Grabbed()), 0);
        view().SetShowMouseCursor(true);
        view().ShowCorrectionMap();
    }
}

TEST_F(CorrectionMouseReadout, TheBoxIsGoneWhenThePointerLeavesTheChart)
{
    const QPoint pointer = NearPoint(4, 6);
    PointAt(pointer);
    ASSERT_GT(MarksPixels(OnScreen()), 0);
    PointAway();
    EXPECT_EQ(MarksPixels(OnScreen()), 0);
    EXPECT_EQ(MarksPixels(Grabbed()), 0);
}

} // namespace

namespace {

// The text of the keyboard cursor's mark, at the cursor's own outline point.
QString CursorMarkText(TGuiWykresMap& gui)
{
    gui.DrawCorrectionSelection();
    for (int i = 0; i < gui.Wykres3DZaznaczenie->Count(); ++i)
        if (const QString text = gui.CorrectionSelectionMarkText(i); !text.isEmpty())
            return text;
    return {};
}

} // namespace

// The keyboard cursor's mark and the mouse readout over one cell name the
// same correction, a fraction of a per cent included, below zero and above.
TEST_F(CorrectionMouseReadout, TheCursorsMarkNamesTheCorrectionTheReadoutNamesForItsCell)
{
    const QPoint pointer = NearPoint(4, 6);
    testinput::Click(chart(), pointer);
    ASSERT_EQ(gui().GetCorrectionMap()->GetCursorColumn(), 4);
    ASSERT_EQ(gui().GetCorrectionMap()->GetCursorRow(), 6);
    for (const double correction : {-7.6, 7.6, -0.6, 12.5}) {
        SCOPED_TRACE(correction);
        gui().GetCorrectionMap()->GetPoint(4, 6)->SetY(correction);
        PointAt(pointer + QPoint(1, 0));
        PointAt(pointer);
        ASSERT_FALSE(gui().mouseReadoutText.isEmpty());
        EXPECT_EQ(CursorMarkText(gui()).toStdString(), gui().mouseReadoutText.toStdString());
    }
}
