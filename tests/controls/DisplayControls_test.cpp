/*
 * Tests display controls bound to controller parameters on the Gen2Form fixture: value labels and
 * spin edits, panels and group boxes that hide, a combo box and a string-value label whose names
 * come from the language files, and hint translation on labels. Controls are added with Add and
 * given a parameter number. The fixture then connects, feeds parameter bytes with ReceiveByte and
 * runs Cycle so the controls redraw. UnitSystemGuard sets metric or imperial display for its
 * scope. A language switch points the definition, the translator or both at a new file before the
 * controls are reinitialized or redrawn.
 */
#include "Gen2FormFixture.h"
#include "Gen2ParameterNumbers.h"

#include "QMZefoComboBox_2wer.h"
#include "QMZefoGroupBox.h"
#include "QMZefoLabel.h"
#include "QMZefoLabelStringValue.h"
#include "QMZefoLabelValue.h"
#include "QMZefoPanel.h"
#include "QMZefoRXSpinEdit.h"

#include <QStringList>

using gen2form::Gen2Form;
using gen2form::UnitSystemGuard;

namespace {
using gen2form::kCylinders;
using gen2form::kReducerTemp;
using gen2form::kLambdaType;
using gen2form::kNotInGeneration2;

QStringList Items(const QComboBox& box)
{
    // Collects every item text in order, so a test can compare the list after it has been rebuilt.
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}
} // namespace

TEST(LabelValue, ANewUnboundOneShowsZeroInItsFormat)
{
    TQMZefoLabelValue label;
    EXPECT_EQ(label.text(), "0.00");
    // The format has positive, negative and zero sections; setting it redraws the text at once,
    // with no decimals.
    label.SetFloatFormat("0;-0;0");
    EXPECT_EQ(label.text(), "0");
}

TEST_F(Gen2Form, LabelValueShowsTemperaturesInTheUsersUnits)
{
    auto* label = Add<TQMZefoLabelValue>();
    label->SetParameterNumber(kReducerTemp);
    auto* spin = Add<TQMZefoRXSpinEdit>();
    spin->SetParameterNumber(kReducerTemp);
    Connect();
    // Both controls read the same byte: 20 shows as 20.00 in the label's two-decimal format and as
    // 20 in the spin edit.
    ReceiveByte(kReducerTemp, 20);
    {
        const UnitSystemGuard metric(false);
        Cycle();
        EXPECT_EQ(label->text(), "20.00");
        EXPECT_EQ(spin->text(), "20");
    }
    {
        // The units are the parameter's, converted for the user at each redraw.
        const UnitSystemGuard imperial(true);
        // 40 °C shows as 40 × 9/5 + 32 = 104 °F in both controls.
        ReceiveByte(kReducerTemp, 40);
        Cycle();
        EXPECT_EQ(label->text(), "104.00");
        EXPECT_EQ(spin->text(), "104");
        // What the user enters in Fahrenheit reaches the controller in Celsius.
        spin->SetValue(68.0);
        // 68 °F goes back as (68 − 32) × 5/9 = 20 °C and is written at once; the label shows it
        // only after the next cycle.
        EXPECT_DOUBLE_EQ(Value(kReducerTemp), 20.0);
        Cycle();
        EXPECT_EQ(label->text(), "68.00");
    }
}

TEST_F(Gen2Form, LabelValueKeepsItsLastNumberWhenUnboundAndIgnoresNegativeNumbers)
{
    auto* label = Add<TQMZefoLabelValue>();
    label->SetFloatFormat("0.0;-0.0;0.0");
    label->SetParameterNumber(kReducerTemp);
    Connect();
    ReceiveByte(kReducerTemp, 0xFE); // -2 degrees
    Cycle();
    EXPECT_EQ(label->text(), "-2.0");

    // A negative number is ignored, so the parameter number stays as it was.
    label->SetParameterNumber(-1);
    EXPECT_EQ(label->GetParameterNumber(), static_cast<std::int32_t>(kReducerTemp));
    // Naming a parameter the controller lacks drops the handler but leaves the last text on
    // screen.
    label->SetParameterNumber(kNotInGeneration2);
    EXPECT_EQ(label->GetHandler(), nullptr);
    EXPECT_EQ(label->text(), "-2.0");
}

TEST_F(Gen2Form, AContainerWhoseParameterIsMissingHidesWhenAskedTo)
{
    auto* panel = Add<TQMZefoPanel>();
    panel->SetHideIfParamNotAvaible(true);
    panel->SetParameterNumber(kNotInGeneration2);
    auto* group = Add<TQMZefoGroupBox>();
    group->SetHideIfParamNotAvaible(true);
    group->SetParameterNumber(kReducerTemp);
    auto* keeps = Add<TQMZefoGroupBox>(); // not asked to hide
    keeps->SetParameterNumber(kNotInGeneration2);
    int groupProcesses = 0;
    int keepsProcesses = 0;
    int groupInitializations = 0;
    group->vzOnProcess = [&](QObject* sender) {
        EXPECT_EQ(sender, group);
        ++groupProcesses;
    };
    group->vzOnInitialize = [&](QObject*) { ++groupInitializations; };
    keeps->vzOnProcess = [&](QObject*) { ++keepsProcesses; };
    form.show();

    // Without a controller both hiding containers are hidden and no hook runs.
    source->Initialize();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(group->isHidden());
    EXPECT_EQ(groupInitializations, 0);

    Connect();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(group->isHidden());
    EXPECT_FALSE(keeps->isHidden());
    EXPECT_EQ(groupInitializations, 1);
    EXPECT_EQ(groupProcesses, 2) << "every Process while the parameter is present";
    EXPECT_EQ(keepsProcesses, 0);

    // The panel shows once it names a parameter the controller has.
    panel->SetParameterNumber(kReducerTemp);
    EXPECT_FALSE(panel->isHidden());
    // -5 is ignored like -1 in the test above, so the panel keeps its parameter.
    panel->SetParameterNumber(-5);
    EXPECT_EQ(panel->GetParameterNumber(), static_cast<std::int32_t>(kReducerTemp));
}

TEST_F(Gen2Form, ValueNamesAndCaptionsFollowALanguageSwitch)
{
    auto* combo = Add<TQMZefoComboBox_2wer>();
    combo->SetParameterNumber(kCylinders);
    auto* name = Add<TQMZefoLabelStringValue>();
    name->SetParameterNumber(kLambdaType);
    auto* label = Add<TQMZefoLabel>();
    label->SetCaptionTranslate("ParCustom3_Yes");
    Connect();
    // Byte 1 picks the second entry of each list, as the Polish items checked below show for the
    // cylinders.
    ReceiveByte(kLambdaType, 1);
    ReceiveByte(kCylinders, 1);
    Cycle();
    EXPECT_EQ(name->text(), "Narrow-band 0-1 V");
    EXPECT_EQ(combo->currentText(), "2 cylinders");
    EXPECT_EQ(label->text(), "Yes");

    // The definition and the translator each get the Polish file, then reinitializing the source
    // rebuilds the combo items and the label's caption.
    zefo->SetLanguageFile(gen2form::LanguageFile("Polish"));
    translator->SetLanguageFileName(gen2form::LanguageFile("Polish"));
    source->Initialize();
    EXPECT_EQ(Items(*combo).mid(0, 2), (QStringList{"1 cylinder", "2 cylindry"}));
    EXPECT_EQ(label->text(), "Tak");
    // The list was rebuilt: the selection follows on the next redraw.
    combo->Przerysuj();
    EXPECT_EQ(combo->currentText(), "2 cylindry");
    ReceiveByte(kLambdaType, 2);
    Cycle();
    EXPECT_EQ(name->text(), QString::fromUtf8("Wąskopasmowa 0-5 V"));

    // Only the definition's file changes here, and redrawing the name label alone brings its value
    // name into Russian.
    zefo->SetLanguageFile(gen2form::LanguageFile("Russian"));
    name->Przerysuj();
    EXPECT_EQ(name->text(), QString::fromUtf8("Узкополосный 0-5 В"));
}

TEST_F(Gen2Form, LabelTranslatesItsHintOnlyWhenItShowsItsOwn)
{
    auto* label = Add<TQMZefoLabel>();
    label->setToolTip("design-time hint");
    label->SetHintTranslate("ParCustom2_No");
    // Setting the key alone leaves the design-time hint in place.
    EXPECT_EQ(label->toolTip(), "design-time hint");
    label->SetShowHint(true);
    label->SetParentShowHint(false);
    // With ShowHint on and ParentShowHint off, Initialize replaces the hint with the translated
    // key.
    label->Initialize();
    EXPECT_EQ(label->toolTip(), "No");

    // Other kinds translate the hint key whenever it is set.
    auto* value = Add<TQMZefoLabelValue>();
    value->SetHintTranslate("ParCustom3_Yes");
    EXPECT_EQ(value->toolTip(), "Yes");
    value->SetHintTranslate("NoSuchKey");
    // An unknown key shows the key itself followed by an error marker instead of an empty hint.
    EXPECT_EQ(value->toolTip(), "NoSuchKey= -Err in transl.");
}
