// The adaptation option box after an auto-calibration: a run that completes
// on a generation-11 controller asks, also one started from the calibration
// tab on a driving engine; a stopped one does not; however the box is
// closed, it writes the two settings once.

#include "Borrowed.h"
#include "CalibrationOnWireTestSupport.h"
#include "MapZefo.h"
#include "StubZefo.h"

#include "FormMsgBoxWyborOpcjiVLMPoAutoKalibracji.h"
#include "FrameAutoKalibracja.h"
#include "Gen11Controller.h"
#include "InputEvents.h"
#include "MultiplierLineEditor.h"
#include "QMZefoBitBtn.h"
#include "Zefo_v11.h"

#include "EventCounterTestSupport.h"
#include "KontrolerZefo_v7.h"

#include <QCheckBox>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr unsigned kAdaptation3d = 1232;
constexpr unsigned kAssistant = 813;
constexpr std::size_t kModelByte = 12 + 9; // in the boot loader's identity
constexpr std::size_t kControllerTypeByte = 12 + 10;
// The request that carries both settings among its bits.
constexpr std::uint8_t kAdaptationBits = 0x4D;

// What the window manager's close button does: the close event through the
// box's window.
void CloseByTitleBar(QWidget& box) { box.windowHandle()->close(); }

using testsupport::Borrowed;

class OptionBoxAfterCalibration
    : public calibrationtest::CalibrationOnWire<TZefo_v11, zefo::Gen11Controller> {
protected:
    void SetUp() override
    {
        // Model 3 of controller type 0: hardware with the VLM2 adaptation.
        controller_.SetImageByte(kModelByte, 3);
        controller_.SetImageByte(kControllerTypeByte, 0);
        ASSERT_NO_FATAL_FAILURE((calibrationtest::CalibrationOnWire<TZefo_v11, zefo::Gen11Controller>::SetUp()));
        ASSERT_TRUE(zefo_.HasParameter(kAdaptation3d));
        controller_.Calibration().SetPetrolTime(34);
        controller_.Calibration().SetTargetMultiplier(130);
        line_.Bind(zefo_);
        Procedure().SetMultiplierPoints(line_.GetAnchors());
        box_.SetCalibration(Borrowed(Procedure()));
        box_.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo_));
    }

    zefo::maps::TMultiplierLineEditor line_;
    TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji box_;
};

TEST_F(OptionBoxAfterCalibration, ACompletedRunAsksWithTheControllersSettings)
{
    gui_.ButtonStartClick();
    ASSERT_TRUE(gui_.IsRunning());
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(box_.isVisible());
    EXPECT_EQ(box_.CheckBoxAutoAdaptacja->isChecked(), Value(kAdaptation3d) != 0.0);
    EXPECT_EQ(box_.CheckBoxAsystentAdaptacji->isChecked(), Value(kAssistant) != 0.0);
}

// The fitter switches the adaptation on, flips the assistant and closes the
// box by its title bar: both settings go out, and the controller's
// adaptation-switched follow-ups come as after the apply button.
TEST_F(OptionBoxAfterCalibration, ClosingByTheTitleBarSendsBothSettings)
{
    auto& kontroler = dynamic_cast<TKontrolerZefo_v7&>(*zefo_.GetKontrolerZefo());
    gentest::EventCounter switchedOn;
    kontroler.Adaptation3DSwitchedEvent.Add(&switchedOn, &gentest::EventCounter::Count);
    gui_.ButtonStartClick();
    ASSERT_TRUE(gui_.IsRunning());
    ASSERT_TRUE(RunToEnd());
    ASSERT_TRUE(box_.isVisible());
    ASSERT_FALSE(box_.CheckBoxAutoAdaptacja->isChecked()) << "the adaptation starts off";
    // The controller's own bits, whichever way round it keeps them.
    const bool adaptationBit = controller_.SettingBit(kAdaptation3d);
    const bool assistantBit = controller_.SettingBit(kAssistant);
    ASSERT_TRUE(testinput::ShowActive(box_));
    testinput::ClickBox(*box_.CheckBoxAutoAdaptacja);
    testinput::ClickBox(*box_.CheckBoxAsystentAdaptacji);
    const std::size_t before = Requests(kAdaptationBits).size();

    CloseByTitleBar(box_);
    EXPECT_FALSE(box_.isVisible());
    for (int i = 0; i < 20; ++i)
        ASSERT_NO_FATAL_FAILURE(Cycle());
    EXPECT_GT(Requests(kAdaptationBits).size(), before);
    EXPECT_NE(controller_.SettingBit(kAdaptation3d), adaptationBit);
    EXPECT_NE(controller_.SettingBit(kAssistant), assistantBit);
    EXPECT_EQ(switchedOn.count, 1);
    kontroler.Adaptation3DSwitchedEvent.Remove(&switchedOn, &gentest::EventCounter::Count);
}

TEST_F(OptionBoxAfterCalibration, AStoppedRunOpensNoBox)
{
    gui_.ButtonStartClick();
    ASSERT_TRUE(gui_.IsRunning());
    for (int i = 0; i < 20; ++i)
        ASSERT_NO_FATAL_FAILURE(Cycle());
    gui_.ButtonStopClick();
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(box_.isVisible());
}

// The calibration tab on the engine as the simulator tool runs it: left to
// itself it drives between idle and 3000 rpm.
class CalibrationTab : public OptionBoxAfterCalibration {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OptionBoxAfterCalibration::SetUp());
        controller_.SetRpm(std::nullopt);
    }
    TGuiAutoKalibracja& Procedure() override { return frame_.Gui(); }
    void AttachProcedure() override { frame_.SetVirtualZefo(Attached()); }

    TFrameAutoKalibracja frame_;
};

TEST_F(CalibrationTab, ARunStartedOffIdleRunsToItsEndAndAsks)
{
    // Past its first idle the engine speeds up; START on the way up.
    controller_.Advance(40000);
    for (int i = 0; i < 200 && Value(1030) <= 1100.0; ++i)
        ASSERT_NO_FATAL_FAILURE(Cycle());
    ASSERT_GT(Value(1030), 1100.0);
    ASSERT_TRUE(testinput::ShowActive(frame_));
    testinput::Click(*frame_.ButtonStart);
    ASSERT_TRUE(frame_.Gui().IsRunning()) << Keys().join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Keys().join(QLatin1Char(',')).toStdString(), "202_19");
    EXPECT_FALSE(controller_.IsCalibrating());
    EXPECT_TRUE(box_.isVisible());
}

class OptionBox : public ::testing::Test {
protected:
    OptionBox()
    {
        stub_.Add(kAdaptation3d, 0.0);
        stub_.Add(kAssistant, 1.0);
        box_.SetCalibration(Borrowed(procedure_));
        box_.SetVirtualZefo(Borrowed(stub_));
    }
    void Complete() { procedure_.OnCompleted.Fire(nullptr); }

    ScopedTestBrand brand_;
    StubZefo stub_;
    TGuiAutoKalibracja procedure_;
    TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji box_;
};

// However the box is closed, by its button or by the title bar, it writes
// both settings once each, as the boxes are ticked.
TEST_F(OptionBox, EveryWayOfClosingWritesBothOnceAsTheBoxesAreTicked)
{
    using Writes = std::vector<std::pair<unsigned, double>>;
    const struct {
        const char* way;
        std::function<void()> close;
    } ways[] = {
        {"apply button", [this] { testinput::Click(*box_.QMZefoBitBtn1); }},
        {"title bar", [this] { CloseByTitleBar(box_); }},
        {"close", [this] { box_.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        stub_.At(kAdaptation3d).Report(0.0);
        stub_.At(kAssistant).Report(1.0);
        stub_.At(kAdaptation3d).writes.clear();
        stub_.At(kAssistant).writes.clear();
        Complete();
        ASSERT_TRUE(box_.isVisible());
        ASSERT_TRUE(testinput::ShowActive(box_));
        testinput::ClickBox(*box_.CheckBoxAutoAdaptacja);
        testinput::ClickBox(*box_.CheckBoxAsystentAdaptacji);
        way.close();
        EXPECT_FALSE(box_.isVisible());
        EXPECT_EQ(stub_.At(kAdaptation3d).writes, (Writes{{0, 1.0}}));
        EXPECT_EQ(stub_.At(kAssistant).writes, (Writes{{0, 0.0}}));
    }
}

// Left as it was filled, the box still writes, and writes 1 for any value
// other than 0.
TEST_F(OptionBox, ClosingUnchangedWritesOneOrZero)
{
    using Writes = std::vector<std::pair<unsigned, double>>;
    stub_.At(kAssistant).Report(7.0);
    Complete();
    ASSERT_TRUE(box_.isVisible());
    EXPECT_FALSE(box_.CheckBoxAutoAdaptacja->isChecked());
    EXPECT_TRUE(box_.CheckBoxAsystentAdaptacji->isChecked());
    box_.close();
    EXPECT_EQ(stub_.At(kAdaptation3d).writes, (Writes{{0, 0.0}}));
    EXPECT_EQ(stub_.At(kAssistant).writes, (Writes{{0, 1.0}}));
}

TEST_F(OptionBox, AControllerWithoutTheAdaptationIsNotAsked)
{
    StubZefo older;
    older.Add(kAdaptation3d, 1.0);
    box_.SetVirtualZefo(Borrowed(older));
    Complete();
    EXPECT_FALSE(box_.isVisible());
}

// The assistant's hint follows its box and what the petrol map still lacks.
class AssistantHint : public ::testing::Test {
protected:
    AssistantHint()
    {
        brand_->AddLanguage(QString(), {{QStringLiteral("1824_1"), QStringLiteral("The assistant stays off.")},
                                        {QStringLiteral("1890_1"), QStringLiteral("Not collected.")},
                                        {QStringLiteral("1890_2"), QStringLiteral("Drive on petrol.")},
                                        {QStringLiteral("1891_1"), QStringLiteral("Collected in part.")},
                                        {QStringLiteral("1891_2"), QStringLiteral("Drive on.")}});
        box_.SetVirtualZefo(Borrowed(zefo_));
    }

    ScopedTestBrand brand_;
    MapZefo zefo_;
    TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji box_;
};

TEST_F(AssistantHint, TellsWhatTheMapLacksWhileTickedAndThatTheAssistantIsOffWhileNot)
{
    const struct {
        bool ticked;
        bool approximationAllowed;
        bool collected;
        QString hint;
    } cases[] = {
        {false, true, true, QStringLiteral("The assistant stays off.")},
        {true, true, true, QString()},
        {true, true, false, QStringLiteral("Collected in part.\nDrive on.")},
        {true, false, false, QStringLiteral("Not collected.\nDrive on petrol.")},
        {false, false, false, QStringLiteral("The assistant stays off.")},
    };
    QCheckBox* const assistant = box_.CheckBoxAsystentAdaptacji;
    ASSERT_TRUE(testinput::ShowActive(box_));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ticked " << c.ticked << ", allowed " << c.approximationAllowed
                                        << ", collected " << c.collected);
        zefo_.SetFlags(c.approximationAllowed, c.collected);
        assistant->setChecked(!c.ticked);
        testinput::ClickBox(*assistant);
        EXPECT_EQ(assistant->toolTip(), c.hint);
    }
}

} // namespace
