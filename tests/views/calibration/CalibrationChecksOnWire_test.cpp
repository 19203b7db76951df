// The engine-speed checks every calibration step runs, and the procedure's
// all-injectors option, against the simulated generation-2 controller.

#include "CalibrationOnWireTestSupport.h"

#include "EventCounterTestSupport.h"
#include "Gen2Controller.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

namespace {

class CalibrationChecks : public calibrationtest::CalibrationOnWire<TZefo_v2, zefo::Gen2Controller> {
protected:
    // Cycles until the live data report `rpm`.
    void ReportRpm(int rpm)
    {
        controller_.SetRpm(rpm);
        for (int i = 0; i < 100 && Value(1030) != rpm; ++i)
            ASSERT_NO_FATAL_FAILURE(Cycle());
        ASSERT_EQ(Value(1030), rpm);
    }
    // One step in a list of its own through `ticks` ticks; the number of
    // aborts it raised.
    int AbortsOf(std::unique_ptr<TInstrukcja_v2> step, int ticks = 2)
    {
        TListaInstrukcji_v2 list;
        list.SetContext({std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo_), &status_, &info_});
        gentest::EventCounter aborts;
        list.OnAbort.Add(&aborts, &gentest::EventCounter::Count);
        list.Add(std::move(step));
        for (int i = 0; i < ticks; ++i)
            list.Tick();
        return aborts.count;
    }
    int AbortsOfOneStep(bool rpmCheck)
    {
        auto step = std::make_unique<TIKPoczekaj>(60.0);
        if (!rpmCheck)
            step->DisableRpmCheck();
        return AbortsOf(std::move(step));
    }
};

TEST_F(CalibrationChecks, EngineSpeedLimits)
{
    struct Case {
        int rpm;
        bool rpmCheck;
        int aborts;
        QStringList boxes;
    };
    const Case cases[] = {
        {1100, true, 0, {}},
        {1101, true, 1, {QStringLiteral("202_30")}},
        {1500, false, 0, {}},
        {50, true, 0, {QStringLiteral("202_41")}},
        {49, true, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        ASSERT_NO_FATAL_FAILURE(ReportRpm(c.rpm));
        presenter_->boxes.clear();
        EXPECT_EQ(AbortsOfOneStep(c.rpmCheck), c.aborts);
        EXPECT_EQ(Keys(), c.boxes);
    }
}

TEST_F(CalibrationChecks, MaskOnAFourCylinderEngineSelectsOnlyExistingCylinders)
{
    ASSERT_EQ(Value(102), 4.0);
    EXPECT_EQ(AbortsOf(std::make_unique<TIKUstawCylindryNaGaz>(85)), 0);
    const double expected[] = {1, 0, 1, 0, 0, 0, 0, 0};
    for (unsigned i = 0; i < 8; ++i)
        EXPECT_EQ(Value(1061 + i), expected[i]) << "cylinder " << i + 1;
}

TEST_F(CalibrationChecks, TheFinishTellsOfAMultiplierOutsideItsRangeAndAlwaysOfTheEnd)
{
    struct Case {
        double multiplier;
        QStringList boxes;
    };
    const Case cases[] = {
        {2.0, {QStringLiteral("202_19")}},
        {2.02, {QStringLiteral("202_17"), QStringLiteral("202_19")}},
        {1.0, {QStringLiteral("202_19")}},
        {0.98, {QStringLiteral("202_18"), QStringLiteral("202_19")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        Param(181).SetNextSendLocal();
        Param(181).SetValue(c.multiplier);
        presenter_->boxes.clear();
        EXPECT_EQ(AbortsOf(std::make_unique<TIKZakonczenieKalibracji>(std::vector<TLibPunktNaLinii*>{})), 0);
        EXPECT_EQ(Keys(), c.boxes);
    }
}

TEST_F(CalibrationChecks, WithTheAllInjectorsOptionTheRunSkipsTheSingleCylinderFitsAndSwitchesAllAtOnce)
{
    gui_.SetAllInjectorsOption([] { return true; });
    gui_.ButtonStartClick();
    ASSERT_TRUE(gui_.IsRunning());
    EXPECT_EQ(gui_.List().GetCount(), 15);
    EXPECT_EQ(progress_.maximum(), 14);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Value(110), 0.0);
    EXPECT_EQ(controller_.Setting(110), 0) << "the controller took the delay";
}

} // namespace
