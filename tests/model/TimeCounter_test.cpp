#include "ImprovedVCLTimer.h"
#include "TimeCounter.h"

#include "Clock.h"
#include "ExceptionReport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

class ClockFixture : public ::testing::Test {
protected:
    void SetUp() override { zefo::SetClock(clock); }
    void TearDown() override { zefo::ResetClock(); }
    // Pumps the event loop until `done` holds; a cap keeps a broken timer
    // from hanging the run.
    static bool PumpUntil(const std::function<bool()>& done)
    {
        const QDeadlineTimer cap(10000);
        while (!done() && !cap.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    std::shared_ptr<zefo::ManualClock> clock = std::make_shared<zefo::ManualClock>(1000);
};

// Counts the expiry events of one countdown.
class ExpiryCounter {
public:
    explicit ExpiryCounter(TTimeCounter& counter) { counter.OnExpired.Add(this, &ExpiryCounter::OnExpired); }
    void OnExpired() { ++count; }
    int count = 0;
};

using TimeCounter = ClockFixture;
using ImprovedVCLTimer = ClockFixture;

} // namespace

TEST_F(TimeCounter, IntervalIsTruncatedToMilliseconds)
{
    TTimeCounter counter;
    EXPECT_DOUBLE_EQ(counter.GetInterval(), 1.0);
    counter.SetInterval(0.0015);
    EXPECT_DOUBLE_EQ(counter.GetInterval(), 0.001);
    counter.SetInterval(2.5);
    EXPECT_DOUBLE_EQ(counter.GetInterval(), 2.5);

    // Intervals no timer holds are held to the nearest it does.
    struct Case {
        double seconds, held;
    };
    for (const Case& c : {Case{1e13, 2147483.647}, Case{-5.0, 0.0}, Case{NAN, 0.0}, Case{-1e300, 0.0}}) {
        counter.SetInterval(c.seconds);
        EXPECT_DOUBLE_EQ(counter.GetInterval(), c.held) << c.seconds;
    }
}

TEST_F(TimeCounter, ExpiresOnTheFirstQueryStrictlyAfterTheInterval)
{
    TTimeCounter counter;
    ExpiryCounter events(counter);
    counter.SetInterval(2.0);
    EXPECT_FALSE(counter.IsStarted());
    counter.Start();
    clock->Advance(2000);
    EXPECT_FALSE(counter.IsExpired()); // exactly the interval: not yet
    EXPECT_TRUE(counter.IsRunning());
    clock->Advance(1);
    EXPECT_TRUE(counter.IsExpired());
    EXPECT_EQ(events.count, 1);
    EXPECT_FALSE(counter.IsRunning());
    EXPECT_TRUE(counter.IsStarted());
    // The late timer message finds nothing more to do.
    counter.Poll();
    EXPECT_EQ(events.count, 1);
}

TEST_F(TimeCounter, SecondStartKeepsTheStampRestartRenewsIt)
{
    TTimeCounter counter;
    counter.SetInterval(1.0);
    counter.Start();
    clock->Advance(600);
    counter.Start();
    EXPECT_DOUBLE_EQ(counter.GetElapsed(), 0.6);
    clock->Advance(401);
    EXPECT_TRUE(counter.IsExpired());

    counter.Start();
    clock->Advance(600);
    counter.Restart();
    EXPECT_DOUBLE_EQ(counter.GetElapsed(), 0.0);
    clock->Advance(1000);
    EXPECT_FALSE(counter.IsExpired());
    clock->Advance(1);
    EXPECT_TRUE(counter.IsExpired());
}

TEST_F(TimeCounter, ZeroIntervalExpiresInsideStart)
{
    TTimeCounter counter;
    ExpiryCounter events(counter);
    counter.SetInterval(0);
    counter.Start();
    EXPECT_EQ(events.count, 1);
    EXPECT_TRUE(counter.IsExpired());
    EXPECT_TRUE(counter.IsStarted());
    EXPECT_FALSE(counter.IsRunning());
}

TEST_F(TimeCounter, StopClearsEverythingWithoutAnEvent)
{
    TTimeCounter counter;
    ExpiryCounter events(counter);
    counter.SetInterval(0.5);
    counter.Start();
    clock->Advance(501);
    ASSERT_TRUE(counter.IsExpired());
    counter.Stop();
    EXPECT_FALSE(counter.IsExpired());
    EXPECT_FALSE(counter.IsStarted());
    EXPECT_EQ(events.count, 1);
    // A stopped countdown never expires by itself.
    counter.Start();
    counter.Stop();
    clock->Advance(5000);
    EXPECT_FALSE(counter.IsExpired());
    EXPECT_EQ(events.count, 1);
}

TEST_F(TimeCounter, ElapsedStaysRightAcrossTheTickWrap)
{
    clock->Set(0xFFFFFF00u);
    TTimeCounter counter;
    counter.SetInterval(1.0);
    counter.Start();
    clock->Advance(0x100 + 900); // wraps past zero
    EXPECT_DOUBLE_EQ(counter.GetElapsed(), 1.156);
    EXPECT_TRUE(counter.IsExpired());
}

TEST_F(TimeCounter, TimerTickExpiresItWithoutPolling)
{
    TTimeCounter counter;
    ExpiryCounter events(counter);
    counter.SetInterval(0.001);
    counter.Start();
    EXPECT_TRUE(PumpUntil([&] { return events.count > 0; }));
    EXPECT_EQ(events.count, 1);
}

TEST_F(ImprovedVCLTimer, RunsFromConstructionWithOneSecond)
{
    TImprovedVCLTimer timer;
    EXPECT_TRUE(timer.GetEnabled());
    EXPECT_EQ(timer.GetInterval(), 1000);
}

TEST_F(ImprovedVCLTimer, PollFiresStrictlyAfterTheIntervalAndRestamps)
{
    TImprovedVCLTimer timer;
    timer.SetInterval(100);
    int calls = 0;
    timer.OnTimer = [&] { ++calls; };
    clock->Advance(100);
    timer.Poll();
    EXPECT_EQ(calls, 0);
    clock->Advance(1);
    timer.Poll();
    EXPECT_EQ(calls, 1);
    clock->Advance(100);
    timer.Poll();
    EXPECT_EQ(calls, 1); // fresh stamp from the firing
    clock->Advance(1);
    timer.Poll();
    EXPECT_EQ(calls, 2);
}

TEST_F(ImprovedVCLTimer, DisabledTimerNeverCallsAndEnablingRestamps)
{
    TImprovedVCLTimer timer;
    timer.SetInterval(100);
    int calls = 0;
    timer.OnTimer = [&] { ++calls; };
    timer.SetEnabled(false);
    clock->Advance(5000);
    timer.Poll();
    timer.Fire();
    EXPECT_EQ(calls, 0);
    timer.SetEnabled(true);
    timer.Poll();
    EXPECT_EQ(calls, 0);
    clock->Advance(101);
    timer.Poll();
    EXPECT_EQ(calls, 1);
}

// Enabling a timer that runs changes nothing: its tick still comes an
// interval after its start however often it is enabled meanwhile, and its
// stamp stays. The program clock stands still, so only the timer's own
// message can fire it.
TEST_F(ImprovedVCLTimer, EnablingARunningTimerChangesNothing)
{
    TImprovedVCLTimer timer;
    timer.SetInterval(100);
    int calls = 0;
    timer.OnTimer = [&] { ++calls; };
    clock->Advance(60);
    timer.SetEnabled(true);
    clock->Advance(41);
    timer.Poll();
    EXPECT_EQ(calls, 1) << "the stamp of the start holds";

    // Long beside one pass of the loop, so that a timer started again on
    // every pass never ticks.
    timer.SetInterval(300);
    EXPECT_TRUE(PumpUntil([&] {
        timer.SetEnabled(true);
        return calls > 1;
    }));
}

TEST_F(ImprovedVCLTimer, PollWithoutCallbackOnlyRestamps)
{
    TImprovedVCLTimer timer;
    timer.SetInterval(100);
    clock->Advance(101);
    timer.Poll();
    EXPECT_TRUE(timer.GetEnabled());
    int calls = 0;
    timer.OnTimer = [&] { ++calls; };
    clock->Advance(100);
    timer.Poll();
    EXPECT_EQ(calls, 0);
}

// A throwing callback is reported, not passed into the event loop, and the
// timer keeps working afterwards.
TEST_F(ImprovedVCLTimer, ThrowingCallbackIsReportedAndClearsBusy)
{
    QStringList reports;
    const auto previous = zefo::SetExceptionReporter([&](const QString& text) { reports << text; });
    TImprovedVCLTimer timer;
    timer.SetInterval(100);
    int calls = 0;
    timer.OnTimer = [&] {
        ++calls;
        throw std::runtime_error("step failed");
    };
    clock->Advance(101);
    EXPECT_NO_THROW(timer.Poll());
    EXPECT_FALSE(timer.IsBusy());
    clock->Advance(101);
    EXPECT_NO_THROW(timer.Poll());
    zefo::SetExceptionReporter(previous);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(reports, (QStringList{"step failed", "step failed"}));
}

TEST_F(ImprovedVCLTimer, TickDuringTheCallbackIsDropped)
{
    TImprovedVCLTimer timer;
    timer.SetInterval(100);
    int calls = 0;
    timer.OnTimer = [&] {
        ++calls;
        clock->Advance(500);
        timer.Poll(); // a long callback that polls its own timer
    };
    clock->Advance(101);
    timer.Poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(ImprovedVCLTimer, TimerMessagesDriveTheCallback)
{
    TImprovedVCLTimer timer;
    timer.SetInterval(1);
    int calls = 0;
    timer.OnTimer = [&] { ++calls; };
    EXPECT_TRUE(PumpUntil([&] { return calls >= 2; }));
}
