/*
 * Tests the binding source. Initialize files each bound control of its form by kind. Process
 * serves the filed controls and redraws only those whose parameter changed. A write from a control
 * passes through its value-set handler first. The fixture writes a small language file, sets up a
 * definition without a port, and creates a translator and a source on the form. Probe labels count
 * their initializations, processes and redraws, and can log the order in which they are served.
 */
#include "ControlsTestSupport.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using controls_test::ProbeLabel;
using controls_test::SmallDefinition;

namespace {

// A form with a binding source, a translator and a definition without a port.
class BindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // H1 and C1 are the hint and caption keys that the translation test looks up.
        language = dir.filePath("English.lng");
        controls_test::WriteBytes(language, "Language=English\r\nH1=hint one\r\nC1=caption one\r\n"
                                            "Par101_V1=one\r\nPar101_V2=two\r\n");
        definition = std::make_unique<SmallDefinition>(language);
        definition->Setup(nullptr);
        translator = new TQMZefoLangTranslator(&form);
        translator->SetLanguageFileName(language);
        source = new TQMVirtualZefoSource(&form);
    }

    // The probe is only filed and bound when the source's Initialize runs after this.
    ProbeLabel* AddProbe(QWidget* parent, std::int32_t number, EQMZefoKind kind = EQMZefoKind::LabelValue)
    {
        auto* probe = new ProbeLabel(parent, kind);
        probe->SetVirtualZefoSource(source);
        probe->binding.ParameterNumber = number;
        return probe;
    }

    // Connects the definition and runs the first cycles until nothing is new.
    void Connect()
    {
        // Connect runs in a fixed order: attach the controller, file and bind the controls, cycle
        // so data arrives, process it, then cycle once more. Later checks take their baseline from
        // this state.
        source->SetVirtualZefo(definition.get());
        source->Initialize();
        definition->Cycle();
        source->Process();
        definition->Cycle();
    }

    QTemporaryDir dir;
    QString language;
    std::unique_ptr<SmallDefinition> definition;
    QWidget form;
    TQMZefoLangTranslator* translator = nullptr;
    TQMVirtualZefoSource* source = nullptr;
};

} // namespace

// Filing walks plain containers but skips a frame that has its own source. Within a kind, controls
// keep form order; across kinds, Process serves them in the order the expected vector shows.
TEST_F(BindingTest, FilesControlsByKindInFormOrderAndServesKindsInOrder)
{
    std::vector<const TQMZefoBoundControl*> served;
    auto* box = new QWidget(&form);
    ProbeLabel* check1 = AddProbe(box, 110, EQMZefoKind::CheckBox); // inside a plain container
    ProbeLabel* label = AddProbe(&form, 110, EQMZefoKind::Label);
    ProbeLabel* check2 = AddProbe(&form, 110, EQMZefoKind::CheckBox);
    ProbeLabel* button = AddProbe(&form, 200, EQMZefoKind::BitBtn);
    for (ProbeLabel* probe : {check1, label, check2, button})
        probe->log = &served;

    // An embedded frame with a source of its own serves its own controls.
    auto* frame = new QWidget(&form);
    new TQMVirtualZefoSource(frame);
    ProbeLabel* framed = AddProbe(frame, 110, EQMZefoKind::CheckBox);

    source->SetVirtualZefo(definition.get());
    source->Initialize();
    // The rescan initializes each control again, so check1 counts two initializations, yet no
    // control is filed twice.
    source->Initialize(); // a rescan files each control once
    using Controls = std::vector<TQMZefoBoundControl*>;
    EXPECT_EQ(source->GetControls(EQMZefoKind::CheckBox), (Controls{check1, check2}));
    EXPECT_EQ(source->GetControls(EQMZefoKind::Label), (Controls{label}));
    EXPECT_EQ(source->GetControls(EQMZefoKind::BitBtn), (Controls{button}));
    EXPECT_EQ(check1->initializations, 2);
    EXPECT_EQ(framed->initializations, 0);

    source->Process();
    EXPECT_EQ(served, (std::vector<const TQMZefoBoundControl*>{button, check1, check2, label}));
    EXPECT_EQ(framed->processes, 0);

    // A control deleted while filed is skipped, not touched.
    delete check2;
    // Deleting a filed control takes it out of the source's lists, so the next Process serves the
    // remaining three.
    served.clear();
    source->Process();
    EXPECT_EQ(served, (std::vector<const TQMZefoBoundControl*>{button, check1, label}));
}

// Redraw counts are compared against their values after Connect. A redraw follows only a cycle
// that brought a new value for that control's parameter.
TEST_F(BindingTest, RedrawsOnlyAControlWhoseParameterChanged)
{
    ProbeLabel* byteLabel = AddProbe(&form, 110);
    ProbeLabel* bitLabel = AddProbe(&form, 170);
    Connect();
    const int byteRedraws = byteLabel->redraws;
    const int bitRedraws = bitLabel->redraws;
    source->Process();
    EXPECT_EQ(byteLabel->redraws, byteRedraws); // nothing new: no redraw
    EXPECT_EQ(bitLabel->redraws, bitRedraws);

    // New data from the controller for 110 only.
    definition->byte->SetRawByte(0, 42);
    definition->Cycle();
    source->Process();
    EXPECT_EQ(byteLabel->redraws, byteRedraws + 1);
    EXPECT_EQ(byteLabel->text(), "42");
    EXPECT_EQ(bitLabel->redraws, bitRedraws);

    definition->Cycle();
    source->Process();
    EXPECT_EQ(byteLabel->redraws, byteRedraws + 1);
}

TEST_F(BindingTest, AVetoStopsTheWriteAndAChangedValueIsWrittenInstead)
{
    ProbeLabel* label = AddProbe(&form, 110);
    Connect();
    const int sends = definition->packet.sends;

    // The veto blocks the write: no value is set and no packet is sent. The control still redraws
    // so the screen shows the parameter's actual value of 0.
    label->binding.vzOnValueSet = [](bool& allow, double&) { allow = false; };
    const int redraws = label->redraws;
    label->UserSets(77);
    EXPECT_EQ(definition->byte->GetValue(), 0.0);
    EXPECT_EQ(definition->packet.sends, sends);
    EXPECT_EQ(label->redraws, redraws + 1); // the screen shows the parameter again at once
    EXPECT_EQ(label->text(), "0");

    // The handler replaces 77 with 250. The parameter stores 200, and the label shows it only
    // after the next cycle and Process.
    label->binding.vzOnValueSet = [](bool&, double& value) { value = 250; };
    label->UserSets(77);
    EXPECT_EQ(label->redraws, redraws + 1); // no redraw until the parameter reports it
    definition->Cycle();
    source->Process();
    EXPECT_EQ(label->text(), "200"); // the changed value, clamped by the parameter
    EXPECT_GT(definition->packet.sends, sends);
}

// A missing number, a negative one, and a parameter that is not scalar all leave the control
// unbound. After the controller is removed and the source re-initializes, the bound control loses
// its binding but keeps its translated hint and caption.
TEST_F(BindingTest, UnboundWithoutControllerOrParameterButStillTranslated)
{
    ProbeLabel* missing = AddProbe(&form, 999);
    ProbeLabel* negative = AddProbe(&form, -1);
    ProbeLabel* command = AddProbe(&form, 200); // not a scalar parameter
    ProbeLabel* bound = AddProbe(&form, 110);
    bound->SetLangTranslator(translator);
    bound->SetHintTranslate("H1");
    bound->SetCaptionTranslate("C1");
    Connect();
    EXPECT_FALSE(missing->binding.IsBound());
    EXPECT_FALSE(negative->binding.IsBound());
    EXPECT_FALSE(command->binding.IsBound());
    EXPECT_TRUE(bound->binding.IsBound());
    EXPECT_EQ(missing->redraws, 0);

    source->SetVirtualZefo(nullptr);
    source->Initialize();
    EXPECT_FALSE(bound->binding.IsBound());
    EXPECT_EQ(bound->toolTip(), "hint one");
    EXPECT_EQ(bound->text(), "caption one");
    definition->byte->SetRawByte(0, 9);
    definition->Cycle();
    const int redraws = bound->redraws;
    source->Process();
    EXPECT_EQ(bound->redraws, redraws);

    // A miss shows on screen.
    bound->SetHintTranslate("H2");
    EXPECT_EQ(bound->toolTip(), "H2= -Err in transl.");
}

// A source with no parent widget has no form to scan, so its own Initialize and Process reach no
// control. A control that calls Initialize itself still binds through that source.
TEST(BindingSourceWithoutOwner, ServesNothingButControlsWorkThroughItDirectly)
{
    QTemporaryDir dir;
    SmallDefinition definition(dir.filePath("none.lng"));
    definition.Setup(nullptr);
    QWidget form;
    TQMVirtualZefoSource source;
    source.SetVirtualZefo(&definition);
    ProbeLabel probe(&form);
    probe.SetVirtualZefoSource(&source);
    probe.binding.ParameterNumber = 110;

    source.Initialize();
    source.Process();
    EXPECT_EQ(probe.initializations, 0);
    EXPECT_EQ(probe.processes, 0);
    probe.Initialize();
    EXPECT_TRUE(probe.binding.IsBound());
}

// The exception from the first control leaves Process at once, so controls filed after it are not
// served in that pass.
TEST_F(BindingTest, AnErrorOfAControlLeavesProcessAndTheRestIsNotServed)
{
    ProbeLabel* first = AddProbe(&form, 110, EQMZefoKind::CheckBox);
    ProbeLabel* later = AddProbe(&form, 110, EQMZefoKind::Label);
    first->binding.ScalarIndex = 5; // beyond the one value of the byte
    source->SetVirtualZefo(definition.get());
    source->Initialize();
    definition->Cycle();
    EXPECT_THROW(source->Process(), std::out_of_range);
    EXPECT_EQ(later->processes, 0);
}
