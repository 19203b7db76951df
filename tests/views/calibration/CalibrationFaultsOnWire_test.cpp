// Faults of the engine during a calibration run against the simulated
// generation-2 controller: every one ends the run back on petrol with the
// controller out of its calibration; the questions of the gas pressure.

#include "CalibrationOnWireTestSupport.h"

#include "Gen2Controller.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using calibrationtest::kAbort;
using calibrationtest::kEnd;
constexpr std::int32_t kFirstFit = 7;

class CalibrationFaults : public calibrationtest::CalibrationOnWire<TZefo_v2, zefo::Gen2Controller> {
protected:
    // Starts a run and cycles it until the fit of cylinder 1 is under way.
    void RunIntoTheFirstFit()
    {
        ASSERT_NO_FATAL_FAILURE(RunInto(kFirstFit));
        ASSERT_EQ(gui_.List().GetCount(), 17);
        ASSERT_TRUE(controller_.IsCalibrating());
    }
    // The run ended without its end: on petrol, out of the calibration.
    void ExpectAborted(bool linkKept = true)
    {
        EXPECT_FALSE(gui_.IsRunning());
        EXPECT_EQ(brand_->unlocks, 1);
        EXPECT_TRUE(Requests(kEnd).empty());
        if (!linkKept)
            return;
        EXPECT_EQ(Requests(kAbort, 0x00).size(), 1u);
        EXPECT_FALSE(controller_.SettingBit(1310)) << "the key back on petrol";
        EXPECT_FALSE(controller_.IsCalibrating());
        // A live-data set asked for before the switch may still say gas.
        for (int i = 0; i < 3; ++i)
            ASSERT_NO_FATAL_FAILURE(Cycle());
        EXPECT_EQ(Value(1310), 0.0) << "the valve reported closed";
    }
};

struct FaultCase {
    const char* name;
    std::function<void(zefo::Gen2Controller&)> inject;
    QStringList boxes;
    bool answerNo = false;
};

std::function<void(zefo::Gen2Controller&)> Fault(zefo::EngineFault fault)
{
    return [fault](zefo::Gen2Controller& c) { c.Calibration().SetFault(fault, true); };
}

class CalibrationFault : public CalibrationFaults, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CalibrationFault, MidRunEndsTheRunOnPetrolOutOfTheCalibration)
{
    ASSERT_NO_FATAL_FAILURE(RunIntoTheFirstFit());
    presenter_->boxes.clear();
    if (GetParam().answerNo)
        presenter_->answers.push_back(zefo::mb::IdNo);
    GetParam().inject(controller_);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Keys(), GetParam().boxes);
    ExpectAborted();
}

using zefo::EngineFault;
INSTANTIATE_TEST_SUITE_P(
    Engine, CalibrationFault,
    ::testing::Values(FaultCase{"OverSpeed", Fault(EngineFault::OverSpeed), {QStringLiteral("202_30")}},
                      FaultCase{"Stall", Fault(EngineFault::Stall), {}},
                      FaultCase{"GasPressureAnsweredNo", Fault(EngineFault::GasPressure), {QStringLiteral("202_11")}, true},
                      // Asked when the fit finishes: the abort raised there still runs in full.
                      FaultCase{"GasTemperatureAnsweredNo", Fault(EngineFault::GasTemperature),
                                {QStringLiteral("202_13")}, true},
                      FaultCase{"InjectorError",
                                [](zefo::Gen2Controller& c) {
                                    c.Calibration().SetFaultyInjectors(0x01);
                                    c.Calibration().SetFault(EngineFault::InjectorError, true);
                                },
                                {QStringLiteral("202_42")}},
                      // An injector error the controller also counts as its own
                      // error ends the run without a word: the running check comes first.
                      FaultCase{"InjectorAndControllerError",
                                [](zefo::Gen2Controller& c) { c.SetInjectorError(2, true); }, {}}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(CalibrationFaults, TheInjectorErrorNamesTheFaultyCylindersInAscendingOrder)
{
    brand_->AddLanguage(QStringLiteral("en"), {{QStringLiteral("202_42"), QStringLiteral("202_42 cylinders:%s")}});
    brand_->SetLanguageFile(QStringLiteral("en"));
    ASSERT_NO_FATAL_FAILURE(RunIntoTheFirstFit());
    presenter_->boxes.clear();
    controller_.Calibration().SetFaultyInjectors(0x04 | 0x01);
    controller_.Calibration().SetFault(zefo::EngineFault::InjectorError, true);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(presenter_->Texts(), QStringList{QStringLiteral("202_42 cylinders: 1 3")});
    ExpectAborted();
}

// A presenter that lets the program run on while its box is up, as the event
// loop of a modal box does.
class RunningOnPresenter : public apptest::RecordingPresenter {
public:
    explicit RunningOnPresenter(std::function<void()> whileShown)
        : RecordingPresenter(QString(), [](std::uint32_t) { return zefo::mb::IdOk; }), whileShown_(std::move(whileShown))
    {
    }
    int Present(const QString& text, const QString& caption, std::uint32_t style) override
    {
        if (whileShown_)
            std::exchange(whileShown_, nullptr)();
        return RecordingPresenter::Present(text, caption, style);
    }

private:
    std::function<void()> whileShown_;
};

TEST_F(CalibrationFaults, TheLiveValuesGoOnWhileAStepsWarningIsUp)
{
    bool openedInRefresh = false;
    double temperatureUnderTheBox = 0.0;
    auto presenter = std::make_shared<RunningOnPresenter>([&] {
        openedInRefresh = refreshing_;
        if (openedInRefresh)
            return; // the refresh waits for the box: nothing would come
        controller_.SetReducerTemperature(75.0);
        for (int i = 0; i < 20 && Value(1110) != 75.0; ++i)
            ASSERT_NO_FATAL_FAILURE(Cycle());
        temperatureUnderTheBox = Value(1110);
    });
    ASSERT_NO_FATAL_FAILURE(RunIntoTheFirstFit());
    DialogBox = std::make_shared<TDialogBox>(presenter);
    controller_.Calibration().SetFault(zefo::EngineFault::OverSpeed, true);
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(presenter->Texts().size(), 1);
    EXPECT_EQ(calibrationtest::KeyOf(presenter->Texts().front()), QStringLiteral("202_30"));
    EXPECT_FALSE(openedInRefresh) << "the warning opened inside the program's refresh";
    EXPECT_EQ(temperatureUnderTheBox, 75.0);
    ExpectAborted();
}

TEST_F(CalibrationFaults, ALostLinkEndsTheRun)
{
    ASSERT_NO_FATAL_FAILURE(RunIntoTheFirstFit());
    controller_.Simulator().Unplug();
    ASSERT_TRUE(RunToEnd());
    ExpectAborted(false);
}

// The gas pressure is asked about once while the program runs, whatever the
// number of fits that find it out of range.
TEST_F(CalibrationFaults, AnLpgPressureAbove1Point6IsAskedAboutOnceAndYesGoesOn)
{
    struct Case {
        int pressure; // 0.01 bar
        QStringList boxes;
    };
    const Case runs[] = {
        {160, {QStringLiteral("202_19")}},
        {161, {QStringLiteral("202_11"), QStringLiteral("202_19")}},
        {161, {QStringLiteral("202_19")}},
    };
    for (const Case& run : runs) {
        SCOPED_TRACE(run.pressure);
        controller_.Calibration().SetGasPressure(run.pressure);
        presenter_->boxes.clear();
        gui_.ButtonStartClick();
        ASSERT_TRUE(gui_.IsRunning());
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Keys(), run.boxes);
        EXPECT_EQ(Requests(kAbort, 0x00).size(), 0u);
        EXPECT_DOUBLE_EQ(Value(106), run.pressure / 100.0) << "the working pressure of the end";
    }
}

} // namespace
