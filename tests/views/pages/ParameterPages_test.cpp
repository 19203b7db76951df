// The parameter pages on real definitions off the wire: which rows show, the
// switchable parameters, the acceleration-enleanment slider, the gas-only
// mode, the lambda-type question and the settings-written notice.

#include "BrandTestSupport.h"
#include "RecordingPresenter.h"

#include "DialogBox.h"
#include "FrameTabParametry.h"
#include "GuiFrameParametry.h"
#include "PageInput.h"
#include "KontrolerZefo_v2.h"
#include "MessageBoxPresenter.h"
#include "ParameterRules.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoBitBtn.h"
#include "QMZefoComboBox_2wer.h"
#include "QMZefoGroupBox.h"
#include "QMZefoLabel.h"
#include "QMZefoPanel.h"
#include "QMZefoRXSpinEdit.h"
#include "VZParDisable.h"
#include "VZParByte.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoScalarParam.h"
#include "VirtualZefoTransmissionQueue.h"
#include "Zefo_v11.h"
#include "Zefo_v2.h"
#include "Zefo_v4.h"
#include "Zefo_v7.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Parameter numbers of the generation-11 definition that the tests below read, write or make
// arrive.
constexpr unsigned kLambdaType = 120;
constexpr unsigned kPressureRelease = 1320;
constexpr unsigned kCamshaftRpm = 1333;
constexpr unsigned kGasTimeLimit = 2200;
constexpr unsigned kGasTimeLimitTemp = 2201;
// The threshold's code for "switched off".
constexpr std::uint8_t kTemperatureOff = 125;
constexpr unsigned kGasOnly = 2206;
// The tests write 1 here as the hardware kind that has the gas-only mode.
constexpr unsigned kHardwareKind = 46;
constexpr unsigned kAccel = 2208;

// A definition set up without a port: its writes only build their frames.
template <class Z>
class Portless {
public:
    // Setup gets no port. The tests below rely on writes made through the page taking effect on
    // the parameter at once, with no reply awaited.
    Portless()
    {
        zefo.Setup(nullptr);
        zefo.GetQueue().LockAsSuccess();
    }
    // The empty owner makes this a non-owning pointer, so this object must outlive every frame
    // given it.
    std::shared_ptr<TAVirtualZefo> Shared() { return {std::shared_ptr<void>(), &zefo}; }
    TVirtualZefoScalarParam& Param(unsigned number)
    {
        // Param throws instead of returning null, so a wrong number fails the test and names the
        // number.
        auto* const found = zefo.template FindParameter<TVirtualZefoScalarParam>(number);
        if (!found)
            throw std::out_of_range("no parameter " + std::to_string(number));
        return *found;
    }
    Z zefo{nullptr, QString()};
};

// Each test gets a generation-11 definition with a few parameters switched on, a recording
// presenter that answers No by default, and a frame with the whole set of pages.
class ParameterPages : public ::testing::Test {
protected:
    ParameterPages()
    {
        // Marks these parameters active so their rows and controls take part on the pages.
        for (const unsigned number : {2200u, 2201u, 2202u, 2205u, kGasOnly})
            zefo::rules::SetParameterActive(g11_.zefo, number, true);
        DialogBox = std::make_shared<TDialogBox>(presenter_);
        TFrameParametryActions actions;
        // The lambda captures this, so restoreAnswer_ is read at click time and a test sets it
        // just before clicking a restore button.
        actions.restoreFactorySettings = [this] { return restoreAnswer_; };
        frame_.Gui().SetActions(std::move(actions));
    }
    ~ParameterPages() override { DialogBox.reset(); }

    // Attaching again re-binds the whole frame, as a language change does.
    void Attach() { frame_.SetVirtualZefo(g11_.Shared()); }
    // A byte from the controller; the next cycle decodes it.
    void Arrive(unsigned number, std::uint8_t raw) { g11_.Param(number).SetRawByte(0, raw); }
    // The definition runs first so bytes that arrived are decoded before the frame refreshes from
    // the decoded values.
    void Cycle()
    {
        g11_.zefo.Process();
        frame_.Process();
    }
    TVZPar_template1OffsetByteWithDisable& Switchable(unsigned number)
    {
        // A reference dynamic_cast throws std::bad_cast if the parameter is not of the switchable
        // kind.
        return dynamic_cast<TVZPar_template1OffsetByteWithDisable&>(g11_.Param(number));
    }
    // Message texts begin with their language key, so "17_V1 ..." yields "17_V1". The tests
    // compare these keys, not the translated wording.
    QStringList Keys() const
    {
        QStringList keys;
        for (const QString& text : presenter_->Texts())
            keys << text.section(QLatin1Char(' '), 0, 0);
        return keys;
    }

    ScopedTestBrand brand_;
    std::shared_ptr<apptest::RecordingPresenter> presenter_ =
        std::make_shared<apptest::RecordingPresenter>(QStringLiteral("test"), [](std::uint32_t) { return zefo::mb::IdNo; });
    bool restoreAnswer_ = false;
    // g11_ and other_ are declared before frame_, so they are destroyed after the frame that
    // points at them.
    Portless<TZefo_v11> g11_;
    // Another controller; outlives the frame, as the brand's current one does.
    Portless<TZefo_v11> other_;
    TFrameTabParametry frame_;
};

// Checks the mapping between the enleanment value and the slider. Value 192 sits at position 129
// with " + 50 [%]", 129 at 66 with " + 1 [%]", and 64 at 1 with " - 50 [%]". Value 0 sits at the
// centre, 65, with " - 0 [%]". Values 65, 100 and 128 have neither a position nor a caption.
TEST(AccelerationEnleanment, ValuesMapToSliderAndCaptionAndPositionsBackToValues)
{
    struct Shown {
        double value;
        std::optional<int> position;
        std::optional<QString> tail;
    };
    for (const Shown& s : {Shown{192, 129, " + 50 [%]"}, Shown{129, 66, " + 1 [%]"}, Shown{64, 1, " - 50 [%]"},
                           Shown{0, 65, " - 0 [%]"}, Shown{65, {}, {}}, Shown{128, {}, {}}, Shown{100, {}, {}}}) {
        EXPECT_EQ(TGuiFrameParametry::AccelSliderPosition(s.value), s.position) << s.value;
        EXPECT_EQ(TGuiFrameParametry::AccelCaptionTail(s.value), s.tail) << s.value;
    }
    // Back from positions: 66 gives 129 and 129 gives 192. Below the centre the values run the
    // other way, so position 1 gives 64 and 64 gives 1. The centre, 65, gives 0.
    for (const auto& [position, value] : {std::pair{66, 129.0}, {65, 0.0}, {1, 64.0}, {129, 192.0}, {64, 1.0}})
        EXPECT_EQ(TGuiFrameParametry::AccelValueOfPosition(position), value) << position;
}

// Value 192 arrives: the switch is on, the slider is enabled at 129 and the caption reads " + 50
// [%]".
TEST_F(ParameterPages, TheSliderFollowsTheControllerOutsideTheDeadBandAndWritesTheFittersPosition)
{
    Attach();
    Arrive(kAccel, 192);
    Cycle();
    EXPECT_TRUE(frame_.AccelEnleanment_CheckBox->isChecked());
    EXPECT_TRUE(frame_.AccelEnleanment_TrackBar->isEnabled());
    EXPECT_EQ(frame_.AccelEnleanment_TrackBar->value(), 129);
    EXPECT_TRUE(frame_.AccelEnleanment_GroupBox->title().endsWith(" + 50 [%]"));
    // Values without a position leave the slider and the caption where 192 put them.
    for (const std::uint8_t unchanged : {65, 100, 128}) {
        Arrive(kAccel, unchanged);
        Cycle();
        EXPECT_EQ(frame_.AccelEnleanment_TrackBar->value(), 129) << int{unchanged};
        EXPECT_TRUE(frame_.AccelEnleanment_GroupBox->title().endsWith(" + 50 [%]")) << int{unchanged};
    }
    Arrive(kAccel, 64);
    Cycle();
    EXPECT_EQ(frame_.AccelEnleanment_TrackBar->value(), 1);
    EXPECT_TRUE(frame_.AccelEnleanment_GroupBox->title().endsWith(" - 50 [%]"));

    // Moving the slider writes at once. Position 65 writes 0, the centre.
    for (const auto& [position, written] : {std::pair{66, 129.0}, {1, 64.0}, {65, 0.0}}) {
        frame_.AccelEnleanment_TrackBar->setValue(position);
        EXPECT_EQ(g11_.Param(kAccel).GetValue(), written) << position;
    }
}

TEST_F(ParameterPages, TheAccelerationEnleanmentIsSwitchedOffOnlyByTheFitterOrAConfirmedRestore)
{
    // The byte arrives before the first attach, so only the cycle after it shows the switch on.
    Arrive(kAccel, 150);
    Attach();
    Cycle();
    ASSERT_TRUE(frame_.AccelEnleanment_CheckBox->isChecked());

    // A language change attaches again; nothing new arrives.
    Attach();
    // Right after re-attaching, the box shows off until the following cycles refresh it. Neither
    // the parameter nor its value 150 is touched meanwhile.
    EXPECT_FALSE(frame_.AccelEnleanment_CheckBox->isChecked());
    Cycle();
    Cycle();
    EXPECT_TRUE(frame_.AccelEnleanment_CheckBox->isChecked());
    EXPECT_TRUE(Switchable(kAccel).IsParamEnabled());
    EXPECT_EQ(g11_.Param(kAccel).GetValue(), 150);

    // The restore action answers false, so nothing is written and the switch stays on.
    restoreAnswer_ = false;
    pagestest::ClickOnPage(frame_, *frame_.ButtonUstawieniaFabryczne[1]);
    EXPECT_TRUE(frame_.AccelEnleanment_CheckBox->isChecked());
    EXPECT_TRUE(Switchable(kAccel).IsParamEnabled()) << "a refused restore writes nothing";

    // A confirmed restore switches the parameter off and puts a disabled slider at the centre, 65.
    restoreAnswer_ = true;
    pagestest::ClickOnPage(frame_, *frame_.ButtonUstawieniaFabryczne[2]);
    EXPECT_FALSE(frame_.AccelEnleanment_CheckBox->isChecked());
    EXPECT_FALSE(Switchable(kAccel).IsParamEnabled());
    EXPECT_FALSE(frame_.AccelEnleanment_TrackBar->isEnabled());
    EXPECT_EQ(frame_.AccelEnleanment_TrackBar->value(), 65);

    // The fitter's click switches it back on, and the value held before the restore, 150, is
    // written again.
    pagestest::ClickOnPage(frame_, *frame_.AccelEnleanment_CheckBox);
    EXPECT_TRUE(Switchable(kAccel).IsParamEnabled());
    EXPECT_EQ(g11_.Param(kAccel).GetValue(), 150) << "the remembered value goes back";
}

TEST_F(ParameterPages, GasOnlyOperationDisablesTheTenSwitchingControls)
{
    // The hardware kind that has the gas-only mode: elsewhere it is held off.
    Arrive(kHardwareKind, 1);
    Attach();
    Cycle();
    struct Case {
        double gasOnly;
        bool enabled;
    };
    // The sequence 1, 0, 1 checks that the controls are disabled, released and disabled again.
    for (const Case& c : {Case{1, false}, Case{0, true}, Case{1, false}}) {
        g11_.Param(kGasOnly).SetValue(c.gasOnly);
        Cycle();
        for (const QWidget* control : frame_.SwitchingControls)
            EXPECT_EQ(control->isEnabled(), c.enabled) << control->objectName().toStdString() << " at " << c.gasOnly;
    }
    // With the gas-only parameter inactive, the attach after it enables every switching control
    // whatever its last value.
    zefo::rules::SetParameterActive(g11_.zefo, kGasOnly, false);
    Attach();
    Cycle();
    for (const QWidget* control : frame_.SwitchingControls)
        EXPECT_TRUE(control->isEnabled()) << "without the parameter: " << control->objectName().toStdString();
}

TEST_F(ParameterPages, LambdaTypesOneAndTwoAskFirstAndNoWritesNothing)
{
    Attach();
    Cycle();
    TQMZefoComboBox_2wer* const box = frame_.ComboBoxLambdaType;
    // Finds the item by its value, selects it and calls OnSelectEvent as the fitter's choice. If
    // no item has that value, FAIL ends the lambda and marks the test failed.
    const auto pick = [box](double value) {
        for (int i = 0; i < box->count(); ++i)
            if (box->GetItemValue(i) && box->GetItemValue(i)->Value == value) {
                box->setCurrentIndex(i);
                box->OnSelectEvent();
                return;
            }
        FAIL() << "no lambda type " << value;
    };
    // The current type must be neither 1 nor 2, or a refused write could not be told from one that
    // went through.
    const double before = g11_.Param(kLambdaType).GetValue();
    ASSERT_NE(before, 1.0);
    ASSERT_NE(before, 2.0);
    // Under the default No, each of types 1 and 2 asks once with key 17_V1, writes nothing and
    // puts the box back on the parameter's value.
    for (const double asked : {1.0, 2.0}) {
        presenter_->boxes.clear();
        pick(asked);
        EXPECT_EQ(Keys(), QStringList{"17_V1"}) << asked;
        EXPECT_EQ(g11_.Param(kLambdaType).GetValue(), before) << asked;
        EXPECT_EQ(box->GetItemValue(box->currentIndex())->Value, before) << "the box shows the parameter again";
    }
    presenter_->boxes.clear();
    // Answered Yes, type 2 is written. Type 0 then needs no question at all.
    presenter_->answers = {zefo::mb::IdYes};
    pick(2.0);
    EXPECT_EQ(g11_.Param(kLambdaType).GetValue(), 2.0);
    presenter_->boxes.clear();
    pick(0.0);
    EXPECT_TRUE(presenter_->boxes.empty());
    EXPECT_EQ(g11_.Param(kLambdaType).GetValue(), 0.0);
}

TEST_F(ParameterPages, SwitchableParametersBindTheirEditsOnlyWhileOn)
{
    Arrive(kPressureRelease, 0);
    Attach();
    Cycle();
    // With the parameter off, its threshold edit is disabled and has no parameter bound.
    EXPECT_FALSE(frame_.CheckBoxOproznianieCisnienia->isChecked());
    EXPECT_FALSE(frame_.RXSpinEditOproznianieCisnienia_Prog->isEnabled());
    EXPECT_EQ(frame_.RXSpinEditOproznianieCisnienia_Prog->GetHandler(), nullptr);

    // Clicking the box switches the parameter on and enables both edits. The threshold edit is
    // bound only on the refresh after a value arrives.
    pagestest::ClickOnPage(frame_, *frame_.CheckBoxOproznianieCisnienia);
    EXPECT_TRUE(Switchable(kPressureRelease).IsParamEnabled());
    EXPECT_TRUE(frame_.RXSpinEditOproznianieCisnienia_Prog->isEnabled());
    EXPECT_TRUE(frame_.RXSpinEditOproznianieCisnienia_Intensywnosc->isEnabled());
    Arrive(kPressureRelease, 20);
    Cycle();
    EXPECT_NE(frame_.RXSpinEditOproznianieCisnienia_Prog->GetHandler(), nullptr);

    // Cold-engine enleanment on, its temperature threshold off.
    Arrive(kGasTimeLimit, 10);
    // A threshold byte of kTemperatureOff shows the threshold switched off: its box unchecked and
    // its edit disabled, showing "---".
    Arrive(kGasTimeLimitTemp, kTemperatureOff);
    Cycle();
    EXPECT_TRUE(frame_.CheckBoxZubozanie->isChecked());
    EXPECT_FALSE(frame_.CheckBoxZubozanie_ProgTempRed->isChecked());
    EXPECT_FALSE(frame_.RXSpinEditZubozanie_ProgTempRed->isEnabled());
    EXPECT_EQ(frame_.RXSpinEditZubozanie_ProgTempRed->findChild<QLineEdit*>()->text(), "---");
    EXPECT_TRUE(presenter_->boxes.empty()) << "the refresh asks nothing";
    // The first click switches the enleanment off and disables the threshold box. The second
    // switches it back on and, with the threshold still off, asks once with key 114.
    pagestest::ClickOnPage(frame_, *frame_.CheckBoxZubozanie);
    EXPECT_FALSE(Switchable(kGasTimeLimit).IsParamEnabled());
    EXPECT_FALSE(frame_.CheckBoxZubozanie_ProgTempRed->isEnabled());
    pagestest::ClickOnPage(frame_, *frame_.CheckBoxZubozanie);
    EXPECT_EQ(Keys(), QStringList{"114"}) << "on without its threshold";
    EXPECT_TRUE(frame_.CheckBoxZubozanie_ProgTempRed->isEnabled());
}

TEST_F(ParameterPages, TheCamshaftSignalChoosesBetweenTheCoilAndThePulsesRow)
{
    Attach();
    // Camshaft 1 disables the coil row and enables the pulses row. Camshaft 0 reverses both.
    for (const auto& [camshaft, coilEnabled] : {std::pair{1.0, false}, {0.0, true}}) {
        g11_.Param(kCamshaftRpm).SetValue(camshaft);
        Cycle();
        EXPECT_EQ(frame_.PanelLiczbaCylNaCewke->isEnabled(), coilEnabled) << camshaft;
        EXPECT_EQ(frame_.PanelLiczbaImpulsowNaObrot->isEnabled(), !coilEnabled) << camshaft;
    }
}

TEST_F(ParameterPages, TheSettingsWrittenNoticeFollowsOnlyTheAttachedController)
{
    Arrive(kGasTimeLimit, 10);
    Arrive(kGasTimeLimitTemp, kTemperatureOff);
    Attach();
    Cycle();
    // Firing the attached controller's event brings notice 114 once, with the threshold arriving
    // off.
    TKontrolerZefo_v2& first = *g11_.zefo.GetKontrolerZefo();
    first.SettingsWrittenEvent.Fire();
    EXPECT_EQ(Keys(), QStringList{"114"});

    Portless<TZefo_v11>& second = other_;
    // After the frame moves to other_, the first controller's event reaches nothing, and firing it
    // leaves its count unchanged.
    frame_.SetVirtualZefo(second.Shared());
    presenter_->boxes.clear();
    const int before = first.SettingsWrittenEvent.GetCount();
    first.SettingsWrittenEvent.Fire();
    EXPECT_TRUE(presenter_->boxes.empty());
    EXPECT_EQ(before, first.SettingsWrittenEvent.GetCount());

    // A second frame attached to other_ adds one to its event's count, and destroying that frame
    // takes it off again.
    const int subscribed = second.zefo.GetKontrolerZefo()->SettingsWrittenEvent.GetCount();
    {
        TFrameTabParametry other;
        other.SetVirtualZefo(second.Shared());
        EXPECT_EQ(second.zefo.GetKontrolerZefo()->SettingsWrittenEvent.GetCount(), subscribed + 1);
    }
    EXPECT_EQ(second.zefo.GetKontrolerZefo()->SettingsWrittenEvent.GetCount(), subscribed);
}

TEST_F(ParameterPages, AnUnlistedInjectorTypeSelectsTheFirstItemAndSaysSo)
{
    Attach();
    Cycle();
    EXPECT_TRUE(frame_.LabelNieznanyWtrysk->isHidden());
    // Raw 250 is given as a type the box has no item for; Process decodes it before Initialize
    // refreshes the frame.
    g11_.Param(112).SetRawByte(0, 250);
    g11_.zefo.Process();
    const double unlisted = g11_.Param(112).GetValue();
    frame_.QMVirtualZefoSource1->Initialize();
    // The box falls back to its first item and the label says so with key 61_V1, while the
    // parameter keeps the unlisted value.
    EXPECT_TRUE(frame_.Gui().IsUnlistedInjectorType());
    EXPECT_FALSE(frame_.LabelNieznanyWtrysk->isHidden());
    EXPECT_TRUE(frame_.LabelNieznanyWtrysk->text().startsWith("61_V1"));
    EXPECT_EQ(frame_.ComboBoxRodzajWtr->currentIndex(), 0);
    EXPECT_EQ(g11_.Param(112).GetValue(), unlisted) << "showing the first item wrote it";
}

TEST_F(ParameterPages, InjectorTypesWithACharacteristicAreGreenAndNamedSoWhenMarked)
{
    TQMZefoComboBox_2wer* const box = frame_.ComboBoxRodzajWtr;
    const auto refresh = [this] {
        Attach();
        Cycle();
    };
    refresh();
    ASSERT_GT(box->count(), 1);
    const double held = box->GetItemValue(0)->Value;
    const double other = box->GetItemValue(1)->Value;
    ASSERT_LT(held, 40);
    // Types with a characteristic are marked by bits: type t is bit t % 8 of parameter 2101 + t /
    // 8. For example, type 19 is bit 3 of parameter 2103. A type below 40 keeps the lookup within
    // 2101 to 2105.
    auto* bitmap = g11_.zefo.FindParameter<TVirtualZefoHardParameter>(2101 + static_cast<unsigned>(held) / 8);
    ASSERT_NE(bitmap, nullptr);
    bitmap->SetRawBitValue(static_cast<unsigned>(held) % 8, 1);

    const QColor green(0, 128, 0);
    // The marked type is green whatever the setting. MarkNewCharacteristics only adds the "(NEW
    // CHAR.)" suffix, and an unmarked type never gets either.
    for (const bool marked : {false, true}) {
        frame_.Gui().MarkNewCharacteristics = marked;
        refresh();
        const TQMZefoComboBoxValue* heldItem = nullptr;
        const TQMZefoComboBoxValue* otherItem = nullptr;
        for (int i = 0; i < box->count(); ++i) {
            const TQMZefoComboBoxValue* item = box->GetItemValue(i);
            if (item->Value == held)
                heldItem = item;
            else if (item->Value == other)
                otherItem = item;
        }
        ASSERT_TRUE(heldItem && otherItem);
        EXPECT_EQ(heldItem->FontColor, green) << marked;
        EXPECT_NE(otherItem->FontColor, green) << marked;
        EXPECT_EQ(heldItem->Text.endsWith("   (NEW CHAR.)"), marked);
        EXPECT_FALSE(otherItem->Text.endsWith("   (NEW CHAR.)"));
    }
}

// Whether any pixel of the image is plainly green.
bool ShowsGreen(const QImage& image)
{
    // A pixel counts only if its green exceeds both red and blue by more than 60, so grey and
    // black pixels never count.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.green() > colour.red() + 60 && colour.green() > colour.blue() + 60)
                return true;
        }
    return false;
}

TEST_F(ParameterPages, TheClosedInjectorTypeBoxShowsATypeWithACharacteristicInGreen)
{
    TQMZefoComboBox_2wer* const box = frame_.ComboBoxRodzajWtr;
    Attach();
    Cycle();
    // Two types other than the one the controller holds, so that each arrives as a change.
    std::vector<std::uint8_t> types;
    // Both types differ from the one the controller holds, so each later arrival is a change the
    // box must follow.
    for (int i = 0; i < box->count() && types.size() < 2; ++i)
        if (box->GetItemValue(i)->Value != g11_.Param(112).GetValue())
            types.push_back(static_cast<std::uint8_t>(box->GetItemValue(i)->Value));
    ASSERT_EQ(types.size(), 2u);
    const std::uint8_t held = types[0];
    const std::uint8_t other = types[1];
    auto* bitmap = g11_.zefo.FindParameter<TVirtualZefoHardParameter>(2101 + held / 8u);
    ASSERT_NE(bitmap, nullptr);
    bitmap->SetRawBitValue(held % 8u, 1);
    const auto shown = [box] {
        return box->currentIndex() >= 0 ? box->GetItemValue(box->currentIndex())->Value : -1.0;
    };
    // Attaching again after setting the bit makes the list pick up the colour before the type
    // arrives.
    Attach();
    Arrive(112, held);
    Cycle();
    ASSERT_EQ(shown(), held);
    // Sizing the box to its hint lets grab render the whole current item.
    box->resize(box->sizeHint());
    EXPECT_TRUE(ShowsGreen(box->grab().toImage()));

    Arrive(112, other);
    Cycle();
    ASSERT_EQ(shown(), other);
    EXPECT_FALSE(ShowsGreen(box->grab().toImage()));
}

// The injector types are listed alphabetically, whatever the case, in every
// language, and each keeps its value: the controller's type selects its own
// name and picking a name writes its type.
TEST_F(ParameterPages, InjectorTypesAreListedAlphabeticallyInEveryLanguageAndKeepTheirValues)
{
    // The types in the order of their names, worked out by hand from the
    // names of generation 11; 3 and 25 share a name and keep their order.
    const std::vector<double> english = {16, 35, 6,  33, 34, 30, 23, 22, 41, 26, 42, 24, 7,  32, 11, 1,  28, 29, 31,
                                         8,  9,  3,  25, 17, 18, 15, 0,  27, 19, 20, 39, 40, 12, 13, 21, 38, 37, 36};
    // "Inny" (27) after the IG rails, "Nie wybrano" (0) before "Nolar";
    // "długa listwa" (37) before "krótka listwa" (36).
    const std::vector<double> polish = {16, 35, 6,  33, 34, 30, 23, 22, 41, 26, 42, 24, 27, 7,  32, 11, 1,  28, 29,
                                        31, 0,  8,  9,  3,  25, 17, 18, 15, 19, 20, 39, 40, 12, 13, 21, 38, 37, 36};
    // Cyrillic after Latin: "Другой" (27), then "Не выбран" (0).
    const std::vector<double> russian = {16, 35, 6, 33, 34, 30, 23, 22, 41, 26, 42, 24, 7,  32, 11, 1,  28, 29, 31,
                                         8,  9,  3, 25, 17, 18, 15, 19, 20, 39, 40, 12, 13, 21, 38, 37, 36, 27, 0};
    // The parameter's own names are what the box must show for each type in each language.
    TAVirtualZefoParamWithString* names = nullptr;
    ASSERT_TRUE(g11_.zefo.GetParamWithString(112, names));
    TQMZefoComboBox_2wer* const box = frame_.ComboBoxRodzajWtr;
    for (const auto& [language, order] :
         {std::pair{"English", english}, std::pair{"Polish", polish}, std::pair{"Russian", russian}}) {
        // Each language is loaded and the frame attached again, so the list is built and sorted
        // anew.
        g11_.zefo.SetLanguageFile(QStringLiteral(ZEFO_LANG_DIR "/%1.lng").arg(QLatin1String(language)));
        Attach();
        Cycle();
        std::vector<double> listed;
        for (int i = 0; i < box->count(); ++i)
            listed.push_back(box->GetItemValue(i)->Value);
        EXPECT_EQ(listed, order) << language;
        // Covers types 3 and 25, which share a name, and types 0, 27 and 36, whose places differ
        // between the languages.
        for (const std::uint8_t type : {0, 3, 25, 27, 36}) {
            Arrive(112, type);
            Cycle();
            ASSERT_GE(box->currentIndex(), 0) << language << " " << int(type);
            EXPECT_EQ(box->GetItemValue(box->currentIndex())->Value, type) << language;
            EXPECT_EQ(box->currentText(), names->GetValueName(type)) << language << " " << int(type);
        }
    }
    // After the loop the last language is still loaded; picking the item found by this name must
    // write type 11.
    const int magicJet = box->findText(QStringLiteral("MagicJet"));
    ASSERT_GE(magicJet, 0);
    box->setCurrentIndex(magicJet);
    box->OnSelectEvent();
    EXPECT_EQ(g11_.Param(112).GetValue(), 11.0);
}

TEST_F(ParameterPages, ThePulseRateEditStepsByTheParametersResolution)
{
    auto& rate = dynamic_cast<TVZPar_template1ByteFunkcjaOdwroconaParam&>(g11_.Param(1330));
    // Precision 1 gives 0 decimals and a step of 1; precision 0.01 gives 2 decimals and a step of
    // 0.01. The frame attaches again after each change so the edit reads it.
    for (const auto& [precision, decimals, step] : {std::tuple{1.0, 0, 1.0}, {0.01, 2, 0.01}}) {
        rate.SetPrecision(precision);
        Attach();
        EXPECT_EQ(frame_.RXSpinEditOproznianieCisnienia_Intensywnosc->GetDecimal(), decimals) << precision;
        EXPECT_EQ(frame_.RXSpinEditOproznianieCisnienia_Intensywnosc->GetIncrement(), step) << precision;
    }
}

// Which rows a controller's parameters show.
TEST_F(ParameterPages, RowsShowByTheControllersParameters)
{
    // Generation 2 hides every one of these rows.
    Portless<TZefo_v2> g2;
    frame_.SetVirtualZefo(g2.Shared());
    for (const QWidget* row :
         std::initializer_list<const QWidget*>{frame_.PanelMaxObciazenieNaGazie, frame_.PanelZubozanieMazda702,
                                               frame_.PanelZubozanieMazda703, frame_.PanelObcinanieDotryskow,
                                               frame_.PanelZubozanie, frame_.PanelPracaTylkoNaGazie,
                                               frame_.AccelEnleanment_GroupBox, frame_.PanelDolewanieBenzyny,
                                               frame_.PanelPressureSensor, frame_.PanelEmulacjaSondyLambda})
        EXPECT_TRUE(row->isHidden()) << "generation 2: " << row->objectName().toStdString();

    // The half-sequence enleanment: an edit up to generation 10, a box in generation 11, in one place.
    Portless<TZefo_v4> g4;
    // Generation 4 shows the first half-sequence row and the maximum-load row, and hides the
    // second half-sequence row. Generation 11 swaps the two half-sequence rows.
    frame_.SetVirtualZefo(g4.Shared());
    EXPECT_FALSE(frame_.PanelZubozanieMazda702->isHidden());
    EXPECT_TRUE(frame_.PanelZubozanieMazda703->isHidden());
    EXPECT_FALSE(frame_.PanelMaxObciazenieNaGazie->isHidden());
    Attach();
    EXPECT_TRUE(frame_.PanelZubozanieMazda702->isHidden());
    EXPECT_FALSE(frame_.PanelZubozanieMazda703->isHidden());
    EXPECT_FALSE(frame_.AccelEnleanment_GroupBox->isHidden());
    EXPECT_TRUE(frame_.PanelDolewanieBenzyny->isHidden()) << "never shown";
    const auto* cell = frame_.PanelZubozanieMazda702->parentWidget()->layout();
    ASSERT_NE(cell, nullptr);
    // Encodes a row's cell as row * 100 + column together with its grid, so equal results mean the
    // two rows share one grid cell.
    const auto positionOf = [&frame = frame_](QWidget* row) {
        for (auto* grid : frame.TabZaawansowane->findChildren<QGridLayout*>()) {
            const int index = grid->indexOf(row);
            if (index < 0)
                continue;
            int r = 0, c = 0, rs = 0, cs = 0;
            grid->getItemPosition(index, &r, &c, &rs, &cs);
            return std::pair{grid, r * 100 + c};
        }
        return std::pair<QGridLayout*, int>{nullptr, -1};
    };
    EXPECT_EQ(positionOf(frame_.PanelZubozanieMazda702), positionOf(frame_.PanelZubozanieMazda703));
    EXPECT_NE(positionOf(frame_.PanelZubozanieMazda703).first, nullptr);
}

TEST_F(ParameterPages, NoRowIsThinnerForHoldingACheckBoxAlone)
{
    Attach();
    frame_.resize(1200, 700);
    frame_.show();
    QCoreApplication::processEvents();
    // The car page's rows stand in one column and are all equally high; the
    // other pages' groups may stretch theirs, never squeeze them.
    int height = 0;
    for (QWidget* page : {frame_.TabParametrySamochodu, frame_.TabUstSterownikaGazu, frame_.TabZaawansowane}) {
        frame_.PageControl1->setCurrentWidget(page);
        QCoreApplication::processEvents();
        int rows = 0;
        for (const TQMZefoPanel* row : page->findChildren<TQMZefoPanel*>()) {
            if (!row->isVisible() || !row->findChild<TQMZefoLabel*>())
                continue;
            ++rows;
            if (height == 0)
                height = row->height();
            if (page == frame_.TabParametrySamochodu)
                EXPECT_EQ(row->height(), height) << row->objectName().toStdString();
            else
                EXPECT_GE(row->height(), height) << row->objectName().toStdString();
        }
        // Each page must have more than three labelled rows, so the height checks are never empty.
        // The reference must be at least 22 pixels.
        EXPECT_GT(rows, 3) << page->objectName().toStdString();
    }
    EXPECT_GE(height, 22);
}

// Every edit of the pages, on the controller's own values: up and Page Up
// never lower the value and down and Page Down never raise it, whatever the
// sign of the parameter's step.
TEST_F(ParameterPages, NoEditStepsAgainstItsKeys)
{
    const auto press = [](TQMZefoRXSpinEdit& edit, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &event);
    };
    // direction is +1 for the raising actions and -1 for the lowering ones, so the change times
    // the direction must never be negative.
    const struct {
        const char* name;
        int direction;
        std::function<void(TQMZefoRXSpinEdit&)> act;
    } actions[] = {
        {"up", +1, [](TQMZefoRXSpinEdit& edit) { edit.stepBy(1); }},
        {"Page Up", +1, [&press](TQMZefoRXSpinEdit& edit) { press(edit, Qt::Key_PageUp); }},
        {"down", -1, [](TQMZefoRXSpinEdit& edit) { edit.stepBy(-1); }},
        {"Page Down", -1, [&press](TQMZefoRXSpinEdit& edit) { press(edit, Qt::Key_PageDown); }},
    };
    const auto checkEveryEdit = [&](const std::shared_ptr<TAVirtualZefo>& definition, const char* generation) {
        frame_.SetVirtualZefo(definition);
        int bound = 0;
        for (TQMZefoRXSpinEdit* edit : frame_.findChildren<TQMZefoRXSpinEdit*>()) {
            TAVirtualZefoScalarParam* const parameter = edit->GetHandler();
            if (!parameter)
                continue;
            ++bound;
            for (const auto& action : actions) {
                // From the middle of the parameter's range, so that no limit
                // stops the step.
                parameter->SetValue((parameter->GetMinValue() + parameter->GetMaxValue()) / 2);
                // Przerysuj makes the edit show the new middle value before it steps from it.
                edit->Przerysuj();
                const double before = parameter->GetValue();
                action.act(*edit);
                const double after = parameter->GetValue();
                // Values 10 to 9 after "up" give a rise of -1 and fail. The 1e-9 margin only
                // allows for rounding.
                const double rise = (after - before) * action.direction;
                EXPECT_GE(rise, -1e-9) << generation << ", " << edit->objectName().toStdString() << " ("
                                       << edit->GetParameterNumber() << "), " << action.name << ": " << before
                                       << " to " << after;
            }
        }
        // More than ten bound edits per generation keep the check from passing on too few edits.
        EXPECT_GT(bound, 10) << generation;
    };
    Portless<TZefo_v4> g4;
    checkEveryEdit(g4.Shared(), "generation 4");
    Portless<TZefo_v7> g7;
    checkEveryEdit(g7.Shared(), "generation 7");
    checkEveryEdit(g11_.Shared(), "generation 11");
}

// Only the rows marked so step by their parameter's own step; the others by
// the edit's step, as their rows give it.
TEST_F(ParameterPages, OnlyTheMarkedEditsStepByTheirParameter)
{
    Attach();
    const QStringList fromParameter {
        "SpinEditNaGazTemp", "SpinEditNaGazCzas", "SpinEditNaGazPrzelaczanie", "SpinEditNaBenzTemp",
        "SpinEditNaBenzObciazenie", "QMZefoRXSpinEdit8", "EditCisnienieRobocze", "QMZefoRXSpinEdit10",
        "QMZefoRXSpinEdit12", "RXSpinEditDopuszczalneUruchomieniaAwaryjne", "RXSpinEditZubozanie_MaxObroty",
        // Set so by the page logic.
        "RXSpinEditOproznianieCisnienia_Intensywnosc", "RXSpinEditZubozanie_ProgTempRed",
    };
    // Every edit is checked, so the set stepping by its parameter must be exactly the listed
    // names.
    for (const TQMZefoRXSpinEdit* edit : frame_.findChildren<TQMZefoRXSpinEdit*>())
        EXPECT_EQ(edit->GetIncrementByZefo(), fromParameter.contains(edit->objectName()))
            << edit->objectName().toStdString();

    const TQMZefoRXSpinEdit& halfSequence = *frame_.findChild<TQMZefoRXSpinEdit*>("QMZefoRXSpinEdit14");
    EXPECT_EQ(halfSequence.GetValueType(), TQMZefoRXSpinEdit::EValueType::Float);
    EXPECT_EQ(halfSequence.GetDecimal(), 0);
    EXPECT_TRUE(halfSequence.GetEditorEnabled());
    const TQMZefoRXSpinEdit& pulses = *frame_.findChild<TQMZefoRXSpinEdit*>("RXSpinEditLiczbaImpulsowNaObrot");
    EXPECT_EQ(pulses.GetMaxValue(), 50);
    EXPECT_EQ(pulses.GetDecimal(), 1);
}

TEST_F(ParameterPages, RussianPageCaptionsArePaddedWithTwoBlanks)
{
    // In Russian, the caption of tab 1 has two blanks on each side. In English it has none.
    for (const auto& [file, pad] : {std::pair{"Lang/Russian.lng", "  "}, {"Lang/English.lng", ""}}) {
        frame_.SetLanguageFileName(QString::fromLatin1(file));
        Attach();
        const QString expected = QString::fromLatin1(pad) + _LANG("30") + QString::fromLatin1(pad);
        EXPECT_EQ(frame_.PageControl1->tabText(1), expected) << file;
    }
}

// The heights of the car page's rows, as laid out in a frame of this size.
std::vector<int> CarRowHeights(TFrameTabParametry& frame)
{
    frame.resize(1000, 600);
    frame.show();
    QCoreApplication::processEvents();
    std::vector<int> heights;
    for (const TQMZefoPanel* row : frame.TabParametrySamochodu->findChildren<TQMZefoPanel*>())
        heights.push_back(row->height());
    return heights;
}

// As the program makes it, with the car page alone: the other two tabs keep
// their places and captions, the car page does not move when they are built,
// and once attached again their controls work as those of pages built at
// once, each handler called once however often the frame is attached.
TEST_F(ParameterPages, PagesBuiltAfterTheFirstAttachWorkOnceAttachedAgain)
{
    Attach();
    // InSightFirst builds only the car page, so the enleanment box does not exist yet. The tab
    // captions must still match those of a frame built at once.
    TFrameTabParametry later(nullptr, TFrameTabParametry::EPages::InSightFirst);
    later.SetVirtualZefo(g11_.Shared());
    ASSERT_FALSE(later.OutOfSightPagesBuilt());
    EXPECT_EQ(later.AccelEnleanment_CheckBox, nullptr);
    ASSERT_EQ(later.PageControl1->count(), 3);
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(later.PageControl1->tabText(page), frame_.PageControl1->tabText(page)) << page;
    // The car rows must be as high as in the frame built at once, both before and after the other
    // pages are built.
    const std::vector<int> carRows = CarRowHeights(frame_);
    EXPECT_EQ(CarRowHeights(later), carRows);

    later.BuildOutOfSightPages();
    ASSERT_TRUE(later.OutOfSightPagesBuilt());
    EXPECT_EQ(CarRowHeights(later), carRows);
    EXPECT_EQ(later.PageControl1->currentWidget(), later.TabParametrySamochodu);
    // Three attaches must still leave one handler per control, so a single click switches the
    // parameter off once, not back on again.
    for (int i = 0; i < 3; ++i)
        later.SetVirtualZefo(g11_.Shared());
    Arrive(kAccel, 150);
    g11_.zefo.Process();
    later.Process();
    ASSERT_TRUE(later.AccelEnleanment_CheckBox->isChecked());
    // Value 150 is captioned " + 17 [%]".
    EXPECT_TRUE(later.AccelEnleanment_GroupBox->title().endsWith(" + 17 [%]"));
    pagestest::ClickOnPage(later, *later.AccelEnleanment_CheckBox);
    EXPECT_FALSE(Switchable(kAccel).IsParamEnabled()) << "one click switches it off once";
    pagestest::ClickOnPage(later, *later.AccelEnleanment_CheckBox);
    EXPECT_TRUE(Switchable(kAccel).IsParamEnabled());
    EXPECT_EQ(g11_.Param(kAccel).GetValue(), 150);
}

// A longer item than any before widens the box that holds it, on every page,
// whether the pages were built at once or the car page first.
TEST_F(ParameterPages, ABoxGrowsWithALongerItemOnceThePagesAreBuilt)
{
    TFrameTabParametry later(nullptr, TFrameTabParametry::EPages::InSightFirst);
    later.BuildOutOfSightPages();
    for (TFrameTabParametry* frame : {&frame_, &later}) {
        for (const char* name : {"ComboBoxLiczbaCylindrow", "ComboBoxLambdaType", "ComboBoxRodzajWtr"}) {
            SCOPED_TRACE(std::string(frame == &later ? "car page first, " : "at once, ") + name);
            auto* box = frame->findChild<TQMZefoComboBox_2wer*>(QString::fromLatin1(name));
            ASSERT_NE(box, nullptr);
            // After a one-letter item, a 40-letter item must widen the size hint by at least half
            // the new text's advance.
            box->addItem(QStringLiteral("x"));
            const int before = box->sizeHint().width();
            const QString longer(40, QLatin1Char('W'));
            box->addItem(longer);
            EXPECT_GE(box->sizeHint().width(), before + box->fontMetrics().horizontalAdvance(longer) / 2);
        }
    }
}

} // namespace
