// The injector settings window as the fitter opens it from the parameters,
// with the injection sequence of the simulated generation-11 controller.
#include "FormKorekcjeWtr.h"
#include "FormMain.h"
#include "FrameSekwencjaWtrysku.h"
#include "InputEvents.h"
#include "WholeProgram.h"

#include <QAbstractButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace injector_window {

using Bytes = std::vector<std::uint8_t>;

constexpr int kSettleMs = 500;
constexpr std::uint8_t kLead = 0xF0;
constexpr std::uint8_t kSequenceWrite = 0x81;
const QColor kIncomplete(255, 255, 0);

class InjectionSequenceWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program_.Failure().isEmpty()) << program_.Failure().toStdString();
        TFormMain& window = program_.MainWindow();
        ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::Parametry)));
        QWidget* const gasPage = window.findChild<QWidget*>(QStringLiteral("TabUstSterownikaGazu"));
        ASSERT_NE(gasPage, nullptr);
        for (QTabWidget* pages : window.findChildren<QTabWidget*>())
            if (pages->indexOf(gasPage) >= 0)
                pages->setCurrentWidget(gasPage);
        auto* const button = window.findChild<QAbstractButton*>(QStringLiteral("ButtonKorekcjeWtr"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(testinput::ShowActive(window));
        testinput::Click(*button);
        form_ = window.findChild<TFormKorekcjeWtr*>();
        ASSERT_NE(form_, nullptr);
        ASSERT_TRUE(testinput::ShowActive(*form_));
        ASSERT_TRUE(form_->Sekwencja->isVisible());
        ASSERT_TRUE(program_.Drive(kSettleMs));
        seen_ = program_.ControllerRequests().size();
    }

    TFrameSekwencjaWtrysku& Sequence() const { return *form_->Sekwencja; }
    TSekwencjaCheckBox& Cell(int column, int row) const { return *Sequence().Cell(column, row); }
    QColor AreaColour() const { return Sequence().Draw3D->Colour(); }
    QColor ButtonFace() const { return Sequence().palette().color(QPalette::Button); }

    // The sequence writes the program sent since the window opened.
    std::vector<Bytes> SequenceWrites() const
    {
        std::vector<Bytes> writes;
        const std::vector<Bytes> requests = program_.ControllerRequests();
        for (std::size_t i = seen_; i < requests.size(); ++i)
            if (requests[i].size() > 1 && requests[i][0] == kLead && requests[i][1] == kSequenceWrite)
                writes.push_back(requests[i]);
        return writes;
    }

    whole::WholeProgram program_ {whole::InEnglish(11)};
    TFormKorekcjeWtr* form_ = nullptr;
    std::size_t seen_ = 0;
};

// The simulated controller runs the identity sequence on four cylinders: the
// diagonal of rows and columns 1 to 4 is checked. A double click on a check
// takes it off once; taking two checks off and crossing them over, the double
// click on the last free cell completes the grid and sends it once.
TEST_F(InjectionSequenceWindow, ADoubleClickTogglesACellOnceAndTheCompletingOneSendsTheSequenceOnce)
{
    for (int k = 1; k <= 4; ++k)
        ASSERT_TRUE(Cell(k, k).IsChecked() && Cell(k, k).isEnabled()) << "position " << k << " of the identity";
    ASSERT_EQ(AreaColour(), ButtonFace());

    testinput::DoubleClick(Cell(3, 3), QPointF(Cell(3, 3).rect().center()));
    EXPECT_FALSE(Cell(3, 3).IsChecked());
    EXPECT_EQ(AreaColour(), kIncomplete);
    testinput::Click(Cell(4, 4));
    testinput::Click(Cell(4, 3));
    ASSERT_TRUE(program_.Drive(kSettleMs));
    EXPECT_TRUE(SequenceWrites().empty()) << "an incomplete grid is not sent";

    testinput::DoubleClick(Cell(3, 4), QPointF(Cell(3, 4).rect().center()));
    EXPECT_TRUE(Cell(3, 4).IsChecked());
    EXPECT_EQ(AreaColour(), ButtonFace());
    ASSERT_TRUE(program_.Drive(kSettleMs));
    // 0, 1, 3, 2, 4, 5, 6, 7 at three bits each, position 0 lowest: C8 C4 FA;
    // the check byte is the sum of the five before it, 0x3F7.
    EXPECT_EQ(SequenceWrites(), (std::vector<Bytes>{{kLead, kSequenceWrite, 0xC8, 0xC4, 0xFA, 0xF7}}));
    EXPECT_TRUE(Cell(3, 4).IsChecked() && Cell(4, 3).IsChecked()) << "the refresh shows the sequence sent";
    EXPECT_EQ(AreaColour(), ButtonFace());
}

// The area's colour tells of the grid shown: a check taken off leaves it
// yellow, and the grid loaded again whole (here by a change of language,
// which binds every window anew) turns it back.
TEST_F(InjectionSequenceWindow, TheAreaIsYellowExactlyWhileTheGridShownIsIncomplete)
{
    testinput::Click(Cell(2, 2));
    ASSERT_EQ(AreaColour(), kIncomplete);
    ASSERT_TRUE(program_.SwitchLanguage(QStringLiteral("Polish")));
    EXPECT_TRUE(Cell(2, 2).IsChecked());
    EXPECT_EQ(AreaColour(), ButtonFace());
    EXPECT_TRUE(SequenceWrites().empty());
}

} // namespace injector_window
