// The map chart frame attached to a simulated generation-2 controller over a
// pseudo-terminal, on a clock the test steps: the clear buttons and the
// write-backs as the controller sees them.

#include "DefinitionOnWireTestSupport.h"
#include "SteppedWireTestSupport.h"
#include "RecordingPresenter.h"

#include "DialogBox.h"
#include "FrameWykresMap.h"
#include "GuiWykresMap.h"
#include "MapChart.h"
#include "MapKeyCatcher.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::uint8_t kClearMap = 0x2A;
constexpr std::uint8_t kPetrol = 0x01;
constexpr std::uint8_t kGas = 0x02;
constexpr std::uint8_t kCorrectionMapWrite = 0x3E;

// On the program clock C: the steady clock where the link's own pacing is
// to run, a stepped one where the write-back countdowns are.
template <class C>
class MapChartOnWireWith : protected gentest::ClockHolder<C>, public gentest::OnWire<TZefo_v2, zefo::Gen2Controller> {
protected:
    using OnWire = gentest::OnWire<TZefo_v2, zefo::Gen2Controller>;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OnWire::SetUp());
        controller_.StartThread();
        ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
        DialogBox = std::make_shared<TDialogBox>(presenter_);
        frame_.resize(800, 480);
        frame_.show();
        frame_.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo_));
        // As the application does after an attach: every parameter reports
        // itself once.
        zefo_.Refresh();
        Gui().Process();
    }
    void TearDown() override
    {
        DialogBox.reset();
        OnWire::TearDown();
    }
    ~MapChartOnWireWith() override { GuiWykresMap.reset(); }

    TGuiWykresMap& Gui() { return *GuiWykresMap; }
    // One refresh of the program: the link, the definition, then the chart.
    void Cycle()
    {
        RunOnce();
        Gui().Process();
    }
    // Refreshes until the link has nothing left to send or await.
    void Settle()
    {
        ASSERT_TRUE(this->RunUntil([this] {
            Cycle();
            return !zefo_.GetQueue().IsBusy() && !zefo_.GetSecondQueue().IsBusy();
        }));
    }
    std::size_t Requests(std::uint8_t command, int sub = -1)
    {
        const auto requests = controller_.Simulator().Requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](const auto& request) {
            return request.size() > 2 && request[1] == command && (sub < 0 || request[2] == sub);
        }));
    }
    // A collected point on both maps, drawn as the live refresh draws it.
    void ShowCollectedPoints()
    {
        for (zefo::maps::TCollectedMapCurve* curve : {&Gui().petrolCurve, &Gui().gasCurve}) {
            curve->times[40] = 3.4;
            curve->pressures[40] = 40.0;
        }
        Gui().DrawMapPoints(Gui().WykresMapaBenz, Gui().petrolCurve.MapPoints(0.0));
        Gui().DrawMapPoints(Gui().WykresMapaGaz, Gui().gasCurve.MapPoints(0.0));
    }

    std::shared_ptr<apptest::RecordingPresenter> presenter_ =
        std::make_shared<apptest::RecordingPresenter>(QString(), [](std::uint32_t) { return zefo::mb::IdNo; });
    TFrameWykresMap frame_;
};

using MapChartOnWire = MapChartOnWireWith<zefo::SteadyClock>;

class MapChartOnWireSteppedClock : public MapChartOnWireWith<zefo::ManualClock> {
protected:
    void Run(std::uint32_t ms) { ASSERT_TRUE(maptest::RunOnSteppedClock(*clock_, zefo_, ms, [this] { Cycle(); })); }
    // The base's Settle would leave the program clock standing while the line waits.
    void Settle() { ASSERT_TRUE(maptest::SettleOnSteppedClock(*clock_, zefo_, [this] { Cycle(); })); }
};

} // namespace

TEST_F(MapChartOnWire, ThePetrolMapEmptiesOnlyAfterTheControllerTookTheClear)
{
    ShowCollectedPoints();
    presenter_->answers = {zefo::mb::IdNo};
    Gui().OnClearPetrolMapClick();
    Settle();
    ASSERT_EQ(presenter_->boxes.size(), 1u);
    EXPECT_EQ(presenter_->boxes[0].style & zefo::mb::DefaultButtonMask, zefo::mb::DefaultButton2) << "No is the default";
    EXPECT_EQ(Requests(kClearMap), 0u);
    EXPECT_DOUBLE_EQ(Gui().petrolCurve.times[40], 3.4);

    presenter_->answers = {zefo::mb::IdYes};
    Gui().OnClearPetrolMapClick();
    EXPECT_DOUBLE_EQ(Gui().petrolCurve.times[40], 3.4) << "emptied before the controller answered";
    EXPECT_EQ(Gui().WykresMapaBenz->Count(), 1);
    Settle();
    EXPECT_EQ(Requests(kClearMap, kPetrol), 1u);
    EXPECT_DOUBLE_EQ(Gui().petrolCurve.times[40], 0.0);
    EXPECT_EQ(Gui().WykresMapaBenz->Count(), 0);
    EXPECT_DOUBLE_EQ(Gui().gasCurve.times[40], 3.4) << "the gas map is another map";
}

TEST_F(MapChartOnWire, AGasClearTheControllerNeverAnswersLeavesTheGasMapOnShow)
{
    ShowCollectedPoints();
    controller_.Simulator().SetSilent(true);
    presenter_->answers = {zefo::mb::IdYes};
    Gui().OnClearGasMapClick();
    Settle();
    EXPECT_GE(Requests(kClearMap, kGas), 1u);
    EXPECT_DOUBLE_EQ(Gui().gasCurve.times[40], 3.4);
    EXPECT_EQ(Gui().WykresMapaGaz->Count(), 1);

    controller_.Simulator().SetSilent(false);
    presenter_->answers = {zefo::mb::IdYes};
    Gui().OnClearGasMapClick();
    Settle();
    EXPECT_DOUBLE_EQ(Gui().gasCurve.times[40], 0.0);
    EXPECT_EQ(Gui().WykresMapaGaz->Count(), 0);
}

TEST_F(MapChartOnWireSteppedClock, AMultiplierReportDoesNotDropACorrectionEditThatWaits)
{
    Gui().correctionEditor.OnKeyDown(Qt::Key_Up, Qt::ControlModifier, false);
    Run(300);
    // A new multiplier line comes from the controller while the edit waits.
    for (std::size_t i = 0; i < 256; ++i)
        controller_.SetSetting(405, 150, i);
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    Param(405).ForceUpdate(); // the read's report of the line, as a refresh sees it
    Gui().Process();
    ASSERT_NEAR(Gui().multiplierEditor.Line().GetValue(100), 1.5, 0.006);
    Run(1200);
    Settle();
    EXPECT_GE(Requests(kCorrectionMapWrite), 1u) << "the waiting edit was dropped";
}

TEST_F(MapChartOnWire, LeavingFileModeAttachesTheLiveControllerAgain)
{
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 recording;
    recording.PetrolMapX[40] = 3.5;
    recording.PetrolMapY[40] = 40.0;
    Gui().MapsFromOscFile(recording);
    ASSERT_TRUE(Gui().fileMode);
    ASSERT_EQ(Gui().WykresMapaBenz->Count(), 1);
    EXPECT_FALSE(Gui().ChartMap->isEnabled());
    Cycle();
    EXPECT_EQ(Gui().WykresMapaBenz->Count(), 1) << "the live refresh drew over the file's map";

    Gui().LeaveOscFileMode();
    Settle();
    EXPECT_FALSE(Gui().fileMode);
    EXPECT_TRUE(Gui().ChartMap->isEnabled());
    EXPECT_TRUE(Gui().KlawiaturaWykresuMapa->isEnabled());
    EXPECT_EQ(Gui().WykresMapaBenz->Count(), 0) << "the file's map is still shown";
    EXPECT_DOUBLE_EQ(Gui().petrolCurve.times[40], 0.0);
}
