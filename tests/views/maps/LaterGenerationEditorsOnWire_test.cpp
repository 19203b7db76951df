// The pressure correction curve against the simulated generation-8 controller,
// the lambda-emulation map and the injection sequence against the simulated
// generation-11 one, over a pseudo-terminal, on a clock the test steps.

#include "Borrowed.h"
#include "FrameSekwencjaWtrysku.h"
#include "GuiKorekcjaKrzywej.h"
#include "GuiMapaEmulacjiLambda.h"
#include "InputEvents.h"

#include "DefinitionOnWireTestSupport.h"
#include "Gen11Controller.h"
#include "Gen8Controller.h"
#include "SerializacjaDanych.h"
#include "SteppedWireTestSupport.h"
#include "WireRequests.h"
#include "Zefo_v11.h"
#include "Zefo_v8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

using zefo::maps::TGridSelection;
using Lambda = zefo::maps::TGuiMapaEmulacjiLambda;

namespace {

using testsupport::Borrowed;

// A definition of generation Z on the line to its simulated controller C,
// refreshed together with one editor.
template <typename Z, typename C, typename Editor>
class EditorOnWire : protected gentest::ClockHolder<zefo::ManualClock>, public gentest::OnWire<Z, C> {
protected:
    EditorOnWire() : gentest::ClockHolder<zefo::ManualClock>(50000u) {}

    void Start()
    {
        this->controller_.StartThread();
        ReadAllSettings();
        editor_.SetVirtualZefo(Borrowed(this->zefo_));
        Cycle();
    }
    void Cycle()
    {
        this->RunOnce();
        editor_.Process();
    }
    void Run(std::uint32_t ms)
    {
        ASSERT_TRUE(maptest::RunOnSteppedClock(*this->clock_, this->zefo_, ms, [this] { Cycle(); }));
    }
    void ReadAllSettings()
    {
        TVZTransmissionCombinedPacket_v2& read = *this->zefo_.FindPacket(zefo::request::AllSettings);
        read.Send();
        Run(10);
        ASSERT_TRUE(read.WasSuccessful());
    }
    // Runs past the one-second write delay.
    void Settle() { Run(1100); }

    Editor editor_;
};

constexpr unsigned kPressureCurve = 1216;
constexpr unsigned kPressureAnchors = 1217;
constexpr std::uint8_t kPressureWrite = 0x73;
constexpr int kPressureZeroRaw = 128; // 0 %, 0.78125 % a step

class PressureCurveOnWire : public EditorOnWire<TZefo_v8, zefo::Gen8Controller, TGuiKorekcjaOdCisnienia> {
protected:
    void SetUp() override
    {
        EditorOnWire::SetUp();
        for (std::size_t k = 0; k < 10; ++k)
            controller_.SetSetting(kPressureAnchors, 0, k); // every anchor free
        Start();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { editor_.OnKeyDown(key, modifiers); }
    // An anchor four grid steps (0.08 bar) right of the left end, selected.
    void InsertAnchor()
    {
        Key(Qt::Key_Right, Qt::ControlModifier);
        Key(Qt::Key_Insert);
        ASSERT_NE(editor_.ActivePoint(), nullptr);
        Settle();
    }
    int StoredCurve(std::size_t i) { return controller_.Setting(kPressureCurve, i); }
};

TEST_F(PressureCurveOnWire, ABurstOfKeysWritesTheCurveOnceASecondAfterTheLastKey)
{
    InsertAnchor();
    EXPECT_EQ(controller_.Setting(kPressureAnchors, 0), 29) << "0.58 bar in 0.02 bar steps";
    const std::size_t before = Requests(kPressureWrite);
    for (int press = 0; press < 8; ++press) {
        Key(Qt::Key_Up);
        Run(100);
    }
    Run(700);
    EXPECT_EQ(Requests(kPressureWrite), before) << "written before a second after the last key";
    Settle();
    EXPECT_EQ(Requests(kPressureWrite), before + 1);
    EXPECT_EQ(StoredCurve(4), kPressureZeroRaw + 10) << "8 % is 10.24 steps of 0.78125 %";
    EXPECT_EQ(StoredCurve(0), kPressureZeroRaw);
    EXPECT_EQ(StoredCurve(125), kPressureZeroRaw);
}

TEST_F(PressureCurveOnWire, AnEditPendingAtAReattachIsDroppedAndTheControllersCurveShown)
{
    InsertAnchor();
    const std::size_t before = Requests(kPressureWrite);
    Key(Qt::Key_Up);
    Key(Qt::Key_Right);
    ASSERT_GT(editor_.Line().GetValue(4), 0.0);
    editor_.SetVirtualZefo(Borrowed(zefo_));
    Settle();
    EXPECT_EQ(Requests(kPressureWrite), before);
    EXPECT_EQ(StoredCurve(4), kPressureZeroRaw);
    EXPECT_DOUBLE_EQ(editor_.Line().GetValue(4), 0.0) << "the screen shows what the controller holds";
}

constexpr unsigned kLambdaMap = 905;
constexpr std::uint8_t kLambdaMapWrite = 0xB4;

class LambdaMapOnWire : public EditorOnWire<TZefo_v11, zefo::Gen11Controller, Lambda> {
protected:
    void SetUp() override
    {
        EditorOnWire::SetUp();
        for (std::size_t i = 0; i < Gen11Controller::kLambdaMapSize; ++i)
            controller_.SetSetting(kLambdaMap, 64, i); // 25 %
        controller_.SetSetting(kLambdaMap, 255, 0);    // 0 rpm, 0 ms: grid cell (1, 12)
        Start();
        Reread();
    }
    using Gen11Controller = zefo::Gen11Controller;
    void Reread()
    {
        zefo_.Packet({0xF0, 0xB5, 0x00}).Send();
        Settle();
    }
};

TEST_F(LambdaMapOnWire, TheMapIsLoadedInPercentOfTheHighestLevel)
{
    EXPECT_DOUBLE_EQ(editor_.Map().GetPoint(0, 0)->GetY(), 99.609375);
    EXPECT_EQ(editor_.CellText(1, 12), "99,6");
    EXPECT_EQ(editor_.CellText(2, 12), "25,0");
}

TEST_F(LambdaMapOnWire, AnEditIsWrittenAsPercentOverEightyAndItsEchoIsNotLoadedOverANewerEdit)
{
    TGridSelection cell{2, 12, 2, 12}; // map point 1
    const std::size_t before = Requests(kLambdaMapWrite);
    ASSERT_TRUE(editor_.OnKeyDown(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, cell));
    ASSERT_DOUBLE_EQ(editor_.Map().GetPoint(1, 0)->GetY(), 33.0);
    Settle();
    EXPECT_EQ(Requests(kLambdaMapWrite), before + 1);
    // 33 % of 1.25 in steps of 1.25/256.
    EXPECT_EQ(controller_.Setting(kLambdaMap, 1), 84);
    EXPECT_EQ(controller_.Setting(kLambdaMap, 0), 255);

    // An edit made while the write's echo is on its way survives it.
    TGridSelection far{10, 5, 10, 5}; // map column 9, row 7: point 100
    ASSERT_TRUE(editor_.OnKeyDown(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, far));
    zefo_.Packet({0xF0, 0xB5, 0x00}).Send();
    Run(200);
    EXPECT_DOUBLE_EQ(editor_.Map().GetPoint(9, 7)->GetY(), 33.0) << "the echo replaced a newer edit";
    Settle();
    EXPECT_EQ(controller_.Setting(kLambdaMap, 100), 84);
}

} // namespace

namespace {

TEST_F(LambdaMapOnWire, AnEditPendingAtAReattachIsDroppedAndTheControllersMapShown)
{
    TGridSelection cell{2, 12, 2, 12};
    const std::size_t before = Requests(kLambdaMapWrite);
    ASSERT_TRUE(editor_.OnKeyDown(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, cell));
    editor_.SetVirtualZefo(Borrowed(zefo_));
    Settle();
    EXPECT_EQ(Requests(kLambdaMapWrite), before);
    EXPECT_EQ(editor_.CellText(2, 12), "25,0");
}

} // namespace

namespace {

constexpr unsigned kSequence = 2240;
constexpr unsigned kCylinderCount = 48;
constexpr std::uint8_t kSequenceWrite = 0x81;

// The sequence editor's cells and the sequence the simulated controller
// holds, over a fixture with `controller_` and `editor_`.
template <typename Fixture>
class SequenceEditorSteps : public Fixture {
protected:
    void Click(int column, int row)
    {
        ASSERT_TRUE(testinput::ShowActive(this->editor_));
        testinput::Click(*this->editor_.Cell(column, row));
    }
    std::vector<int> StoredSequence()
    {
        return {this->controller_.Setting(kSequence, 0), this->controller_.Setting(kSequence, 1),
                this->controller_.Setting(kSequence, 2)};
    }
    void StoreSequence(const std::array<std::uint8_t, 3>& raw)
    {
        for (std::size_t i = 0; i < raw.size(); ++i)
            this->controller_.SetSetting(kSequence, raw[i], i);
    }
    bool ShowsChecked(const std::vector<std::pair<int, int>>& cells)
    {
        return std::all_of(cells.begin(), cells.end(), [this](const auto& cell) {
            return this->editor_.Cell(cell.first, cell.second)->IsChecked();
        });
    }
};

class SequenceOnWire
    : public SequenceEditorSteps<EditorOnWire<TZefo_v11, zefo::Gen11Controller, TFrameSekwencjaWtrysku>> {
protected:
    void SetUp() override
    {
        EditorOnWire::SetUp();
        PrepareController();
        Start();
        // The cylinder count comes with the bootloader's information.
        TVZTransmissionCombinedPacket_v2& info = *zefo_.FindPacket(zefo::request::BootloaderInfo);
        info.Send();
        Run(10);
        ASSERT_TRUE(info.WasSuccessful());
    }
    // Eight cylinders; the sequence in force is the simulator's identity.
    virtual void PrepareController() { controller_.SetSetting(kCylinderCount, 8); }
    // Moves the checks of rows 1 and 2 from the diagonal to each other's
    // column: cylinders 1 and 2 swap places in the sequence.
    void SwapTheFirstTwoCylinders()
    {
        Click(1, 1);
        Click(2, 2);
        Click(2, 1);
        Click(1, 2);
        Settle();
    }
};

TEST_F(SequenceOnWire, TheClickThatCompletesTheGridWritesTheSequenceOnce)
{
    ASSERT_EQ(StoredSequence(), (std::vector<int>{0x88, 0xC6, 0xFA})) << "0 to 7, three bits each, position 0 lowest";
    ASSERT_TRUE(editor_.Cell(8, 8)->isEnabled()) << "eight cylinders: every position counts";
    const std::size_t before = Requests(kSequenceWrite);
    Click(3, 3);
    Click(5, 5);
    Click(5, 3);
    Settle();
    EXPECT_EQ(Requests(kSequenceWrite), before) << "an incomplete grid is not sent";
    Click(3, 5);
    Settle();
    EXPECT_EQ(Requests(kSequenceWrite), before + 1);
    EXPECT_EQ(StoredSequence(), (std::vector<int>{0x08, 0xA7, 0xFA})) << "0, 1, 4, 3, 2, 5, 6, 7";
}

// Four cylinders, with positions 4 to 7 stored as 4, 5, 4, 5: numbers that
// repeat apart where no cylinder is, which the encoding replaces by the
// positions' own numbers.
class FourCylinderSequenceOnWire : public SequenceOnWire {
protected:
    void PrepareController() override
    {
        controller_.SetSetting(kCylinderCount, 4);
        StoreSequence({0x88, 0xC6, 0xB2}); // 0, 1, 2, 3, 4, 5, 4, 5
    }
};

TEST_F(FourCylinderSequenceOnWire, ACompletedGridIsWrittenWithThePositionsPastTheCylindersInOrder)
{
    ASSERT_TRUE(editor_.Cell(5, 7)->IsChecked()) << "position 6 loaded as 4";
    ASSERT_FALSE(editor_.Cell(1, 5)->isEnabled()) << "four cylinders";
    const std::size_t before = Requests(kSequenceWrite);
    SwapTheFirstTwoCylinders();
    EXPECT_EQ(Requests(kSequenceWrite), before + 1);
    EXPECT_EQ(StoredSequence(), (std::vector<int>{0x81, 0xC6, 0xFA})) << "1, 0, 2, 3, then 4, 5, 6, 7";
    EXPECT_TRUE(editor_.Cell(2, 1)->IsChecked());
    EXPECT_TRUE(editor_.Cell(1, 2)->IsChecked());
}

// Four cylinders, with positions 4 to 7 stored as 4, 4, 5, 6: every grid
// completed over them names 4 twice in a row, which the parameter refuses.
class RepeatedPastTheCylindersSequenceOnWire : public SequenceOnWire {
protected:
    void PrepareController() override
    {
        controller_.SetSetting(kCylinderCount, 4);
        StoreSequence({0x88, 0x46, 0xD6}); // 0, 1, 2, 3, 4, 4, 5, 6
    }
};

TEST_F(RepeatedPastTheCylindersSequenceOnWire, ARefusedGridIsNotSentAndKeepsTheUsersChecksUntilTheSequenceChanges)
{
    ASSERT_TRUE(ShowsChecked({{5, 5}, {5, 6}})) << "positions 4 and 5 loaded as 4";
    const std::size_t before = Requests(kSequenceWrite);
    SwapTheFirstTwoCylinders();
    EXPECT_EQ(Requests(kSequenceWrite), before) << "1, 0, 2, 3, 4, 4, 5, 6 is refused";
    EXPECT_TRUE(ShowsChecked({{2, 1}, {1, 2}})) << "the user's checks stay";

    ReadAllSettings(); // the controller's image again, unchanged
    Settle();
    EXPECT_TRUE(ShowsChecked({{2, 1}, {1, 2}})) << "a refresh that changes nothing keeps them";
    EXPECT_FALSE(editor_.Cell(1, 1)->IsChecked());

    StoreSequence({0x88, 0xC6, 0xFA}); // 0 to 7
    ReadAllSettings();
    Settle();
    EXPECT_TRUE(ShowsChecked({{1, 1}, {2, 2}, {6, 6}})) << "a changed sequence is loaded";
    EXPECT_FALSE(editor_.Cell(2, 1)->IsChecked());
    EXPECT_EQ(Requests(kSequenceWrite), before);
}

// The editor on the line to a four-cylinder controller, on the process's own
// clock: loading a settings file waits for the controller's image as the
// program does. Each step refreshes the editor and then runs the definition's
// step, as the program's tick does, so the editor also sees what changed
// between two steps (a load).
class SequenceEditorOnWire : public gentest::OnWire<TZefo_v11, zefo::Gen11Controller> {
protected:
    void SetUp() override
    {
        OnWire::SetUp();
        controller_.SetSetting(kCylinderCount, 4);
        controller_.StartThread();
        ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
        ASSERT_TRUE(Exchange(*zefo_.FindPacket(zefo::request::BootloaderInfo)));
        editor_.SetVirtualZefo(Borrowed(zefo_));
        RunOnce();
        ASSERT_EQ(Value(kCylinderCount), 4.0);
    }
    void RunOnce() override
    {
        editor_.Process();
        OnWire::RunOnce();
    }

    TFrameSekwencjaWtrysku editor_;
};

class SequenceFromAFileOnWire : public SequenceEditorSteps<SequenceEditorOnWire> {
protected:
    // The sequence the last settings write (F0 1A) carried.
    std::vector<int> SequenceInLastSettingsWrite()
    {
        constexpr std::size_t kSequenceInSettingsWrite = 1233;
        const std::vector<std::uint8_t> write = LastRequest(0x1A);
        if (write.size() < kSequenceInSettingsWrite + 3)
            return {};
        return {write.begin() + kSequenceInSettingsWrite, write.begin() + kSequenceInSettingsWrite + 3};
    }
};

// Settings saved while the controller held 1, 0, 2, 3, 4, 4, 5, 6, loaded
// after it took another sequence: the load's settings write gives it the
// file's order of the four cylinders and the positions past them at their own
// numbers, the editor shows what it got, and a grid completed over that is
// written.
TEST_F(SequenceFromAFileOnWire, TheLoadedSequenceIsWrittenTidiedShownSoAndAGridCompletedOverItIsSent)
{
    StoreSequence({0x81, 0x46, 0xD6}); // 1, 0, 2, 3, 4, 4, 5, 6
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    TSerializacjaDanych file;
    zefo_.GetKontrolerZefo()->SaveSettings(file);
    StoreSequence({0x53, 0xC0, 0xFA}); // 3, 2, 1, 0, 4, 5, 6, 7
    ASSERT_NO_FATAL_FAILURE(LoadSettingsFile(file));

    EXPECT_EQ(SequenceInLastSettingsWrite(), (std::vector<int>{0x81, 0xC6, 0xFA})) << "1, 0, 2, 3, then 4, 5, 6, 7";
    EXPECT_EQ(StoredSequence(), (std::vector<int>{0x81, 0xC6, 0xFA}));
    EXPECT_TRUE(ShowsChecked({{2, 1}, {1, 2}, {3, 3}, {4, 4}})) << "the file's order of the four cylinders";
    EXPECT_TRUE(ShowsChecked({{5, 5}, {6, 6}, {7, 7}, {8, 8}})) << "the greyed rows as the controller got them";
    EXPECT_FALSE(editor_.Cell(5, 6)->IsChecked());

    // Cylinders 1 and 2 back in their own places.
    const std::size_t before = Requests(kSequenceWrite);
    Click(2, 1);
    Click(1, 2);
    Click(1, 1);
    Click(2, 2);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Requests(kSequenceWrite), before + 1);
    EXPECT_EQ(StoredSequence(), (std::vector<int>{0x88, 0xC6, 0xFA})) << "0 to 7";
}

} // namespace
