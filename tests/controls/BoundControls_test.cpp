/*
 * Checks how the value controls bound to generation-2 parameters redraw and write. One
 * table-driven test takes every display kind through the same steps: reset the parameters to zero,
 * receive new controller data, compare what is shown before and after each half of the processing,
 * then tamper with the display and check that further cycles leave it alone, while write counters
 * must stay at zero. A parameterised suite then drives each control the user can change through a
 * choice of 4 cylinders, which vzOnValueSet vetoes, alters or accepts. Every control is added and
 * set up before Connect, and the write suite shows the form before the user acts.
 */
#include "Gen2FormFixture.h"
#include "Gen2ParameterNumbers.h"
#include "InputEvents.h"

#include "QMZefoBitBtn.h"
#include "QMZefoCheckBox.h"
#include "QMZefoComboBox_2wer.h"
#include "QMZefoGroupBox.h"
#include "QMZefoImage.h"
#include "QMZefoImageSetSwitch.h"
#include "QMZefoImageSwitch.h"
#include "QMZefoLabel.h"
#include "QMZefoLabelStringValue.h"
#include "QMZefoLabelValue.h"
#include "QMZefoPanel.h"
#include "QMZefoRXSpinEdit.h"
#include "QMZefoRadioButton.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <functional>

using gen2form::Colour;
using gen2form::ColourOf;
using gen2form::Gen2Form;
using gen2form::Picture;

namespace {

// Generation-2 parameters the tests bind to.
using gen2form::kCylinders;
using gen2form::kReducerTemp;
using gen2form::kSwitchOffTime;
using gen2form::kOpenTime;
using gen2form::kLambdaType;
using gen2form::kSynchronous;
using gen2form::kCalibrationStart;
using gen2form::kNotInGeneration2;

using testinput::Click;

// The user picks the item of `text`.
// One kind bound to a parameter: what it shows, how to disturb what it
// shows without a write, and the controller data that change the parameter.
struct RedrawCase {
    // Name passed to SCOPED_TRACE, so a failure names the kind that broke.
    const char* kind;
    // Adds and binds the control. It takes Gen2Form& and casts it to RedrawTest& to reach Add,
    // which holds because the fixture object is a RedrawTest.
    std::function<QWidget*(Gen2Form&)> make;
    // Reduces what the control shows to a QString (text, checked state or picture colour), so
    // every kind is compared the same way.
    std::function<QString(QWidget&)> shown;
    // Changes the display directly, without the parameter, so the later cycles can prove they do
    // not redraw it.
    std::function<void(QWidget&)> tamper;
    // Feeds controller data that must turn the display into expected. The test asserts that
    // expected differs from what zero shows.
    std::function<void(Gen2Form&)> receive;
    QString expected;
};

// Fixture that makes Add, ReceiveBit and ReceiveByte public, so the lambdas in the case tables,
// which are not members, can call them.
class RedrawTest : public Gen2Form {
public:
    using Gen2Form::Add;
    using Gen2Form::ReceiveBit;
    using Gen2Form::ReceiveByte;
};

// Text of a control of type Control. The static_cast relies on each table entry pairing this with
// a make of that type.
template <typename Control>
QString TextOf(QWidget& widget)
{
    return static_cast<Control&>(widget).text();
}

// Checked state as a word, so check boxes and radio buttons fit the QString comparisons.
QString CheckedOf(QWidget& widget) { return static_cast<QAbstractButton&>(widget).isChecked() ? "checked" : "unchecked"; }
// Colour name of the label's pixmap through ColourOf, matched against Colour(...) in the tables.
QString PictureOf(QWidget& widget) { return ColourOf(static_cast<QLabel&>(widget).pixmap()); }

// Sets the check state while the blocker silences the widget's signals for its scope, so tampering
// emits no toggled or clicked signal.
void SetCheckedQuietly(QWidget& widget, bool checked)
{
    const QSignalBlocker quiet(&widget);
    static_cast<QAbstractButton&>(widget).setChecked(checked);
}

} // namespace

TEST_F(RedrawTest, EveryValueKindRedrawsOnItsParametersChangeOnlyAndNeverWritesFromARedraw)
{
    const std::vector<RedrawCase> cases = {
        {"LabelValue",
         [](Gen2Form& f) {
             auto* label = static_cast<RedrawTest&>(f).Add<TQMZefoLabelValue>();
             label->SetParameterNumber(kSwitchOffTime);
             return label;
         },
         TextOf<QLabel>, [](QWidget& w) { static_cast<QLabel&>(w).setText("x"); },
         [](Gen2Form& f) { static_cast<RedrawTest&>(f).ReceiveByte(kSwitchOffTime, 5); }, "50.00"},
        {"LabelStringValue",
         [](Gen2Form& f) {
             auto* label = static_cast<RedrawTest&>(f).Add<TQMZefoLabelStringValue>();
             label->SetParameterNumber(kLambdaType);
             return label;
         },
         TextOf<QLabel>, [](QWidget& w) { static_cast<QLabel&>(w).setText("x"); },
         [](Gen2Form& f) { static_cast<RedrawTest&>(f).ReceiveByte(kLambdaType, 1); }, "Narrow-band 0-1 V"},
        {"RXSpinEdit",
         [](Gen2Form& f) {
             auto* spin = static_cast<RedrawTest&>(f).Add<TQMZefoRXSpinEdit>();
             spin->SetParameterNumber(kSwitchOffTime);
             return spin;
         },
         [](QWidget& w) { return static_cast<QDoubleSpinBox&>(w).text(); },
         [](QWidget& w) { static_cast<TQMZefoRXSpinEdit&>(w).SetShownValue(999); },
         [](Gen2Form& f) { static_cast<RedrawTest&>(f).ReceiveByte(kSwitchOffTime, 7); }, "70"},
        {"CheckBox",
         [](Gen2Form& f) {
             auto* box = static_cast<RedrawTest&>(f).Add<TQMZefoCheckBox>();
             box->SetParameterNumber(kSynchronous);
             return box;
         },
         CheckedOf, [](QWidget& w) { SetCheckedQuietly(w, false); },
         [](Gen2Form& f) { static_cast<RedrawTest&>(f).ReceiveBit(kSynchronous, 1); }, "checked"},
        {"RadioButton",
         [](Gen2Form& f) {
             auto* radio = static_cast<RedrawTest&>(f).Add<TQMZefoRadioButton>();
             radio->SetParameterNumber(kSynchronous);
             // Checked only when the parameter equals 1.0, so bit 1 must check it and bit 0 must
             // not.
             radio->SetCheckedValue(1.0);
             return radio;
         },
         CheckedOf, [](QWidget& w) { SetCheckedQuietly(w, false); },
         [](Gen2Form& f) { static_cast<RedrawTest&>(f).ReceiveBit(kSynchronous, 1); }, "checked"},
        {"ComboBox_2wer",
         [](Gen2Form& f) {
             auto* box = static_cast<RedrawTest&>(f).Add<TQMZefoComboBox_2wer>();
             box->SetParameterNumber(kLambdaType);
             return box;
         },
         [](QWidget& w) { return static_cast<QComboBox&>(w).currentText(); },
         [](QWidget& w) {
             const QSignalBlocker quiet(&w);
             static_cast<QComboBox&>(w).setCurrentIndex(0);
         },
         [](Gen2Form& f) { static_cast<RedrawTest&>(f).ReceiveByte(kLambdaType, 2); }, "Narrow-band 0-5 V"},
        {"Image",
         [](Gen2Form& f) {
             auto* image = static_cast<RedrawTest&>(f).Add<TQMZefoImage>();
             image->SetAbovePicture(Picture(Qt::green));
             image->SetBelowPicture(Picture(Qt::red));
             // Threshold 30. Zero lies below it and shows red; the byte 5 that the label case
             // shows as 50.00 is expected to show the above picture, green.
             image->SetSwitchValue(30);
             image->SetParameterNumber(kSwitchOffTime);
             return image;
         },
         PictureOf, [](QWidget& w) { static_cast<QLabel&>(w).setPixmap(Picture(Qt::blue)); },
         [](Gen2Form& f) { static_cast<RedrawTest&>(f).ReceiveByte(kSwitchOffTime, 5); }, Colour(Qt::green)},
        {"ImageSwitch",
         [](Gen2Form& f) {
             auto* image = static_cast<RedrawTest&>(f).Add<TQMZefoImageSwitch>();
             image->SetValue1Picture(Picture(Qt::red));
             image->SetValue2Picture(Picture(Qt::green));
             // Value 2 is 1.0, so bit 1 is expected to show the value-2 picture, green.
             image->SetValue2(1.0);
             image->SetParameterNumber(kSynchronous);
             return image;
         },
         PictureOf, [](QWidget& w) { static_cast<QLabel&>(w).setPixmap(Picture(Qt::blue)); },
         [](Gen2Form& f) { static_cast<RedrawTest&>(f).ReceiveBit(kSynchronous, 1); }, Colour(Qt::green)},
        {"ImageSetSwitch",
         [](Gen2Form& f) {
             auto* image = static_cast<RedrawTest&>(f).Add<TQMZefoImageSetSwitch>();
             image->SetPictureWhenEqualValue(Picture(Qt::green));
             image->SetPictureWhenNotEqualValue(Picture(Qt::red));
             // Green only while the parameter equals 1.0. The reset to zero shows red, so before
             // always differs.
             image->SetValue(1.0);
             image->SetParameterNumber(kSynchronous);
             return image;
         },
         PictureOf, [](QWidget& w) { static_cast<QLabel&>(w).setPixmap(Picture(Qt::blue)); },
         [](Gen2Form& f) { static_cast<RedrawTest&>(f).ReceiveBit(kSynchronous, 1); }, Colour(Qt::green)},
    };
    // Every control is created before Connect. The loop below reaches each one by the same index
    // as its case.
    std::vector<QWidget*> controls;
    for (const RedrawCase& c : cases)
        controls.push_back(c.make(*this));
    Connect();
    // References to live counters: they keep counting after this line, so the checks after the
    // loop see every write made during all cases.
    const int& switchOffWrites = CountWrites(kSwitchOffTime);
    const int& lambdaWrites = CountWrites(kLambdaType);
    const int& synchronousWrites = CountWrites(kSynchronous);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].kind);
        // Each case starts from the parameters at zero.
        ReceiveByte(kSwitchOffTime, 0);
        ReceiveByte(kLambdaType, 0);
        ReceiveBit(kSynchronous, 0);
        // The reset data go through two full cycles before the baseline is read.
        Cycle();
        Cycle();
        QWidget& control = *controls[i];
        const QString before = cases[i].shown(control);
        // ASSERT rather than EXPECT: if zero already showed the expected value, the check after
        // the receive would prove nothing.
        ASSERT_NE(before, cases[i].expected);
        // New controller data: the next Process shows them.
        cases[i].receive(*this);
        // zefo and source are processed one at a time, so the check between them shows which of
        // the two brings the new data to the control.
        zefo->Process();
        EXPECT_EQ(cases[i].shown(control), before) << "nothing is shown before the form's Process";
        source->Process();
        EXPECT_EQ(cases[i].shown(control), cases[i].expected);
        // Nothing new: Process leaves the control alone.
        cases[i].tamper(control);
        // The tampered display is recorded as it stands, because tampering need not reach any
        // particular value; the combo box, for one, goes to index 0.
        const QString tampered = cases[i].shown(control);
        Cycle();
        Cycle();
        // Still the tampered display, so two cycles without parameter changes redrew nothing.
        EXPECT_EQ(cases[i].shown(control), tampered);
    }
    // Checked once, after all cases, since the counters accumulated over every reset, receive and
    // tamper.
    EXPECT_EQ(switchOffWrites, 0) << "a redraw never writes";
    EXPECT_EQ(lambdaWrites, 0);
    EXPECT_EQ(synchronousWrites, 0);
}

namespace {

// A control that writes the user's choice of 4 cylinders on parameter 102
// (at 1 cylinder when the test starts), and how the user makes the choice.
struct WriteCase {
    const char* kind;
    std::function<QWidget*(RedrawTest&)> make;
    // Performs the user's action through input events; each kind must end up offering 4.
    std::function<void(QWidget&)> choose;
    // Installs a vzOnValueSet handler, typed per kind through SetValueSet.
    std::function<void(QWidget&, TQMZefoValueSetEvent)> setEvent;
    std::function<QString(QWidget&)> shown;
};

template <typename Control>
void SetValueSet(QWidget& widget, TQMZefoValueSetEvent event)
{
    // Moves the handler into the control's vzOnValueSet. The cast assumes the widget is a Control.
    static_cast<Control&>(widget).vzOnValueSet = std::move(event);
}

// Two-state control: checked means 4 and unchecked means 1, so a click from 1 offers 4.
template <typename Control>
std::function<QWidget*(RedrawTest&)> TwoValueControl()
{
    return [](RedrawTest& f) {
        auto* control = f.Add<Control>();
        control->SetCheckedValue(4.0);
        control->SetUnCheckedValue(1.0);
        control->SetParameterNumber(kCylinders);
        return control;
    };
}

const std::vector<WriteCase>& WriteCases()
{
    // Static local, built once on first call and handed to ValuesIn by reference.
    static const std::vector<WriteCase> cases = {
        {"CheckBox", TwoValueControl<TQMZefoCheckBox>(), [](QWidget& w) { testinput::ClickBox(static_cast<QCheckBox&>(w)); },
         SetValueSet<TQMZefoCheckBox>, CheckedOf},
        {"RadioButton", TwoValueControl<TQMZefoRadioButton>(),
         [](QWidget& w) { testinput::ClickBox(static_cast<QRadioButton&>(w)); }, SetValueSet<TQMZefoRadioButton>, CheckedOf},
        {"ComboBox_2wer",
         [](RedrawTest& f) {
             auto* box = f.Add<TQMZefoComboBox_2wer>();
             box->SetParameterNumber(kCylinders);
             return box;
         },
         [](QWidget& w) { testinput::PickItem(static_cast<QComboBox&>(w), QStringLiteral("4 cylinders")); },
         SetValueSet<TQMZefoComboBox_2wer>, [](QWidget& w) { return static_cast<QComboBox&>(w).currentText(); }},
        {"ImageSwitch",
         [](RedrawTest& f) {
             auto* image = f.Add<TQMZefoImageSwitch>();
             // Value 1 matches the starting 1, so a click is expected to offer value 2, which is
             // 4.
             image->SetValue1(1.0);
             image->SetValue2(4.0);
             image->SetValue1Picture(Picture(Qt::red));
             image->SetValue2Picture(Picture(Qt::green));
             image->SetParameterNumber(kCylinders);
             return image;
         },
         [](QWidget& w) { Click(w, QPointF(1, 1)); }, SetValueSet<TQMZefoImageSwitch>, PictureOf},
        {"ImageSetSwitch",
         [](RedrawTest& f) {
             auto* image = f.Add<TQMZefoImageSetSwitch>();
             // A click is expected to offer the set value, 4.
             image->SetValue(4.0);
             image->SetPictureWhenEqualValue(Picture(Qt::green));
             image->SetPictureWhenNotEqualValue(Picture(Qt::red));
             image->SetParameterNumber(kCylinders);
             return image;
         },
         [](QWidget& w) { Click(w, QPointF(1, 1)); }, SetValueSet<TQMZefoImageSetSwitch>, PictureOf},
    };
    return cases;
}

// gtest prints a parameter through a PrintTo found for its type, so failure messages name the kind
// instead of dumping the struct's bytes.
void PrintTo(const WriteCase& writeCase, std::ostream* out) { *out << writeCase.kind; }

// Parameterised over WriteCase on top of RedrawTest, so the tests and the make lambdas reach Add
// and ReceiveByte.
class WriteTest : public RedrawTest, public ::testing::WithParamInterface<WriteCase> {};

} // namespace

TEST_P(WriteTest, AVetoStopsTheWriteAndShowsTheParameterAgainAtOnce)
{
    QWidget* control = GetParam().make(*this);
    Connect();
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    ASSERT_EQ(Value(kCylinders), 1.0);
    // What the control shows at 1, to compare with right after the veto.
    const QString atOne = GetParam().shown(*control);
    const int& writes = CountWrites(kCylinders);

    double offered = 0.0;
    // Records the offered value and refuses the change.
    GetParam().setEvent(*control, [&offered](bool& allowChange, double& newValue) {
        offered = newValue;
        allowChange = false;
    });
    GetParam().choose(*control);
    // The handler saw 4, so the choice reached the event before the veto stopped it.
    EXPECT_EQ(offered, 4.0);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(Value(kCylinders), 1.0);
    EXPECT_EQ(GetParam().shown(*control), atOne) << "the control went back at once";
}

TEST_P(WriteTest, AValueChangedByTheEventIsWrittenInstead)
{
    QWidget* control = GetParam().make(*this);
    Connect();
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    const int& writes = CountWrites(kCylinders);
    // The handler leaves allowChange as it is and swaps 4 for 3, which is written instead.
    GetParam().setEvent(*control, [](bool&, double& newValue) { newValue = 3.0; });
    GetParam().choose(*control);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Value(kCylinders), 3.0);
    EXPECT_EQ(Hard(kCylinders).GetRawByte(0), 2) << "the code of 3 cylinders goes to the controller";
}

TEST_P(WriteTest, AnAcceptedChoiceIsWrittenAndShownAfterTheParameterReportsIt)
{
    QWidget* control = GetParam().make(*this);
    Connect();
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    const int& writes = CountWrites(kCylinders);
    GetParam().choose(*control);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Value(kCylinders), 4.0);
    // The control is read after a cycle, once the parameter has reported 4.
    Cycle();
    const QString atFour = GetParam().shown(*control);
    // The controller's own data bring it back to 1, and the control with it.
    ReceiveByte(kCylinders, 0);
    Cycle();
    // It differs from atFour, so the control followed the parameter back without any user action.
    // The write count staying at 1 shows that following wrote nothing.
    EXPECT_NE(GetParam().shown(*control), atFour);
    EXPECT_EQ(writes, 1);
}

// Each kind becomes the test's name suffix. gtest needs these unique and made of letters, digits
// and underscores, which the kinds are.
INSTANTIATE_TEST_SUITE_P(Kinds, WriteTest, ::testing::ValuesIn(WriteCases()),
                         [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.kind; });
