// The lambda-emulation map editor through a test host: a generation-2
// definition that also holds the emulation map.

#include "GuiMapaEmulacjiLambda.h"

#include "Clock.h"
#include "ExtraParameterTestSupport.h"
#include "PortlessGen2TestSupport.h"
#include "VirtualZefoTransmissionQueue.h"

#include <gtest/gtest.h>

#include <memory>

using zefo::maps::TGridSelection;
using Lambda = zefo::maps::TGuiMapaEmulacjiLambda;

namespace {

using maptest::LambdaMapZefo;

class LambdaMapEditor : public ::testing::Test {
protected:
    LambdaMapEditor()
    {
        zefo::SetClock(clock_);
        zefo_->Setup(nullptr);
        zefo_->GetQueue().LockAsSuccess(); // writes only build their frames
        editor_.SetVirtualZefo(zefo_);
    }
    ~LambdaMapEditor() override { zefo::ResetClock(); }

    TVirtualZefoScalarParam& Scalar(unsigned number) { return gentest::ParameterOf<TVirtualZefoScalarParam>(*zefo_, number); }
    // A new cycle: the parameters given report these raw bytes, the others
    // report nothing, then the editor refreshes.
    void Cycle(const std::vector<std::pair<unsigned, std::vector<std::uint8_t>>>& reports = {})
    {
        for (unsigned number : {905u, 1010u, 1030u})
            Scalar(number).LatchChangeFlags();
        for (const auto& [number, raw] : reports) {
            auto& param = Scalar(number);
            for (std::size_t i = 0; i < raw.size(); ++i)
                param.SetRawByte(static_cast<unsigned>(i), raw[i]);
            param.DecodeRawData();
        }
        editor_.Process();
    }
    void Run(std::uint32_t ms)
    {
        for (std::uint32_t t = 0; t < ms; t += 10) {
            clock_->Advance(10);
            Cycle();
        }
    }
    static std::vector<std::uint8_t> Map(std::uint8_t fill) { return std::vector<std::uint8_t>(156, fill); }

    std::shared_ptr<zefo::ManualClock> clock_ = std::make_shared<zefo::ManualClock>(50000);
    std::shared_ptr<LambdaMapZefo> zefo_ = std::make_shared<LambdaMapZefo>();
    Lambda editor_;
};

} // namespace

TEST_F(LambdaMapEditor, LevelsLoadAsPercentOfTheFullLevel)
{
    std::vector<std::uint8_t> raw = Map(0);
    raw[0] = 255;   // 0 rpm, 0 ms: the bottom left cell
    raw[155] = 128; // 4000 rpm, 14 ms: the top right cell
    Cycle({{905, raw}});
    EXPECT_DOUBLE_EQ(editor_.Map().GetPointY(0), 99.609375);
    EXPECT_DOUBLE_EQ(editor_.Map().GetPointY(1), 0.0);
    EXPECT_EQ(editor_.CellText(1, 12), QStringLiteral("99,6"));
    EXPECT_EQ(editor_.CellText(13, 1), QStringLiteral("50,0"));
    EXPECT_EQ(editor_.CellColour(13, 1), QColor(250, 250, 250)) << "the middle of the scale";
    EXPECT_EQ(editor_.CellText(0, 1), QStringLiteral("4000"));
    EXPECT_EQ(editor_.CellText(4, 0), QStringLiteral("2,5"));
    EXPECT_FALSE(editor_.MapTimer().GetEnabled()) << "a load is not written back";
}

TEST_F(LambdaMapEditor, TheMarkerTakesTheLargestBreakpointWithinAToleranceOfTheWorkingPoint)
{
    struct Case {
        std::uint8_t timeTenths; // 1010 counts 0.1 ms
        std::uint8_t rpmHundreds;
        std::uint8_t rpmUnits;
        int column;
        int row;
    };
    // 2.4 ms: the 2 ms column; 2.5 ms: its own; 2100 rpm: the 2000 rpm row;
    // beyond the axes: the last column and the top row; no time: no marker.
    const Case cases[] = {{24, 21, 0, 3, 8}, {25, 21, 0, 4, 8}, {200, 50, 0, 13, 1}, {0, 21, 0, 0, 0}, {10, 0, 99, 1, 12}};
    for (const Case& c : cases) {
        Cycle({{1010, {c.timeTenths, 0}}, {1030, {c.rpmUnits, c.rpmHundreds}}});
        EXPECT_EQ(editor_.MarkerColumn(), c.column) << int(c.timeTenths);
        EXPECT_EQ(editor_.MarkerRow(), c.row) << int(c.timeTenths);
    }
    TGridSelection selection;
    Cycle({{1010, {0, 0}}});
    EXPECT_TRUE(editor_.OnKeyDown(Qt::Key_Space, Qt::NoModifier, selection));
    EXPECT_EQ(selection.left, 1) << "Space with no marker does nothing";
}

TEST_F(LambdaMapEditor, AnEditIsWrittenASecondAfterTheLastKeyAndItsEchoIsNotLoaded)
{
    Cycle({{905, Map(0)}});
    TGridSelection cell{2, 12, 2, 12}; // 0 rpm, 1.5 ms: map point 1
    for (int press = 0; press < 5; ++press) {
        editor_.OnKeyDown(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, cell);
        Run(100);
    }
    EXPECT_DOUBLE_EQ(editor_.Map().GetPointY(1), 40.0);
    EXPECT_FALSE(Scalar(905).IsWriteRequested());
    Run(900);
    EXPECT_FALSE(Scalar(905).IsWriteRequested()) << "written before a second after the last key";
    Run(200);
    EXPECT_NEAR(Scalar(905).GetValueAt(1), 0.5, 1.25 / 512);
    EXPECT_TRUE(editor_.IsReloadSuppressed());
    // An edit made before the controller's echo arrives outlives it.
    std::vector<std::uint8_t> echo;
    for (int i = 0; i < 156; ++i)
        echo.push_back(Scalar(905).GetRawByte(static_cast<unsigned>(i)));
    editor_.OnKeyDown(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, cell);
    Cycle({{905, echo}});
    EXPECT_DOUBLE_EQ(editor_.Map().GetPointY(1), 48.0);
    EXPECT_TRUE(editor_.MapTimer().GetEnabled());
    // A report of other levels replaces the map and the edit waiting.
    Cycle({{905, Map(0)}});
    EXPECT_DOUBLE_EQ(editor_.Map().GetPointY(1), 0.0);
    EXPECT_FALSE(editor_.MapTimer().GetEnabled());
    EXPECT_FALSE(editor_.IsReloadSuppressed());
}

TEST_F(LambdaMapEditor, APasteIsTakenWholeOrNotAtAll)
{
    Cycle({{905, Map(64)}}); // 25 % everywhere
    const TGridSelection block{2, 2, 3, 3};
    EXPECT_FALSE(editor_.Paste(QStringLiteral("10\t20\r\n30\tword\r\n"), block));
    EXPECT_EQ(editor_.CellText(2, 2), QStringLiteral("25,0")) << "cells before the word keep their values";
    EXPECT_FALSE(editor_.MapTimer().GetEnabled());

    ASSERT_TRUE(editor_.Paste(QStringLiteral("10\t\"20,5\"\t\r\n30\t40\t\r\n"), block));
    EXPECT_EQ(editor_.CellText(3, 2), QStringLiteral("20,5"));
    EXPECT_EQ(editor_.CellText(3, 3), QStringLiteral("40,0"));
    const QString copied = editor_.Copy(block);
    EXPECT_EQ(copied, QStringLiteral("10,0\t20,5\t\r\n30,0\t40,0\t\r\n")) << "a TAB ends each line short of the last column";
    ASSERT_TRUE(editor_.Paste(copied, block));
    EXPECT_EQ(editor_.Copy(block), copied);
}

TEST_F(LambdaMapEditor, DeleteClearsTheSelectedCellsAndKeepsTheMapsSelection)
{
    Cycle({{905, Map(64)}});
    editor_.Map().SelectRange(0, 0, 0, 0);
    TGridSelection block{5, 1, 6, 2};
    editor_.OnKeyDown(Qt::Key_Delete, Qt::ShiftModifier, block);
    EXPECT_EQ(editor_.CellText(5, 1), QStringLiteral("0,0"));
    EXPECT_EQ(editor_.CellText(6, 2), QStringLiteral("0,0"));
    EXPECT_EQ(editor_.CellText(7, 2), QStringLiteral("25,0"));
    ASSERT_EQ(editor_.Map().GetSelectedPoints().size(), 1u);
    EXPECT_EQ(editor_.Map().GetSelectedPoints()[0], editor_.Map().GetPoint(0, 0));
    editor_.OnKeyDown(Qt::Key_A, Qt::ControlModifier, block);
    EXPECT_EQ(block.right, 13);
    EXPECT_EQ(block.bottom, 12);
}
