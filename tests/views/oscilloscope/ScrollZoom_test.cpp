#include "FrameOscyloskop.h"

#include "Clock.h"
#include "FakeController.h"
#include "GuiOscyloskop.h"
#include "OscilloscopeChart.h"
#include "OscilloscopeInput.h"
#include "QMZefoBitBtn.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A bound view showing a recording of `samples` samples the way playback leaves it: scroll bar
// shown, zoom buttons enabled, live sampling off.
struct Shown {
    explicit Shown(int samples)
    {
        frame.resize(800, 400);
        frame.Gui().SetVirtualZefo(std::make_shared<FakeController>());
        TGuiOscyloskop& view = frame.Gui();
        view.Running = false;
        view.HistorySize = samples;
        view.ScrollBar->show();
        view.ButtonZmniejsz->setEnabled(true);
        view.ButtonZwieksz->setEnabled(true);
        view.ResetView();
    }
    TGuiOscyloskop& View() { return frame.Gui(); }
    QCPRange Bottom() { return View().ChartOscyloskop->xAxis->range(); }

    TFrameOscyloskop frame;
};

// A live view on screen, sampling; its chart laid out.
struct LiveOnScreen {
    LiveOnScreen()
    {
        frame.resize(800, 400);
        frame.show();
        frame.Gui().SetVirtualZefo(std::make_shared<FakeController>());
        Chart().Refresh();
    }
    TGuiOscyloskop& View() { return frame.Gui(); }
    zefo::OscilloscopeChart& Chart() { return *frame.Gui().ChartOscyloskop; }

    TFrameOscyloskop frame;
};

// A rectangle dragged with the left button from one corner to the other.
void DragRectangle(QWidget& chart, QPoint from, QPoint to)
{
    ASSERT_TRUE(testinput::ShowActive(chart));
    testinput::Drag(chart, QPointF(from), QPointF(to), Qt::LeftButton, 1);
}

struct Ranges {
    QCPRange x, y;
};

// The ranges the plot's own rectangle zoom takes for that rectangle.
Ranges ChosenByRectangle(zefo::OscilloscopeChart& chart, QPoint from, QPoint to)
{
    const Ranges before{chart.xAxis->range(), chart.yAxis->range()};
    chart.axisRect()->zoom(QRectF(QRect(from, to)));
    const Ranges chosen{chart.xAxis->range(), chart.yAxis->range()};
    chart.xAxis->setRange(before.x);
    chart.yAxis->setRange(before.y);
    return chosen;
}

QCPRange Share(const QCPRange& from, const QCPRange& to, double share)
{
    return QCPRange(from.lower + (to.lower - from.lower) * share, from.upper + (to.upper - from.upper) * share);
}

} // namespace

TEST(ScrollZoom, NarrowingStepsDownToWholeHundredsAndStopsAt200)
{
    struct Case {
        int window;
        int expected;
    };
    for (const Case c : {Case{200, 200}, Case{150, 150}, Case{300, 200}, Case{250, 100}, Case{1234, 1100}}) {
        Shown shown(5000);
        shown.View().WindowSize = c.window;
        shown.View().ScrollBar->setValue(700);
        shown.View().NarrowWindow();
        EXPECT_EQ(shown.View().WindowSize, c.expected) << c.window;
        if (c.window > 200) {
            // Every step shows the new window from sample 0.
            EXPECT_EQ(shown.Bottom(), QCPRange(0, c.expected)) << c.window;
            EXPECT_EQ(shown.View().ScrollBar->value(), 0);
            EXPECT_EQ(shown.View().ScrollBar->maximum(), 5000 - c.expected);
        }
    }
}

TEST(ScrollZoom, WideningStopsAtTheRecordingsLength)
{
    Shown shown(1234);
    std::vector<int> windows;
    for (int click = 0; click < 12; ++click) {
        shown.View().WidenWindow();
        windows.push_back(shown.View().WindowSize);
    }
    EXPECT_EQ(windows, (std::vector<int>{300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1234, 1234}));
    EXPECT_EQ(shown.View().ScrollBar->maximum(), 0);
    shown.View().NarrowWindow();
    EXPECT_EQ(shown.View().WindowSize, 1100);

    Shown shortOne(150);
    shortOne.View().WidenWindow();
    shortOne.View().NarrowWindow();
    EXPECT_EQ(shortOne.View().WindowSize, 200);
    EXPECT_EQ(shortOne.View().ScrollBar->maximum(), 0);
}

TEST(ScrollZoom, HeldZoomButtonStepsEvery100MsOfTheProgramsClock)
{
    auto clock = std::make_shared<zefo::ManualClock>(1000);
    zefo::SetClock(clock);
    {
        Shown shown(1000);
        TGuiOscyloskop& view = shown.View();
        emit view.ButtonZwieksz->pressed();
        const auto step = [&](std::uint32_t ms) {
            clock->Advance(ms);
            view.TimerZwieksz.Poll();
            view.TimerZmniejsz.Poll();
            return view.WindowSize;
        };
        EXPECT_EQ(step(60), 200);
        EXPECT_EQ(step(41), 300);
        EXPECT_EQ(step(101), 400);
        emit view.ButtonZwieksz->released();
        EXPECT_EQ(step(500), 400);

        emit view.ButtonZmniejsz->pressed();
        EXPECT_EQ(step(101), 300);
        EXPECT_EQ(step(101), 200);
        EXPECT_EQ(step(101), 200);
        emit view.ButtonZmniejsz->released();
    }
    zefo::ResetClock();
}

TEST(ScrollZoom, ScrollingKeepsTheWindowWidthAndGoToSampleCentresIt)
{
    Shown shown(1000);
    TGuiOscyloskop& view = shown.View();
    view.ScrollBar->setValue(250);
    EXPECT_EQ(shown.Bottom(), QCPRange(250, 450));
    EXPECT_EQ(view.SavedBottomMin, 250.0);

    view.GoToSample(40.0);
    EXPECT_EQ(shown.Bottom(), QCPRange(0, 200));
    EXPECT_EQ(view.ChartOscyloskop->CursorX(), 40.0);
    view.GoToSample(990.0);
    EXPECT_EQ(shown.Bottom(), QCPRange(800, 1000));
    view.GoToSample(500.0);
    EXPECT_EQ(shown.Bottom(), QCPRange(400, 600));
}

TEST(ScrollZoom, UndoingAMouseZoomReturnsToTheViewBeforeItInPlaybackAndToTheDefaultWhileLive)
{
    Shown shown(1000);
    TGuiOscyloskop& view = shown.View();
    view.ScrollBar->setValue(300);
    view.ChartOscyloskop->xAxis->setRange(350.5, 380.5);
    view.ChartOscyloskop->yAxis->setRange(1.0, 2.0);
    emit view.ChartOscyloskop->Zoomed();
    EXPECT_TRUE(view.Zoomed);
    EXPECT_EQ(view.ScrollBar->value(), 350);
    EXPECT_EQ(view.ScrollBar->maximum(), 970);
    EXPECT_EQ(shown.Bottom(), QCPRange(350, 380));

    view.ChartOscyloskop->UndoZoom();
    EXPECT_FALSE(view.Zoomed);
    EXPECT_EQ(shown.Bottom(), QCPRange(300, 500));
    EXPECT_EQ(view.ChartOscyloskop->yAxis->range(), QCPRange(0, 5));
    EXPECT_EQ(view.ScrollBar->value(), 300);

    view.Running = true;
    view.ChartOscyloskop->xAxis->setRange(10, 20);
    emit view.ChartOscyloskop->Zoomed();
    view.ChartOscyloskop->UndoZoom();
    EXPECT_EQ(shown.Bottom(), QCPRange(0, 200));
    EXPECT_EQ(view.ScrollBar->value(), 0);
}

TEST(ScrollZoom, TheMouseWheelChangesNothing)
{
    Shown shown(1000);
    ASSERT_TRUE(testinput::ShowActive(shown.frame));
    zefo::OscilloscopeChart& chart = *shown.View().ChartOscyloskop;
    const QCPRange before = shown.Bottom();
    EXPECT_TRUE(testinput::Notch(chart, 120)) << "the chart takes the wheel";
    EXPECT_EQ(shown.Bottom(), before);
    EXPECT_EQ(shown.View().ScrollBar->value(), 0);
}

// The rubber band is drawn with a navy pen; the axes then move to the rectangle in ten equal steps,
// one at once and one every 20 ms, and end exactly on the range it chose. The view hears of the
// zoom once, at the last step.
TEST(ScrollZoom, ARectangleZoomMovesTheAxesThereInTenStepsAndEndsExactlyOnIt)
{
    auto clock = std::make_shared<zefo::ManualClock>(5000);
    zefo::SetClock(clock);
    {
        LiveOnScreen live;
        zefo::OscilloscopeChart& chart = live.Chart();
        EXPECT_EQ(chart.selectionRect()->pen().color(), QColor(0, 0, 128));
        EXPECT_EQ(chart.selectionRect()->pen().style(), Qt::SolidLine);
        int zooms = 0;
        QObject::connect(&chart, &zefo::OscilloscopeChart::Zoomed, &chart, [&zooms] { ++zooms; });

        const QRect plot = chart.axisRect()->rect();
        const QPoint from(plot.left() + plot.width() / 4, plot.top() + plot.height() / 5);
        const QPoint to(plot.left() + plot.width() / 2, plot.top() + plot.height() / 2);
        const Ranges start{chart.xAxis->range(), chart.yAxis->range()};
        const Ranges chosen = ChosenByRectangle(chart, from, to);
        // A quarter to a half of the 200 samples across, about 4 down to 2.5 of the 5 up.
        EXPECT_NEAR(chosen.x.lower, 50.0, 1.0);
        EXPECT_NEAR(chosen.x.upper, 100.0, 1.0);
        EXPECT_NEAR(chosen.y.lower, 2.5, 0.05);
        EXPECT_NEAR(chosen.y.upper, 4.0, 0.05);

        DragRectangle(chart, from, to);
        for (int step = 1; step < zefo::OscilloscopeChart::kZoomSteps; ++step) {
            const double share = step / 10.0;
            EXPECT_NEAR(chart.xAxis->range().lower, Share(start.x, chosen.x, share).lower, 1e-9) << step;
            EXPECT_NEAR(chart.xAxis->range().upper, Share(start.x, chosen.x, share).upper, 1e-9) << step;
            EXPECT_NEAR(chart.yAxis->range().lower, Share(start.y, chosen.y, share).lower, 1e-9) << step;
            EXPECT_NEAR(chart.yAxis->range().upper, Share(start.y, chosen.y, share).upper, 1e-9) << step;
            EXPECT_EQ(zooms, 0) << step;
            EXPECT_FALSE(live.View().Zoomed) << step;
            clock->Advance(10);
            chart.ZoomAnimationTimer().Poll();
            EXPECT_NEAR(chart.xAxis->range().lower, Share(start.x, chosen.x, share).lower, 1e-9) << "half a step on";
            clock->Advance(11);
            chart.ZoomAnimationTimer().Poll();
        }
        EXPECT_EQ(chart.xAxis->range(), chosen.x);
        EXPECT_EQ(chart.yAxis->range(), chosen.y);
        EXPECT_EQ(zooms, 1);
        EXPECT_TRUE(live.View().Zoomed);
        EXPECT_FALSE(chart.ZoomAnimating());
        EXPECT_FALSE(chart.ZoomAnimationTimer().GetEnabled());
    }
    zefo::ResetClock();
}

// A view set while the zoom is on its way (Play resets it) stands, and the zoom is dropped; a new
// press of a mouse button ends a running zoom at once on its range.
TEST(ScrollZoom, AViewSetDuringTheZoomStandsAndAPressEndsTheZoomAtOnce)
{
    LiveOnScreen live;
    zefo::OscilloscopeChart& chart = live.Chart();
    int zooms = 0;
    QObject::connect(&chart, &zefo::OscilloscopeChart::Zoomed, &chart, [&zooms] { ++zooms; });
    const QRect plot = chart.axisRect()->rect();
    const QPoint from(plot.left() + plot.width() / 4, plot.top() + plot.height() / 5);
    const QPoint to(plot.left() + plot.width() / 2, plot.top() + plot.height() / 2);
    const Ranges chosen = ChosenByRectangle(chart, from, to);

    DragRectangle(chart, from, to);
    ASSERT_TRUE(chart.ZoomAnimating());
    osctest::Press(live.frame, live.frame.ButtonPlay);
    chart.ZoomAnimationTimer().Fire();
    EXPECT_FALSE(chart.ZoomAnimating());
    EXPECT_EQ(chart.xAxis->range(), QCPRange(0, 200));
    EXPECT_EQ(chart.yAxis->range(), QCPRange(0, 5));
    EXPECT_EQ(zooms, 0);
    EXPECT_FALSE(live.View().Zoomed);

    DragRectangle(chart, from, to);
    ASSERT_TRUE(chart.ZoomAnimating());
    testinput::PressButton(chart, QPointF(to), Qt::RightButton);
    EXPECT_FALSE(chart.ZoomAnimating());
    EXPECT_EQ(chart.xAxis->range(), chosen.x);
    EXPECT_EQ(chart.yAxis->range(), chosen.y);
    EXPECT_EQ(zooms, 1);
    EXPECT_TRUE(live.View().Zoomed);
    testinput::ReleaseButton(chart, QPointF(to), Qt::RightButton);
}

// In playback the right autoscroll zone is the last 2 % of the chart's width, the chart's right
// margin in per cent.
TEST(ScrollZoom, TheRightAutoscrollZoneIsTheLastTwoPerCentOfTheChart)
{
    Shown shown(1000);
    ASSERT_TRUE(testinput::ShowActive(shown.frame));
    TGuiOscyloskop& view = shown.View();
    view.Playback = true;
    const double width = view.ChartOscyloskop->width();
    struct Case {
        double share;
        bool atRightEdge;
    };
    for (const Case c : {Case{0.50, false}, Case{0.975, false}, Case{0.979, false}, Case{0.981, true},
                         Case{0.999, true}}) {
        testinput::MoveTo(*view.ChartOscyloskop, QPointF(c.share * width, view.ChartOscyloskop->height() / 2.0));
        EXPECT_EQ(view.MouseAtRightEdge, c.atRightEdge) << c.share;
        EXPECT_EQ(view.MouseAtEdge, c.atRightEdge) << c.share;
    }
}

// The chart's top and right margins are 2 % of its height and width, so the
// right autoscroll zone, the last 2 % of the width, lies in the margin: the
// last pixel column that shows samples is outside it at every size.
TEST(ScrollZoom, TheRightMarginIsTwoPerCentOfTheWidthAndHoldsTheAutoscrollZone)
{
    TFrameOscyloskop frame;
    frame.Gui().SetVirtualZefo(std::make_shared<FakeController>());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame)) << "a resize before it may be undone";
    TGuiOscyloskop& view = frame.Gui();
    zefo::OscilloscopeChart& chart = *view.ChartOscyloskop;
    view.Playback = true;
    for (const QSize size : {QSize(1366, 768), QSize(800, 600), QSize(705, 438), QSize(400, 300)}) {
        frame.resize(size);
        QApplication::processEvents();
        chart.replot(QCustomPlot::rpImmediateRefresh);
        const QRect plot = chart.axisRect()->rect();
        const int width = chart.width();
        const int plotEnd = plot.left() + plot.width();
        EXPECT_NEAR(width - plotEnd, 0.02 * width, 0.5) << width;
        // Over the plot at least as much; more where the top label of the value axis needs it.
        EXPECT_GE(plot.top(), qRound(0.02 * chart.height())) << chart.height();
        view.ChartOscyloskopMouseMove(plotEnd - 1);
        EXPECT_FALSE(view.MouseAtRightEdge) << "over the last samples at width " << width;
        view.ChartOscyloskopMouseMove(width - 1);
        EXPECT_TRUE(view.MouseAtRightEdge) << "in the margin at width " << width;
    }
}
