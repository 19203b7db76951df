/*
 * Tests the multiplier line editor against a portless controller that holds the line under 405 and
 * ten anchor times under 450 to 459. Each test reports values in a new cycle and syncs or rebinds
 * the editor, presses keys through OnKeyDown, and runs the clock in 10 ms steps that poll the
 * editor's timers. The tests check when an edit becomes a pending write, which later reports
 * replace an edit or are only its echo, how anchors are attached, selected and moved, and that
 * binding to another controller drops edits not yet written.
 */
#include "MultiplierLineEditor.h"

#include "MapEditTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using zefo::maps::TMultiplierLineEditor;

namespace {

// The line parameter; its 256 bytes hold the multiplier in hundredths, so 100 reads as 1.0.
constexpr unsigned kMultiplierLine = 405;
// The first of ten consecutive anchor parameters, 450 to 459, one byte each in tenths of a
// millisecond.
constexpr unsigned kFirstPoint = 450;

class MultiplierLineEditorTest : public maptest::PortlessControllerTest {
protected:
    // Every test starts from a flat line at 1.0 and all ten anchor bytes at 0, which leaves no
    // movable anchor attached, so only the end anchors at 0.0 and 25.5 are attached.
    MultiplierLineEditorTest()
    {
        NewCycle();
        ReportLine(100);
        ReportPoints({});
        Rebind();
    }

    // A fresh editor bound to the controller, which reports what it holds.
    void Rebind()
    {
        // A new editor each time, so a rebind drops any selection, pending edit or timer of the
        // previous one.
        editor_ = std::make_unique<TMultiplierLineEditor>();
        editor_->Bind(zefo_);
        Scalar(kMultiplierLine).ForceUpdate();
        Scalar(kFirstPoint).ForceUpdate();
        editor_->SyncFromController();
    }
    void NewCycle()
    {
        // Eleven numbers: the line, then the ten anchors in order.
        std::vector<unsigned> numbers {kMultiplierLine};
        for (unsigned k = 0; k < 10; ++k)
            numbers.push_back(kFirstPoint + k);
        maptest::PortlessControllerTest::NewCycle(numbers);
    }

    // The controller reports a level line of `raw` hundredths.
    void ReportLine(std::uint8_t raw) { Report(kMultiplierLine, std::vector<std::uint8_t>(256, raw)); }
    // The controller reports movable anchors at these times (tenths of ms).
    void ReportPoints(const std::vector<std::uint8_t>& tenths)
    {
        // Anchors past the given list report 0, which the editor reads as detached;
        // ReportPoints({125, 60}) attaches anchors at 12.5 and 6.0 ms.
        for (unsigned k = 0; k < 10; ++k)
            Report(kFirstPoint + k, {k < tenths.size() ? tenths[k] : std::uint8_t {0}});
    }
    // The refresh at the end of a cycle.
    void Sync() { editor_->SyncFromController(); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { editor_->OnKeyDown(key, modifiers); }
    // -1 stands for no active anchor, matching the activeBefore and activeAfter entries of the
    // case table.
    double Active() const { return editor_->GetActiveAnchor() ? editor_->GetActiveAnchor()->GetX() : -1.0; }
    // Sorted so the comparison does not depend on the order the editor keeps its anchors in.
    std::vector<double> Attached() const
    {
        std::vector<double> xs;
        for (const auto* anchor : editor_->GetAnchors())
            if (anchor->IsAttached())
                xs.push_back(anchor->GetX());
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    // Moves the clock in steps, polling the timers as the refresh does.
    void Run(std::uint32_t ms)
    {
        // The clock moves in 10 ms steps with a poll after each, so Run rounds up to whole steps:
        // Run(5) still advances 10 ms.
        for (std::uint32_t t = 0; t < ms; t += 10) {
            Step(10);
            editor_->PollTimers();
        }
    }

    std::unique_ptr<TMultiplierLineEditor> editor_;
};

} // namespace

// Twenty presses 100 ms apart: the write waits until 1000 ms after the last press, not the first.
// After the loop 100 ms have passed, then 950, still short; at 1050 the write is pending and its
// timer stopped. Twenty steps of 0.01 raise 1.0 to about 1.2, hence more than 1.15.
TEST_F(MultiplierLineEditorTest, HeldArrowKeyWritesTheLineOnceASecondAfterTheLastPress)
{
    editor_->ClearSelection(); // Up shifts the whole line
    for (int press = 0; press < 20; ++press) {
        Key(Qt::Key_Up);
        Run(100);
    }
    EXPECT_FALSE(editor_->IsValuesWritePending());
    Run(850);
    EXPECT_FALSE(editor_->IsValuesWritePending()) << "written before a second had passed";
    Run(100);
    ASSERT_TRUE(editor_->IsValuesWritePending());
    EXPECT_FALSE(editor_->ValuesWriteTimer().GetEnabled());
    for (unsigned i : {0u, 128u, 255u})
        EXPECT_NEAR(Scalar(kMultiplierLine).GetValueAt(i), editor_->Line().GetValue(i), 0.006) << i;
    EXPECT_GT(Scalar(kMultiplierLine).GetValueAt(0), 1.15);
}

// The write after 1100 ms comes back in the next cycle; the editor keeps its own value and clears
// the pending flag. A real report of 50 then loads 0.5, and 2 s later nothing is written, since
// loaded values are not sent back.
TEST_F(MultiplierLineEditorTest, TheEchoOfTheOwnWriteIsNotLoadedButTheNextReportIs)
{
    Key(Qt::Key_Up, Qt::ShiftModifier);
    Run(1100);
    ASSERT_TRUE(editor_->IsValuesWritePending());
    const double written = editor_->Line().GetValue(10);
    NewCycle(); // the write comes back as a change: the echo
    Sync();
    EXPECT_DOUBLE_EQ(editor_->Line().GetValue(10), written);
    EXPECT_FALSE(editor_->IsValuesWritePending());
    NewCycle();
    ReportLine(50);
    Sync();
    EXPECT_NEAR(editor_->Line().GetValue(10), 0.5, 0.006);
    Run(2000);
    EXPECT_FALSE(editor_->IsValuesWritePending()) << "a loaded line was written back";
}

// The report arrives 500 ms after the press, before the one-second write: the line takes 0.7 and
// the edit is never written.
TEST_F(MultiplierLineEditorTest, AReportWhileEditingReplacesTheEditAndCancelsItsWrite)
{
    Key(Qt::Key_Up, Qt::ShiftModifier);
    Run(500);
    NewCycle();
    ReportLine(70);
    Sync();
    EXPECT_NEAR(editor_->Line().GetValue(10), 0.7, 0.006);
    Run(2000);
    EXPECT_FALSE(editor_->IsValuesWritePending());
}

TEST_F(MultiplierLineEditorTest, AnchorKeysFollowTheirSelectionRules)
{
    NewCycle();
    ReportPoints({125, 60});
    Sync();
    // The two reported anchors plus the end anchors at 0.0 and 25.5.
    ASSERT_EQ(Attached(), (std::vector<double> {0.0, 6.0, 12.5, 25.5}));
    struct Case {
        const char* name;
        double activeBefore; // -1: none
        int key;
        Qt::KeyboardModifiers modifiers;
        double activeAfter;
        std::vector<double> attachedAfter;
    };
    const std::vector<double> same {0.0, 6.0, 12.5, 25.5};
    const Case cases[] = {
        {"Insert without selection picks the anchor at 12.5", -1, Qt::Key_Insert, {}, 12.5, same},
        {"Insert 1 ms right of the selection", 6.0, Qt::Key_Insert, {}, 7.0, {0.0, 6.0, 7.0, 12.5, 25.5}},
        {"Insert beyond the line attaches nothing", 25.5, Qt::Key_Insert, {}, -1, same},
        {"Delete detaches and selects the next", 6.0, Qt::Key_Delete, {}, 12.5, {0.0, 12.5, 25.5}},
        {"Delete keeps an end anchor", 0.0, Qt::Key_Delete, {}, 6.0, same},
        {"Delete of the right end leaves no selection", 25.5, Qt::Key_Delete, {}, -1, same},
        {"Ctrl+Left without selection: right end", -1, Qt::Key_Left, Qt::ControlModifier, 25.5, same},
        {"Ctrl+Right without selection: left end", -1, Qt::Key_Right, Qt::ControlModifier, 0.0, same},
        {"Ctrl+Left walks left", 12.5, Qt::Key_Left, Qt::ControlModifier, 6.0, same},
        {"Shift+Right moves ten steps", 6.0, Qt::Key_Right, Qt::ShiftModifier, 7.0, {0.0, 7.0, 12.5, 25.5}},
        {"Ctrl+Insert does nothing", 6.0, Qt::Key_Insert, Qt::ControlModifier, 6.0, same},
    };
    // Each case rebinds and clears the selection, so no case sees the result of the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebind();
        editor_->SetActiveAnchor(nullptr);
        if (c.activeBefore >= 0.0)
            editor_->SelectAnchorAt(c.activeBefore);
        Key(c.key, c.modifiers);
        EXPECT_DOUBLE_EQ(Active(), c.activeAfter);
        EXPECT_EQ(Attached(), c.attachedAfter);
    }
}

// The line picks the anchor nearest 12.5 ms when the controller reports its
// anchors and none is selected. While the keys are elsewhere, as they are
// from the start, the selection waits aside unseen, and the line picks one
// only where none waits.
TEST_F(MultiplierLineEditorTest, TheAnchorTheLinePicksWhileTheKeysAreElsewhereWaitsForThem)
{
    NewCycle();
    ReportPoints({125, 60});
    // Rebind syncs while the keys are elsewhere, so the pick of 12.5 is held aside and only
    // RestoreSelection shows it.
    Rebind();
    EXPECT_DOUBLE_EQ(Active(), -1.0) << "shown before the line held the keys";
    editor_->RestoreSelection();
    EXPECT_DOUBLE_EQ(Active(), 12.5);

    editor_->SelectAnchorAt(6.0);
    editor_->SaveSelection();
    NewCycle();
    // 12.0 instead of 12.5: the anchor saved at 6.0 still waits aside and is restored over the
    // line's own pick.
    ReportPoints({120, 60});
    Sync();
    EXPECT_DOUBLE_EQ(Active(), -1.0);
    editor_->RestoreSelection();
    EXPECT_DOUBLE_EQ(Active(), 6.0) << "the fitter's anchor kept aside";

    // Holding the keys without a selection, the pick is shown at once.
    editor_->ClearSelection();
    NewCycle();
    ReportPoints({125, 60});
    Sync();
    EXPECT_DOUBLE_EQ(Active(), 12.5);
}

// Anchors at 4.0 and 8.0, with the petrol time set on 1010: 5.0 is nearer 4.0, 6.0 lies midway and
// takes 8.0, and 7.1 is nearer 8.0.
TEST_F(MultiplierLineEditorTest, SpaceSelectsTheAnchorNearestThePetrolTimeTheRightOneOnATie)
{
    NewCycle();
    ReportPoints({40, 80});
    Sync();
    for (auto [petrolTime, expected] : {std::pair {5.0, 4.0}, std::pair {6.0, 8.0}, std::pair {7.1, 8.0}}) {
        Scalar(1010).SetValue(petrolTime);
        Key(Qt::Key_Space);
        EXPECT_DOUBLE_EQ(Active(), expected) << petrolTime;
    }
}

// Shift+Up adds ten steps of the line's y step to every point; at 2.5 the whole line stays, both
// ends included, instead of clipping part of it.
TEST_F(MultiplierLineEditorTest, ShiftUpWithoutSelectionMovesTheWholeLineOrNothing)
{
    editor_->ClearSelection();
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_NEAR(editor_->Line().GetValue(0), 1.0 + 10 * editor_->Line().GetYStep(), 1e-9);
    NewCycle();
    ReportLine(250);
    Sync();
    ASSERT_NEAR(editor_->Line().GetValue(0), 2.5, 0.006);
    Key(Qt::Key_Up, Qt::ShiftModifier); // 2.50 + 0.1 would leave the range
    EXPECT_NEAR(editor_->Line().GetValue(0), 2.5, 0.006);
    EXPECT_NEAR(editor_->Line().GetValue(255), 2.5, 0.006);
}

TEST_F(MultiplierLineEditorTest, AnchorMovesAreWrittenASecondLaterDetachedOnesAsTheirWaitingPlace)
{
    NewCycle();
    // Parameter 450 holds the anchor at 6.0 and 451 the one at 12.5; Right moves 6.0 to 6.1 before
    // Delete detaches it.
    ReportPoints({60, 125});
    Sync();
    editor_->SelectAnchorAt(6.0);
    Key(Qt::Key_Right);
    Key(Qt::Key_Delete); // detaches 6.1, selects 12.5
    Run(1100);
    ASSERT_TRUE(editor_->IsPointsWritePending());
    // Anchor k+2 belongs to 450+k: the first detached writes its waiting
    // place (held at the parameter's limit), the second stays at 12.5.
    EXPECT_LE(Scalar(kFirstPoint).GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(Scalar(kFirstPoint + 1).GetValue(), 12.5);
    // Read back: 0 or below leaves the anchor detached.
    NewCycle();
    // The first cycle carries back the echo of the write; the reports after it are read as new
    // values.
    Sync();
    NewCycle();
    ReportPoints({1, 125});
    // The second report overrides the first within one cycle, so the anchor under 450 reads 0 and
    // stays detached.
    ReportPoints({0, 125});
    Sync();
    EXPECT_EQ(Attached(), (std::vector<double> {0.0, 12.5, 25.5}));
}

TEST_F(MultiplierLineEditorTest, AnAttachDropsEveryEditNotYetWritten)
{
    // Up starts the values timer; Insert at the left end attaches an anchor and starts the points
    // timer.
    Key(Qt::Key_Up);
    editor_->SelectAnchorAt(0.0);
    Key(Qt::Key_Insert);
    ASSERT_TRUE(editor_->ValuesWriteTimer().GetEnabled());
    ASSERT_TRUE(editor_->PointsWriteTimer().GetEnabled());
    gentest::PortlessGen2 other;
    // Binding to another controller before either timer fires: 3 s later neither the old editor
    // state nor the new controller has a write.
    editor_->Bind(other);
    Run(3000);
    EXPECT_FALSE(editor_->IsValuesWritePending());
    EXPECT_FALSE(editor_->IsPointsWritePending());
    EXPECT_FALSE(other.Scalar(kMultiplierLine).IsWriteRequested());
    EXPECT_FALSE(other.Scalar(kFirstPoint).IsWriteRequested());
}
