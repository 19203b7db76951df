// Generation 8 against its simulated controller over a pseudo-terminal: the
// full read, the reads after each settings image, the gas injection-time
// limit laid out for the firmware, the petrol-map check before the 3D
// adaptation, the poll's third step and the release pressure written when
// the working pressure arrives.

#include "DefinitionOnWireTestSupport.h"

#include "DialogBox.h"
#include "Gen8Controller.h"
#include "KontrolerZefo_v8.h"
#include "RecordingPresenter.h"
#include "VZParBits.h"
#include "Zefo_v8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

using Heads = std::vector<std::vector<std::uint8_t>>;

// The shared dialog box for one test; the one before it afterwards.
class DialogBoxInstalled {
public:
    explicit DialogBoxInstalled(std::shared_ptr<TDialogBox> box) : previous_(std::exchange(DialogBox, std::move(box))) {}
    ~DialogBoxInstalled() { DialogBox = std::move(previous_); }
    DialogBoxInstalled(const DialogBoxInstalled&) = delete;
    DialogBoxInstalled& operator=(const DialogBoxInstalled&) = delete;

private:
    std::shared_ptr<TDialogBox> previous_;
};

class Gen8Wire : public gentest::OnWire<TZefo_v8, zefo::Gen8Controller> {
protected:
    TKontrolerZefo_v8& Kontroler() { return *zefo_.GetKontrolerV8(); }
    // The simulated hardware type has no VLM2, which holds the 3D adaptation
    // switch off.
    void AllowAdaptation3D() { dynamic_cast<TVZPar_template1BitParam&>(Param(1232)).EnableForcedValue(0); }
    // The switch, then the option-flag read that checks the petrol map and
    // what its answer sets off.
    void SwitchAdaptation3DOnAndAwaitTheCheck()
    {
        Param(1232).SetValue(1);
        ASSERT_TRUE(RunUntilIdle());
        RunOnce();
        ASSERT_TRUE(RunUntilIdle());
        RunOnce();
    }
    // The requests from `from` on whose command byte is `command`, whole.
    std::vector<std::vector<std::uint8_t>> RequestsOf(std::uint8_t command, std::size_t from)
    {
        std::vector<std::vector<std::uint8_t>> found;
        const auto requests = controller_.Simulator().Requests();
        for (std::size_t i = from; i < requests.size(); ++i) {
            if (requests[i].size() > 1 && requests[i][1] == command)
                found.push_back(requests[i]);
        }
        return found;
    }
};

TEST_F(Gen8Wire, AFullReadBringsTheGeneration8SettingsAndTheLimitGoesOutForTheFirmware)
{
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    RunOnce();
    EXPECT_DOUBLE_EQ(Value(41), 8);
    EXPECT_EQ(Param(823).GetRawByte(0), 23);
    EXPECT_NEAR(Value(194), 0.98, 1e-9);
    EXPECT_NEAR(Value(2200), 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(Value(2202), 3000);
    EXPECT_DOUBLE_EQ(Value(1400), 1);
    EXPECT_NEAR(Param(1216).GetValueAt(125), 0.0, 1e-9);

    // Firmware 8.7, known from the connection's first image: the limit's
    // request carries all three settings.
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x0C, 0x00})));
    ASSERT_TRUE(RunUntilIdle());
    Param(2202).SetValue(4500);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(controller_.Setting(2202), 45);
    EXPECT_EQ(controller_.Setting(2200), 50);

    Param(825).SetValue(1);
    Param(1216).SetValueAt(3, 10.0);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(controller_.SettingBit(825));
    EXPECT_EQ(controller_.Setting(1216, 3), 141);
}

TEST_F(Gen8Wire, EachSettingsImageIsFollowedByTheGeneration8Reads)
{
    controller_.SetAvailableCurves({0x01, 0x00, 0x00, 0x00, 0x80});
    controller_.StartThread();
    const std::size_t before = RequestCount();
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x0C, 0x00})));
    ASSERT_TRUE(RunUntilIdle());
    RunOnce();
    Heads heads = RequestHeads(before, 3);
    // The image's working pressure also has the release pressure written.
    std::erase_if(heads, [](const auto& head) { return head[1] == 0x61; });
    ASSERT_GE(heads.size(), 7u);
    EXPECT_EQ(heads[0], (std::vector<std::uint8_t>{0xF0, 0x0C, 0x01})) << "the first image read sends 0x01";
    EXPECT_EQ(heads[1], (std::vector<std::uint8_t>{0xF0, 0x76, 0x00}));
    EXPECT_EQ(heads.back(), (std::vector<std::uint8_t>{0xF0, 0x79, 0x01}));
    for (int index = 0; index < 40; ++index)
        EXPECT_EQ(Kontroler().IsInjectorCurveAvailable(index), index == 0 || index == 39) << index;
}

TEST_F(Gen8Wire, AnInjectorCodeNoLongerListedShowsItsSuccessorFromTheCalibrationAbortReply)
{
    controller_.SetSetting(112, 14);
    controller_.StartThread();
    const std::size_t before = RequestCount();
    // The abort is answered with the settings image.
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x05, 0x00})));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Param(112).GetRawByte(0), 27);
    EXPECT_DOUBLE_EQ(Value(112), 27);
    for (const auto& head : RequestHeads(before, 2))
        EXPECT_NE(head, (std::vector<std::uint8_t>{0xF0, 0x0E})) << "the type is not written back";
    EXPECT_EQ(controller_.Setting(112), 14);
}

TEST_F(Gen8Wire, TheLimitCarriesNoDataBeforeFirmware8_6)
{
    controller_.SetFirmware(8, 5);
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    RunOnce();
    const std::size_t before = RequestCount();
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x7B})));
    EXPECT_EQ(RequestHeads(before, 8), (Heads{{0xF0, 0x7B, 0x6B}}));
    EXPECT_FALSE(zefo_.HasParameter(2200));
}

TEST_F(Gen8Wire, The3DAdaptationStartsOnlyOnAValidPetrolMap)
{
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    RunOnce();
    gentest::EventCounter switchedOn;
    Kontroler().Adaptation3DSwitchedEvent.Add(&switchedOn, &gentest::EventCounter::Count);

    AllowAdaptation3D();
    std::size_t before = RequestCount();
    Param(1232).SetValue(1);
    ASSERT_TRUE(RunUntilIdle());
    RunOnce();
    ASSERT_TRUE(RunUntilIdle());
    Heads heads = RequestHeads(before, 3);
    EXPECT_EQ(std::count(heads.begin(), heads.end(), std::vector<std::uint8_t>{0xF0, 0x7A, 0x00}), 1);
    EXPECT_EQ(switchedOn.count, 1);

    // Marked invalid: without a yes the adaptation goes off again.
    Param(1232).SetValue(0);
    ASSERT_TRUE(RunUntilIdle());
    controller_.SetSettingBit(831, true);
    const int clears = controller_.MapClears();
    ASSERT_NO_FATAL_FAILURE(SwitchAdaptation3DOnAndAwaitTheCheck());
    EXPECT_EQ(switchedOn.count, 1);
    EXPECT_DOUBLE_EQ(Value(1232), 0);
    EXPECT_FALSE(controller_.SettingBit(1232));
    EXPECT_EQ(controller_.MapClears(), clears);
    Kontroler().Adaptation3DSwitchedEvent.Remove(&switchedOn, &gentest::EventCounter::Count);
}

// The question comes by itself once the controller's flags arrive, a moment
// after the fitter's switch: a key pressed right away answers it with its
// default, which must keep the collected petrol map.
TEST_F(Gen8Wire, TheQuestionToClearAnInvalidPetrolMapOpensOnNo)
{
    const auto presenter = std::make_shared<apptest::RecordingPresenter>(QString(), [](std::uint32_t style) {
        return (style & zefo::mb::DefaultButtonMask) == zefo::mb::DefaultButton2 ? zefo::mb::IdNo : zefo::mb::IdYes;
    });
    const DialogBoxInstalled installed(std::make_shared<TDialogBox>(presenter));
    controller_.SetSettingBit(831, true);
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    RunOnce();
    AllowAdaptation3D();
    const int clears = controller_.MapClears();
    ASSERT_NO_FATAL_FAILURE(SwitchAdaptation3DOnAndAwaitTheCheck());
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(presenter->boxes[0].style & zefo::mb::ButtonsMask, zefo::mb::YesNo);
    EXPECT_EQ(controller_.MapClears(), clears);
    EXPECT_FALSE(controller_.SettingBit(1232));
}

TEST_F(Gen8Wire, ThePollReadsTheLockMapAsItsThirdStep)
{
    controller_.SetFirmware(8, 4); // no option-flag check in between
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    RunOnce();
    AllowAdaptation3D();
    Param(1232).SetValue(1);
    ASSERT_TRUE(RunUntilIdle());
    RunOnce();
    ASSERT_TRUE(RunUntilIdle());
    const std::size_t before = RequestCount();
    for (int tick = 0; tick < 4; ++tick) {
        Kontroler().PollAdaptationData();
        ASSERT_TRUE(RunUntilIdle());
    }
    const std::vector<std::uint8_t> corrections{0xF0, 0x5D};
    const std::vector<std::uint8_t> limits{0xF0, 0x69};
    const std::vector<std::uint8_t> locks{0xF0, 0x5E};
    EXPECT_EQ(RequestHeads(before, 2), (Heads{corrections, limits, locks, corrections}));
}

TEST_F(Gen8Wire, TheWorkingPressureOfTheSettingsImageRaisesTheReleasePressureOnTheController)
{
    // Working pressure 1.8 bar (raw = bar / 0.01); the release pressure at
    // 2.0 bar (raw = (bar - 1.5) / 0.01), switched on.
    controller_.SetSetting(106, 180);
    controller_.SetSetting(1320, 50);
    controller_.StartThread();
    const std::size_t before = RequestCount();
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x0C, 0x00})));
    ASSERT_TRUE(RunUntilIdle());
    RunOnce();
    ASSERT_TRUE(RunUntilIdle());
    // At least 1.25 x 1.8 = 2.25 bar: raw 75 (0x4B), checksum 0xF0 + 0x61 + 0x4B.
    EXPECT_EQ(RequestsOf(0x61, before), (Heads{{0xF0, 0x61, 0x4B, 0x9C}}));
    EXPECT_EQ(controller_.Setting(1320), 75);
    EXPECT_NEAR(Value(1320), 2.25, 1e-9);

    // The same image again changes nothing, and nothing is written.
    const std::size_t again = RequestCount();
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x0C, 0x00})));
    ASSERT_TRUE(RunUntilIdle());
    RunOnce();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(RequestsOf(0x61, again), Heads{});
}

} // namespace
