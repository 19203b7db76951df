#include "FrameOscyloskop.h"

#include "Clock.h"
#include "FakeController.h"
#include "GuiOscyloskop.h"
#include "OscilloscopeChart.h"
#include "QMZefoBitBtn.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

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
    shown.frame.show();
    zefo::OscilloscopeChart& chart = *shown.View().ChartOscyloskop;
    const QCPRange before = shown.Bottom();
    const QPointF middle(chart.width() / 2.0, chart.height() / 2.0);
    QWheelEvent wheel(middle, chart.mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
    EXPECT_EQ(shown.Bottom(), before);
    EXPECT_EQ(shown.View().ScrollBar->value(), 0);
}
