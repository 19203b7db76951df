// The auto-calibration tab: its controls, their texts from the language
// file and the procedure they drive.

#include "CalibrationOnWireTestSupport.h"

#include "DialogBox.h"
#include "FrameAutoKalibracja.h"
#include "GuiAutoKalibracja.h"
#include "InputEvents.h"
#include "ParameterNumbers.h"
#include "PortlessGen2TestSupport.h"
#include "QMZefoBitBtn.h"
#include "QMZefoCheckBox.h"
#include "QMZefoLabel.h"
#include "QMZefoLangTranslator.h"
#include "Zefo_v2.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The language directory comes from the ZEFO_LANG_DIR build definition.
const QString kLangDir = QStringLiteral(ZEFO_LANG_DIR);

using calibrationtest::KeyOf;

// A frame with no line: a generation-2 definition with no port, Polish texts, and a presenter
// giving the cautious answer. TearDown destroys the frame before the dialog box and brand
// controller it may use.
class FrameAutoKalibracjaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KontrolerAplikacjiMarki = std::make_unique<TestBrand>();
        DialogBox = std::make_shared<TDialogBox>(presenter_);
        frame_ = std::make_unique<TFrameAutoKalibracja>();
        frame_->LangTranslator->SetLanguageFileName(kLangDir + QStringLiteral("/Polish.lng"));
        frame_->SetVirtualZefo(std::make_shared<TZefo_v2>(nullptr, QString()));
    }
    void TearDown() override
    {
        frame_.reset();
        DialogBox.reset();
        KontrolerAplikacjiMarki.reset();
    }

    std::shared_ptr<apptest::RecordingPresenter> presenter_ =
        std::make_shared<apptest::RecordingPresenter>(QString(), zefo::mb::CautiousAnswer);
    std::unique_ptr<TFrameAutoKalibracja> frame_;
};

// Fixed captions and hints come translated from the language file. The start button and status
// label are set by the procedure, so only their key (the text up to the first space) is compared:
// 202 and 201.
TEST_F(FrameAutoKalibracjaTest, CaptionsAndHintsComeFromTheLanguageFileAndTheLabelsFromTheProcedure)
{
    EXPECT_EQ(frame_->ButtonStop->text(), QStringLiteral("STOP"));
    EXPECT_EQ(frame_->ButtonStop->toolTip(),
              QStringLiteral("Zatrzymaj kalibrację i przełącz samochód z powrotem na benzynę"));
    EXPECT_EQ(frame_->ButtonStart->toolTip(), QStringLiteral("Rozpocznij automatyczną kalibrację wtrysku gazu"));
    EXPECT_EQ(frame_->QMZefoLabel1->text(), QStringLiteral("Wszystkie wtryskiwacze jednocześnie"));
    EXPECT_EQ(KeyOf(frame_->ButtonStart->text()), QStringLiteral("202"));
    EXPECT_EQ(KeyOf(frame_->LabelStatusKalibracji->text()), QStringLiteral("201"));
    EXPECT_TRUE(frame_->LabelInfoKalibracji->text().isEmpty());
}

// With no open port, the click shows only box 801; no run starts and the start button stays
// enabled.
TEST_F(FrameAutoKalibracjaTest, StartWithoutAnOpenPortOnlyTellsSo)
{
    ASSERT_TRUE(testinput::ShowActive(*frame_));
    testinput::Click(*frame_->ButtonStart);
    ASSERT_EQ(presenter_->Texts().size(), 1);
    EXPECT_EQ(KeyOf(presenter_->Texts().front()), QStringLiteral("801"));
    EXPECT_FALSE(frame_->Gui().IsRunning());
    EXPECT_TRUE(frame_->ButtonStart->isEnabled());
}

// Type byte 0 and model byte 3 make a controller that offers the all-injectors option. Process
// does not reset the ticked box, because nothing stores it; only a new connection (OnConnected)
// clears it.
TEST_F(FrameAutoKalibracjaTest, TheTickedOptionStaysUntilTheNextConnection)
{
    // A controller of hardware type 3, which offers the option.
    auto offering = std::make_shared<gentest::PortlessGen2>();
    offering->Scalar(zefo::par::InfoOBootloader_TypSterownika).SetRawByte(0, 0);
    offering->Scalar(zefo::par::InfoOBootloader_ModelSterownika).SetRawByte(0, 3);
    frame_->SetVirtualZefo(offering);
    ASSERT_TRUE(testinput::ShowActive(*frame_));
    testinput::ClickBox(*frame_->CheckBoxWszystkieWtrJedn);
    frame_->Process();
    EXPECT_TRUE(frame_->CheckBoxWszystkieWtrJedn->isChecked()) << "the option is bound to no parameter";
    frame_->Gui().OnConnected();
    EXPECT_FALSE(frame_->CheckBoxWszystkieWtrJedn->isChecked());
}

// The global GuiAutoKalibracja points at the frame's own procedure and is reset to null when the
// frame is destroyed.
TEST_F(FrameAutoKalibracjaTest, TheProgramsProcedureIsTheFramesAndGoesWithIt)
{
    EXPECT_EQ(GuiAutoKalibracja.get(), &frame_->Gui());
    frame_.reset();
    EXPECT_EQ(GuiAutoKalibracja, nullptr) << "no procedure left with pointers to gone controls";
}

} // namespace
