// The LED-threshold dialog against the simulated generation-8 controller: the
// threshold edits hide while the threshold request is on the line, whether it
// ends in a reply or in a failure.

#include "DefinitionOnWireTestSupport.h"

#include "Clock.h"
#include "ControllerSimulator.h"
#include "FormUstawienieLED.h"
#include "Gen8Controller.h"
#include "GuiUstawienieLED.h"
#include "Zefo_v8.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

// On the stepped program clock, so that the request's time-outs pass at the
// test's pace.
class LedThresholdsOnWire : protected gentest::ClockHolder<zefo::ManualClock>,
                            public gentest::OnWire<TZefo_v8, zefo::Gen8Controller> {
protected:
    // Wraps the fixture's zefo_ in a shared_ptr with an empty owner (the aliasing constructor), so
    // the form can hold it without ever deleting an object the fixture owns.
    std::shared_ptr<TAVirtualZefo> Definition() { return {std::shared_ptr<void>(), &zefo_}; }
    // The first edit stands for all of them; isHidden follows the form's own hide calls, so the
    // check works even though the form is not shown.
    bool EditsVisible() const { return !form_.MaskEdits[0]->isHidden(); }

    TFormUstawienieLED form_;
};

TEST_F(LedThresholdsOnWire, EditsHideWhileTheRequestIsOnTheLineAndReturnAfterTheReply)
{
    form_.SetVirtualZefo(Definition());
    ASSERT_TRUE(EditsVisible());
    // The delay keeps the reply back, so the request stays on the line until FlushDelayed releases
    // it.
    controller_.Simulator().InjectFault(zefo::ControllerSimulator::Fault::Delay, 600000);
    TVZTransmissionCombinedPacket_v2& request = zefo_.Packet({0xF0, 0x6E, 0x00});
    request.Send();
    // The edits hide as soon as the send is under way, before the controller has served anything.
    ASSERT_TRUE(RunUntil([this] { return !EditsVisible(); }));
    ASSERT_TRUE(controller_.ServeRequests(1));
    // A served request with no reply yet must not bring the edits back, even after a refresh.
    form_.Process();
    EXPECT_FALSE(EditsVisible());

    controller_.Simulator().FlushDelayed();
    ASSERT_TRUE(RunUntil([&request] { return request.WasSuccessful(); }));
    // Success alone does not show the edits; only the next Process call does.
    EXPECT_FALSE(EditsVisible());
    form_.Process();
    EXPECT_TRUE(EditsVisible());
}

TEST_F(LedThresholdsOnWire, OpeningTheDialogAsksTheControllerForItsThresholdsAndShowsThemAfterTheReply)
{
    form_.SetVirtualZefo(Definition());
    const auto step = [this] {
        RunOnce();
        controller_.ServeRequests(1, std::chrono::milliseconds(1));
    };
    // Counts the request heads with this byte sequence among the logged requests from index from
    // on.
    const auto asked = [this](std::size_t from) {
        const auto heads = RequestHeads(from, 3);
        return std::count(heads.begin(), heads.end(), std::vector<std::uint8_t>{0xF0, 0x6E, 0x00});
    };
    // The first live data: the ignition's first report asks for the thresholds too.
    ASSERT_TRUE(zefo_.RequestLiveData());
    // 100 steps of 10 ms, one second of program clock, for the live-data start to settle.
    for (int i = 0; i < 100; ++i) {
        step();
        form_.Process();
        clock_->Advance(10);
    }
    ASSERT_EQ(asked(0), 1);
    // Requests logged after this index are the ones caused by showing the dialog.
    const std::size_t before = RequestCount();

    form_.show();
    bool hidden = false;
    // Stops once the dialog has asked and the edits are back, or after 500 steps (5 s of program
    // clock); hidden records whether they went away at some point on the way.
    for (int i = 0; i < 500 && !(asked(before) > 0 && EditsVisible()); ++i) {
        step();
        hidden = hidden || !EditsVisible();
        form_.Process();
        clock_->Advance(10);
    }
    EXPECT_EQ(asked(before), 1);
    EXPECT_TRUE(hidden);
    ASSERT_TRUE(EditsVisible());
    EXPECT_EQ(form_.MaskEdits[0]->text(), TGuiUstawienieLED::ThresholdText(Value(150)));
    EXPECT_EQ(form_.MaskEdits[3]->text(), TGuiUstawienieLED::ThresholdText(Value(153)));
    form_.hide();
}

TEST_F(LedThresholdsOnWire, EditsReturnAfterTheRequestFailedAndStayHiddenUntilThen)
{
    form_.SetVirtualZefo(Definition());
    // A silent controller never replies, so the request can only end through FailureEvent.
    controller_.Simulator().SetSilent(true);
    TVZTransmissionCombinedPacket_v2& request = zefo_.Packet({0xF0, 0x6E, 0x00});
    gentest::EventCounter failures;
    request.FailureEvent.Add(&failures, &gentest::EventCounter::Count);
    request.Send();
    int attempts = 0;
    // Each pass advances the clock 10 ms so the time-outs pass; 3000 passes bound the wait at 30 s
    // of program clock, and every attempt the controller sees is counted.
    for (int step = 0; step < 3000 && failures.count == 0; ++step) {
        RunOnce();
        if (controller_.ServeRequests(1, std::chrono::milliseconds(1))) {
            ++attempts;
            form_.Process();
            EXPECT_FALSE(EditsVisible()) << "attempt " << attempts;
        }
        clock_->Advance(10);
    }
    // The counter lives on this stack frame, so it is unsubscribed before the request can outlive
    // it.
    request.FailureEvent.Remove(&failures, &gentest::EventCounter::Count);
    ASSERT_EQ(failures.count, 1);
    EXPECT_GE(attempts, 1);
    EXPECT_FALSE(EditsVisible()) << "shown before the next refresh";
    form_.Process();
    EXPECT_TRUE(EditsVisible());
}

} // namespace
