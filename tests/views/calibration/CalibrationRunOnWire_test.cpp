// Whole calibration runs against the simulated generation-2 controller over
// a pseudo-terminal, on a clock the test steps.

#include "CalibrationOnWireTestSupport.h"

#include "EventCounterTestSupport.h"
#include "Gen2Controller.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

namespace {

// Command bytes matched against byte 1 of each request the simulator recorded (see Requests). In a
// completed run kStart and kValues each go out exactly once and kGasValve at least once; a start
// step that aborts sends no kStart.
constexpr std::uint8_t kStart = 0x25;
constexpr std::uint8_t kValues = 0x19;
using calibrationtest::kAbort;
using calibrationtest::kEnd;
constexpr std::uint8_t kGasValve = 0x03;

// Each test runs on the generation-2 base: SetUp idles the simulated engine at 800 rpm with the
// reducer at 60 degC, reads the whole settings image, then cycles until parameter 1030 reports at
// least 500.
class CalibrationRun : public calibrationtest::CalibrationOnWire<TZefo_v2, zefo::Gen2Controller> {
protected:
    // First raw byte of a parameter as the program holds it, so expected requests are built from
    // the program's own values rather than from a hand-made encoding.
    std::uint8_t Raw(unsigned number) { return Param(number).GetRawByte(0); }
};

TEST_F(CalibrationRun, ACompletedRunEndsTheCalibrationWithTheFittedValues)
{
    gui_.ButtonStartClick();
    ASSERT_TRUE(gui_.IsRunning()) << Keys().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(brand_->locks, 1);
    // Seventeen steps are indexed 0 to 16, so the bar's maximum is the index of the last step, not
    // the step count.
    EXPECT_EQ(gui_.List().GetCount(), 17);
    EXPECT_EQ(progress_.maximum(), 16);
    EXPECT_FALSE(start_.isEnabled());
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(brand_->unlocks, 1);
    EXPECT_TRUE(start_.isEnabled());
    EXPECT_EQ(Requests(kStart).size(), 1u);
    EXPECT_EQ(Requests(kValues).size(), 1u);
    EXPECT_EQ(Requests(kAbort, 0x00).size(), 0u);
    const auto ends = Requests(kEnd);
    ASSERT_EQ(ends.size(), 1u);
    const std::vector<std::uint8_t> carried(ends[0].begin(), ends[0].end() - 1); // without the checksum
    // Layout of the end request: the 0xF0 prefix, the command, then one byte each of parameters
    // 106, 180, 181, 182 and 107 in that order.
    EXPECT_EQ(carried, (std::vector<std::uint8_t>{0xF0, kEnd, Raw(106), Raw(180), Raw(181), Raw(182), Raw(107)}));
    EXPECT_FALSE(controller_.IsCalibrating());
    EXPECT_EQ(Keys(), QStringList{QStringLiteral("202_19")}) << "the gas pressure was in range";
    // With no target set, the simulated engine needs its default multiplier, so a correct fit
    // lands exactly on it, both in the program and in the controller.
    EXPECT_EQ(Raw(181), zefo::CalibrationEngine::kDefaultTarget) << "the multiplier the engine settled on";
    EXPECT_EQ(controller_.Setting(181), zefo::CalibrationEngine::kDefaultTarget);
    EXPECT_FALSE(Requests(kGasValve).empty()) << "the valve was switched";
    // The correction maps cleared in the controller: no correction, no temperature anchors.
    struct Map {
        unsigned number;
        double value;
    };
    // Every cell must lie within 0.4 of the cleared value, and its raw byte must match the
    // controller's, so the program's image and the controller agree cell by cell.
    for (const Map& map : {Map{1210, 0.0}, Map{1211, 0.0}, Map{1215, -128.0}}) {
        SCOPED_TRACE(map.number);
        TVirtualZefoScalarParam& param = Param(map.number);
        for (int i = 0; i < param.GetValueCount(); ++i) {
            const auto at = static_cast<unsigned>(i);
            ASSERT_NEAR(param.GetValueAt(at), map.value, 0.4) << "value " << i;
            ASSERT_EQ(controller_.Setting(static_cast<int>(map.number), at), param.GetRawByte(at)) << "value " << i;
        }
    }
}

// The first ProcessProcedure pays off any tick the timer owed. After that, a fresh live-data set
// ticks at once with no time passed. Once the fresh flag is cleared, the timer needs more than 150
// ms: at 150 nothing happens, at 151 it fires once, and a second call with no time passed does not
// fire again.
TEST_F(CalibrationRun, ARunTicksWhen150MsHavePassedAndOnEveryFreshLiveDataSet)
{
    gentest::EventCounter ticks;
    gui_.OnTick.Add(&ticks, &gentest::EventCounter::Count);
    TKontrolerZefo_v2& kontroler = *zefo_.GetKontrolerZefo();
    gui_.ButtonStartClick();
    ASSERT_TRUE(gui_.IsRunning());
    for (int i = 0; i < 20 && !kontroler.HasFreshLiveData(); ++i)
        ASSERT_NO_FATAL_FAILURE(Cycle());
    ASSERT_TRUE(kontroler.HasFreshLiveData());
    ProcessProcedure(); // whatever the timer owed
    int before = ticks.count;
    ProcessProcedure();
    EXPECT_EQ(ticks.count, before + 1) << "a fresh set, no time passed";
    kontroler.ClearFreshLiveData();
    clock_->Advance(151);
    ProcessProcedure(); // the timer was due
    before = ticks.count;
    clock_->Advance(150);
    ProcessProcedure();
    EXPECT_EQ(ticks.count, before) << "nothing fresh, the timer not yet due";
    clock_->Advance(1);
    ProcessProcedure();
    ProcessProcedure();
    EXPECT_EQ(ticks.count, before + 1) << "the timer, once";
    // Stopping lets RunToEnd wind the run down, so the test leaves no run going.
    gui_.ButtonStopClick();
    ASSERT_TRUE(RunToEnd());
}

// A multiplier out of its usual range is told of, yet the run counts as
// completed: the end goes out with it and the completion is announced.
TEST_F(CalibrationRun, AFitOutsideTheUsualMultipliersIsToldOfAndStillCompletes)
{
    // Multipliers are in hundredths: 210 is 2.10 and draws box 202_17, and 95 is 0.95 and draws
    // 202_18. Each is still followed by the completion box 202_19.
    struct Case {
        int multiplier; // 0.01
        QStringList boxes;
    };
    const Case cases[] = {
        {210, {QStringLiteral("202_17"), QStringLiteral("202_19")}},
        {95, {QStringLiteral("202_18"), QStringLiteral("202_19")}},
    };
    gentest::EventCounter completions;
    gui_.OnCompleted.Add(&completions, &gentest::EventCounter::Count);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        controller_.Calibration().SetTargetMultiplier(c.multiplier);
        // The box log and the simulator's request log keep the previous case's entries, so boxes
        // are cleared and the end count is taken before each run.
        presenter_->boxes.clear();
        const int before = completions.count;
        const std::size_t ends = Requests(kEnd).size();
        gui_.ButtonStartClick();
        ASSERT_TRUE(gui_.IsRunning());
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Keys(), c.boxes);
        EXPECT_EQ(completions.count, before + 1);
        ASSERT_EQ(Requests(kEnd).size(), ends + 1);
        // Byte 4 of the end request is parameter 181, after 0xF0, the command, 106 and 180.
        EXPECT_EQ(Requests(kEnd).back()[4], c.multiplier) << "the fitted multiplier in the end request";
        EXPECT_EQ(controller_.Setting(181), c.multiplier);
    }
}

// Attaching a controller mid-run (a reconnection) ends the run: the menus
// come back and the controller gets the abort, the car goes back to petrol.
TEST_F(CalibrationRun, AControllerAttachedMidRunEndsItWithTheAbort)
{
    ASSERT_NO_FATAL_FAILURE(RunInto(7));
    ASSERT_TRUE(controller_.IsCalibrating());
    // Handing in the same definition again still counts as a new attachment and ends the run at
    // once, before any cycle.
    gui_.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo_));
    EXPECT_FALSE(gui_.IsRunning());
    EXPECT_EQ(brand_->unlocks, 1);
    EXPECT_TRUE(start_.isEnabled());
    EXPECT_TRUE(allInjectors_.isEnabled());
    EXPECT_EQ(progress_.value(), 0);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Requests(kAbort, 0x00).size(), 1u);
    EXPECT_FALSE(controller_.IsCalibrating());
    EXPECT_FALSE(controller_.SettingBit(1310));
    EXPECT_TRUE(Requests(kEnd).empty());
}

TEST_F(CalibrationRun, StopDuringARunReturnsToPetrolAndAbortsTheCalibration)
{
    // In the first fit: in the calibration, on gas.
    ASSERT_NO_FATAL_FAILURE(RunInto(7));
    // Three cycles give the switch to gas (setting bit 1310) time to reach the controller before
    // the stop.
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(Cycle());
    ASSERT_TRUE(controller_.SettingBit(1310));
    gui_.ButtonStopClick();
    gui_.ButtonStopClick();
    // The second stop adds nothing: 17 steps plus two abort steps make 19, and the index is the
    // last one, 18.
    EXPECT_EQ(gui_.List().GetCount(), 19) << "two abort steps";
    EXPECT_EQ(gui_.List().GetIndex(), 18) << "the list jumps to the last";
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Requests(kAbort, 0x00).size(), 1u);
    EXPECT_FALSE(controller_.SettingBit(1310)) << "back on petrol";
    EXPECT_FALSE(controller_.IsCalibrating());
    EXPECT_TRUE(Requests(kEnd).empty());
    EXPECT_EQ(brand_->unlocks, 1);
    EXPECT_EQ(progress_.value(), 0);
}

TEST_F(CalibrationRun, StopWithoutARunSendsTheAbortWithoutWaitingInALoop)
{
    // Puts the car on gas without a run, so the stop must send the abort itself. The menus are
    // never locked, so locks stays 0.
    Param(1310).SetValue(1.0);
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(Cycle());
    ASSERT_TRUE(controller_.SettingBit(1310)) << "on gas";
    gui_.ButtonStopClick();
    EXPECT_TRUE(gui_.IsStopping());
    gui_.ButtonStopClick();
    gui_.ButtonStartClick();
    EXPECT_FALSE(gui_.IsRunning()) << "no start while the stop runs";
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Requests(kAbort, 0x00).size(), 1u);
    EXPECT_FALSE(controller_.SettingBit(1310)) << "back on petrol";
    EXPECT_EQ(brand_->locks, 0);
}

TEST_F(CalibrationRun, ClosingTheMainWindowMidRunSendsTheAbortFirst)
{
    gui_.ButtonStartClick();
    ASSERT_TRUE(gui_.IsRunning());
    for (int i = 0; i < 5; ++i)
        ASSERT_NO_FATAL_FAILURE(Cycle());
    // No cycle follows: the abort must already be in the simulator's log when OnMainWindowClosing
    // returns.
    gui_.OnMainWindowClosing();
    EXPECT_EQ(Requests(kAbort, 0x00).size(), 1u);
    EXPECT_FALSE(controller_.IsCalibrating());
}

TEST_F(CalibrationRun, AnEngineFoundStoppedByTheStartStepStillGetsTheWholeAbort)
{
    gui_.ButtonStartClick();
    ASSERT_TRUE(gui_.IsRunning());
    // Parameter 1030 is the value SetUp waits on to reach 500. Zeroing it in the program before
    // any cycle makes the start step find the engine stopped.
    Param(1030).SetNextSendLocal();
    Param(1030).SetValue(0.0);
    // The start step's Start sees the stopped engine and aborts there.
    gui_.OnTimer();
    EXPECT_EQ(Keys(), QStringList{QStringLiteral("202_1")});
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(Requests(kStart).empty());
    EXPECT_EQ(Requests(kAbort, 0x00).size(), 1u);
    EXPECT_FALSE(controller_.SettingBit(1310));
    EXPECT_EQ(brand_->unlocks, 1);
}

TEST_F(CalibrationRun, AnEngineThatStopsAbortsWithoutAMessage)
{
    gui_.ButtonStartClick();
    ASSERT_TRUE(gui_.IsRunning());
    for (int i = 0; i < 5; ++i)
        ASSERT_NO_FATAL_FAILURE(Cycle());
    const auto boxes = presenter_->boxes.size();
    // Only the simulated engine stops. The run must notice it from live data and abort without
    // adding a box.
    controller_.SetRpm(0);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(presenter_->boxes.size(), boxes);
    EXPECT_EQ(Requests(kAbort, 0x00).size(), 1u);
    EXPECT_EQ(Param(1310).GetValue(), 0.0);
}

} // namespace
