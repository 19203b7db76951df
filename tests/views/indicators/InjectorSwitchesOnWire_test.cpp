// The injector switches of the indicator column against the simulated
// generation-7 controller over a pseudo-terminal: rows by the controller's
// cylinder count, and the blink cycle by the heater and the pressure release
// its live data reports.

#include "LiveOnWireTestSupport.h"

#include "FrameWskazniki.h"
#include "Gen7Controller.h"
#include "GuiPrzelacznikiWtryskiwaczy.h"
#include "QMZefoPanel.h"
#include "Zefo_v7.h"

#include <gtest/gtest.h>

namespace {

using Flag = zefo::Gen2Controller::LiveFlag;
using Mode = TGuiPrzelacznikiWtryskiwaczy::EMode;

class InjectorSwitchesOnWire : public LiveOnWire<TZefo_v7, zefo::Gen7Controller> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LiveOnWire::SetUp());
        controller_.StartThread();
        ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
        frame_.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo_));
    }
    // As the program's tick: the definition's step, then the column's refresh.
    void RunOnce() override
    {
        LiveOnWire::RunOnce();
        frame_.Process();
    }
    Mode Blink()
    {
        frame_.Przelaczniki().OnBlinkTimer();
        return frame_.Przelaczniki().Mode();
    }
    int VisibleRows()
    {
        int rows = 0;
        for (TQMZefoPanel* row : frame_.QMZefoPanelWtr)
            rows += row->isVisibleTo(&frame_) ? 1 : 0;
        return rows;
    }

    TFrameWskazniki frame_;
};

TEST_F(InjectorSwitchesOnWire, HeaterAndPressureReleaseReportedByTheControllerCycleTheDisplay)
{
    EXPECT_EQ(VisibleRows(), static_cast<int>(Value(102)));
    EXPECT_GT(VisibleRows(), 0);

    controller_.ReportLiveFlag(Flag::HeaterWorking, true);
    controller_.ReportPressureRelease(true);
    ASSERT_NO_FATAL_FAILURE(Report());
    ASSERT_EQ(Value(225), 1.0);
    ASSERT_EQ(Value(1340), 1.0);
    EXPECT_EQ(Blink(), Mode::Heater);
    EXPECT_EQ(Blink(), Mode::PressureRelease);
    EXPECT_EQ(Blink(), Mode::Normal);

    controller_.ReportLiveFlag(Flag::HeaterWorking, false);
    ASSERT_NO_FATAL_FAILURE(Report());
    EXPECT_EQ(Blink(), Mode::PressureRelease);
    EXPECT_EQ(Blink(), Mode::Normal);

    controller_.ReportPressureRelease(false);
    ASSERT_NO_FATAL_FAILURE(Report());
    EXPECT_EQ(Blink(), Mode::Normal);
    EXPECT_TRUE(controller_.Simulator().TakeReports().empty());
}

} // namespace
