// The LED-threshold dialog: the LED copy, the signs, the edits with their own
// comma, the sensor-kind prompts and the request events of generation 8.

#include "RecordingPresenter.h"
#include "StubZefo.h"

#include "DialogBox.h"
#include "FormUstawienieLED.h"
#include "InputEvents.h"
#include "GuiUstawienieLED.h"
#include "KoloShape.h"
#include "LanguageFile.h"
#include "LanguageLocale.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v8.h"
#include "MessageBoxPresenter.h"
#include "QMZefoComboBox_2wer.h"
#include "QMZefoLabelValue.h"
#include "QMZefoLangTranslator.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"
#include "Zefo_v4.h"
#include "Zefo_v7.h"
#include "Zefo_v8.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Parameter numbers the stub and the definitions are addressed by; the four thresholds take
// consecutive numbers starting at kFirstThreshold.
constexpr unsigned kFirstThreshold = 150;
constexpr unsigned kSensorKind = 160;
constexpr unsigned kFastReading = 1091;
constexpr unsigned kLevelStep = 1100;
constexpr unsigned kSensorVoltage = 1090;

// A definition of generation Z with its parameters and application-side controller, off the wire.
template <typename Z>
std::shared_ptr<Z> Definition()
{
    auto zefo = std::make_shared<Z>(nullptr, QString());
    zefo->Setup(nullptr);
    return zefo;
}

std::shared_ptr<TZefo_v8> Generation8() { return Definition<TZefo_v8>(); }

// Presses and releases each character's key in the edit, as the fitter types.
void Type(QLineEdit* edit, const QString& text) { testinput::TypeText(*edit, text); }

class LedThresholds : public ::testing::Test {
protected:
    LedThresholds()
    {
        // The thresholds come out as 1.00, 1.50, 2.00 and 2.50; for example i = 2 gives 1.0 + 2 *
        // 0.5 = 2.0, which the third edit later shows as "2,00".
        for (unsigned i = 0; i < 4; ++i)
            stub_->Add(kFirstThreshold + i, 1.0 + i * 0.5);
        stub_->Add(kSensorKind, 0);
        stub_->Add(kFastReading, 0);
        stub_->Add(kLevelStep, 0);
        // Message boxes go through DialogBox; pointing it at the recording presenter lets tests
        // read each box and answer it, with IdOk as the presenter's default answer.
        DialogBox = std::make_shared<TDialogBox>(presenter_);
    }
    // Reset here so that DialogBox does not keep this fixture's presenter alive after the test.
    ~LedThresholds() override { DialogBox.reset(); }

    void Attach(const std::shared_ptr<TAVirtualZefo>& controller) { form_.SetVirtualZefo(controller); }
    // Reads the colour an LED shape is painted with, so the tests can compare colours without
    // rendering.
    QColor Led(int index) const { return TGuiUstawienieLED::LedColour(form_.Shapes[index]); }

    std::shared_ptr<StubZefo> stub_ = std::make_shared<StubZefo>();
    std::shared_ptr<apptest::RecordingPresenter> presenter_ =
        std::make_shared<apptest::RecordingPresenter>(QStringLiteral("test"), [](std::uint32_t) { return zefo::mb::IdOk; });
    TFormUstawienieLED form_;
};

TEST_F(LedThresholds, TheLevelStepLightsTheRedReserveOrTheGreenLevelLeds)
{
    Attach(stub_);
    // LED 0 is unlit before any step is reported, so its colour is taken as the unlit colour; lit,
    // LED 0 is red and LEDs 1 to 4 are green.
    const QColor off = Led(0);
    const QColor red(Qt::red);
    const QColor green(0, 128, 0);
    struct Case {
        double step;
        std::array<bool, 5> lit;
    };
    // Step 0 lights only the red LED 0; step 2 lights the green LEDs 1 and 2; step 4 lights all
    // four green LEDs and leaves the red one unlit.
    for (const Case& c : {Case{0, {true, false, false, false, false}}, Case{2, {false, true, true, false, false}},
                          Case{4, {false, true, true, true, true}}}) {
        stub_->At(kLevelStep).Report(c.step);
        form_.Process();
        stub_->EndCycle();
        EXPECT_EQ(Led(0), c.lit[0] ? red : off) << "step " << c.step;
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(Led(i), c.lit[i] ? green : off) << "step " << c.step << " LED " << i + 1;
    }
    // Without a reported change the LEDs stay as they are.
    stub_->At(kLevelStep).SetValue(0);
    form_.Process();
    EXPECT_EQ(Led(0), off);
}

// The sign is bit 1 (weight 2) of the raw code the controller holds, also
// where the generation has no kind for the code or names a kind whose value
// is another number than its code.
TEST_F(LedThresholds, TheSignsFollowBitOneOfTheSensorKindsRawCode)
{
    struct Case {
        const char* generation;
        std::shared_ptr<TZefo_v2> zefo;
        std::vector<std::pair<std::uint8_t, const char*>> signs;
    };
    // Each case pairs a generation's definition with raw codes and the sign expected for each.
    const Case cases[] = {
        // Generation 2 names the codes 0 to 3 alone.
        {"2", Definition<TZefo_v2>(),
         {{0, ">"}, {1, ">"}, {2, "<"}, {3, "<"}, {4, ">"}, {5, ">"}, {6, "<"}, {7, "<"}}},
        // Generation 4 names code 11 kind 4, 16 kind 5, 27 kind 6, 33 kind 7,
        // 43 kind 8 and 51 kind 9.
        {"4", Definition<TZefo_v4>(), {{11, "<"}, {16, ">"}, {27, "<"}, {33, ">"}, {43, "<"}, {51, "<"}}},
    };
    for (const Case& c : cases) {
        Attach(c.zefo);
        auto* kind = c.zefo->FindParameter<TVZPar_CzujnikPoziomuGazu_Rodzaj>(kSensorKind);
        ASSERT_NE(kind, nullptr) << c.generation;
        // The code is written bit by bit, low bit first, then decoded so that the kind's value
        // follows it; code 6 = 0b110 has bit 1 set and shows "<", while code 5 = 0b101 has it
        // clear and shows ">".
        for (const auto& [code, sign] : c.signs) {
            for (unsigned bit = 0; bit < 8; ++bit)
                kind->SetRawBitValue(bit, static_cast<std::uint8_t>((code >> bit) & 1));
            kind->DecodeRawData();
            form_.Process();
            // Every sign label must show the same sign.
            for (const QLabel* label : form_.LabelZnak)
                EXPECT_EQ(label->text(), QString::fromLatin1(sign))
                    << "generation " << c.generation << ", code " << int(code) << ", kind " << kind->GetValue();
        }
    }
}

TEST_F(LedThresholds, TheVoltageAndTheSensorKindShowTheirHints)
{
    // The English file makes the hint keys resolve; the two guards below stop the test if a key
    // has no translation, since the tool tips would then be compared as equal error texts.
    form_.LangTranslator->SetLanguageFileName(QStringLiteral(ZEFO_LANG_DIR "/English.lng"));
    Attach(stub_);
    const QString voltage = form_.LangTranslator->Translate(QStringLiteral("82_H"));
    const QString kind = form_.LangTranslator->Translate(QStringLiteral("83_H"));
    ASSERT_FALSE(voltage.contains(QStringLiteral("-Err in transl.")));
    ASSERT_FALSE(kind.contains(QStringLiteral("-Err in transl.")));
    EXPECT_EQ(form_.QMZefoLabelValue1->toolTip(), voltage);
    EXPECT_EQ(form_.CheckBoxTypCzujnika->toolTip(), kind);
}

// Each LED is a circle ringed in black on the panel: the panel shows at its
// corners, its colour in its middle, and an unlit LED, which takes the
// panel's colour, is still seen by its ring.
TEST_F(LedThresholds, TheLedsAreRingedCirclesOnThePanel)
{
    Attach(stub_);
    stub_->At(kLevelStep).Report(2);
    form_.Process();
    form_.show();
    // The panel is grabbed after the step-2 report, so both lit and unlit LEDs are in the picture.
    const QImage panel = form_.QMZefoPanel1->grab().toImage();
    form_.hide();
    const QColor panelColour = form_.QMZefoPanel1->palette().color(QPalette::Window);
    for (int i = 0; i < 5; ++i) {
        const QRect led = form_.Shapes[i]->geometry();
        // At least 8 px wide, so the box's corners, its centre and the ring between them are
        // distinct pixels.
        ASSERT_GE(led.width(), 8) << "LED " << i + 1;
        for (const QPoint corner : {led.topLeft(), led.topRight(), led.bottomLeft(), led.bottomRight()})
            EXPECT_EQ(panel.pixel(corner), panelColour.rgb()) << "LED " << i + 1;
        EXPECT_EQ(panel.pixel(led.center()), Led(i).rgb()) << "LED " << i + 1;
        // Scans the middle row of the LED's box for its darkest pixel; it must be more than 64
        // grey levels darker than the panel, which an unlit LED in the panel's colour can only
        // meet by its ring.
        int darkest = 255;
        for (int x = led.left(); x <= led.right(); ++x)
            darkest = std::min(darkest, qGray(panel.pixel(x, led.center().y())));
        EXPECT_LT(darkest, qGray(panelColour.rgb()) - 64) << "LED " << i + 1 << " has no ring";
    }
}

TEST_F(LedThresholds, TheThresholdEditsTakeThePanelsColour)
{
    Attach(stub_);
    form_.Gui().OnFormShow();
    const QColor panelColour = form_.QMZefoPanel1->palette().color(QPalette::Window);
    for (QLineEdit* edit : form_.MaskEdits) {
        const QImage image = edit->grab().toImage();
        // Clear of the text, which starts at the left.
        EXPECT_EQ(image.pixel(image.width() - 1, 0), panelColour.rgb()) << edit->objectName().toStdString();
        // The bottom-right corner as well, so the edit's background matches the panel over its
        // full height.
        EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), panelColour.rgb());
    }
}

TEST_F(LedThresholds, EditsShowTheCommaAndLeaveTheProgramsSeparatorAlone)
{
    // Captured before the attach, so any change the dialog made to the default locale would show
    // in the comparison below.
    const QLocale before;
    Attach(stub_);
    form_.Gui().OnFormShow();
    EXPECT_EQ(form_.MaskEdits[0]->text(), QStringLiteral("1,00"));
    EXPECT_EQ(form_.MaskEdits[1]->text(), QStringLiteral("1,50"));
    // OnFormShow has switched fast reading on (1.0); OnFormClose switches it back to 0.
    EXPECT_EQ(stub_->At(kFastReading).GetValue(), 1.0);
    EXPECT_EQ(QLocale().decimalPoint(), before.decimalPoint());
    EXPECT_EQ(QLocale::c().toString(1.2, 'f', 2), QStringLiteral("1.20"));

    form_.Gui().OnFormClose();
    EXPECT_EQ(stub_->At(kFastReading).GetValue(), 0.0);
}

// The voltage beside the thresholds is written as they are, with the comma,
// in every language.
TEST_F(LedThresholds, TheVoltageAndTheThresholdsShareTheCommaInEveryLanguage)
{
    stub_->Add(kSensorVoltage, 2.34);
    // Each language's locale is applied from its row before the attach, and the label and the
    // edits must still show the comma; the C locale is restored after the loop so later tests
    // start from it.
    for (const char* language : {"English.lng", "Polish.lng", "Russian.lng"}) {
        const zefo::LanguageFileRow* row = zefo::FindLanguageFileRow(QString::fromLatin1(language));
        ASSERT_NE(row, nullptr) << language;
        zefo::ApplyLanguageLocale(QLocale(QString::fromLatin1(row->locale)));
        Attach(stub_);
        form_.show();
        stub_->At(kSensorVoltage).Report(2.34);
        form_.Process();
        EXPECT_EQ(form_.QMZefoLabelValue1->text(), QStringLiteral("2,34")) << language;
        EXPECT_EQ(form_.MaskEdits[0]->displayText(), QStringLiteral("1,00")) << language;
        form_.hide();
        stub_->EndCycle();
    }
    zefo::ApplyLanguageLocale(QLocale::c());
}

TEST_F(LedThresholds, TheWindowsShowAndCloseSwitchFastReadingOnTheControllerAttachedThen)
{
    Attach(stub_);
    form_.show();
    // Showing the window, not only calling OnFormShow, switches fast reading on; the third edit
    // shows the fixture's third threshold, 2.00.
    EXPECT_EQ(stub_->At(kFastReading).GetValue(), 1.0);
    EXPECT_EQ(form_.MaskEdits[2]->text(), QStringLiteral("2,00"));

    // Another controller attached while the dialog is open gets the switch off.
    const auto other = std::make_shared<StubZefo>();
    other->Add(kFastReading, 1.0);
    // Attached while the dialog is open, so the close switches fast reading off on other, the
    // controller attached at that time.
    Attach(other);
    form_.close();
    EXPECT_EQ(other->At(kFastReading).GetValue(), 0.0);
}

// The dialog goes with its window while it is open: it closes, switching
// fast reading off, before its logic goes.
TEST(LedThresholdsDialog, GoingWhileOpenClosesFirst)
{
    const auto stub = std::make_shared<StubZefo>();
    stub->Add(kFastReading, 0.0);
    auto form = std::make_unique<TFormUstawienieLED>();
    form->SetVirtualZefo(stub);
    form->show();
    ASSERT_EQ(stub->At(kFastReading).GetValue(), 1.0);
    // Destroying the open form closes it first, and the close writes 0 to fast reading on the
    // stub.
    form.reset();
    EXPECT_EQ(stub->At(kFastReading).GetValue(), 0.0);

    // With the dialog holding the last hold on its controller, the close
    // still finds the controller there.
    form = std::make_unique<TFormUstawienieLED>();
    // Nothing but the form holds this definition, so the close that runs during destruction needs
    // the controller still in existence.
    form->SetVirtualZefo(Generation8());
    form->show();
    form.reset();
}

TEST_F(LedThresholds, ThresholdTextsReadBlanksAsZerosAndRejectNonNumbers)
{
    struct Case {
        const char* text;
        bool ok;
        double volts;
    };
    // Blanks in the mask count as zeros: "2,  " reads 2.0 and " , 5" reads 0.05, with the 5 in the
    // second decimal place; a point instead of the comma and the empty text both fail, with volts
    // at 0 afterwards.
    for (const Case& c : {Case{"1,20", true, 1.2}, Case{"2,  ", true, 2.0}, Case{" , 5", true, 0.05},
                          Case{"9,99", true, 9.99}, Case{"1.20", false, 0.0}, Case{"", false, 0.0}}) {
        double volts = 0.0;
        EXPECT_EQ(TGuiUstawienieLED::ReadThreshold(QString::fromLatin1(c.text), volts), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(volts, c.volts) << c.text;
    }
}

TEST_F(LedThresholds, EachKeyReleaseWritesThePartialText)
{
    Attach(stub_);
    form_.Gui().OnFormShow();
    ASSERT_TRUE(testinput::ShowActive(form_));
    QLineEdit* edit = form_.MaskEdits[2];
    edit->setFocus();
    // Everything is selected, so the typed digit replaces the text from the start of the mask.
    edit->selectAll();
    Type(edit, QStringLiteral("3"));
    // The first digit alone: the rest of the mask reads as zeros.
    ASSERT_FALSE(stub_->At(kFirstThreshold + 2).writes.empty());
    // writes records every write, so this checks that a single key release has already written
    // 3.0.
    EXPECT_DOUBLE_EQ(stub_->At(kFirstThreshold + 2).writes.back().second, 3.0);
    Type(edit, QStringLiteral("45"));
    // "3" followed by "45" reads 3,45; this is higher than the 2.5 of the next threshold, which
    // the dialog leaves as it is.
    EXPECT_DOUBLE_EQ(stub_->At(kFirstThreshold + 2).GetValue(), 3.45);
    // The order against the other thresholds is the fitter's to keep.
    EXPECT_DOUBLE_EQ(stub_->At(kFirstThreshold + 3).GetValue(), 2.5);
}

TEST_F(LedThresholds, TypedNineNinetyNineIsClampedToTheLimitAndShownWithTheCaretKept)
{
    const auto zefo = Generation8();
    Attach(zefo);
    form_.Gui().OnFormShow();
    ASSERT_TRUE(testinput::ShowActive(form_));
    QLineEdit* edit = form_.MaskEdits[0];
    edit->setFocus();
    // Emptied with the caret at 0, so the three digits fill the mask as 9,99.
    edit->setText(QString());
    edit->setCursorPosition(0);
    Type(edit, QStringLiteral("999"));
    TAVirtualZefoScalarParam* threshold = nullptr;
    ASSERT_TRUE(zefo->GetScalarParam(kFirstThreshold, threshold));
    // The typed 9.99 is stored as 5.10, the limit of the generation-8 threshold.
    EXPECT_NEAR(threshold->GetValue(), 5.10, 1e-9);
    const int caret = edit->cursorPosition();
    // A second OnFormShow refreshes the text from the clamped value; the caret must stay where
    // typing left it.
    form_.Gui().OnFormShow();
    EXPECT_EQ(edit->text(), QStringLiteral("5,10"));
    EXPECT_EQ(edit->cursorPosition(), caret);
}

TEST_F(LedThresholds, KindsWithPresetsAskFirstAndCancelKeepsTheKind)
{
    Attach(stub_);
    struct Case {
        double kind;
        const char* key;
    };
    // Kinds 10, 11, 14 and 16.7 prompt with 80_V1 and kind 19 with 80_V2; the first call is
    // answered Cancel and refused, the second OK and allowed, so each case leaves two boxes.
    for (const Case& c : {Case{10, "80_V1"}, Case{11, "80_V1"}, Case{14, "80_V1"}, Case{16.7, "80_V1"},
                          Case{19, "80_V2"}}) {
        presenter_->boxes.clear();
        presenter_->answers = {zefo::mb::IdCancel, zefo::mb::IdOk};
        for (const bool expected : {false, true}) {
            bool allow = false;
            double kind = c.kind;
            form_.Gui().OnSensorKindValueSet(allow, kind);
            EXPECT_EQ(allow, expected) << c.kind;
        }
        ASSERT_EQ(presenter_->boxes.size(), 2U);
        EXPECT_EQ(presenter_->boxes[0].text, _LANG(QString::fromLatin1(c.key))) << c.kind;
    }
    presenter_->boxes.clear();
    // Kinds 0, 1, 12 and 18 are allowed without any prompt.
    for (const double kind : {0.0, 1.0, 12.0, 18.0}) {
        bool allow = false;
        double value = kind;
        form_.Gui().OnSensorKindValueSet(allow, value);
        EXPECT_TRUE(allow);
    }
    EXPECT_TRUE(presenter_->boxes.empty());
}

TEST_F(LedThresholds, EditsHideWhileTheRequestRunsAndSubscriptionsFollowTheController)
{
    const auto zefo = Generation8();
    TKontrolerZefo_v8* kontroler = zefo->GetKontrolerV8();
    ASSERT_NE(kontroler, nullptr);
    // Shown before the attach, so isVisible reflects only the hide that the request event causes.
    form_.show();
    Attach(zefo);
    kontroler->LedThresholdsRequestSentEvent.Fire();
    EXPECT_FALSE(form_.MaskEdits[0]->isVisible());
    // The done event alone leaves the edits hidden; the next Process shows them again.
    kontroler->LedThresholdsRequestDoneEvent.Fire();
    EXPECT_FALSE(form_.MaskEdits[0]->isVisible());
    form_.Process();
    EXPECT_TRUE(form_.MaskEdits[3]->isVisible());

    // A generation-7 controller has no such events; the old one loses its subscribers.
    Attach(std::make_shared<TZefo_v7>(nullptr, QString()));
    EXPECT_EQ(kontroler->LedThresholdsRequestSentEvent.GetCount(), 0);
    EXPECT_EQ(kontroler->LedThresholdsRequestDoneEvent.GetCount(), 0);
    Attach(zefo);
    EXPECT_EQ(kontroler->LedThresholdsRequestSentEvent.GetCount(), 1);
    form_.hide();
}

TEST(LedThresholdsLifetime, TheDestructorRemovesTheSubscriptions)
{
    const auto zefo = Generation8();
    TKontrolerZefo_v8* kontroler = zefo->GetKontrolerV8();
    ASSERT_NE(kontroler, nullptr);
    {
        // The view on its own, without a form: its destructor must remove both subscriptions from
        // the controller, which outlives it.
        TGuiUstawienieLED gui;
        gui.SetVirtualZefo(zefo);
        // One subscriber per event after a single attach.
        EXPECT_EQ(kontroler->LedThresholdsRequestDoneEvent.GetCount(), 1);
    }
    EXPECT_EQ(kontroler->LedThresholdsRequestSentEvent.GetCount(), 0);
    EXPECT_EQ(kontroler->LedThresholdsRequestDoneEvent.GetCount(), 0);
}

} // namespace
