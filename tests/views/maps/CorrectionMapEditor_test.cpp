/*
 * Tests TCorrectionMapEditor: how a correction value maps to one of 27 colour levels, how a cell
 * takes its level from its corners, what keys do to the selection and the cursor, how Space finds
 * the working point, and how reports, echoes of its own write, rebinding, new axes and new
 * references meet the delayed write. The fixture binds the editor to the portless controller of
 * PortlessControllerTest and gives it a flat reference line at 1.0. Run advances that controller's
 * clock in 10 ms steps and polls the editor's write timer after each step. NewCycle, together with
 * Report or DecodeRawData, feeds the editor what the controller sends.
 */
#include "CorrectionMapEditor.h"

#include "EditableMapPoint.h"
#include "KontrolerZefo_v4.h"
#include "LibLinia.h"
#include "VirtualZefoTransmissionQueue.h"
#include "Zefo_v4.h"
#include "MapEditTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using zefo::maps::TCorrectionMapEditor;

namespace {

constexpr unsigned kCorrectionMap = 1210;
// Cell levels come back as one flat vector, row after row, each row kEditorColumns wide.
constexpr int kEditorColumns = TCorrectionMapEditor::kColumns;

class CorrectionMapEditorTest : public maptest::PortlessControllerTest {
protected:
    CorrectionMapEditorTest()
    {
        editor_.Bind(zefo_);
        // The reference line has 256 points over 0 to 25.5, all at 1.0. UpdateReferences hands
        // them to the editor, so a cell at 0 % reads back as 1.0 through GetCorrectedY.
        line_.SetResolutionX(256, 0.0, 25.5);
        line_.SetResolutionY(255, 0.0, 2.55);
        line_.SetValues(std::vector<double>(256, 1.0));
        editor_.UpdateReferences(line_);
    }

    TEditableMap_v2& Map() { return editor_.Map(); }
    double Y(int column, int row) { return Map().GetPoint(column, row)->GetY(); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool feathered = false)
    {
        editor_.OnKeyDown(key, modifiers, feathered);
    }
    void Run(std::uint32_t ms)
    {
        // The ms argument is walked in 10 ms steps with a poll after each, so a value not
        // divisible by ten is rounded up; Run(1100) polls 110 times.
        for (std::uint32_t t = 0; t < ms; t += 10) {
            Step(10);
            editor_.PollTimer();
        }
    }
    // The controller reports every cell at `raw` (0.78125 % per step from -99.955).
    void ReportMap(std::uint8_t raw) { Report(kCorrectionMap, std::vector<std::uint8_t>(338, raw)); }

    TLibLinia line_;
    TCorrectionMapEditor editor_;
};

} // namespace

// With ±50 spread over thirteen levels on each side, 0.4 rounds to 0 and stays at the middle level
// 13. 1.0 and 3.0 go one level up, 4.0 goes two, -1.0 goes one down and -4.0 two. 49.6 rounds to
// 50 and takes the top level 26, and 80 is held there.
TEST(CorrectionColourLevel, RoundsThenScalesToTheThirteenLevelsEachSide)
{
    struct Case {
        double value;
        std::int32_t index;
    };
    const Case cases[] = {{0.0, 13}, {0.4, 13}, {1.0, 14}, {3.0, 14}, {4.0, 15}, {-1.0, 12},
                          {-4.0, 11}, {50.0, 26}, {-50.0, 0}, {49.6, 26}, {80.0, 26}};
    for (const Case& c : cases)
        EXPECT_EQ(TCorrectionMapEditor::CorrectionColourLevel(c.value, 50.0, -50.0), c.index) << c.value;
}

TEST_F(CorrectionMapEditorTest, ACellTakesTheRoundedMeanLevelOfItsFourCorners)
{
    auto set = [this](int column, int row, double value) { Map().GetPoint(column, row)->SetY(value); };
    // Cell (5, 3): corners (5,3), (6,3), (5,2), (6,2), all +4 %: level +2.
    for (auto [c, r] : {std::pair {5, 3}, std::pair {6, 3}, std::pair {5, 2}, std::pair {6, 2}})
        set(c, r, 4.0);
    set(12, 6, 1.0);  // one corner of cells (12, 6), (11, 6), (12, 7), (11, 7) at level +1
    set(20, 9, -1.0); // likewise at -1
    set(3, 0, 50.0);  // row 0 carries no cell
    set(25, 12, 50.0);
    const std::vector<std::int32_t> cells = editor_.CellPaletteIndices();
    // Cell (11, 6) shares the +1 corner at (12, 6), so it also takes level 14; cell (0, 6) has all
    // its corners at 0 and stays at 13.
    auto cell = [&cells](int column, int row) { return cells[static_cast<std::size_t>(column + kEditorColumns * row)]; };
    EXPECT_EQ(cell(5, 3), 15);
    EXPECT_EQ(cell(12, 6), 14);
    EXPECT_EQ(cell(11, 6), 14);
    EXPECT_EQ(cell(20, 9), 12);
    EXPECT_EQ(cell(3, 0), 13);
    EXPECT_EQ(cell(25, 12), 13); // the last point
    EXPECT_EQ(cell(0, 6), 13);
}

TEST_F(CorrectionMapEditorTest, KeysEditTheSelectionOrMoveTheCursor)
{
    // Ctrl+Up adds 1 to the selected point and Ctrl+Shift+Up adds 10, so 1 becomes 11; the
    // feathered press also lifts (12, 6) but not (13, 6).
    Map().SetCursor(10, 6);
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Y(10, 6), 1.0);
    Key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(Y(10, 6), 11.0);
    EXPECT_DOUBLE_EQ(Y(11, 6), 0.0) << "plain editing changes the selection only";
    Key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, true);
    EXPECT_GT(Y(12, 6), 0.0) << "feathered editing reaches two cells away";
    EXPECT_DOUBLE_EQ(Y(13, 6), 0.0);
    // Ctrl with a side arrow leaves the cursor in column 10. Plain Left then Up take it to (9, 7),
    // so Up raises the row number.
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Map().GetCursorColumn(), 10);
    Key(Qt::Key_Delete);
    EXPECT_DOUBLE_EQ(Y(10, 6), 0.0);
    Key(Qt::Key_Left);
    Key(Qt::Key_Up);
    EXPECT_EQ(Map().GetCursorColumn(), 9);
    EXPECT_EQ(Map().GetCursorRow(), 7);
    ASSERT_EQ(Map().GetSelectedPoints().size(), 1u);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Map().GetSelectedPoints().size(), 2u);
    EXPECT_DOUBLE_EQ(Map().GetCorrectedY(0), 1.0) << "a 0 % cell stands at the line's value";
}

TEST_F(CorrectionMapEditorTest, SpaceJumpsToTheWorkingPointHeldInsideTheMap)
{
    // Parameters 1001 and 1030 feed the working point. Column 25, at time 25, is the furthest the
    // cursor goes for the value 30, and 2500 falls in row 5.
    Scalar(1001).SetValue(30.0);
    Scalar(1030).SetValue(2500.0);
    Key(Qt::Key_Space);
    EXPECT_EQ(Map().GetCursorColumn(), 25);
    EXPECT_EQ(Map().GetCursorRow(), 5);
    const auto working = editor_.WorkingPoint();
    EXPECT_DOUBLE_EQ(working.time, 25.0);
    EXPECT_NEAR(working.height, 1.001, 1e-12);
}

TEST_F(CorrectionMapEditorTest, SpaceSelectsTheWorkingPointCellAloneWhateverWasBeingExtended)
{
    Scalar(1001).SetValue(30.0);  // column 25
    Scalar(1030).SetValue(2500.0); // row 5
    const struct {
        const char* before;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
    } cases[] = {
        {"Shift+Right", {{Qt::Key_Right, Qt::ShiftModifier}}},
        {"a first Space", {{Qt::Key_Space, Qt::NoModifier}}},
        {"Shift+Down twice", {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}}},
    };
    // Each case leaves a different selection before Space, either a range or a single cell; Space
    // must still select the working point's cell alone.
    for (const auto& c : cases) {
        Map().SetCursor(10, 6);
        for (const auto& [key, modifiers] : c.keys)
            Key(key, modifiers);
        Key(Qt::Key_Space);
        ASSERT_EQ(Map().GetSelectedPoints().size(), 1u) << c.before;
        EXPECT_EQ(Map().GetCursorColumn(), 25) << c.before;
        EXPECT_EQ(Map().GetCursorRow(), 5) << c.before;

        // What follows changes that one cell only.
        Key(Qt::Key_Up, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(Y(25, 5), 1.0) << c.before;
        EXPECT_DOUBLE_EQ(Y(10, 6), 0.0) << c.before;
        EXPECT_DOUBLE_EQ(Y(24, 5), 0.0) << c.before;
        Key(Qt::Key_Delete);
        EXPECT_DOUBLE_EQ(Y(25, 5), 0.0) << c.before;
    }
    // Shift+arrow after Space grows the range from the working point's cell.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Map().GetSelectedPoints().size(), 2u);
}

TEST_F(CorrectionMapEditorTest, AReportWhileAnEditWaitsReplacesItAndCancelsTheWrite)
{
    Map().SetCursor(4, 4);
    Key(Qt::Key_Up, Qt::ControlModifier);
    // The report of raw 140 (140 × 0.78125 − 99.955 = 9.42 on every cell) arrives 500 ms after the
    // edit. It replaces the edit and leaves nothing to write.
    Run(500);
    NewCycle({kCorrectionMap});
    ReportMap(140);
    EXPECT_TRUE(editor_.Refresh().reloaded);
    EXPECT_NEAR(Y(4, 4), 9.42, 1e-9);
    EXPECT_NEAR(Y(0, 0), 9.42, 1e-9);
    Run(3000);
    EXPECT_FALSE(editor_.IsWritePending());
}

TEST_F(CorrectionMapEditorTest, TheOwnWriteComesBackAsAnEchoThatShowsTheStepTheControllerKeeps)
{
    Map().SetCursor(4, 4);
    Key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    // The echo decodes to 141 × 0.78125 − 99.955 = 10.20125, just above the 10 % typed. The
    // Refresh of that echo clears the pending write, so it is not sent again.
    Run(1100);
    ASSERT_TRUE(editor_.IsWritePending());
    // The next cycle decodes what was sent: 10 % lies between two steps and
    // goes as raw 141.
    NewCycle({kCorrectionMap});
    Scalar(kCorrectionMap).DecodeRawData();
    EXPECT_TRUE(editor_.Refresh().reloaded);
    EXPECT_FALSE(editor_.IsWritePending());
    EXPECT_NEAR(Y(4, 4), 141 * 0.78125 - 99.955, 1e-9);
    Run(3000);
    EXPECT_FALSE(editor_.IsWritePending()) << "the echo was written again";
}

TEST_F(CorrectionMapEditorTest, AnAttachDropsAnEditNotYetWritten)
{
    Key(Qt::Key_Up, Qt::ControlModifier);
    ASSERT_TRUE(editor_.WriteTimer().GetEnabled());
    gentest::PortlessGen2 other;
    // Bind with another controller drops the waiting edit, so neither the first controller nor the
    // new one gets a write.
    editor_.Bind(other);
    Run(3000);
    EXPECT_FALSE(editor_.IsWritePending());
    EXPECT_FALSE(other.Scalar(kCorrectionMap).IsWriteRequested());
}

TEST(CorrectionMapEditorAxes, AGeneration4MapStandsOnTheControllersAxesAlsoAfterAReload)
{
    TZefo_v4 zefo(nullptr, {});
    zefo.Setup(nullptr);
    zefo.GetQueue().LockAsSuccess();
    auto& kontroler = dynamic_cast<TKontrolerZefo_v4&>(*zefo.GetKontroler());
    // The RPM table is set before Bind, and the editor's rows read back as exactly that table;
    // point (0, 1) stands at its second value, 800.
    const std::vector<double> rpm {0, 800, 1200, 1600, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500, 6000};
    kontroler.SetRpmAxisTable(rpm);
    ASSERT_EQ(kontroler.GetRpmAxis(), rpm);

    TCorrectionMapEditor editor;
    editor.Bind(zefo);
    EXPECT_EQ(editor.Axes().rows, rpm);
    EXPECT_DOUBLE_EQ(editor.Map().GetPoint(0, 1)->GetZ(), 800.0);

    auto& map = gentest::ParameterOf<TVirtualZefoScalarParam>(zefo, kCorrectionMap);
    // Raw 150 on the first cell decodes to 150 × 0.78125 − 99.955 = 17.2325, and the reload keeps
    // row 1 at 800.
    map.SetRawByte(0, 150);
    map.DecodeRawData();
    ASSERT_TRUE(editor.Refresh().reloaded);
    EXPECT_DOUBLE_EQ(editor.Map().GetPoint(0, 1)->GetZ(), 800.0) << "the reload put the points on uniform rows";
    EXPECT_NEAR(editor.Map().GetPoint(0, 0)->GetY(), 150 * 0.78125 - 99.955, 1e-9);
}

TEST(CorrectionMapEditorAxes, NewAxesAndNewReferencesMoveTheSurfaceButOnlyAnEditStartsAWrite)
{
    TZefo_v4 zefo(nullptr, {});
    zefo.Setup(nullptr);
    zefo.GetQueue().LockAsSuccess();
    TCorrectionMapEditor editor;
    editor.Bind(zefo);
    ASSERT_FALSE(editor.WriteTimer().GetEnabled());

    // The controller reports another RPM axis table.
    auto& rpmTable = gentest::ParameterOf<TVirtualZefoScalarParam>(zefo, 706);
    // One raw byte of parameter 706 changes by one, which is enough for Refresh to report new
    // axes.
    rpmTable.SetRawByte(40, static_cast<std::uint8_t>(rpmTable.GetRawByte(40) + 1));
    rpmTable.DecodeRawData();
    ASSERT_TRUE(editor.Refresh().axesChanged);
    EXPECT_FALSE(editor.WriteTimer().GetEnabled()) << "the axes would write the map back";

    TLibLinia line;
    line.SetResolutionX(256, 0.0, 25.5);
    line.SetResolutionY(255, 0.0, 2.55);
    // A flat reference at 1.2 over a 0 % map reads back as 1.2. Neither this nor the new axes
    // enables the write timer; only the key press after them does.
    line.SetValues(std::vector<double>(256, 1.2));
    editor.UpdateReferences(line);
    EXPECT_NEAR(editor.Map().GetCorrectedY(0), 1.2, 1e-9);
    EXPECT_FALSE(editor.WriteTimer().GetEnabled()) << "the references would write the map back";

    editor.OnKeyDown(Qt::Key_Up, Qt::ControlModifier, false);
    EXPECT_TRUE(editor.WriteTimer().GetEnabled());
}
