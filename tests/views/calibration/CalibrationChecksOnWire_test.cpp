// The engine-speed checks every calibration step runs, and the procedure's
// all-injectors option, against the simulated generation-2 controller.

#include "CalibrationOnWireTestSupport.h"

#include "EventCounterTestSupport.h"
#include "Gen2Controller.h"
#include "ParameterNumbers.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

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
    // One step in a list of its own; the list stays until the next call.
    void ListOf(std::unique_ptr<TInstrukcja_v2> step)
    {
        stepList_ = std::make_unique<TListaInstrukcji_v2>();
        stepList_->SetContext({std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo_), &status_, &info_});
        aborts_ = {};
        stepList_->OnAbort.Add(&aborts_, &gentest::EventCounter::Count);
        stepList_->Add(std::move(step));
    }
    // `ticks` ticks of that list, each after a refresh of the program when
    // `refreshed`; the number of aborts raised since the list was made.
    int Ticks(int ticks, bool refreshed = false)
    {
        for (int i = 0; i < ticks; ++i) {
            if (refreshed)
                Cycle();
            stepList_->Tick();
        }
        return aborts_.count;
    }
    int AbortsOf(std::unique_ptr<TInstrukcja_v2> step, int ticks = 2, bool refreshed = false)
    {
        ListOf(std::move(step));
        return Ticks(ticks, refreshed);
    }
    // Cycles until the live data report `value` for the parameter.
    void Report(unsigned number, double value)
    {
        for (int i = 0; i < 100 && std::fabs(Value(number) - value) > 1e-9; ++i)
            ASSERT_NO_FATAL_FAILURE(Cycle());
        ASSERT_DOUBLE_EQ(Value(number), value);
    }
    void SetLocally(unsigned number, double value)
    {
        Param(number).SetNextSendLocal();
        Param(number).SetValue(value);
    }

    gentest::EventCounter aborts_;
    std::unique_ptr<TListaInstrukcji_v2> stepList_;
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
    // Just below 50 rpm, between the wire's whole values: still not running.
    SetLocally(1030, 49.9);
    presenter_->boxes.clear();
    EXPECT_EQ(AbortsOfOneStep(true), 1);
    EXPECT_TRUE(Keys().isEmpty());
}

TEST_F(CalibrationChecks, ManifoldPressureFrom0Point2To0Point6PassesAndOutsideItIsAskedAboutOnce)
{
    struct Case {
        int pressure; // 0.01 bar
        QStringList boxes;
    };
    const Case cases[] = {
        {20, {}},
        {60, {}},
        {19, {QStringLiteral("202_40")}},
        {61, {QStringLiteral("202_40")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressure);
        controller_.Calibration().SetManifoldPressure(c.pressure);
        ASSERT_NO_FATAL_FAILURE(Report(1051, c.pressure / 100.0));
        presenter_->boxes.clear();
        EXPECT_EQ(AbortsOf(std::make_unique<TIKPoczekaj>(60.0), 4), 0) << "Yes goes on";
        EXPECT_EQ(Keys(), c.boxes);
    }
}

// T = 3.4 ms and H = 0.1 ms make the band 3.29 to 3.51 ms, widened by the
// fits of single cylinders (factor 4) to 2.99 to 3.81 ms; the petrol time on
// the wire has steps of 0.1 ms.
TEST_F(CalibrationChecks, TheFitSettlesOnlyWhileThePetrolTimeStaysInTheBand)
{
    struct Case {
        int petrolTime; // 0.1 ms
        bool widened;
        bool settles;
    };
    const Case cases[] = {{33, false, true}, {35, false, true}, {32, false, false}, {36, false, false},
                          {30, true, true},  {38, true, true},  {29, true, false},  {39, true, false}};
    controller_.Calibration().SetGasPressure(110);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.petrolTime << (c.widened ? " widened" : ""));
        SetLocally(180, 3.4);
        SetLocally(183, 0.1);
        controller_.Calibration().SetPetrolTime(c.petrolTime);
        ASSERT_NO_FATAL_FAILURE(Report(1001, c.petrolTime / 10.0));
        auto step = std::make_unique<TIKDobranieMnoznikaNaWolnychObrotach>(1);
        if (c.widened) {
            step->EnableLimit();
            step->SetLimit(4.0);
        }
        const TIKDobranieMnoznikaNaWolnychObrotach& fit = *step;
        // Beyond the 5 s settling time, well within the 40 s limit.
        EXPECT_EQ(AbortsOf(std::move(step), 45, true), 0);
        const double halfWidth = c.widened ? 0.41 : 0.11;
        EXPECT_NEAR(fit.BandLow(), 3.4 - halfWidth, 1e-9);
        EXPECT_NEAR(fit.BandHigh(), 3.4 + halfWidth, 1e-9);
        EXPECT_EQ(stepList_->IsDone(), c.settles);
    }
}

// The reducer counts as warm from 50 degC; the wait ends once it has stayed
// warm for 2 s in a row, a reading below 50 starts the 2 s anew.
TEST_F(CalibrationChecks, TheReducerWaitEndsAfterTwoWarmSecondsInARow)
{
    const auto reportReducer = [this](double degC) {
        controller_.SetReducerTemperature(degC);
        for (int i = 0; i < 20 && Value(1110) != degC; ++i)
            Ticks(1, true);
        ASSERT_EQ(Value(1110), degC);
    };
    controller_.SetReducerTemperature(50.0);
    ASSERT_NO_FATAL_FAILURE(Report(1110, 50.0));
    ListOf(std::make_unique<TIKOczekiwanieNaTempReduktora>());
    Ticks(10, true);
    EXPECT_FALSE(stepList_->IsDone()) << "warm for 1.35 s";
    ASSERT_NO_FATAL_FAILURE(reportReducer(49.0));
    ASSERT_NO_FATAL_FAILURE(reportReducer(50.0));
    Ticks(12, true);
    EXPECT_FALSE(stepList_->IsDone()) << "warm again for 1.8 s";
    Ticks(5, true);
    EXPECT_TRUE(stepList_->IsDone());
    EXPECT_EQ(aborts_.count, 0);
}

TEST_F(CalibrationChecks, MaskOnAFourCylinderEngineSelectsOnlyExistingCylinders)
{
    ASSERT_EQ(Value(102), 4.0);
    EXPECT_EQ(AbortsOf(std::make_unique<TIKUstawCylindryNaGaz>(85)), 0);
    // On petrol the selection stays in the program; the switch to gas
    // carries it to the controller in the same request.
    Param(1310).SetValue(1.0);
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(Cycle());
    const bool expected[] = {true, false, true, false, false, false, false, false};
    for (unsigned i = 0; i < 8; ++i) {
        EXPECT_EQ(Value(1061 + i), expected[i] ? 1.0 : 0.0) << "cylinder " << i + 1;
        EXPECT_EQ(controller_.SettingBit(static_cast<int>(1061 + i)), expected[i]) << "cylinder " << i + 1;
    }
}

// Over 10 s the mean is the half-sum of the lowest and highest petrol time
// truncated to a 0.1 ms step, the hysteresis half their spread in whole
// milliseconds plus the offset (0.1 ms when that is nothing); both go out in
// the values request with the stored starting multiplier of the fuel.
TEST_F(CalibrationChecks, TheMeasurementSendsTheMeanAndHysteresisOfThePetrolTimeWithTheStartingMultiplier)
{
    struct Case {
        int before; // 0.1 ms, the first 4.5 s
        int after;  // 0.1 ms, the rest
        double offset;
        bool cng;
        double mean;
        double hysteresis;
    };
    const Case cases[] = {
        {20, 41, 0.0, false, 3.0, 1.0},
        {41, 20, 0.1, true, 3.0, 1.1},
        {40, 40, 0.0, false, 4.0, 0.1},
        {31, 38, 0.0, true, 3.4, 0.1},
    };
    constexpr std::uint8_t kValues = 0x19;
    SetLocally(1570, 1.2);
    SetLocally(1571, 1.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << "," << c.after << " offset " << c.offset);
        SetLocally(221, c.cng ? 1.0 : 0.0);
        controller_.Calibration().SetPetrolTime(c.before);
        ASSERT_NO_FATAL_FAILURE(Report(1001, c.before / 10.0));
        auto step = std::make_unique<TIKWyliczenieCzasuWtrysku>();
        step->SetOffset(c.offset);
        step->UseStoredMultiplier();
        const TIKWyliczenieCzasuWtrysku& measurement = *step;
        ListOf(std::move(step));
        EXPECT_EQ(Ticks(30, true), 0);
        controller_.Calibration().SetPetrolTime(c.after);
        for (int i = 0; i < 60 && !stepList_->IsDone(); ++i)
            Ticks(1, true);
        ASSERT_TRUE(stepList_->IsDone()) << "the measurement lasts 10 s";
        EXPECT_DOUBLE_EQ(measurement.Mean(), c.mean);
        EXPECT_DOUBLE_EQ(measurement.Hysteresis(), c.hysteresis);
        ASSERT_NO_FATAL_FAILURE(Cycle());
        const auto sent = Requests(kValues);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(std::vector<std::uint8_t>(sent.back().begin(), sent.back().end() - 1),
                  (std::vector<std::uint8_t>{0xF0, kValues, static_cast<std::uint8_t>(std::lround(c.mean * 10)),
                                             static_cast<std::uint8_t>(std::lround(c.hysteresis * 10)),
                                             static_cast<std::uint8_t>(c.cng ? 150 : 120)}));
    }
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

// START checks the running engine and a petrol time on every cylinder; a
// cylinder without one is asked about, No keeps the run from starting.
TEST_F(CalibrationChecks, StartChecksTheEngineAndAsksAboutEachCylinderWithoutAPetrolTime)
{
    struct Case {
        const char* name;
        int rpm;
        int petrolTime; // 0.1 ms, every cylinder
        std::deque<int> answers;
        QStringList texts;
        bool starts;
    };
    const QString cylinder = QStringLiteral("202_42 %1");
    const Case cases[] = {
        {"engine stopped", 0, 34, {}, {QStringLiteral("202_1")}, false},
        {"no petrol time, No", 800, 0, {zefo::mb::IdNo}, {cylinder.arg(1)}, false},
        {"no petrol time, Yes", 800, 0, {}, {cylinder.arg(1), cylinder.arg(2), cylinder.arg(3), cylinder.arg(4)}, true},
        {"petrol time", 800, 34, {}, {}, true},
    };
    brand_->AddLanguage(QStringLiteral("en"), {{QStringLiteral("202_1"), QStringLiteral("202_1")},
                                               {QStringLiteral("202_42"), QStringLiteral("202_42 %s")}});
    brand_->SetLanguageFile(QStringLiteral("en"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller_.Calibration().SetPetrolTime(c.petrolTime);
        ASSERT_NO_FATAL_FAILURE(ReportRpm(c.rpm));
        if (c.rpm > 0) {
            ASSERT_NO_FATAL_FAILURE(Report(1004, c.petrolTime / 10.0));
        }
        presenter_->boxes.clear();
        presenter_->answers = c.answers;
        gui_.ButtonStartClick();
        EXPECT_EQ(presenter_->Texts(), c.texts);
        EXPECT_EQ(gui_.IsRunning(), c.starts);
        EXPECT_EQ(start_.isEnabled(), !c.starts);
        if (!c.starts)
            continue;
        gui_.ButtonStopClick();
        ASSERT_TRUE(RunToEnd());
    }
}

// The panel offers the all-injectors option on the hardware types that have
// it; only while it is offered and ticked does a run skip the two
// single-cylinder fits and switch all injectors at once after its end.
TEST_F(CalibrationChecks, TheAllInjectorsOptionCountsOnlyWhereTheControllerOffersIt)
{
    struct Case {
        std::uint8_t model; // of the firmware record: 3 gives a type with the option, 2 one without
        bool ticked;
        bool offered;
        int steps;
    };
    const Case cases[] = {
        {2, true, false, 17},
        {3, false, true, 17},
        {3, true, true, 15},
    };
    const std::uint8_t delay = controller_.Setting(110);
    ASSERT_NE(delay, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << int{c.model} << (c.ticked ? ", ticked" : ""));
        SetLocally(zefo::par::InfoOBootloader_TypSterownika, 0.0);
        SetLocally(zefo::par::InfoOBootloader_ModelSterownika, c.model);
        allInjectors_.setChecked(c.ticked);
        gui_.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo_));
        EXPECT_EQ(!options_.isHidden(), c.offered);
        EXPECT_EQ(allInjectors_.isChecked(), c.ticked && c.offered);
        const std::size_t ends = Requests(0x02).size();
        gui_.ButtonStartClick();
        ASSERT_TRUE(gui_.IsRunning());
        EXPECT_EQ(gui_.List().GetCount(), c.steps);
        EXPECT_EQ(progress_.maximum(), c.steps - 1);
        ASSERT_TRUE(RunToEnd());
        ASSERT_EQ(Requests(0x02).size(), ends + 1) << "completed";
        EXPECT_EQ(controller_.Setting(110), c.steps == 15 ? 0 : delay) << "the switching delay";
    }
}

} // namespace
