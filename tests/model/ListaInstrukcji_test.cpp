/*
 * Tests for TListaInstrukcji, a list that runs its owned steps one call per Tick: Start on one
 * tick, Step on each later tick until the step marks itself finished, Finish on the tick after
 * that, and the next step's Start on the tick after the Finish. LoggingStep appends every call to
 * a string shared through Sequence, and Sequence::Ticks turns a run of ticks into one string with
 * a "|" after each, so each expectation reads as the exact calls per tick. The tests pin down
 * JumpTo from outside and inside a step, Clear, out-of-range access and how a throwing step is
 * caught and reported.
 */
#include "ListaInstrukcji.h"

#include "ExceptionReport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

// A step that logs its calls as "<name>S", "<name>t", "<name>F" and finishes
// after `steps` Step calls; `onStep` runs inside every Step.
class LoggingStep : public TInstrukcja {
public:
    // The log is held by reference, so the string it names must outlive the step.
    LoggingStep(std::string name, std::string& log, int steps = 1) : name_(std::move(name)), log_(log), steps_(steps) {}
    void Start() override { log_ += name_ + "S "; if (onStart) onStart(); }
    void Step() override
    {
        log_ += name_ + "t ";
        if (onStep)
            onStep();
        // Decrement comes before the check: with steps 2 the first Step leaves 1 and the second
        // reaches 0 and finishes; a count of 1 or less finishes on the first Step.
        if (--steps_ <= 0)
            MarkFinished();
    }
    void Finish() override { log_ += name_ + "F "; }
    std::function<void()> onStart;
    std::function<void()> onStep;

private:
    std::string name_;
    std::string& log_;
    int steps_;
};

// log is declared before list, so the list and its steps are destroyed first and no step outlives
// the string its log_ refers to.
struct Sequence {
    std::string log;
    TListaInstrukcji list;
    LoggingStep* Add(const std::string& name, int steps = 1)
    {
        auto step = std::make_unique<LoggingStep>(name, log, steps);
        // The pointer stays usable while the list owns the step, until Clear or the end of the
        // Sequence; tests use it to set hooks or mark the step finished before ticking.
        auto* raw = step.get();
        list.Add(std::move(step));
        return raw;
    }
    // Ticks `n` times and returns what they logged, one "|" per tick.
    std::string Ticks(int n)
    {
        std::string all;
        for (int i = 0; i < n; ++i) {
            // Cleared before each tick so one tick's calls stay apart from the next; a tick that
            // calls nothing adds just "|".
            log.clear();
            list.Tick();
            all += log + "|";
        }
        return all;
    }
};

} // namespace

TEST(ListaInstrukcji, EmptyListTickDoesNothing)
{
    TListaInstrukcji list;
    list.Tick();
    EXPECT_FALSE(list.IsDone());
    EXPECT_EQ(list.GetIndex(), 0);
    EXPECT_FALSE(list.IsBusy());
}

TEST(ListaInstrukcji, CallsFallOnTheirTicks)
{
    Sequence s;
    s.Add("a", 1);
    EXPECT_EQ(s.Ticks(1), "aS |");
    EXPECT_EQ(s.Ticks(1), "at |");
    EXPECT_FALSE(s.list.IsDone());
    EXPECT_EQ(s.Ticks(1), "aF |");
    EXPECT_TRUE(s.list.IsDone());
    EXPECT_EQ(s.list.GetIndex(), 0);
    EXPECT_EQ(s.Ticks(2), "||");
}

TEST(ListaInstrukcji, NextStepStartsOneTickAfterFinish)
{
    Sequence s;
    s.Add("a", 2);
    s.Add("b", 1);
    // Step a needs two Step calls, so ticks 1 to 4 give its Start, two Steps and Finish, b runs on
    // ticks 5 to 7, and tick 8 is empty; the index stays on the last step.
    EXPECT_EQ(s.Ticks(8), "aS |at |at |aF |bS |bt |bF ||");
    EXPECT_TRUE(s.list.IsDone());
    EXPECT_EQ(s.list.GetIndex(), 1);
}

TEST(ListaInstrukcji, StepAlreadyFinishedTakesOneStepCall)
{
    Sequence s;
    s.Add("a", 5)->MarkFinished();
    // A step finished before it starts still gets Start, exactly one Step and then Finish.
    EXPECT_EQ(s.Ticks(3), "aS |at |aF |");
    EXPECT_TRUE(s.list.IsDone());
}

TEST(ListaInstrukcji, JumpToRestartsWithoutFinishingAndLeavesDone)
{
    Sequence s;
    s.Add("a", 1);
    s.Add("abort", 1);
    s.Ticks(6);
    ASSERT_TRUE(s.list.IsDone());
    s.list.JumpTo(0);
    EXPECT_FALSE(s.list.IsDone());
    // A running step is left without its Finish.
    EXPECT_EQ(s.Ticks(1), "aS |");
    s.list.JumpTo(1);
    EXPECT_EQ(s.Ticks(3), "abortS |abortt |abortF |");
    EXPECT_TRUE(s.list.IsDone());
}

TEST(ListaInstrukcji, JumpToFromInsideAStepCompletesTheMoveOnTheTarget)
{
    {
        // From a Start: the phase moves on, so the target's Start is skipped.
        Sequence s;
        auto* a = s.Add("a", 9);
        s.Add("b", 1);
        // The jump happens during a's Start, so a gets no Step or Finish and b takes the Step call
        // on the next tick.
        a->onStart = [&] { s.list.JumpTo(1); };
        EXPECT_EQ(s.Ticks(3), "aS |bt |bF |");
    }
    {
        // From a Step, target not finished: the phase stays 0 and the target starts next.
        Sequence s;
        auto* a = s.Add("a", 9);
        s.Add("b", 1);
        a->onStep = [&] { s.list.JumpTo(1); };
        EXPECT_EQ(s.Ticks(3), "aS |at |bS |");
    }
    {
        // From a Step, target already finished: it goes straight to its Finish.
        Sequence s;
        auto* a = s.Add("a", 9);
        s.Add("b", 1)->MarkFinished();
        a->onStep = [&] { s.list.JumpTo(1); };
        EXPECT_EQ(s.Ticks(3), "aS |at |bF |");
    }
}

TEST(ListaInstrukcji, ClearDeletesStepsAndResets)
{
    Sequence s;
    s.Add("a", 1);
    s.Add("b", 1);
    s.Ticks(4);
    s.list.Clear();
    EXPECT_EQ(s.list.GetCount(), 0);
    EXPECT_EQ(s.list.GetIndex(), 0);
    // After Clear there is no current step, and a step added afterwards starts from index 0.
    EXPECT_THROW(s.list.GetCurrent(), std::out_of_range);
    s.Add("c", 1);
    EXPECT_EQ(s.Ticks(1), "cS |");
}

TEST(ListaInstrukcji, GetCurrentOutsideTheListRaisesVector)
{
    Sequence s;
    s.Add("a");
    for (int index : {-1, 1, 7}) {
        // JumpTo takes any index, negative or past the end, without throwing; only GetCurrent
        // checks the range.
        s.list.JumpTo(index);
        try {
            s.list.GetCurrent();
            ADD_FAILURE() << index;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "vector");
        }
    }
}

// A throwing step must not leave the procedure stuck busy and silent: the
// list stops, frees itself and tells its owner.
TEST(ListaInstrukcji, ThrowingStepStopsTheListAndReportsToTheOwner)
{
    Sequence s;
    auto* a = s.Add("a", 9);
    s.Add("abort", 1);
    a->onStep = [] { throw std::runtime_error("sensor lost"); };
    QStringList failures;
    s.list.OnFailure = [&](const QString& error) { failures << error; };

    // The exception from onStep is caught inside Tick on the second tick, and its message goes to
    // OnFailure exactly once.
    EXPECT_NO_THROW(s.Ticks(2));
    EXPECT_EQ(failures, QStringList{"sensor lost"});
    EXPECT_FALSE(s.list.IsBusy());
    EXPECT_TRUE(s.list.HasFailed());
    EXPECT_FALSE(s.list.IsDone());
    EXPECT_EQ(s.Ticks(3), "|||"); // stopped
    EXPECT_EQ(failures.size(), 1);

    // JumpTo clears the failed state and restarts at the target, so an owner can run a cleanup
    // step after a failure.
    s.list.JumpTo(1);
    EXPECT_FALSE(s.list.HasFailed());
    EXPECT_EQ(s.Ticks(3), "abortS |abortt |abortF |");
    EXPECT_TRUE(s.list.IsDone());
}

TEST(ListaInstrukcji, OwnerCanAbortFromTheFailureHandler)
{
    Sequence s;
    auto* a = s.Add("a", 9);
    a->onStart = [] { throw std::runtime_error("no reply"); };
    s.list.OnFailure = [&](const QString&) {
        s.Add("abort", 1);
        // A JumpTo from inside the handler revives the list, and the next tick starts the step
        // just added.
        s.list.JumpTo(s.list.GetCount() - 1);
    };
    EXPECT_EQ(s.Ticks(4), "aS |abortS |abortt |abortF |");
    EXPECT_TRUE(s.list.IsDone());
}

TEST(ListaInstrukcji, JumpPastTheEndIsReportedNotThrownWhenNobodyListens)
{
    QStringList reports;
    const auto previous = zefo::SetExceptionReporter([&](const QString& text) { reports << text; });
    Sequence s;
    s.Add("a");
    s.list.JumpTo(3);
    EXPECT_NO_THROW(s.list.Tick());
    // Restored before the checks, so the reporter whose lambda captures the local reports list is
    // not left installed.
    zefo::SetExceptionReporter(previous);
    // With no OnFailure handler the error goes to the exception reporter instead, and the list
    // still ends up stopped and failed.
    EXPECT_EQ(reports, QStringList{"vector"});
    EXPECT_FALSE(s.list.IsBusy());
    EXPECT_TRUE(s.list.HasFailed());
}
