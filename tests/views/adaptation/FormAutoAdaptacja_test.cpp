// The auto-adaptation window and its logic on controllers of several
// generations and on a stub controller whose parameters a test reports.

#include "Borrowed.h"
#include "BrandTestSupport.h"
#include "MapZefo.h"
#include "RecordingPresenter.h"
#include "RecordingSoundOutput.h"
#include "StubZefo.h"

#include "CommPortRS232.h"
#include "DialogBox.h"
#include "FormAutoAdaptacja.h"
#include "InputEvents.h"
#include "IniFile.h"
#include "FrameOscyloskop.h"
#include "ChartSeries.h"
#include "GuiOscyloskop.h"
#include "AdaptationShape.h"
#include "GuiAutoAdaptacja.h"
#include "LegendaWykresu.h"
#include "QMZefoGroupBox.h"
#include "Zefo_v2.h"
#include "Zefo_v3.h"
#include "Zefo_v4.h"
#include "Zefo_v7.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

using testsupport::Borrowed;

// Tests TFormAutoAdaptacja and the TGuiAutoAdaptacja behind it in several areas: binding to
// controllers, captions, layout, settings kept in an IniFile, preview sounds, oscilloscope series
// and playback. AdaptationWindow registers a test brand with three texts and installs a global
// DialogBox whose RecordingPresenter answers OK. Keys then returns the first word of each shown
// text, which tests compare with language keys. AdaptationLogic adds a StubZefo with parameters
// 174, 680, 687 and 720 and an open port. In that stub, each Report sets a value for the next pass
// and each write is recorded. Bind hands the stub over borrowed. Cycle runs the form's Process and
// then ends the stub's cycle, so a reported value is seen in exactly one pass. Unbinding in the
// destructor comes before the stub is destroyed.
class AdaptationWindow : public ::testing::Test {
protected:
    AdaptationWindow()
    {
        // These texts make captions checkable literally: the bank caption reads "STFT B2" and the
        // active status reads "Active".
        brand_->AddLanguage(QString(), {{QStringLiteral("1915_2"), QStringLiteral("B")},
                                        {QStringLiteral("1911"), QStringLiteral("STFT")},
                                        {QStringLiteral("1925_1"), QStringLiteral("Active")}});
        DialogBox = std::make_shared<TDialogBox>(presenter_);
    }
    ~AdaptationWindow() override { DialogBox.reset(); }

    QStringList Keys() const
    {
        QStringList keys;
        for (const QString& text : presenter_->Texts())
            keys << text.section(QLatin1Char(' '), 0, 0);
        return keys;
    }
    // Looks the widget up by object name among all the form's descendants; returns null when none
    // has that name and type.
    template <class W>
    W* Child(const char* name) const
    {
        return form_.findChild<W*>(QString::fromLatin1(name));
    }
    TGuiAutoAdaptacja& Gui() const { return form_.Gui(); }

    ScopedTestBrand brand_;
    std::shared_ptr<apptest::RecordingPresenter> presenter_ = std::make_shared<apptest::RecordingPresenter>(
        QString(), [](std::uint32_t) { return zefo::mb::IdOk; });
    TFormAutoAdaptacja form_;
};

struct SeparatorCase {
    const char* path;
    const char* separator;
};

class RangeSeparator : public AdaptationWindow, public ::testing::WithParamInterface<SeparatorCase> {};

TEST_P(RangeSeparator, FollowsTheLanguageFilesNameAnywhereInItsPathInItsOwnCase)
{
    form_.SetLanguageFileName(QString::fromUtf8(GetParam().path));
    EXPECT_EQ(form_.LabelS5_2->text(), QString::fromUtf8(GetParam().separator));
    EXPECT_EQ(form_.LabelS6_2->text(), QString::fromUtf8(GetParam().separator));
}

// A path containing "Russian.lng" or "Thai.lng" in exactly that case, even in a folder name, gives
// "-". Every other path, including other spellings of Russian.lng, gives "÷".
INSTANTIATE_TEST_SUITE_P(Paths, RangeSeparator,
                         ::testing::Values(SeparatorCase{"/opt/tool/Lang/Russian.lng", "-"},
                                           SeparatorCase{"/home/Russian.lng/Lang/English.lng", "-"},
                                           SeparatorCase{"/opt/tool/Lang/Thai.lng", "-"},
                                           SeparatorCase{"/opt/tool/Lang/russian.lng", "\u00F7"},
                                           SeparatorCase{"/opt/tool/Lang/RUSSIAN.LNG", "\u00F7"},
                                           SeparatorCase{"/opt/tool/Lang/Polish.lng", "\u00F7"}));

// Builds a controller definition of type Z over an RS232 port that is never opened, then sets it
// up with no callback so its parameters exist.
template <typename Z>
std::unique_ptr<TZefo_v2> Definition()
{
    auto zefo = std::make_unique<Z>(std::make_shared<TCommPort_RS232>(), QString());
    zefo->Setup(nullptr);
    return zefo;
}

TEST_F(AdaptationWindow, GenerationsWithoutAnAdaptationCloseTheWindowOnBinding)
{
    for (const std::unique_ptr<TZefo_v2>& zefo : {Definition<TZefo_v2>(), Definition<TZefo_v3>()}) {
        form_.show();
        // Binding a generation-2 or generation-3 controller hides the shown window at once.
        // Unbinding afterwards lets the next pass bind from scratch.
        form_.SetVirtualZefo(Borrowed(*zefo));
        EXPECT_FALSE(form_.isVisible());
        form_.SetVirtualZefo(nullptr);
    }
}

// Each preview button plays its own sound, the one its hint names, and one
// started while another plays stops that one.
TEST_F(AdaptationWindow, EachPreviewButtonPlaysItsOwnSoundUnderItsOwnHint)
{
    QTemporaryDir cache;
    QStringList calls;
    zefo::AdaptationSoundPlayer player(std::make_unique<RecordingSoundOutput>(calls), cache.path());
    form_.SetSoundPlayer(&player);
    StubZefo stub;
    stub.Add(1232, 1.0);
    form_.SetVirtualZefo(Borrowed(stub));

    const struct {
        const char* button;
        const char* hintKey;
        zefo::EAdaptationSound sound;
    } buttons[] = {{"ButtonAudio1", "1834", zefo::EAdaptationSound::MapaZebrana},
                   {"ButtonAudio2", "1833", zefo::EAdaptationSound::ZbieranieMapy},
                   {"ButtonAudio3", "1832", zefo::EAdaptationSound::ZmniejszObroty},
                   {"ButtonAudio4", "1831", zefo::EAdaptationSound::ZwiekszObroty}};
    QStringList expected;
    ASSERT_TRUE(testinput::ShowActive(form_));
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        auto* const button = Child<QAbstractButton>(b.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), _LANG(QString::fromLatin1(b.hintKey)));
        testinput::Click(*button);
        // Each click after the first also stops the sound still playing from the previous click.
        if (!expected.isEmpty())
            expected << QStringLiteral("stop");
        expected << QStringLiteral("start ") + player.CachedFile(b.sound);
    }
    EXPECT_EQ(calls, expected);
    form_.SetVirtualZefo(nullptr);
}

// Each setting row shows exactly when the controller has its parameter.
TEST_F(AdaptationWindow, EachSettingRowShowsWithItsOwnParameter)
{
    const struct {
        const char* row;
        unsigned parameter;
    } rows[] = {{"PanelProgWlaczeniaAdaptacjiOBD", 730},   {"PanelAsystentAdaptacjiVLM2", 813},
                {"PanelProgMieszankiSondyLambda", 823},    {"PanelAutoStop", 825},
                {"PanelProgRPMWlaczeniaAdaptacjiOBD", 1324}, {"PanelOdchylkaAktywujacaAdaptacjeVLM2", 1328},
                {"PanelStanZebraniaMapyBenzynowej", 1328}, {"PanelOdwrotnaKorekcjaOBD", 1336},
                {"PanelAdaptacjaPrzyPetliOtwartej", 1357}, {"PanelRedukcjaKorekcjiOBD", 2120}};
    // Every stub also holds 720 and 1232. Two rows share 1328, so when 1328 is present both of
    // them show, and the comparison by parameter number expects exactly that.
    for (const auto& present : rows) {
        StubZefo stub;
        stub.Add(720, 0.0);
        stub.Add(1232, 0.0);
        stub.Add(present.parameter, 0.0);
        form_.SetVirtualZefo(Borrowed(stub));
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << "parameter " << present.parameter << ", " << row.row);
            auto* const panel = Child<QWidget>(row.row);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->isHidden(), row.parameter != present.parameter);
        }
        form_.SetVirtualZefo(nullptr);
    }
}

// The petrol map's state: green once collected, yellow while only
// approximated, the plain face colour otherwise.
TEST_F(AdaptationWindow, ThePetrolMapsStateShapeFollowsItsTwoFlags)
{
    MapZefo zefo;
    form_.SetVirtualZefo(Borrowed(zefo));
    auto* const shape = Child<TAdaptationShape>("ShapeStanZebraniaMapy");
    ASSERT_NE(shape, nullptr);
    const struct {
        bool approximationAllowed;
        bool collected;
        zefo::TColor colour;
    } states[] = {{true, true, 32768}, {true, false, 65535}, {false, false, zefo::clBtnFace},
                  {false, true, zefo::clBtnFace}, {true, true, 32768}};
    for (const auto& state : states) {
        SCOPED_TRACE(testing::Message() << "allowed " << state.approximationAllowed << ", collected "
                                        << state.collected);
        zefo.SetFlags(state.approximationAllowed, state.collected);
        zefo.SendBlocks(1); // a block received marks the map changed
        form_.Process();
        EXPECT_EQ(shape->GetBrushColor(), state.colour);
    }
    form_.SetVirtualZefo(nullptr);
}

// The narrowest caption wider than 280 pixels at size 10.
QString JustTooWideAtSize10(const QFont& font)
{
    QFont size10 = font;
    size10.setPointSize(10);
    QString text;
    while (QFontMetrics(size10).horizontalAdvance(text) <= 280)
        text += QLatin1Char('x');
    return text;
}

TEST(CaptionFitting, ACaptionTakesSize10OrElse8InItsRowAndOnlyOneTooWideForBothGrows)
{
    QLabel label;
    const QString justTooWide = JustTooWideAtSize10(label.font());
    struct Case {
        QString text;
        int pointSize;
        bool fixedWidth;
    };
    // Three cases: a caption that fits at 10 keeps size 10 and a width fixed at 280. A caption too
    // wide at 10 drops to 8 and stays fixed. A caption twice as long, too wide at both sizes,
    // takes 8 and is left free to grow.
    for (const Case& c : {Case{QStringLiteral("Threshold"), 10, true}, Case{justTooWide, 8, true},
                          Case{justTooWide + justTooWide, 8, false}}) {
        SCOPED_TRACE(c.text.size());
        label.setText(c.text);
        TFormAutoAdaptacja::DopasujCaptionDoRozmiaru(label);
        EXPECT_EQ(label.font().pointSize(), c.pointSize);
        EXPECT_EQ(label.maximumWidth() == 280, c.fixedWidth);
        EXPECT_EQ(label.minimumWidth() == 280, c.fixedWidth);
    }
}

TEST_F(AdaptationWindow, SettingsKeepTheLegendAndAWindowNotRightOfTheMainWindow)
{
    QTemporaryDir dir;
    zefo::IniFile ini(dir.filePath(QStringLiteral("settings.ini")));
    QWidget main;
    main.resize(800, 600);
    // Parented to main, which deletes it. Moved to x 900, past main's 800-pixel width.
    auto* owned = new TFormAutoAdaptacja(&main);
    owned->move(900, 40);
    owned->Gui().Item(TGuiAutoAdaptacja::OBDObroty).SetState(true);
    owned->Gui().SaveSettings(ini);
    const QString section = TGuiAutoAdaptacja::kSection;
    // The saved left edge is pulled back so the window ends at main's right edge: 800 minus its
    // width.
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("Left"), -1), 800 - owned->width());
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("Top"), -1), 40);
    EXPECT_TRUE(ini.ReadBool(section, QStringLiteral("OBDObrotyState"), false));
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("OBDObrotyColor"), -1), 33023);

    // Loading into another window restores its place and the checked legend item. An item that was
    // not saved as checked stays unchecked.
    form_.Gui().LoadSettings(ini);
    EXPECT_EQ(form_.pos(), QPoint(800 - owned->width(), 40));
    EXPECT_TRUE(form_.Gui().Item(TGuiAutoAdaptacja::OBDObroty).CheckBox()->isChecked());
    EXPECT_FALSE(form_.Gui().Item(TGuiAutoAdaptacja::OBD_STFT_B1).CheckBox()->isChecked());
}

TEST_F(AdaptationWindow, TheSavedWidthComesBackAndAnOlderFilesClientWidthStillLoads)
{
    QTemporaryDir dir;
    zefo::IniFile ini(dir.filePath(QStringLiteral("settings.ini")));
    TFormAutoAdaptacja saved;
    saved.resize(390, saved.height());
    saved.Gui().SaveSettings(ini);
    form_.Gui().LoadSettings(ini);
    EXPECT_EQ(form_.width(), 390);

    zefo::IniFile older(dir.filePath(QStringLiteral("older.ini")));
    // A file holding only the older ClientWidth key still sets the width.
    older.WriteInteger(TGuiAutoAdaptacja::kSection, QStringLiteral("ClientWidth"), 380);
    form_.Gui().LoadSettings(older);
    EXPECT_EQ(form_.width(), 380);
}

// The panel of the settings is at most 450 pixels wide, and the window with
// it: a window restored wider, or at the first start's 1000 pixels, leaves no
// empty strip beside the panel.
TEST_F(AdaptationWindow, TheWindowIsNoWiderThanItsPanel)
{
    QTemporaryDir dir;
    // The saved width of 990 is tried under each key, and then with nothing saved. A nullptr key
    // names the file "none.ini".
    for (const char* key : std::initializer_list<const char*>{"Width", "ClientWidth", nullptr}) {
        zefo::IniFile ini(dir.filePath(QStringLiteral("%1.ini").arg(QString::fromLatin1(key ? key : "none"))));
        if (key)
            ini.WriteInteger(TGuiAutoAdaptacja::kSection, QString::fromLatin1(key), 990);
        form_.Gui().LoadSettings(ini);
        form_.show();
        QWidget* const panel = Child<QWidget>("PanelWithConstraints");
        EXPECT_LE(form_.width(), 460) << (key ? key : "no size saved");
        // At most 4 pixels of the window lie outside the panel, so no empty strip shows beside it.
        EXPECT_LE(form_.width() - panel->width(), 4) << (key ? key : "no size saved");
        form_.hide();
    }
}

// Placed by the fitter near the right edge of a 1366x768 screen and opened
// on this program's smaller one, the window stands wholly on the screen, its
// size kept; a place on the screen stays where it was.
TEST_F(AdaptationWindow, AWindowSavedOffThisScreenOpensWhollyOnItAndOneOnItWhereItWas)
{
    QTemporaryDir dir;
    zefo::IniFile ini(dir.filePath(QStringLiteral("settings.ini")));
    QWidget main;
    main.resize(1366, 768);
    auto* placed = new TFormAutoAdaptacja(&main);
    placed->ShowRestored();
    const QSize size = placed->size();
    // Placed 10 pixels from the right edge of a 1366-pixel main window. The asserts below require
    // this screen to be narrower, so the saved place lies off it.
    placed->move(1366 - size.width() - 10, 120);
    placed->Gui().SaveSettings(ini);
    placed->hide();
    const QRect area = form_.screen()->availableGeometry();
    ASSERT_GT(ini.ReadInteger(TGuiAutoAdaptacja::kSection, QStringLiteral("Left"), 0) + size.width(), area.right())
        << "saved past this screen's right edge";
    ASSERT_LE(size.height() + 120, area.bottom()) << "and above its bottom edge";

    form_.Gui().LoadSettings(ini);
    form_.ShowRestored();
    EXPECT_TRUE(area.contains(form_.frameGeometry()));
    // The window is moved left only as far as needed for its right edge to meet the screen's,
    // keeping its top and size.
    EXPECT_EQ(form_.frameGeometry().right(), area.right()) << "moved in by as little as brings it on";
    EXPECT_EQ(form_.y(), 120);
    EXPECT_EQ(form_.size(), size);
    form_.hide();

    // A place already on the screen is restored unchanged.
    ini.WriteInteger(TGuiAutoAdaptacja::kSection, QStringLiteral("Left"), 30);
    ini.WriteInteger(TGuiAutoAdaptacja::kSection, QStringLiteral("Top"), 20);
    form_.Gui().LoadSettings(ini);
    form_.ShowRestored();
    EXPECT_EQ(form_.pos(), QPoint(30, 20));
    EXPECT_EQ(form_.size(), size);
}

class AdaptationLogic : public AdaptationWindow {
protected:
    AdaptationLogic()
    {
        // 174 starts at 1.0, and the calibration test reports 0.0 to have the adaptation refused.
        stub_.Add(174, 1.0);
        stub_.Add(680, 0.0);
        stub_.Add(687, 0.0);
        stub_.Add(720, 0.0);
        stub_.portOpen = true;
    }
    // The window lets go of the stub's parameters before the stub goes.
    ~AdaptationLogic() override { form_.SetVirtualZefo(nullptr); }
    void Bind() { form_.SetVirtualZefo(Borrowed(stub_)); }
    void Cycle()
    {
        form_.Process();
        stub_.EndCycle();
    }
    StubZefo stub_;
};

TEST_F(AdaptationLogic, TheModeFollowsTheAdaptationsTheControllerHas)
{
    form_.show();
    Bind();
    EXPECT_TRUE(form_.isVisible());
    // Without 1232, only the OBD adaptation exists: OBD mode, the VLM2 choice disabled, and the
    // window staying shown.
    EXPECT_EQ(Gui().Mode(), TGuiAutoAdaptacja::EMode::Obd);
    EXPECT_FALSE(form_.RadioButtonAdaptacjaVLM2->isEnabled());
    EXPECT_FALSE(Gui().Item(TGuiAutoAdaptacja::VLM2_STFT).isEnabled());
    EXPECT_FALSE(form_.PanelAdaptacjaOBD->isHidden());

    // Both adaptations: the window hides; the VLM2 one is on.
    stub_.Add(1232, 1.0);
    Bind();
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(Gui().Mode(), TGuiAutoAdaptacja::EMode::Vlm2);
    EXPECT_TRUE(form_.RadioButtonAdaptacjaVLM2->isChecked());
    EXPECT_TRUE(form_.PanelAdaptacjaOBD->isHidden());
    EXPECT_FALSE(form_.PanelAdaptacjaVLM2->isHidden());
    EXPECT_TRUE(form_.CheckBoxAdaptacjaWlaczona->isChecked());

    // Switching to OBD while an adaptation is on moves it over, in the
    // window the fitter opens again.
    ASSERT_TRUE(testinput::ShowActive(form_));
    // Switching modes while the VLM2 adaptation is on writes 1.0 to 720 and 0.0 to 1232, so the
    // adaptation stays on under OBD.
    testinput::ClickBox(*form_.RadioButtonAdaptacjaOBD);
    EXPECT_EQ(stub_.At(720).writes, (std::vector<std::pair<unsigned, double>>{{0, 1.0}}));
    EXPECT_EQ(stub_.At(1232).writes, (std::vector<std::pair<unsigned, double>>{{0, 0.0}}));
    EXPECT_EQ(Gui().Mode(), TGuiAutoAdaptacja::EMode::Obd);
}

TEST_F(AdaptationLogic, AnUncalibratedControllerRefusesTheAdaptationAndACalibratedOneTakesIt)
{
    stub_.At(174).Report(0.0);
    Bind();
    ASSERT_TRUE(testinput::ShowActive(form_));
    testinput::ClickBox(*form_.CheckBoxAdaptacjaWlaczona);
    // While 174 is 0, the click shows message "1920_1", leaves the box unchecked and writes
    // nothing.
    EXPECT_EQ(Keys(), QStringList{QStringLiteral("1920_1")});
    EXPECT_FALSE(form_.CheckBoxAdaptacjaWlaczona->isChecked());
    EXPECT_TRUE(stub_.At(720).writes.empty());

    stub_.At(174).Report(1.0);
    testinput::ClickBox(*form_.CheckBoxAdaptacjaWlaczona);
    // Once calibrated, the click shows no new message and writes 1.0 to 720 once.
    EXPECT_EQ(Keys().size(), 1);
    ASSERT_EQ(stub_.At(720).writes.size(), 1u);
    EXPECT_EQ(stub_.At(720).writes[0].second, 1.0);
}

TEST_F(AdaptationLogic, AnActiveObdLinkShowsTheWindowOnceAndLoopInformationMissingIsToldOnce)
{
    Bind();
    EXPECT_FALSE(form_.isVisible());
    EXPECT_FALSE(Child<QWidget>("QMZefoLabelValue8")->isEnabled());

    // 680 turning 1 shows the hidden window, marks the status active and enables the OBD value and
    // STFT rows.
    stub_.At(680).Report(1.0);
    Cycle();
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(form_.LabelStatus->text(), QStringLiteral("Active"));
    EXPECT_TRUE(Child<QWidget>("QMZefoLabelValue8")->isEnabled());
    EXPECT_TRUE(Gui().Item(TGuiAutoAdaptacja::STFT_B1).isEnabled());
    form_.hide();
    stub_.At(680).Report(1.0);
    Cycle();
    // A window the fitter hid stays hidden while 680 remains 1, so the window is shown once per
    // link becoming active.
    EXPECT_FALSE(form_.isVisible());

    stub_.At(687).Report(1.0);
    Cycle();
    stub_.At(687).Report(1.0);
    Cycle();
    // 687 reported in two passes gives message "1931" only once. It also disables the STFT and
    // closed-loop rows and the clear button, while the OBD STFT row stays enabled.
    EXPECT_EQ(Keys(), QStringList{QStringLiteral("1931")});
    EXPECT_FALSE(Gui().Item(TGuiAutoAdaptacja::STFT_B1).isEnabled());
    EXPECT_FALSE(Gui().Item(TGuiAutoAdaptacja::OBDPetlaZamknieta).isEnabled());
    EXPECT_TRUE(Gui().Item(TGuiAutoAdaptacja::OBD_STFT_B1).isEnabled());
    EXPECT_FALSE(Child<QWidget>("BitBtnKasujAdaptacje")->isEnabled());
}

// The adapter connecting with the ignition on is told in yellow; the ignition
// going off, or the adapter failing to connect, ends that.
TEST_F(AdaptationLogic, TheStatusLineTellsAConnectingAdapterOnlyWhileTheIgnitionIsOn)
{
    stub_.Add(682, 0.0);
    stub_.Add(683, 0.0);
    stub_.Add(1300, 0.0);
    Bind();
    const zefo::TColor neutral = zefo::FromQColor(form_.palette().color(QPalette::Window));
    const zefo::TColor yellow = 65535;
    const struct {
        unsigned parameter;
        double value;
        const char* status;
        zefo::TColor shape;
    } steps[] = {
        {683, 1.0, "1925_2", neutral}, // connecting, ignition off
        {1300, 1.0, "1925_3", yellow},
        {1300, 0.0, "1925_2", neutral},
        {1300, 1.0, "1925_3", yellow},
        {682, 1.0, "1925_2", neutral}, // cannot connect
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.parameter << " = " << step.value);
        stub_.At(step.parameter).Report(step.value);
        Cycle();
        EXPECT_EQ(form_.LabelStatus->text(), _LANG(QString::fromLatin1(step.status)));
        EXPECT_EQ(form_.ShapeOBDNowaRamka->GetBrushColor(), step.shape);
    }
}

// The car's loop: open (686 = 1, or no OBD link) in the neutral colour, closed
// in the colour of its legend item, which a new colour reaches at once.
TEST_F(AdaptationLogic, TheCarsLoopShapeTellsOpenOrClosedAndTakesANewItemColourAtOnce)
{
    stub_.Add(686, 1.0);
    Bind();
    const zefo::TColor neutral = zefo::FromQColor(form_.palette().color(QPalette::Window));
    TLegendaWykresu& item = Gui().Item(TGuiAutoAdaptacja::OBDPetlaZamknieta);
    auto* const shape = Child<TAdaptationShape>("ShapeOBDPetlaOtwarta");
    auto* const letters = Child<QLabel>("LabelOfShapeOBDPetlaOtwarta");
    auto* const caption = Child<QLabel>("LabelOBDPetlaOtwarta");
    const struct {
        unsigned parameter;
        double value;
        bool closed;
    } steps[] = {{680, 1.0, false}, {686, 0.0, true}, {680, 0.0, false}, {680, 1.0, true}, {686, 1.0, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.parameter << " = " << step.value);
        stub_.At(step.parameter).Report(step.value);
        Cycle();
        EXPECT_EQ(shape->GetBrushColor(), step.closed ? item.GetColor() : neutral);
        EXPECT_EQ(letters->text(), step.closed ? QStringLiteral("CL") : QStringLiteral("OL"));
        EXPECT_EQ(caption->text(), _LANG(step.closed ? QStringLiteral("1930_2") : QStringLiteral("1930_1")));
    }

    stub_.At(686).Report(0.0);
    Cycle();
    const zefo::TColor chosen = 0x123456;
    ASSERT_NE(item.GetColor(), chosen);
    // The chooser returns a fixed colour without a dialog. The click alone, with no Cycle after
    // it, must recolour the closed-loop shape.
    item.SetColourChooser([chosen](zefo::TColor) { return std::optional<zefo::TColor>(chosen); });
    ASSERT_TRUE(testinput::ShowActive(form_));
    testinput::Click(item);
    EXPECT_EQ(shape->GetBrushColor(), chosen);
}

// The momentary VLM2 deviation shows while it is valid and "--" while not.
TEST_F(AdaptationLogic, TheVlm2DeviationShowsOnlyWhileValid)
{
    stub_.Add(807, 0.0);
    stub_.Add(808, 0.0);
    Bind();
    auto* const label = Child<QLabel>("LabelValueIOdchylkaVLM2");
    const struct {
        double deviation;
        double valid;
        const char* shown;
    } steps[] = {{3.4, 1.0, "3.4"}, {3.4, 0.0, "--"}, {-1.5, 0.0, "--"}, {-1.5, 1.0, "-1.5"}, {0.0, 1.0, "0.0"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.deviation << " valid " << step.valid);
        stub_.At(807).Report(step.deviation);
        stub_.At(808).Report(step.valid);
        Cycle();
        EXPECT_EQ(label->text(), QString::fromLatin1(step.shown));
    }
}

TEST_F(AdaptationLogic, RebindingLeavesOneBankSuffixOnEveryHint)
{
    Bind();
    // A second Bind must not add a second " B2" to the hints already suffixed by the first.
    Bind();
    const QString caption = Child<QLabel>("LabelOBD_STFT_B2")->text();
    EXPECT_EQ(caption, QStringLiteral("STFT B2"));
    const QString hint = Child<QLabel>("LabelOBD_STFT_B2")->toolTip();
    EXPECT_TRUE(hint.endsWith(QStringLiteral(" B2")));
    EXPECT_EQ(hint.count(QStringLiteral(" B2")), 1);
    // The value label carries the same hint as its caption.
    EXPECT_EQ(Child<QWidget>("QMZefoLabelValue11")->toolTip(), hint);
}

TEST_F(AdaptationLogic, TheLambdaThresholdPromptComesOncePerConnectionAndNeverForKind4)
{
    stub_.Add(120, 1.0);
    stub_.Add(823, 0.5);
    stub_.Add(1232, 1.0);
    Bind();
    // Reporting 0 for 823 before any connection prompts nothing.
    stub_.At(823).Report(0.0);
    Cycle();
    Cycle();
    EXPECT_TRUE(Keys().isEmpty()) << "before a connection";

    Gui().OnConnected();
    stub_.At(823).Report(0.0);
    Cycle();
    Cycle();
    // After OnConnected, the same report gives prompt "1826" once. Changing 120 to 2 within that
    // connection adds none.
    EXPECT_EQ(Keys(), QStringList{QStringLiteral("1826")});
    stub_.At(120).Report(2.0);
    Cycle();
    Cycle();
    EXPECT_EQ(Keys().size(), 1) << "once per connection";

    Gui().OnConnected();
    // A new connection with 120 at 4 neither prompts nor leaves the threshold editable.
    stub_.At(120).Report(4.0);
    Cycle();
    Cycle();
    EXPECT_EQ(Keys().size(), 1);
    EXPECT_FALSE(form_.EditProgMieszankiSondyLambda->isEnabled());
}

TEST_F(AdaptationLogic, SwitchingTheAssistantOffWithTheVlm2AdaptationOnIsExplainedOncePerConnection)
{
    stub_.Add(1232, 1.0);
    stub_.Add(813, 1.0);
    Bind();
    auto* assistant = Child<QCheckBox>("CheckBoxAsystentAdaptacji");
    ASSERT_NE(assistant, nullptr);
    Cycle();
    ASSERT_TRUE(testinput::ShowActive(form_));
    testinput::ClickBox(*assistant);
    EXPECT_TRUE(Keys().isEmpty()) << "before a connection";

    Gui().OnConnected();
    stub_.At(813).Report(1.0);
    Cycle();
    ASSERT_TRUE(assistant->isChecked());
    testinput::ClickBox(*assistant);
    // Unchecking the assistant with VLM2 on explains "1824_1" and writes 0 to 813. The second time
    // within the connection, no message is shown.
    EXPECT_EQ(Keys(), QStringList{QStringLiteral("1824_1")});
    EXPECT_EQ(stub_.At(813).writes.back().second, 0.0);
    stub_.At(813).Report(1.0);
    Cycle();
    testinput::ClickBox(*assistant);
    EXPECT_EQ(Keys().size(), 1);
}

TEST_F(AdaptationLogic, EachChartCheckBoxShowsItsOscilloscopeSeries)
{
    TFrameOscyloskop oscilloscope;
    // No playback supplier is given, so only the series are tested here.
    form_.SetOscilloscope({&oscilloscope, {}});
    stub_.At(680).Report(1.0);
    stub_.Add(1232, 0.0);
    Bind();
    ASSERT_TRUE(testinput::ShowActive(form_));
    // The OBD boxes show while the controller runs the OBD adaptation, the
    // VLM2 one while it runs the VLM2 adaptation.
    const struct {
        const char* name;
        EKanal channel;
        bool vlm2;
    } boxes[] = {{"CheckBoxOBDObroty", EKanal::OBD_Obroty, false},
                 {"CheckBoxSTFT_B2", EKanal::STFT_B2, false},
                 {"CheckBoxOBDPetlaZamknieta", EKanal::OBD_PetlaZamknieta, false},
                 {"CheckBoxVLM2_Odchylka", EKanal::VLM2_Odchylka, true}};
    for (const auto& [name, channel, vlm2] : boxes) {
        SCOPED_TRACE(name);
        // The VLM2 box is only shown in VLM2 mode, so 1232 is set to 1 and one Cycle runs before
        // it is clicked.
        if (vlm2 && Gui().Mode() != TGuiAutoAdaptacja::EMode::Vlm2) {
            stub_.At(1232).Report(1.0);
            Cycle();
        }
        auto* box = Child<QCheckBox>(name);
        ASSERT_NE(box, nullptr);
        const zefo::ChartSeries& series = *oscilloscope.Gui().Keeper(channel).Series;
        testinput::ClickBox(*box);
        EXPECT_TRUE(series.Active());
        // A second click turns the series off, so every box is shown to toggle its own series both
        // ways.
        testinput::ClickBox(*box);
        EXPECT_FALSE(series.Active());
    }
}

TEST_F(AdaptationLogic, DuringAPlaybackTheWindowKeepsTheReplayAndThenReturnsToTheCurrentController)
{
    TFrameOscyloskop oscilloscope;
    StubZefo replay;
    replay.Add(720, 0.0);
    StubZefo current;
    current.Add(720, 0.0);
    StubZefo meanwhile;
    meanwhile.Add(720, 0.0);
    form_.SetOscilloscope({&oscilloscope, [&replay] { return Borrowed(replay); }});
    form_.CurrentController = [&current] { return Borrowed(current); };
    Bind();

    // Once playback starts, the window binds to the replay controller from the supplier. A
    // controller bound meanwhile is ignored until playback ends.
    oscilloscope.Gui().OnPlaybackStarted.Fire(nullptr);
    EXPECT_EQ(form_.Controller().get(), &replay);
    EXPECT_TRUE(form_.IsBoundToPlayback());
    form_.SetVirtualZefo(Borrowed(meanwhile));
    EXPECT_EQ(form_.Controller().get(), &replay);

    oscilloscope.Gui().OnPlaybackEnded.Fire(nullptr);
    // When playback ends, the window takes the controller from CurrentController, not the one last
    // bound.
    EXPECT_EQ(form_.Controller().get(), &current);
    EXPECT_FALSE(form_.IsBoundToPlayback());
}

// The widget's rectangle in the window's coordinates, so rectangles of widgets under different
// parents can be compared.
QRect InWindow(const QWidget& widget, const QWidget& window)
{
    return {widget.mapTo(&window, QPoint(0, 0)), widget.size()};
}

// Drawn whole: the window and every parent on the way hold all of it.
bool IsWhole(const QWidget& widget, const QWidget& window)
{
    const QRect rect = InWindow(widget, window);
    for (const QWidget* parent = widget.parentWidget(); parent && parent != &window; parent = parent->parentWidget())
        if (!InWindow(*parent, window).contains(rect))
            return false;
    return window.rect().contains(rect);
}

// The window's shown rows: each panel that holds one line of the window, the
// advanced button's and the status line among them.
std::vector<QWidget*> ShownRows(const TFormAutoAdaptacja& form)
{
    const QStringList holders{QStringLiteral("PanelWithConstraints"), QStringLiteral("PanelAdaptacjaOBD"),
                              QStringLiteral("PanelAdaptacjaVLM2")};
    std::vector<QWidget*> rows;
    for (QWidget* child : form.findChildren<QWidget*>()) {
        const QString name = child->objectName();
        const bool row = (name.startsWith(QStringLiteral("Panel")) || name.startsWith(QStringLiteral("QMZefoPanel"))) &&
                         !holders.contains(name) && !name.startsWith(QStringLiteral("PanelCheckBox"));
        if (row && child->isVisible())
            rows.push_back(child);
    }
    return rows;
}

// With the OBD data shown, folded or unfolded, every row of the window is
// whole and lies on no other, the advanced button's among them.
TEST_F(AdaptationLogic, EveryRowIsWholeAndClearOfTheAdvancedButtonFoldedOrUnfolded)
{
    // These options make their rows show, so at least 15 rows are checked.
    for (const unsigned option : {730u, 910u, 911u, 914u, 915u, 1324u, 1336u, 1357u, 2120u})
        stub_.Add(option, 0.0);
    stub_.At(680).Report(1.0);
    Bind();
    ASSERT_TRUE(testinput::ShowActive(form_));
    ASSERT_FALSE(form_.GroupBoxDaneOBD->isHidden());
    for (const char* state : {"folded", "unfolded", "folded again"}) {
        SCOPED_TRACE(state);
        const std::vector<QWidget*> rows = ShownRows(form_);
        EXPECT_GE(rows.size(), 15u);
        for (const QWidget* row : rows) {
            EXPECT_TRUE(IsWhole(*row, form_)) << row->objectName().toStdString();
            for (const QWidget* other : rows)
                EXPECT_TRUE(row == other || !InWindow(*row, form_).intersects(InWindow(*other, form_)))
                    << row->objectName().toStdString() << " on " << other->objectName().toStdString();
        }
        EXPECT_TRUE(Child<QWidget>("PanelButtonZaawansowane")->isVisible());
        EXPECT_TRUE(IsWhole(*form_.ButtonZaawansowane, form_));
        testinput::Click(*form_.ButtonZaawansowane);
        // Lets the fold or unfold lay out before the next pass measures the rows.
        QApplication::processEvents();
    }
}

// The window comes back at the size the fitter left it, and the height it
// was given beyond its rows goes to the box of the rows, not above the
// adaptation's switch.
TEST_F(AdaptationLogic, ARestartBringsTheWindowBackAtItsSavedSizeWithTheExtraHeightInTheRowsBox)
{
    QTemporaryDir dir;
    zefo::IniFile ini(dir.filePath(QStringLiteral("settings.ini")));
    stub_.Add(1232, 1.0);
    Bind();
    form_.show();
    // Until the window system has put the window on the screen, it may still
    // report the window's size as it was shown and undo a resize in between.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    const int fitted = form_.height();
    const int choice = form_.GroupBoxWybor->height();
    const int rowsBox = form_.GroupBoxAdaptacja->height();
    // A width of 700 may be narrowed by the window's own limit, so only the height is asserted.
    // The resulting size is then what the restart must reproduce.
    form_.resize(700, fitted + 150);
    QApplication::processEvents();
    const QSize left = form_.size();
    ASSERT_EQ(left.height(), fitted + 150);
    form_.Gui().SaveSettings(ini);
    form_.hide();

    TFormAutoAdaptacja restarted;
    restarted.Gui().LoadSettings(ini);
    restarted.SetVirtualZefo(Borrowed(stub_));
    restarted.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&restarted));
    EXPECT_EQ(restarted.size(), left);
    EXPECT_EQ(restarted.GroupBoxWybor->height(), choice);
    // All 150 extra pixels go to the box of the rows, while the choice box keeps its fitted
    // height.
    EXPECT_EQ(restarted.GroupBoxAdaptacja->height(), rowsBox + 150);
    restarted.SetVirtualZefo(nullptr);
}

// Without a saved size the window fits its rows.
TEST_F(AdaptationLogic, AFirstStartFitsTheWindowToItsRows)
{
    QTemporaryDir dir;
    zefo::IniFile ini(dir.filePath(QStringLiteral("settings.ini")));
    stub_.Add(1232, 1.0);
    // An empty settings file holds no saved size, so after showing, the window stands at its
    // minimum height, fitted to its rows.
    Gui().LoadSettings(ini);
    Bind();
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    EXPECT_EQ(form_.height(), form_.minimumHeight());
}

} // namespace
