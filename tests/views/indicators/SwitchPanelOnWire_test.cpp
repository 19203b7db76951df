// The switch replica and the car-state panel against the simulated
// generation-2 controller over a pseudo-terminal: the button swaps the fuel
// the controller uses, and both panels follow what its live data reports.

#include "LiveOnWireTestSupport.h"

#include "FrameCentralka.h"
#include "FrameStanSamochoduPanel.h"
#include "GuiCentralka.h"
#include "InputEvents.h"
#include "KoloShape.h"
#include "QMZefoLangTranslator.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using Flag = zefo::Gen2Controller::LiveFlag;

// Each tick here also refreshes both panels, so every RunUntil in Report and every RunUntilIdle in
// PressButton shows the views what that tick decoded.
class SwitchPanelOnWire : public LiveOnWire<TZefo_v2, zefo::Gen2Controller> {
protected:
    void SetUp() override
    {
        // The base set-up must succeed before the controller's thread starts and before any view
        // is attached to the definition.
        ASSERT_NO_FATAL_FAILURE(LiveOnWire::SetUp());
        controller_.StartThread();
        // The panels share the definition the fixture owns and outlives.
        const std::shared_ptr<TAVirtualZefo> shared(std::shared_ptr<void>(), &zefo_);
        switchPanel_.SetVirtualZefo(shared);
        carState_.SetVirtualZefo(shared);
        // The switch panel is shown and active so that PressButton's press and release events are
        // delivered to it.
        ASSERT_TRUE(testinput::ShowActive(switchPanel_));
    }

    // As the program's tick: the definition's step, then the views' refresh.
    void RunOnce() override
    {
        // The definition's step runs first, so both views read the values decoded in this same
        // tick.
        LiveOnWire::RunOnce();
        switchPanel_.Process();
        carState_.Process();
    }
    void PressButton()
    {
        // A press and a release at the button's corner make one press of the replica; the ticks
        // then run until idle so its write reaches the controller.
        testinput::PressButton(*switchPanel_.PrzyciskShape, testinput::kCorner);
        testinput::ReleaseButton(*switchPanel_.PrzyciskShape, testinput::kCorner);
        ASSERT_TRUE(RunUntilIdle());
    }
    zefo::TColor FuelLed() const { return switchPanel_.LedRodzajPaliwa->GetBrushColor(); }
    QString CarState() const { return carState_.Panel1->text(); }
    // Expected texts go through the panel's own translator, so the comparisons hold in any
    // language.
    QString Text(const char* key) { return carState_.LangTranslator->Translate(QString::fromLatin1(key)); }

    TFrameCentralka switchPanel_;
    TFrameStanSamochoduPanel carState_;
};

TEST_F(SwitchPanelOnWire, ButtonSwapsTheFuelAndTheControllersValveFollows)
{
    // A warm engine at speed with the key on gas: the valve opens.
    controller_.SetIgnition(true);
    controller_.SetRpm(2500);
    controller_.SetReducerTemperature(60);
    // With ignition, 2500 rpm and a reducer at 60 set, the controller's clock is moved on until
    // its valve has opened before the first report.
    controller_.Advance(60000);
    ASSERT_TRUE(controller_.Live().valveOpen);
    ASSERT_NO_FATAL_FAILURE(Report());
    EXPECT_EQ(Value(1310), 1.0);
    EXPECT_EQ(FuelLed(), TGuiCentralka::kGreen);
    EXPECT_EQ(CarState(), Text("720_3"));

    ASSERT_NO_FATAL_FAILURE(PressButton());
    // The button writes the opposite of the valve value last read: 1 read, so 0 written.
    EXPECT_FALSE(controller_.SettingBit(1310)) << "0 written while the valve read open";
    // The controller is moved on so it acts on the written bit before the next live-data report.
    controller_.Advance(100);
    EXPECT_FALSE(controller_.Live().valveOpen);
    ASSERT_NO_FATAL_FAILURE(Report());
    EXPECT_EQ(FuelLed(), TGuiCentralka::kOff);
    EXPECT_EQ(CarState(), Text("720_2"));

    ASSERT_NO_FATAL_FAILURE(PressButton());
    EXPECT_TRUE(controller_.SettingBit(1310)) << "1 written while the valve read closed";
    controller_.Advance(100);
    ASSERT_NO_FATAL_FAILURE(Report());
    EXPECT_EQ(Value(1310), 1.0);
    EXPECT_EQ(FuelLed(), TGuiCentralka::kGreen);
    EXPECT_EQ(CarState(), Text("720_3"));
    // At the end the simulator has no report left to take.
    EXPECT_TRUE(controller_.Simulator().TakeReports().empty());
}

TEST_F(SwitchPanelOnWire, ReportedIgnitionAndAutomaticOperationStartTheBlinkAndTheValveStopsIt)
{
    // The flags are set in the live data itself, not produced by the simulated engine as in the
    // test above.
    controller_.ReportLiveFlag(Flag::Ignition, true);
    controller_.ReportLiveFlag(Flag::ValveOpen, false);
    controller_.ReportLiveFlag(Flag::Automatic, true);
    ASSERT_NO_FATAL_FAILURE(Report());
    EXPECT_TRUE(switchPanel_.Gui().IsBlinking());
    EXPECT_EQ(CarState(), Text("720_2"));

    controller_.ReportLiveFlag(Flag::ValveOpen, true);
    ASSERT_NO_FATAL_FAILURE(Report());
    EXPECT_FALSE(switchPanel_.Gui().IsBlinking());
    EXPECT_EQ(FuelLed(), TGuiCentralka::kGreen);

    // With the ignition reported off, the LED goes off and the text becomes 720_1, even though the
    // valve is still reported open.
    controller_.ReportLiveFlag(Flag::Ignition, false);
    ASSERT_NO_FATAL_FAILURE(Report());
    EXPECT_EQ(FuelLed(), TGuiCentralka::kOff);
    EXPECT_EQ(CarState(), Text("720_1"));
}

} // namespace
