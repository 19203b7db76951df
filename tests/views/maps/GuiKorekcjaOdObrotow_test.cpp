// The RPM correction table's cells, colours, axes and working-point marker
// over the map chart's correction map.

#include "GuiKorekcjaOdObrotow.h"

#include "CorrectionGrid.h"
#include "EditableMapTestSupport.h"
#include "EditableMap_v2.h"
#include "FeatureDefinitionTestSupport.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v11.h"
#include "PortlessGen2TestSupport.h"
#include "RpmCorrectionGridView.h"
#include "TColor.h"
#include "VirtualZefoTransmissionQueue.h"
#include "Zefo_v11.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Grid = zefo::maps::TGuiKorekcjaOdObrotow;

namespace {

class RpmCorrectionTable : public ::testing::Test {
protected:
    RpmCorrectionTable()
    {
        maptest::BuildGrid(map_);
        map_.SetReferencePoints(std::vector<double>(26, 1.0));
        grid_->SetMap(&map_);
        grid_->SetVirtualZefo(zefo_);
        grid_->OnRepaint = [this] { ++repaints_; };
    }
    void SetPoint(int i, double value) { maptest::SetPointAndNotify(map_, i, value); }

    TEditableMap_v2 map_;
    std::shared_ptr<gentest::PortlessGen2> zefo_ = std::make_shared<gentest::PortlessGen2>();
    std::unique_ptr<Grid> grid_ = std::make_unique<Grid>();
    int repaints_ = 0;
};

} // namespace

TEST_F(RpmCorrectionTable, ACellIsColouredOnTheScaleOfTheMapsRange)
{
    struct Case {
        double value;
        QString text;
        QColor colour;
    };
    const Case cases[] = {
        {4.0, "4", QColor(250, 200, 200)},   // entry 15
        {-50.0, "-50", QColor(0, 180, 0)},   // entry 0
        {0.0, "0", QColor(250, 250, 250)},   // entry 13
        {0.6, "1", QColor(250, 225, 225)},   // entry 14
    };
    for (const Case& c : cases) {
        SetPoint(27, c.value); // map column 1, row 1: grid cell (2, 12)
        EXPECT_EQ(grid_->CellText(2, 12), c.text) << c.value;
        EXPECT_EQ(grid_->CellColour(2, 12), c.colour) << c.value;
    }
    EXPECT_GT(repaints_, 0);
}

TEST_F(RpmCorrectionTable, WithoutAxisTablesTheAxesAreWholeMillisecondsAndFiveHundredRpm)
{
    EXPECT_EQ(grid_->CellText(0, 0), QStringLiteral("RPM\\[ms]"));
    EXPECT_EQ(grid_->CellText(1, 0), QStringLiteral("0"));
    EXPECT_EQ(grid_->CellText(6, 0), QStringLiteral("5"));
    EXPECT_EQ(grid_->CellText(26, 0), QStringLiteral("25"));
    EXPECT_EQ(grid_->CellText(0, 1), QStringLiteral("6000"));
    EXPECT_EQ(grid_->CellText(0, 13), QStringLiteral("0"));
}

TEST(CorrectionGridMarker, TheWorkingPointTakesTheLargestBreakpointWithinAToleranceOfIt)
{
    std::vector<double> times;
    std::vector<double> rpms;
    for (int i = 0; i < 26; ++i)
        times.push_back(i);
    for (int i = 0; i < 13; ++i)
        rpms.push_back(500.0 * i);
    struct Case {
        double value;
        int cell;
    };
    // 4.96 ms lies within 0.05 of 5 ms; 4.94 ms does not.
    for (const Case& c : {Case{4.96, 6}, Case{4.94, 5}, Case{30.0, 26}, Case{0.01, 1}})
        EXPECT_EQ(zefo::maps::MarkerColumnOf(times, c.value), c.cell) << c.value;
    // Rows count from the top, the highest speed first.
    for (const Case& c : {Case{2449.0, 9}, Case{2499.96, 8}, Case{7000.0, 1}})
        EXPECT_EQ(zefo::maps::MarkerRowOf(rpms, c.value), c.cell) << c.value;
}

TEST_F(RpmCorrectionTable, NoInjectionTimeRemovesTheMarker)
{
    auto& time = zefo_->Scalar(1010);
    auto& rpm = zefo_->Scalar(1030);
    time.LatchChangeFlags();
    rpm.LatchChangeFlags();
    time.SetRawByte(0, 50); // 5 ms
    time.DecodeRawData();
    rpm.SetRawByte(1, 25); // 2500 rpm
    rpm.DecodeRawData();
    grid_->Process();
    EXPECT_EQ(grid_->MarkerColumn(), 6);
    EXPECT_EQ(grid_->MarkerRow(), 8);
    EXPECT_TRUE(grid_->IsMarker(6, 8));
    time.LatchChangeFlags();
    time.SetRawByte(0, 0);
    time.DecodeRawData();
    grid_->Process();
    EXPECT_FALSE(grid_->IsMarker(6, 8));
    EXPECT_EQ(grid_->MarkerColumn(), 0);
}

// The marker starts in the first cell with the first binding only: binding
// the same controller again (a language change) or another one leaves it
// where the live data put it, no marker at all while the engine stands.
TEST_F(RpmCorrectionTable, OnlyTheFirstBindingPutsTheMarkerOnTheFirstCell)
{
    Grid fresh;
    EXPECT_FALSE(fresh.IsMarker(1, 1)) << "no marker before a controller is bound";
    fresh.SetVirtualZefo(zefo_);
    EXPECT_TRUE(fresh.IsMarker(1, 1));

    auto& time = zefo_->Scalar(1010);
    auto& rpm = zefo_->Scalar(1030);
    const auto engine = [&](std::uint8_t tenths, std::uint8_t hundreds) {
        time.LatchChangeFlags();
        rpm.LatchChangeFlags();
        time.SetRawByte(0, tenths);
        time.DecodeRawData();
        rpm.SetRawByte(1, hundreds);
        rpm.DecodeRawData();
        grid_->Process();
    };
    engine(50, 25); // 5 ms at 2500 rpm
    ASSERT_TRUE(grid_->IsMarker(6, 8));
    grid_->SetVirtualZefo(zefo_);
    EXPECT_TRUE(grid_->IsMarker(6, 8));
    EXPECT_FALSE(grid_->IsMarker(1, 1));

    engine(0, 0); // the engine stopped
    ASSERT_EQ(grid_->MarkerColumn(), 0);
    grid_->SetVirtualZefo(zefo_);
    grid_->SetVirtualZefo(std::make_shared<gentest::PortlessGen2>());
    EXPECT_EQ(grid_->MarkerColumn(), 0);
    EXPECT_EQ(grid_->MarkerRow(), 0);
}

TEST_F(RpmCorrectionTable, ATableGoneNoLongerHearsTheMap)
{
    grid_.reset();
    SetPoint(0, 10.0); // would reach the destroyed table
    EXPECT_EQ(map_.GetPointY(0), 10.0);
}

TEST_F(RpmCorrectionTable, CopyThenPasteAtTheSamePlaceWritesTheSameTexts)
{
    SetPoint(27, 4.0);  // grid cell (2, 12)
    SetPoint(28, -7.0); // grid cell (3, 12)
    const zefo::maps::TGridSelection block{2, 11, 3, 12};
    const QString copied = grid_->Copy(block);
    EXPECT_EQ(copied.count(QLatin1Char('\t')), 4) << "a block short of the last column ends each line with a TAB";
    SetPoint(27, 0.0);
    SetPoint(28, 0.0);
    ASSERT_TRUE(grid_->Paste(copied, block));
    EXPECT_EQ(grid_->CellText(2, 12), "4");
    EXPECT_EQ(grid_->CellText(3, 12), "-7");
    EXPECT_EQ(grid_->Copy(block), copied);
}

TEST_F(RpmCorrectionTable, APasteHoldingAWordChangesNoCell)
{
    SetPoint(27, 4.0);
    EXPECT_FALSE(grid_->Paste(QStringLiteral("9\t9\r\n9\tabc\r\n"), {2, 11, 3, 12}));
    EXPECT_EQ(grid_->CellText(2, 11), "0") << "the cells before the word keep their values";
    EXPECT_EQ(grid_->CellText(2, 12), "4");
}

TEST_F(RpmCorrectionTable, DeleteOfAllCellsAfterCtrlAAsksFirst)
{
    SetPoint(27, 4.0);
    int questions = 0;
    bool answer = false;
    grid_->ConfirmClearAll() = [&] {
        ++questions;
        return answer;
    };
    zefo::maps::TGridSelection selection{2, 12, 2, 12};
    ASSERT_TRUE(grid_->OnKeyDown(Qt::Key_A, Qt::ControlModifier, selection, true));
    EXPECT_EQ(selection.right, Grid::kColumns);
    EXPECT_EQ(selection.bottom, Grid::kRows);
    grid_->OnKeyDown(Qt::Key_Delete, Qt::NoModifier, selection, true);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(grid_->CellText(2, 12), "4") << "No keeps the map";
    answer = true;
    grid_->OnKeyDown(Qt::Key_Delete, Qt::NoModifier, selection, true);
    EXPECT_EQ(grid_->CellText(2, 12), "0");

    SetPoint(27, 4.0);
    selection = {2, 12, 2, 12};
    grid_->OnKeyDown(Qt::Key_Delete, Qt::ControlModifier, selection, true);
    EXPECT_EQ(questions, 2) << "a part of the map is cleared without a question";
    EXPECT_EQ(grid_->CellText(2, 12), "0");
}

TEST_F(RpmCorrectionTable, CtrlShiftUpAtTheEdgeOfTheRangeCutsTheStepForTheNeighboursToo)
{
    SetPoint(27, 45.0); // grid cell (2, 12), map (1, 1); its neighbours at 0
    zefo::maps::TGridSelection cell{2, 12, 2, 12};
    grid_->OnKeyDown(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, cell, true);
    EXPECT_EQ(grid_->CellText(2, 12), "50");
    for (const auto& [column, row] : {std::pair{0, 1}, std::pair{2, 1}, std::pair{1, 0}, std::pair{1, 2}})
        EXPECT_DOUBLE_EQ(map_.GetPoint(column, row)->GetY(), 4.375) << column << ", " << row;
}

namespace {

class LambdaEmulationMarki : public TKontrolerMarkiZefo_v11 {
public:
    bool IsHardwareTypeSupported(std::uint8_t) const override { return true; }
};

// A generation-11 controller on the board with the lambda-probe emulation
// (board 2, hardware type 3): the lowest engine speed's row of the table is
// not corrected and shows no values.
class LambdaEmulationTable : public ::testing::Test {
protected:
    LambdaEmulationTable()
    {
        zefo_->GetQueue().LockAsSuccess();
        Param(47).SetRawByte(0, 2);
        Param(47).DecodeRawData();
        zefo_->kontroler->UpdateVersionDependentParameters();
        maptest::BuildGrid(map_);
        map_.SetReferencePoints(std::vector<double>(26, 1.0));
        grid_.SetMap(&map_);
        grid_.SetVirtualZefo(zefo_);
        // The factory's axes: a breakpoint every millisecond and every 500 rpm.
        std::vector<double> times;
        std::vector<double> speeds;
        for (int i = 0; i < 26; ++i)
            times.push_back(i);
        for (int i = 0; i < 13; ++i)
            speeds.push_back(500.0 * i);
        zefo_->kontroler->SetInjectionTimeAxisTable(times);
        zefo_->kontroler->SetRpmAxisTable(speeds);
        Param(705).ForceUpdate();
        Param(706).ForceUpdate();
        grid_.Process();
    }
    TVirtualZefoScalarParam& Param(unsigned number)
    {
        return gentest::ParameterOf<TVirtualZefoScalarParam>(*zefo_, number);
    }
    // The controller reports the parameters at these values.
    void Report(std::initializer_list<std::pair<unsigned, double>> values)
    {
        for (const auto& [number, value] : values) {
            Param(number).LatchChangeFlags();
            Param(number).SetValue(value);
            Param(number).ForceUpdate();
        }
        grid_.Process();
    }
    QString Shown(int column, int row) const { return model_.index(row, column).data(Qt::DisplayRole).toString(); }

    using Zefo_v11 = gentest::FeatureDefinition<TZefo_v11, TKontrolerZefo_v11, LambdaEmulationMarki>;
    std::shared_ptr<Zefo_v11> zefo_ = std::make_shared<Zefo_v11>();
    TEditableMap_v2 map_;
    Grid grid_;
    zefo::maps::TRpmCorrectionModel model_{grid_};
};

} // namespace

// While Home is held, the working point's cell shows the deviation in its
// colour; in the bottom row, which shows no values here, without its text.
TEST_F(LambdaEmulationTable, TheDeviationShowsNoTextInTheRowThatShowsNoValues)
{
    ASSERT_TRUE(zefo_->kontroler->IsLambdaEmulationAvailable());
    grid_.SetHomeKeyDown(true);
    // On gas with a valid deviation of 4 %, the engine at 5 ms.
    Report({{1310, 1}, {807, 4}, {808, 1}, {1010, 5.0}, {1030, 800}});
    ASSERT_EQ(grid_.MarkerColumn(), 6);
    ASSERT_EQ(grid_.MarkerRow(), 12);
    EXPECT_EQ(Shown(6, 12), QStringLiteral("4"));

    Report({{1030, 300}});
    ASSERT_EQ(grid_.MarkerRow(), 13);
    EXPECT_EQ(Shown(6, 13), QString());
    EXPECT_EQ(model_.index(13, 6).data(Qt::BackgroundRole).value<QColor>(), QColor(250, 200, 200))
        << "the deviation's colour all the same";
}

// Ctrl+C copies every cell's value, also in the row that shows none, so the
// block pastes back whole.
TEST_F(LambdaEmulationTable, CopyTakesTheValuesOfTheRowThatShowsNone)
{
    maptest::SetPointAndNotify(map_, 0, 4.0);   // grid cell (1, 13)
    maptest::SetPointAndNotify(map_, 26, -7.0); // grid cell (1, 12)
    ASSERT_EQ(grid_.CellText(1, 13), QString());
    const zefo::maps::TGridSelection block{1, 12, 2, 13};
    const QString copied = grid_.Copy(block);
    EXPECT_EQ(copied, QStringLiteral("-7\t0\t\r\n4\t0\t\r\n"));
    maptest::SetPointAndNotify(map_, 0, 0.0);
    ASSERT_TRUE(grid_.Paste(copied, block));
    EXPECT_EQ(map_.GetPointY(0), 4.0);
    EXPECT_EQ(map_.GetPointY(26), -7.0);
}

// The board is read with the settings, after the controller was bound: the
// bottom row follows what the controller says now.
TEST_F(LambdaEmulationTable, TheBottomRowFollowsTheBoardReadAfterBinding)
{
    maptest::SetPointAndNotify(map_, 0, 4.0); // grid cell (1, 13)
    const auto board = [this](std::uint8_t version) {
        Param(47).SetRawByte(0, version);
        Param(47).DecodeRawData();
    };
    board(1);
    EXPECT_EQ(grid_.CellText(1, 13), QStringLiteral("4"));
    EXPECT_NE(grid_.CellColour(1, 13), zefo::ToQColor(zefo::clBtnFace));
    board(2);
    EXPECT_EQ(grid_.CellText(1, 13), QString());
    EXPECT_EQ(grid_.CellColour(1, 13), zefo::ToQColor(zefo::clBtnFace));
    EXPECT_EQ(grid_.CellText(1, 12), QStringLiteral("0")) << "the rows above show their values";
}
