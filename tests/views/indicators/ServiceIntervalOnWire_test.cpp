// The service-interval dialog against the simulated generation-2 controller
// over a pseudo-terminal: the service time it shows is the one the
// controller keeps.

#include "DefinitionOnWireTestSupport.h"
#include "RecordingPresenter.h"
#include "StubZefo.h"

#include "DialogBox.h"
#include "FormUstawCzas.h"
#include "GuiUstawCzas.h"
#include "InputEvents.h"
#include "KontrolerAplikacjiMarki.h"
#include "QMZefoBitBtn.h"
#include "ValueUnits.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

constexpr int kGasCounter = 1;
constexpr int kServiceCounter = 4;

QStringList Labels(const TFormUstawCzas& form) { return {form.LabelH->text(), form.LabelM->text(), form.LabelS->text()}; }

// The whole text of a box replaced by what the fitter types: a click into
// it, Ctrl+A and the keys.
void TypeOver(QLineEdit& box, const QString& text)
{
    testinput::Click(box);
    testinput::TypeKey(box, Qt::Key_A, {}, Qt::ControlModifier);
    if (text.isEmpty())
        testinput::TypeKey(box, Qt::Key_Delete);
    else
        testinput::TypeText(box, text);
}

// The boxes as the fitter fills them: a distance picked or typed, a speed
// typed, in the dialog on the screen.
void Enter(TFormUstawCzas& form, const QString& distance, const QString& speed)
{
    ASSERT_TRUE(testinput::ShowActive(form));
    TypeOver(*form.EditKilometry, speed);
    if (form.ComboBox1->findText(distance) >= 0)
        testinput::PickItem(*form.ComboBox1, distance);
    else
        TypeOver(*form.ComboBox1->lineEdit(), distance);
}

class ServiceIntervalOnWire : public gentest::OnWire<TZefo_v2, zefo::Gen2Controller> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OnWire::SetUp());
        TValueUnits::SetGuiUnitSystemMetric();
        controller_.StartThread();
        DialogBox = std::make_shared<TDialogBox>(presenter_);
    }
    void TearDown() override
    {
        DialogBox.reset();
        OnWire::TearDown();
    }
    // The controller's gas running time, read with its settings image.
    void Load(std::uint32_t gasSeconds)
    {
        controller_.SetWorkingTime(kGasCounter, gasSeconds);
        ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
        form_.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo_));
    }
    void PressSet()
    {
        testinput::Click(*form_.UstawButton);
        ASSERT_TRUE(RunUntilIdle());
    }

    std::shared_ptr<apptest::RecordingPresenter> presenter_ =
        std::make_shared<apptest::RecordingPresenter>(QString(), [](std::uint32_t) { return 1; });
    TFormUstawCzas form_;
};

TEST_F(ServiceIntervalOnWire, ShownServiceTimeIsWhatTheControllerKeeps)
{
    const struct {
        std::uint32_t gasSeconds;
        QString distance;
        QString speed;
        QStringList labels;
        std::uint32_t serviceSeconds;
        bool reminder;
        int notices;
    } cases[] = {
        {100 * 3600, "10000", "50", {"300 H", "0 M", "0 S"}, 300 * 3600, true, 0},
        {0, "1000", "33", {"30 H", "18 M", "10 S"}, 109090, true, 0},
        {7200, "0", "50", {"2 H", "0 M", "0 S"}, 7200, true, 0},
        // The first item: no interval, the reminder off.
        {100 * 3600, _LANG("1202"), "50", {" H", " M", " S"}, 0, false, 0},
        // Beyond what the controller can count: the latest time it keeps, and the fitter is told.
        {0, "999999", "1", {"596523 H", "14 M", "7 S"}, 2147483647u, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance.toStdString() + " at " + c.speed.toStdString());
        controller_.SetWorkingTime(kServiceCounter, 12345);
        ASSERT_NO_FATAL_FAILURE(Load(c.gasSeconds));
        presenter_->boxes.clear();
        Enter(form_, c.distance, c.speed);
        EXPECT_EQ(Labels(form_), c.labels);
        ASSERT_NO_FATAL_FAILURE(PressSet());
        EXPECT_EQ(controller_.WorkingTime(kServiceCounter), c.serviceSeconds);
        EXPECT_EQ(controller_.SettingBit(630), c.reminder);
        EXPECT_EQ(static_cast<int>(presenter_->boxes.size()), c.notices);
    }
    EXPECT_TRUE(controller_.Simulator().TakeReports().empty());
}

// Typed into the boxes, a distance stays as typed ("500" is not completed to
// the preset "5000"), and Enter in a box presses no button: only the button
// writes, and it writes what was typed.
TEST_F(ServiceIntervalOnWire, ATypedDistanceStaysAsTypedAndEnterWritesNothing)
{
    controller_.SetWorkingTime(kServiceCounter, 12345);
    ASSERT_NO_FATAL_FAILURE(Load(3600));
    ASSERT_TRUE(testinput::ShowActive(form_));
    QLineEdit& distance = *form_.ComboBox1->lineEdit();
    TypeOver(distance, QStringLiteral("500"));
    EXPECT_EQ(form_.ComboBox1->currentText(), QStringLiteral("500"));
    // 500 km at 50 km an hour: 10 h after the controller's 1 h.
    EXPECT_EQ(Labels(form_), (QStringList{"11 H", "0 M", "0 S"}));

    const std::size_t requests = RequestCount();
    for (QWidget* box : {static_cast<QWidget*>(&distance), static_cast<QWidget*>(form_.EditKilometry)}) {
        testinput::Click(*box);
        testinput::TypeKey(*box, Qt::Key_Return);
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_TRUE(form_.isVisible());
        EXPECT_EQ(RequestCount(), requests) << "nothing written";
    }
    EXPECT_EQ(controller_.WorkingTime(kServiceCounter), 12345u);

    ASSERT_NO_FATAL_FAILURE(PressSet());
    EXPECT_EQ(controller_.WorkingTime(kServiceCounter), 11u * 3600u);
    EXPECT_FALSE(form_.isVisible());
}

class ServiceInterval : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller->Add(601, 3600.0);
        controller->Add(604, std::vector<double>(4, 0.0));
        controller->Add(630, 1.0);
    }
    void Attach(bool metric)
    {
        if (metric)
            TValueUnits::SetGuiUnitSystemMetric();
        else
            TValueUnits::SetGuiUnitSystemImperial();
        form.SetVirtualZefo(controller);
    }
    void TearDown() override { TValueUnits::SetGuiUnitSystemMetric(); }

    std::shared_ptr<StubZefo> controller = std::make_shared<StubZefo>();
    TFormUstawCzas form;
};

TEST_F(ServiceInterval, EmptySpeedShowsNothingAndTheButtonWritesNothing)
{
    Attach(true);
    Enter(form, "10000", "50");
    ASSERT_EQ(Labels(form), (QStringList{"201 H", "0 M", "0 S"}));
    TypeOver(*form.EditKilometry, QString());
    EXPECT_EQ(Labels(form), (QStringList{"--- H", "--- M", "--- S"}));
    testinput::Click(*form.UstawButton);
    EXPECT_TRUE(controller->At(604).writes.empty());
    EXPECT_TRUE(controller->At(630).writes.empty());
}

TEST_F(ServiceInterval, SpeedZeroClearsTheResultAndReturnsToTheFirstItem)
{
    Attach(true);
    Enter(form, "5000", "0");
    EXPECT_EQ(form.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(Labels(form), (QStringList{" H", " M", " S"}));
}

// A distance of the open list is picked with the left button alone, as in
// the program's other lists.
TEST_F(ServiceInterval, ADistanceOfTheOpenListIsPickedWithTheLeftButtonOnly)
{
    Attach(true);
    ASSERT_TRUE(testinput::ShowActive(form));
    Enter(form, "10000", "50");
    const QStringList shown = Labels(form);
    QComboBox& distances = *form.ComboBox1;
    const int other = distances.findText(QStringLiteral("5000"));
    ASSERT_GE(other, 0);

    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        testinput::ClickListItem(distances, other, button);
        EXPECT_TRUE(distances.view()->isVisible()) << button;
        EXPECT_EQ(distances.currentText(), QStringLiteral("10000")) << button;
        EXPECT_EQ(Labels(form), shown) << button;
        distances.hidePopup();
    }
    testinput::ClickListItem(distances, other, Qt::LeftButton);
    EXPECT_FALSE(distances.view()->isVisible());
    EXPECT_EQ(distances.currentText(), QStringLiteral("5000"));
}

TEST_F(ServiceInterval, UnitSystemChoosesThePresetsAndUnits)
{
    Attach(false);
    EXPECT_EQ(form.ComboBox1->count(), 8);
    EXPECT_EQ(form.ComboBox1->itemText(1), "500");
    EXPECT_EQ(form.ComboBox1->itemText(7), "50000");
    EXPECT_EQ(form.EditKilometry->text(), "30");
    EXPECT_EQ(form.LabelKilometer1->text(), "miles");
    Attach(true);
    EXPECT_EQ(form.ComboBox1->itemText(7), "100000");
    EXPECT_EQ(form.EditKilometry->text(), "50");
    EXPECT_EQ(form.LabelKilometer2->text(), "km");
    // Only digits reach the boxes, typed or pasted.
    QString pasted = "4x";
    int position = 0;
    EXPECT_EQ(form.EditKilometry->validator()->validate(pasted, position), QValidator::Invalid);
}

} // namespace
