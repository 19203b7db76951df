/*
 * Checks a timer that merges bursts of triggers into single refreshes. A refresh fires when
 * triggers pause for the debounce interval, or at the maximum delay after a burst began, whichever
 * comes first. A manual clock is stepped a millisecond at a time, with Poll called before any
 * trigger at that moment. The recorder logs each OnRefresh with its time from Start and its
 * sender, which names the countdown that fired.
 */
#include "GfxRefreshTimer.h"

#include "Clock.h"
#include "ExceptionReport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::uint32_t Start = 5000;

struct Refresh {
    std::uint32_t at;
    const TObject* sender;
};

// Records each refresh with its time from the start of the run.
class RefreshRecorder {
public:
    explicit RefreshRecorder(TGfxRefreshTimer& timer) { timer.OnRefresh.AddNotifyEvent(this, &RefreshRecorder::OnRefresh); }
    void OnRefresh(TObject* sender) { refreshes.push_back({zefo::TickCount() - Start, sender}); }
    std::vector<Refresh> refreshes;
};

class GfxRefreshTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zefo::SetClock(clock);
        // The map chart's settings.
        timer.SetDebounceInterval(70);
        timer.SetMaxDelay(110);
    }
    void TearDown() override { zefo::ResetClock(); }

    // Steps the clock a millisecond at a time up to `until`, triggering at
    // the given moments and polling as the owner's Process does.
    void Run(const std::set<std::uint32_t>& triggers, std::uint32_t until)
    {
        for (std::uint32_t t = 0; t <= until; ++t) {
            clock->Set(Start + t);
            // Polling comes before triggering, so a trigger at t is first polled at t + 1.
            timer.Poll();
            if (triggers.contains(t))
                timer.Trigger();
        }
    }

    std::shared_ptr<zefo::ManualClock> clock = std::make_shared<zefo::ManualClock>(Start);
    TGfxRefreshTimer timer;
    RefreshRecorder recorder{timer};
};

TEST_F(GfxRefreshTimerTest, SingleTriggerRefreshesOnceAfterTheDebounceInterval)
{
    Run({0}, 500);
    ASSERT_EQ(recorder.refreshes.size(), 1U);
    EXPECT_EQ(recorder.refreshes[0].at, 70U);
    EXPECT_EQ(recorder.refreshes[0].sender, timer.GetDebounceTimer());
}

TEST_F(GfxRefreshTimerTest, SteadyTriggersRefreshAtTheLongestDelayOfEachBurst)
{
    std::set<std::uint32_t> everyFifty;
    for (std::uint32_t t = 0; t <= 430; t += 50)
        everyFifty.insert(t);
    Run(everyFifty, 430);
    ASSERT_EQ(recorder.refreshes.size(), 3U);
    // Triggers 50 ms apart never leave a 70 ms pause, so each burst ends at its 110 ms limit. The
    // bursts start at 0, 150 and 300, ending at 110, 260 and 410.
    const std::uint32_t expected[] = {110, 260, 410};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder.refreshes[i].at, expected[i]);
        EXPECT_EQ(recorder.refreshes[i].sender, timer.GetMaxDelayTimer());
    }
}

TEST_F(GfxRefreshTimerTest, TriggerRightAfterARefreshStartsANewBurst)
{
    Run({0, 30, 101}, 500);
    ASSERT_EQ(recorder.refreshes.size(), 2U);
    // The pause after 30 runs out at 30 + 70 = 100, before the 110 limit. The trigger at 101 then
    // starts a new burst that ends at 171.
    EXPECT_EQ(recorder.refreshes[0].at, 100U);
    EXPECT_EQ(recorder.refreshes[1].at, 171U);
}

TEST_F(GfxRefreshTimerTest, LatePollNamesTheCountdownThatRanOutFirst)
{
    timer.Trigger();
    clock->Advance(500);
    // Both countdowns have expired, and the debounce one, due first at 70, is named. The second
    // Poll must add nothing.
    timer.Poll();
    timer.Poll();
    ASSERT_EQ(recorder.refreshes.size(), 1U);
    EXPECT_EQ(recorder.refreshes[0].sender, timer.GetDebounceTimer());
}

TEST_F(GfxRefreshTimerTest, FailingRefreshIsReportedAndTheTimerGoesIdle)
{
    QStringList reports;
    const auto previous = zefo::SetExceptionReporter([&](const QString& text) { reports << text; });
    struct Failing {
        void Refresh(TObject*) { throw std::runtime_error("redraw failed"); }
    } failing;
    timer.OnRefresh.AddNotifyEvent(&failing, &Failing::Refresh);
    Run({0}, 300);
    zefo::SetExceptionReporter(previous);
    EXPECT_EQ(reports.size(), 1);
    // The throwing handler is reported once and does not keep the recorder from its refresh, or
    // cause another.
    EXPECT_EQ(recorder.refreshes.size(), 1U);
}

TEST_F(GfxRefreshTimerTest, EventLoopTimerRefreshesWithoutPolling)
{
    timer.SetDebounceInterval(1);
    timer.Trigger();
    // A 10 s cap ends the loop if the event-loop timer never fires.
    const QDeadlineTimer cap(10000);
    while (recorder.refreshes.empty() && !cap.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(recorder.refreshes.size(), 1U);
    EXPECT_EQ(recorder.refreshes[0].sender, timer.GetDebounceTimer());
}

} // namespace
