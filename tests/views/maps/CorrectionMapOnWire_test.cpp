// The correction-map editor against a simulated generation-2 controller over
// a pseudo-terminal, on a clock the test steps.

#include "CorrectionMapEditor.h"
#include "GuiKorekcjaOdObrotow.h"

#include "DefinitionOnWireTestSupport.h"
#include "SteppedWireTestSupport.h"
#include "LibLinia.h"

#include <gtest/gtest.h>

#include <algorithm>

using zefo::maps::TCorrectionMapEditor;
using zefo::maps::TGuiKorekcjaOdObrotow;

namespace {

constexpr unsigned kMap = 1210;
constexpr std::uint8_t kMapWrite = 0x3E;

class CorrectionMapOnWire : protected gentest::ClockHolder<zefo::ManualClock>,
                            public gentest::OnWire<TZefo_v2, zefo::Gen2Controller> {
protected:
    CorrectionMapOnWire() : ClockHolder(50000u) {}

    void SetUp() override
    {
        gentest::OnWire<TZefo_v2, zefo::Gen2Controller>::SetUp();
        controller_.StartThread();
        ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
        line_.SetResolutionX(256, 0.0, 25.5);
        line_.SetResolutionY(255, 0.0, 2.55);
        line_.SetValues(std::vector<double>(256, 1.0));
        editor_.Bind(zefo_);
        editor_.UpdateReferences(line_);
        Cycle();
    }
    // One refresh of the program: the link, the definition, then the editor.
    void Cycle()
    {
        RunOnce();
        editor_.PollTimer();
        editor_.Refresh();
    }
    void Run(std::uint32_t ms) { ASSERT_TRUE(maptest::RunOnSteppedClock(*clock_, zefo_, ms, [this] { Cycle(); })); }
    void Settle() { ASSERT_TRUE(maptest::SettleOnSteppedClock(*clock_, zefo_, [this] { Cycle(); })); }
    std::size_t MapWrites()
    {
        const auto requests = controller_.Simulator().Requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const std::vector<std::uint8_t>& request) {
            return request.size() > 2 && request[1] == kMapWrite;
        }));
    }

    TLibLinia line_;
    TCorrectionMapEditor editor_;
};

} // namespace

TEST_F(CorrectionMapOnWire, TwentyQuickEditsAreWrittenOnceASecondAfterTheLastAndShownAsTheControllerKeepsThem)
{
    const int cell = editor_.Map().GetCursorColumn() + TCorrectionMapEditor::kColumns * editor_.Map().GetCursorRow();
    const std::uint8_t zeroRaw = controller_.Setting(kMap, static_cast<std::size_t>(cell));
    for (int edit = 0; edit < 20; ++edit) {
        editor_.OnKeyDown(Qt::Key_Up, Qt::ControlModifier, false);
        Run(50);
    }
    Run(900);
    EXPECT_EQ(MapWrites(), 0u) << "written before a second after the last edit";
    Run(150);
    Settle();
    EXPECT_EQ(MapWrites(), 1u);
    EXPECT_FALSE(editor_.WriteTimer().GetEnabled());

    // The controller holds the edit: the edited cell at 20 %, the others as they were.
    EXPECT_EQ(controller_.Setting(kMap, static_cast<std::size_t>(cell)), Param(kMap).GetRawByte(cell));
    EXPECT_NE(controller_.Setting(kMap, static_cast<std::size_t>(cell)), zeroRaw);
    EXPECT_EQ(controller_.Setting(kMap, static_cast<std::size_t>(cell + 1)), zeroRaw);

    // 20 % lies between two steps of 0.78125 %: it went as raw 154, which
    // reads 20.3575 %, and the echo of the write shows that.
    Run(200);
    EXPECT_FALSE(editor_.IsWritePending());
    EXPECT_EQ(controller_.Setting(kMap, static_cast<std::size_t>(cell)), 154);
    EXPECT_NEAR(editor_.Map().GetPointY(cell), 154 * 0.78125 - 99.955, 1e-9);
    Run(2000);
    EXPECT_EQ(MapWrites(), 1u) << "the echo was written again";
}

TEST_F(CorrectionMapOnWire, TheRpmTablesPasteAndKeysAreEachWrittenByTheMapsEditor)
{
    TGuiKorekcjaOdObrotow table;
    table.SetMap(&editor_.Map());
    // Grid row 12 is map row 1; grid column c is map column c - 1.
    const auto cell = [](int column) { return static_cast<std::size_t>(column - 1 + TCorrectionMapEditor::kColumns); };
    const std::uint8_t zeroRaw = controller_.Setting(kMap, cell(2));

    ASSERT_TRUE(table.Paste(QStringLiteral("7\t-3\r\n"), {4, 12, 4, 12}));
    ASSERT_EQ(table.CellText(5, 12), QStringLiteral("-3"));
    Run(1100);
    Settle();
    EXPECT_EQ(MapWrites(), 1u);
    // 0.78125 % a step: 7 % is nine steps up, -3 % four down.
    EXPECT_EQ(controller_.Setting(kMap, cell(4)), zeroRaw + 9);
    EXPECT_EQ(controller_.Setting(kMap, cell(5)), zeroRaw - 4);
    EXPECT_EQ(controller_.Setting(kMap, cell(3)), zeroRaw);

    zefo::maps::TGridSelection one{2, 12, 2, 12};
    ASSERT_TRUE(table.OnKeyDown(Qt::Key_Up, Qt::ControlModifier, one, false));
    Run(1100);
    Settle();
    EXPECT_EQ(MapWrites(), 2u);
    EXPECT_EQ(controller_.Setting(kMap, cell(2)), zeroRaw + 1);
    EXPECT_EQ(controller_.Setting(kMap, cell(3)), zeroRaw) << "the box unticked: the neighbours stay";
}
