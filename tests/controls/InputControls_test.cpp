/*
 * Exercises the spin edit, check box and radio button bound to generation-2 parameters through the
 * Gen2Form fixture. A bound test adds a control, connects, stores a raw byte or bit as a
 * controller reply would, and runs one Cycle so the definition decodes it and the form redraws. It
 * then drives keys, clicks or step calls, and reads the decoded value back with Value and the
 * write counters. The SpinEdit fixture binds to the reducer temperature, whose range is 15..100
 * with step 1. One test uses an edit bound to nothing and needs no fixture.
 */
#include "Gen2FormFixture.h"
#include "Gen2ParameterNumbers.h"
#include "InputEvents.h"

#include "QMZefoCheckBox.h"
#include "QMZefoRXSpinEdit.h"
#include "QMZefoRadioButton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <cmath>

using gen2form::Gen2Form;

namespace {
using gen2form::kReducerTemp;
using gen2form::kSwitchOffTime;
using gen2form::kCylinders;
using gen2form::kSynchronous;

using testinput::PressKey;

// The spin edit's inner line edit, which clicks and typed text reach; the spin widget must have
// one.
QLineEdit& Edit(const QWidget& spin) { return *spin.findChild<QLineEdit*>(); }

class SpinEdit : public Gen2Form {
protected:
    // A spin edit on the reducer temperature, connected, with the parameter at `value`.
    TQMZefoRXSpinEdit* Bound(std::uint8_t value)
    {
        auto* spin = Add<TQMZefoRXSpinEdit>();
        spin->SetParameterNumber(kReducerTemp);
        Connect();
        // Connect comes first so the parameter is bound; the Cycle after the byte decodes it and
        // redraws, so Bound(50) shows "50".
        ReceiveByte(kReducerTemp, value);
        Cycle();
        return spin;
    }
    // The fitter clicks into the edit to type in it.
    void Focus(TQMZefoRXSpinEdit& spin)
    {
        ShowForm();
        testinput::Click(Edit(spin));
        // Asserted here and wrapped in ASSERT_NO_FATAL_FAILURE by the callers, so a test stops
        // before it sends keys to an edit without focus.
        ASSERT_TRUE(spin.hasFocus());
    }
};
} // namespace

TEST_F(SpinEdit, RedrawHoldsTheValueToTheEditsRangeUnlessTheRangeIsEmpty)
{
    TQMZefoRXSpinEdit* spin = Bound(50);
    EXPECT_EQ(spin->text(), "50");
    spin->SetMinValue(0);
    spin->SetMaxValue(40);
    // The edit's own range 0..40 clamps only the shown text: 50 shows as 40 while the parameter
    // keeps 50.
    spin->Przerysuj();
    EXPECT_EQ(spin->text(), "40");
    EXPECT_EQ(Value(kReducerTemp), 50.0) << "a redraw writes nothing";
    spin->SetMaxValue(0); // equal limits: no range
    spin->Przerysuj();
    EXPECT_EQ(spin->text(), "50");
}

TEST_F(SpinEdit, HomeAndEndMoveTheParameterToTheEndsOfItsRange)
{
    TQMZefoRXSpinEdit* spin = Bound(50);
    ASSERT_NO_FATAL_FAILURE(Focus(*spin));
    // Home and End use the parameter's range 15..100, not the edit's limits, and write the value
    // at once.
    PressKey(*spin, Qt::Key_Home);
    EXPECT_EQ(Value(kReducerTemp), 15.0);
    EXPECT_EQ(spin->text(), "15");
    PressKey(*spin, Qt::Key_End);
    EXPECT_EQ(Value(kReducerTemp), 100.0);
    EXPECT_EQ(spin->text(), "100");
}

TEST_F(SpinEdit, PageKeysStepByTheParametersStepOrByTheEditsIncrement)
{
    TQMZefoRXSpinEdit* spin = Bound(50);
    ASSERT_NO_FATAL_FAILURE(Focus(*spin));
    spin->SetIncrementByZefo(true);
    // Ten parameter steps of 1 move 50 to 60 and back; a page of 0.5 holds no whole step, so
    // nothing is written.
    PressKey(*spin, Qt::Key_PageUp); // ten of the parameter's own steps
    EXPECT_EQ(Value(kReducerTemp), 60.0);
    PressKey(*spin, Qt::Key_PageDown);
    EXPECT_EQ(Value(kReducerTemp), 50.0);
    spin->SetPageUpDownIncrement(0.5); // no whole step
    PressKey(*spin, Qt::Key_PageUp);
    EXPECT_EQ(Value(kReducerTemp), 50.0);

    spin->SetIncrementByZefo(false);
    spin->SetPageUpDownIncrement(10);
    spin->SetIncrement(0.1);
    // Without the parameter's step, the page is 10 times the edit's increment 0.1, so 50 becomes
    // 51.
    PressKey(*spin, Qt::Key_PageUp); // the shown value plus 10 x 0.1
    EXPECT_DOUBLE_EQ(Value(kReducerTemp), 51.0);
    EXPECT_EQ(spin->text(), "51");
}

// A page of more steps than a count holds ends at the parameter's limit; a
// page that is not a number, or negative, steps nothing.
TEST_F(SpinEdit, AHugePageStopsAtTheParametersLimit)
{
    TQMZefoRXSpinEdit* spin = Bound(50);
    ASSERT_NO_FATAL_FAILURE(Focus(*spin));
    spin->SetIncrementByZefo(true);
    // 1e13 steps of 1 are more than a step count holds, yet the value stops at the limit 100.
    spin->SetPageUpDownIncrement(1e13);
    PressKey(*spin, Qt::Key_PageUp);
    EXPECT_EQ(Value(kReducerTemp), 100.0);
    for (const double page : {static_cast<double>(NAN), -1e13}) {
        spin->SetPageUpDownIncrement(page);
        PressKey(*spin, Qt::Key_PageDown);
        EXPECT_EQ(Value(kReducerTemp), 100.0) << page;
    }
}

TEST_F(SpinEdit, TypedNumbersReachTheParameterOnEnterAndEscapeRestoresIt)
{
    TQMZefoRXSpinEdit* spin = Bound(50);
    ASSERT_NO_FATAL_FAILURE(Focus(*spin));
    const int& writes = CountWrites(kReducerTemp);
    int keyEvents = 0;
    // The key callback fires once per key, while the parameter is written only on Return.
    spin->OnKeyDownVZ = [&](QObject* sender) {
        EXPECT_EQ(sender, spin);
        ++keyEvents;
    };
    spin->selectAll();
    PressKey(*spin, Qt::Key_7, "7");
    PressKey(*spin, Qt::Key_2, "2");
    EXPECT_EQ(keyEvents, 2);
    EXPECT_EQ(spin->text(), "72"); // typing is not undone key by key
    EXPECT_EQ(writes, 0);
    PressKey(*spin, Qt::Key_Return);
    EXPECT_EQ(Value(kReducerTemp), 72.0);
    EXPECT_EQ(spin->text(), "72");

    spin->selectAll();
    PressKey(*spin, Qt::Key_9, "9");
    // Escape drops the typed 9 and reloads the parameter's 72.
    PressKey(*spin, Qt::Key_Escape); // back to what the parameter holds
    EXPECT_EQ(spin->text(), "72");
    EXPECT_EQ(Value(kReducerTemp), 72.0);
}

TEST_F(SpinEdit, ButtonsWriteTheSteppedValueOrStepTheParameter)
{
    TQMZefoRXSpinEdit* spin = Bound(50);
    int ups = 0;
    int downs = 0;
    spin->OnTopClickVZ = [&](QObject*) { ++ups; };
    spin->OnBottomClickVZ = [&](QObject*) { ++downs; };
    spin->SetIncrement(5);
    // An increment of 5 writes 50 + 5 = 55; with the parameter's step, the next stepDown gives 54.
    spin->stepUp();
    EXPECT_EQ(Value(kReducerTemp), 55.0);
    spin->SetIncrementByZefo(true);
    spin->stepDown(); // the edit's own step is overwritten by the parameter's
    EXPECT_EQ(Value(kReducerTemp), 54.0);
    EXPECT_EQ(spin->text(), "54");
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 1);
}

// Ctrl with an arrow key steps once, as the arrow alone; the edit's menu is a
// text edit's, without Qt's Step up and Step down.
TEST_F(SpinEdit, NothingButTheArrowsAndButtonsSteps)
{
    TQMZefoRXSpinEdit* spin = Bound(50);
    ASSERT_NO_FATAL_FAILURE(Focus(*spin));
    // Ctrl+Up steps once, 50 to 51, not by a page.
    PressKey(*spin, Qt::Key_Up, {}, Qt::ControlModifier);
    EXPECT_EQ(Value(kReducerTemp), 51.0);

    // The menu is read and closed as soon as it is open.
    QStringList items;
    QTimer reader;
    // The zero-interval timer polls on each event-loop pass until the right click's popup is
    // active, then records its action texts and closes it so the click returns.
    QObject::connect(&reader, &QTimer::timeout, [&items, &reader] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions())
                items << action->text();
            menu->close();
            reader.stop();
        }
    });
    reader.start(0);
    testinput::Click(Edit(*spin), QPointF(Edit(*spin).rect().center()), Qt::RightButton);
    // Stopped again in case no menu opened, so the timer never acts after the test.
    reader.stop();
    ASSERT_FALSE(items.isEmpty()) << "a menu opened";
    for (const QString& item : items)
        EXPECT_FALSE(item.contains(QStringLiteral("Step"), Qt::CaseInsensitive)) << item.toStdString();
    // Opening the menu wrote nothing.
    EXPECT_EQ(Value(kReducerTemp), 51.0);
}

TEST(SpinEditUnbound, KeysAndButtonsChangeOnlyTheEditAndNegativeNumbersAreStored)
{
    TQMZefoRXSpinEdit spin;
    // An unbound edit stores a negative number as given, and step calls change only its own value:
    // an increment of 3 from its start makes 3.
    spin.SetParameterNumber(-1);
    EXPECT_EQ(spin.GetParameterNumber(), -1);
    spin.SetIncrement(3);
    spin.stepUp();
    EXPECT_EQ(spin.GetValue(), 3.0);
    Edit(spin).setText("abc");
    // Text that is not a number reads as the edit's minimum.
    EXPECT_EQ(spin.GetValue(), spin.GetMinValue()) << "a text that is not a number";
}

TEST_F(Gen2Form, CheckBoxFollowsItsTwoValuesAndLeavesItsStateOnAnyOther)
{
    auto* box = Add<TQMZefoCheckBox>();
    box->SetParameterNumber(kCylinders);
    // Values of kCylinders are codes plus one, so byte 1 is 2 cylinders (checked) and byte 3 is 4,
    // which matches neither value and leaves the box as it was.
    box->SetCheckedValue(2.0);
    box->SetUnCheckedValue(1.0);
    int clicks = 0;
    box->OnClickVZ = [&](QObject*) { ++clicks; };
    Connect();
    // Counted after Connect, so only writes from this point on count.
    const int& writes = CountWrites(kCylinders);
    EXPECT_FALSE(box->isChecked());
    ReceiveByte(kCylinders, 1); // 2 cylinders
    Cycle();
    EXPECT_TRUE(box->isChecked());
    ReceiveByte(kCylinders, 3); // 4: neither value
    Cycle();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->GetParameterValue(), 4.0);
    EXPECT_EQ(clicks, 0) << "redraws are not clicks";
    EXPECT_EQ(writes, 0);

    ASSERT_NO_FATAL_FAILURE(ShowForm());
    testinput::ClickBox(*box);
    EXPECT_EQ(clicks, 1);
    // The click unchecks the box and writes the unchecked value 1.
    EXPECT_EQ(Value(kCylinders), 1.0);
    // A bound box ignores a negative number and keeps 102, unlike the unbound spin edit above.
    box->SetParameterNumber(-3);
    EXPECT_EQ(box->GetParameterNumber(), static_cast<std::int32_t>(kCylinders));
}

TEST_F(Gen2Form, CrosswiseRadioButtonsShowAndWriteOneBit)
{
    auto* off = Add<TQMZefoRadioButton>();
    off->SetParameterNumber(kSynchronous);
    off->SetCheckedValue(0.0);
    // The two buttons mirror each other on one bit: off is checked for 0, on for 1.
    off->SetUnCheckedValue(1.0);
    auto* on = Add<TQMZefoRadioButton>();
    on->SetParameterNumber(kSynchronous);
    on->SetCheckedValue(1.0);
    on->SetUnCheckedValue(0.0);
    Connect();
    const int& writes = CountWrites(kSynchronous);
    EXPECT_TRUE(off->isChecked());
    EXPECT_FALSE(on->isChecked());
    ReceiveBit(kSynchronous, 1);
    Cycle();
    EXPECT_FALSE(off->isChecked());
    EXPECT_TRUE(on->isChecked());
    EXPECT_EQ(writes, 0);

    ASSERT_NO_FATAL_FAILURE(ShowForm());
    // Clicking off checks it and writes 0 once; on, unchecked as a result, writes nothing.
    testinput::ClickBox(*off);
    EXPECT_EQ(writes, 1) << "only the button that became checked writes";
    EXPECT_EQ(Value(kSynchronous), 0.0);
}
