// The temperature correction editor against a simulated generation-2
// controller over a pseudo-terminal, on a clock the test steps.

#include "Borrowed.h"
#include "GuiKorekcjaKrzywej.h"

#include "DefinitionOnWireTestSupport.h"
#include "PortlessGen2TestSupport.h"
#include "SteppedWireTestSupport.h"
#include "ValueUnits.h"
#include "WireRequests.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The curve parameter; SetUp fills 26 bytes of it, one for each grid point.
constexpr unsigned kCurve = 1211;
constexpr unsigned kAnchors = 1215;
// CurveWrites counts the simulator's requests whose second byte is this value.
constexpr std::uint8_t kCurveWrite = 0x3F;
// Both parameters store the value + 128.
constexpr int kRawOffset = 128;

using testsupport::Borrowed;

// ClockHolder is the first base, so the manual clock is built before the OnWire base and its
// controller.
class CorrectionCurveOnWire : protected gentest::ClockHolder<zefo::ManualClock>,
                              public gentest::OnWire<TZefo_v2, zefo::Gen2Controller> {
protected:
    CorrectionCurveOnWire() : ClockHolder(50000u) {}
    // The unit system is process-wide, so it is put back to metric here; without this, an imperial
    // test would carry Fahrenheit into the tests after it.
    ~CorrectionCurveOnWire() override { TValueUnits::SetGuiUnitSystemMetric(); }

    void SetUp() override
    {
        gentest::OnWire<TZefo_v2, zefo::Gen2Controller>::SetUp();
        // Raw 128 puts every curve point at 0, and raw 0 puts every anchor at -128, which holds no
        // point, so the editor starts with a flat curve and no free anchors.
        for (int i = 0; i < 26; ++i)
            controller_.SetSetting(kCurve, static_cast<std::uint8_t>(kRawOffset), static_cast<std::size_t>(i));
        for (int k = 0; k < 5; ++k)
            controller_.SetSetting(kAnchors, 0, static_cast<std::size_t>(k));
        controller_.StartThread();
        ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
        editor_.SetVirtualZefo(Borrowed(zefo_));
        Cycle();
    }
    void Cycle()
    {
        RunOnce();
        editor_.Process();
    }
    // Steps the manual clock through ms milliseconds with a Cycle at each step; the test stops if
    // the helper reports failure.
    void Run(std::uint32_t ms) { ASSERT_TRUE(maptest::RunOnSteppedClock(*clock_, zefo_, ms, [this] { Cycle(); })); }
    // Runs past the write delay.
    void Settle() { Run(1100); }
    // The controller's settings are read again, as at a connection.
    void Reread()
    {
        // The all-settings request is sent here, so a value changed on the simulator with
        // SetSetting reaches the editor as a fresh load.
        zefo_.FindPacket(zefo::request::AllSettings)->Send();
        Settle();
    }
    std::size_t CurveWrites()
    {
        // A curve write is told from other requests by its command byte at index 1; requests of
        // two bytes or fewer are skipped.
        const auto requests = controller_.Simulator().Requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& request) {
            return request.size() > 2 && request[1] == kCurveWrite;
        }));
    }
    // Turns raw values back into signed units; for example, raw 136 gives 8.
    int StoredCurve(int i) { return controller_.Setting(kCurve, static_cast<std::size_t>(i)) - kRawOffset; }
    int StoredAnchor(int k) { return controller_.Setting(kAnchors, static_cast<std::size_t>(k)) - kRawOffset; }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { editor_.OnKeyDown(key, modifiers); }
    // Selects the left end, then puts a new anchor one grid step to its right.
    void InsertAnchorNextToTheLeftEnd()
    {
        Key(Qt::Key_Right, Qt::ControlModifier);
        Key(Qt::Key_Insert);
        ASSERT_NE(editor_.ActivePoint(), nullptr);
    }

    TGuiKorekcjaOdTemperatury editor_;
};

} // namespace

// The 26 points cover -30 to 95 in 5-degree steps, so the new anchor sits on grid point 1 at -25.
// Eight Up presses take point 1 from 0 to 8 while point 0 stays at 0.
TEST_F(CorrectionCurveOnWire, ABurstOfKeysWritesTheCurveOnceASecondAfterTheLastKey)
{
    InsertAnchorNextToTheLeftEnd();
    Settle(); // the anchor's own write
    const std::size_t before = CurveWrites();
    std::uint32_t lastKey = 0;
    // The presses are 100 ms apart, well inside the one-second delay, so each press restarts the
    // wait and nothing is written between them.
    for (int press = 0; press < 8; ++press) {
        Key(Qt::Key_Up);
        lastKey = clock_->NowMs();
        Run(100);
    }
    Run(850);
    ASSERT_LT(clock_->NowMs() - lastKey, 1000u) << "the program's own exchanges ran the clock past the check";
    EXPECT_EQ(CurveWrites(), before) << "written before a second after the last key";
    Settle();
    EXPECT_EQ(CurveWrites(), before + 1);
    EXPECT_EQ(StoredCurve(1), 8) << "one whole percent per level";
    EXPECT_EQ(StoredCurve(0), 0);
    EXPECT_EQ(StoredAnchor(0), -25);
}

TEST_F(CorrectionCurveOnWire, UpAndDownRestartOnlyTheCurveTimerSidewaysMovesOnlyTheAnchorTimer)
{
    InsertAnchorNextToTheLeftEnd();
    Settle();
    struct Case {
        const char* what;
        int key;
        bool curve;
        bool anchors;
    };
    const Case cases[] = {
        {"up", Qt::Key_Up, true, false},
        {"down", Qt::Key_Down, true, false},
        {"right", Qt::Key_Right, false, true},
        {"left", Qt::Key_Left, false, true},
        {"insert", Qt::Key_Insert, false, true},
        {"delete", Qt::Key_Delete, false, true},
    };
    // Delete or Insert can leave nothing selected; a new anchor is then put beside the left end so
    // that the next key has something to move.
    for (const Case& c : cases) {
        Key(c.key);
        EXPECT_EQ(editor_.CurveTimer().GetEnabled(), c.curve) << c.what;
        EXPECT_EQ(editor_.AnchorTimer().GetEnabled(), c.anchors) << c.what;
        Settle();
        if (!editor_.ActivePoint())
            InsertAnchorNextToTheLeftEnd(), Settle();
    }
}

// In Fahrenheit the axis runs from -22 to 203 in 9-degree steps, which is -30 to 95 Celsius in
// 5-degree steps. The inserted anchor at -13 F is -25 C; Shift+Right moves it three steps to 14 F,
// and the controller stores -10 C.
TEST_F(CorrectionCurveOnWire, ImperialUnitsShowFahrenheitAndSendCelsius)
{
    TValueUnits::SetGuiUnitSystemImperial();
    editor_.SetVirtualZefo(Borrowed(zefo_));
    EXPECT_DOUBLE_EQ(editor_.XAxisMinimum(), -22.0);
    EXPECT_DOUBLE_EQ(editor_.XAxisMaximum(), 203.0);
    EXPECT_DOUBLE_EQ(editor_.Line().GetXStep(), 9.0);
    InsertAnchorNextToTheLeftEnd();
    EXPECT_DOUBLE_EQ(editor_.ActivePoint()->GetX(), -13.0);
    Key(Qt::Key_Right, Qt::ShiftModifier); // three steps: 14 F
    Settle();
    EXPECT_EQ(StoredAnchor(0), -10);
    for (int k = 1; k < 5; ++k)
        EXPECT_EQ(StoredAnchor(k), -128) << "free anchor " << k;
}

TEST_F(CorrectionCurveOnWire, AnAnchorLoadedFromTheControllerIsShownInTheProgramsUnits)
{
    TValueUnits::SetGuiUnitSystemImperial();
    editor_.SetVirtualZefo(Borrowed(zefo_));
    // Controller slot 1 at raw 148 is 20 C, which the editor shows on its anchor 3 as 68 F.
    controller_.SetSetting(kAnchors, static_cast<std::uint8_t>(kRawOffset + 20), 1);
    Reread();
    EXPECT_TRUE(editor_.Anchor(3).IsAttached());
    EXPECT_DOUBLE_EQ(editor_.Anchor(3).GetX(), 68.0);
    EXPECT_FALSE(editor_.Anchor(2).IsAttached()) << "-128 holds no point";
    EXPECT_FALSE(editor_.AnchorTimer().GetEnabled()) << "a load is not written back";
}

TEST_F(CorrectionCurveOnWire, AValueBeyondTheRangeIsShownAtItsEdgeAndWrittenBackThereAfterAnEdit)
{
    // Raw 198 is 70, beyond the range, so it is shown as 50. Down with nothing selected lowers the
    // whole curve by one, so the edge point is written as 49 and the flat points as -1.
    controller_.SetSetting(kCurve, static_cast<std::uint8_t>(kRawOffset + 70), 25);
    Reread();
    EXPECT_DOUBLE_EQ(editor_.Line().GetValue(25), 50.0);
    EXPECT_FALSE(editor_.CurveTimer().GetEnabled());
    Key(Qt::Key_Up); // nothing selected: the whole curve would leave the range
    EXPECT_FALSE(editor_.CurveTimer().GetEnabled());
    Key(Qt::Key_Down);
    Settle();
    EXPECT_EQ(StoredCurve(25), 49);
    EXPECT_EQ(StoredCurve(0), -1);
}

TEST_F(CorrectionCurveOnWire, AnEditPendingWhenAnotherControllerIsBoundIsDropped)
{
    InsertAnchorNextToTheLeftEnd();
    Settle();
    const std::size_t before = CurveWrites();
    Key(Qt::Key_Up);
    Key(Qt::Key_Right);
    // Binding another controller stops both timers, so neither the old controller nor the new one
    // gets the pending edit.
    auto other = std::make_shared<gentest::PortlessGen2>();
    editor_.SetVirtualZefo(other);
    EXPECT_FALSE(editor_.CurveTimer().GetEnabled());
    EXPECT_FALSE(editor_.AnchorTimer().GetEnabled());
    Settle();
    EXPECT_EQ(CurveWrites(), before);
    EXPECT_FALSE(other->Scalar(kCurve).IsWriteRequested());
    EXPECT_FALSE(other->Scalar(kAnchors).IsWriteRequested());
}
