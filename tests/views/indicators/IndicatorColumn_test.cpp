/*
 * Tests TFrameWskazniki, the indicator column, with a manual clock, an oscilloscope frame and
 * StubZefo controllers. SetUp installs the clock, gives the frame the oscilloscope and a callback
 * that returns whatever playbackZefo holds when it is called, and seeds the live controller with
 * parameters 102 (at 4), 225 and 1310. Tests bind a controller, report values, then call Process
 * or fire the oscilloscope's playback and cursor events before they read widgets, series and saved
 * settings. Panel reaches the column's TGuiWskazniki with its captions, check boxes and colour
 * chooser, and Shown and SeriesColour read each channel's series in the oscilloscope. TearDown
 * restores the clock so later tests do not share the manual one.
 */
#include "StubZefo.h"

#include "ChartSeries.h"
#include "Clock.h"
#include "FrameOscyloskop.h"
#include "FrameWskazniki.h"
#include "FrameWskaznikiCzasuWtr.h"
#include "GuiOscyloskop.h"
#include "GuiPrzelacznikiWtryskiwaczy.h"
#include "GuiWskazniki.h"
#include "InputEvents.h"
#include "IniFile.h"
#include "KontrolerAplikacjiMarki.h"
#include "NiceGauge.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoCheckBox.h"
#include "QMZefoGroupBox.h"
#include "QMZefoImageSwitch.h"
#include "QMZefoLabel.h"
#include "QMZefoLabelValue.h"
#include "QMZefoPanel.h"
#include "ZmienionyCheckBox.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <array>

#include <gtest/gtest.h>

namespace {

using Mode = TGuiPrzelacznikiWtryskiwaczy::EMode;

// Compares captions by their palette's WindowText colour as a zefo::TColor, not by painted pixels.
zefo::TColor ColourOf(const QWidget* widget) { return zefo::FromQColor(widget->palette().color(QPalette::WindowText)); }

class IndicatorColumn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manual clock starts at 1000 and moves only when Blink advances it, so blink periods
        // are exact.
        zefo::SetClock(clock_);
        // The callback reads playbackZefo on each call, so a test can swap the field before firing
        // playback events and the frame gets what it holds at that moment.
        frame.SetOscilloscope({&oscilloscope, [this] { return playbackZefo; }});
        // Parameter 102 at 4 gives the four visible injector rows the tests expect for live.
        live->Add(102, 4.0);
        live->Add(225, 0.0);
        live->Add(1310, 0.0);
    }
    void TearDown() override { zefo::ResetClock(); }

    TGuiWskazniki& Panel() { return frame.Wskazniki(); }
    // As the brand layer attaches: the column and its injection-time frame.
    void Attach(const std::shared_ptr<TAVirtualZefo>& controller)
    {
        // Both the column and its injection-time frame are bound, so the playback tests can check
        // that they switch together.
        frame.SetVirtualZefo(controller);
        frame.CzasyWtrysku().SetVirtualZefo(controller);
    }
    bool Shown(EKanal channel) { return oscilloscope.Gui().Keeper(channel).Series->Active(); }
    zefo::TColor SeriesColour(EKanal channel) { return oscilloscope.Gui().Keeper(channel).Series->SeriesColor(); }
    static EKanal Cylinder(EKanal first, int cylinder)
    {
        // Relies on consecutive EKanal values per column: cylinder 3 from CzasBenz1 gives
        // CzasBenz1 + 2.
        return static_cast<EKanal>(static_cast<int>(first) + cylinder - 1);
    }
    int VisibleRows()
    {
        int rows = 0;
        for (TQMZefoPanel* row : frame.QMZefoPanelWtr)
            rows += row->isVisibleTo(&frame) ? 1 : 0;
        return rows;
    }
    // Just over one blink period, then the refresh that polls the blink timer.
    Mode Blink()
    {
        // One millisecond over kBlinkMs makes each call cross exactly one period, so each call
        // steps the mode once.
        clock_->Advance(TGuiPrzelacznikiWtryskiwaczy::kBlinkMs + 1);
        frame.Process();
        return frame.Przelaczniki().Mode();
    }

    std::shared_ptr<zefo::ManualClock> clock_ = std::make_shared<zefo::ManualClock>(1000);
    TFrameOscyloskop oscilloscope;
    TFrameWskazniki frame;
    std::shared_ptr<StubZefo> live = std::make_shared<StubZefo>();
    std::shared_ptr<TAVirtualZefo> playbackZefo;
};

TEST_F(IndicatorColumn, InjectorRowsFollowTheCylinderCountTruncatedAndBounded)
{
    const struct {
        double count;
        int rows;
    } cases[] = {{4.0, 4}, {4.9, 4}, {0.0, 0}, {-1.0, 0}, {1.0, 1}, {8.0, 8}, {12.0, 8}};
    frame.SetVirtualZefo(live);
    for (const auto& c : cases) {
        live->At(102).Report(c.count);
        frame.Process();
        EXPECT_EQ(VisibleRows(), c.rows) << "count " << c.count;
        // Closes the stub's cycle before the next count is reported.
        live->EndCycle();
    }
}

TEST_F(IndicatorColumn, HeaterAndReleaseCycleTheModeAndOnlyExactOneCounts)
{
    // With 1340 at 1 the cycle passes through PressureRelease; in the test that leaves 1340 out,
    // Heater alternates with Normal.
    live->Add(1340, 0.0);
    frame.SetVirtualZefo(live);
    // Only exactly 1.0 on 225 counts: 0.999 leaves the mode Normal.
    live->At(225).Report(0.999);
    EXPECT_EQ(Blink(), Mode::Normal) << "0.999 is not working";

    live->At(225).Report(1.0);
    live->At(1340).Report(1.0);
    EXPECT_EQ(Blink(), Mode::Heater);
    EXPECT_EQ(Blink(), Mode::PressureRelease);
    EXPECT_EQ(Blink(), Mode::Normal);
    EXPECT_EQ(Blink(), Mode::Heater);
    // The group caption follows the mode: "650" in Normal, "651" in Heater, "652" in
    // PressureRelease, bold in Heater and not in Normal.
    EXPECT_EQ(frame.GroupBoxAktyWtr->GetCaptionTranslate(), QStringLiteral("651"));
    EXPECT_TRUE(frame.GroupBoxAktyWtr->font().bold());

    // Dropping 225 during Heater does not go straight to Normal: the PressureRelease step runs
    // first.
    live->At(225).Report(0.0);
    EXPECT_EQ(Blink(), Mode::PressureRelease);
    EXPECT_EQ(frame.GroupBoxAktyWtr->GetCaptionTranslate(), QStringLiteral("652"));
    EXPECT_EQ(Blink(), Mode::Normal);
    EXPECT_EQ(frame.GroupBoxAktyWtr->GetCaptionTranslate(), QStringLiteral("650"));
    EXPECT_FALSE(frame.GroupBoxAktyWtr->font().bold());
}

// The active-injectors title is a group title like the others: their size in
// every mode, only its weight and colour follow the mode.
TEST_F(IndicatorColumn, TheActiveInjectorsTitleHasTheGroupTitlesSizeInEveryMode)
{
    // The designed group title is the reference: the active-injectors title and the gauge owner
    // share its point size in Normal, and in Heater the whole font must match it.
    const QFont groupTitle = frame.findChild<TQMZefoGroupBox*>(QStringLiteral("QMZefoGroupBox1"))->font();
    ASSERT_TRUE(groupTitle.bold());
    frame.SetVirtualZefo(live);
    EXPECT_EQ(frame.GroupBoxAktyWtr->font().pointSize(), groupTitle.pointSize()) << "normal";
    EXPECT_EQ(frame.GroupBoxAktyWtr->font().pointSize(), frame.GaugeOwner->font().pointSize());
    live->At(225).Report(1.0);
    ASSERT_EQ(Blink(), Mode::Heater);
    EXPECT_EQ(frame.GroupBoxAktyWtr->font(), groupTitle) << "heater: bold, as the others";
}

TEST_F(IndicatorColumn, WithoutPressureReleaseTheHeaterAlternatesAndOnlyActiveInjectorsTurnRed)
{
    // Injector 3 keeps showing its second picture while the active injectors' first picture
    // changes.
    live->Add(1063, 0.0); // injector 3 switched off
    frame.SetVirtualZefo(live);
    // Taken before the heater, so the comparison shows that the active injectors' first picture is
    // replaced in Heater.
    const QImage normal = frame.QMZefoImageSwitchWtr[0]->GetValue1Picture().toImage();
    live->At(225).Report(1.0);
    EXPECT_EQ(Blink(), Mode::Heater);
    EXPECT_NE(frame.QMZefoImageSwitchWtr[0]->GetValue1Picture().toImage(), normal);
    EXPECT_EQ(frame.QMZefoImageSwitchWtr[2]->GetPicture().toImage(),
              frame.QMZefoImageSwitchWtr[2]->GetValue2Picture().toImage())
        << "an inactive injector keeps its pale picture";
    EXPECT_EQ(Blink(), Mode::Normal);
    EXPECT_EQ(Blink(), Mode::Heater);
    live->At(225).Report(0.0);
    // With 225 back at 0 the mode stays Normal on each later blink.
    EXPECT_EQ(Blink(), Mode::Normal);
    EXPECT_EQ(Blink(), Mode::Normal);
}

TEST_F(IndicatorColumn, GrayedPetrolColumnHidesEverySeriesAndSavingKeepsTheEarlierStates)
{
    QTemporaryDir dir;
    zefo::IniFile ini(dir.filePath(QStringLiteral("settings.ini")));
    frame.SetVirtualZefo(live);
    Panel().LoadSettings(ini);
    // Box 3 is unchecked before the graying so the restore below can show that its own state
    // survives.
    Panel().PetrolBox(3)->setCheckState(Qt::Unchecked);

    // Partially checking box 1 hides every petrol series and disables boxes 2 to 8, shown
    // unchecked, while the gas series stay.
    Panel().PetrolBox(1)->setCheckState(Qt::PartiallyChecked);
    for (int cylinder = 1; cylinder <= 8; ++cylinder)
        EXPECT_FALSE(Shown(Cylinder(EKanal::CzasBenz1, cylinder))) << cylinder;
    for (int cylinder = 2; cylinder <= 8; ++cylinder) {
        EXPECT_FALSE(Panel().PetrolBox(cylinder)->isEnabled());
        EXPECT_EQ(Panel().PetrolBox(cylinder)->checkState(), Qt::Unchecked);
    }
    EXPECT_TRUE(Shown(EKanal::CzasGaz1));

    Panel().SaveSettings(ini);
    EXPECT_EQ(ini.ReadInteger("Indicator", "CheckBoxBenz1State", -1), 2);
    EXPECT_EQ(ini.ReadInteger("Indicator", "CheckBoxBenz2State", -1), 1);
    EXPECT_EQ(ini.ReadInteger("Indicator", "CheckBoxBenz3State", -1), 0);

    // Unchecking box 1 re-enables box 2, checked, with its series shown, while box 3 stays
    // unchecked and hidden.
    Panel().PetrolBox(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(Panel().PetrolBox(2)->isEnabled());
    EXPECT_EQ(Panel().PetrolBox(2)->checkState(), Qt::Checked);
    EXPECT_FALSE(Shown(EKanal::CzasBenz1));
    EXPECT_TRUE(Shown(EKanal::CzasBenz2));
    EXPECT_FALSE(Shown(EKanal::CzasBenz3));

    // Loading the saved file restores the partial state and grays the others again; checking box 1
    // then brings back box 2's series but not box 3's check.
    Panel().LoadSettings(ini);
    EXPECT_EQ(Panel().PetrolBox(1)->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(Panel().PetrolBox(2)->isEnabled());
    EXPECT_FALSE(Shown(EKanal::CzasBenz2));
    Panel().PetrolBox(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(Panel().PetrolBox(3)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(Shown(EKanal::CzasBenz2));
}

TEST_F(IndicatorColumn, EmptySectionKeepsDesignedColoursAndChecksEveryBox)
{
    QTemporaryDir dir;
    zefo::IniFile ini(dir.filePath(QStringLiteral("empty.ini")));
    frame.SetVirtualZefo(live);
    // A file with no Indicator section leaves each caption in its designed colour, checks every
    // box and shows every series in its caption's colour.
    Panel().LoadSettings(ini);
    const struct {
        QWidget* caption;
        EKanal channel;
        zefo::TColor designed;
    } channels[] = {
        {Panel().LabelCisnienieGazu, EKanal::CisnGazu, 32768},
        {Panel().LabelCisnienieMAP, EKanal::CisnMAP, 32896},
        {Panel().LabelTemperaturaGaz, EKanal::TempGazu, 128},
        {Panel().LabelTemperaturaReduktora, EKanal::TempReduktora, 4227327},
        {Panel().LabelNapiecieLambda1, EKanal::Lambda1, 16711935},
        {Panel().LabelNapiecieLambda2, EKanal::Lambda2, 8388736},
        {Panel().LabelNapiecieZasilanie, EKanal::Zasilanie, 32896},
        {Panel().LabelRPM, EKanal::RPM, 255},
        {Panel().LabelB[1], EKanal::CzasBenz1, 16711680},
        {Panel().LabelG[1], EKanal::CzasGaz1, 32768},
    };
    for (const auto& c : channels) {
        EXPECT_EQ(ColourOf(c.caption), c.designed) << c.caption->objectName().toStdString();
        EXPECT_TRUE(Shown(c.channel)) << c.caption->objectName().toStdString();
        EXPECT_EQ(SeriesColour(c.channel), c.designed);
    }
    EXPECT_EQ(Panel().LoadGauge()->GetForeColor(), 8421376u);
    EXPECT_TRUE(Shown(EKanal::Obciazenie));
    for (int cylinder = 1; cylinder <= 8; ++cylinder) {
        EXPECT_EQ(Panel().PetrolBox(cylinder)->checkState(), Qt::Checked);
        EXPECT_EQ(Panel().GasBox(cylinder)->checkState(), Qt::Checked);
        EXPECT_TRUE(Shown(Cylinder(EKanal::CzasBenz1, cylinder)));
        EXPECT_TRUE(Shown(Cylinder(EKanal::CzasGaz1, cylinder)));
        // Every cylinder caption wears its channel's shade, none the default black.
        EXPECT_EQ(ColourOf(Panel().LabelB[static_cast<std::size_t>(cylinder)]),
                  SeriesColour(Cylinder(EKanal::CzasBenz1, cylinder)));
        EXPECT_EQ(ColourOf(Panel().LabelG[static_cast<std::size_t>(cylinder)]),
                  SeriesColour(Cylinder(EKanal::CzasGaz1, cylinder)));
    }
}

TEST_F(IndicatorColumn, ColumnColourChosenOnAnyCylinderRecoloursTheWholeColumnWithTheOscilloscopeShades)
{
    frame.SetVirtualZefo(live);
    std::vector<zefo::TColor> starts;
    // The chooser stands in for the colour dialog: it records the starting colour and returns
    // answer, where an empty optional means the choice was cancelled.
    std::optional<zefo::TColor> answer = 0x0000C0;
    Panel().ChooseColour = [&](zefo::TColor start) {
        starts.push_back(start);
        return answer;
    };
    // A click on cylinder 5's caption recolours the whole petrol column: each caption, LabelB[0]
    // included, takes its oscilloscope shade, and cylinder 8's shade differs from cylinder 1's.
    Panel().OnPetrolLabelClick(Panel().LabelB[5]);
    EXPECT_EQ(SeriesColour(EKanal::CzasBenz1), ColourOf(Panel().LabelB[1]));
    for (int cylinder = 1; cylinder <= 8; ++cylinder)
        EXPECT_EQ(ColourOf(Panel().LabelB[static_cast<std::size_t>(cylinder)]),
                  SeriesColour(Cylinder(EKanal::CzasBenz1, cylinder)));
    EXPECT_EQ(ColourOf(Panel().LabelB[0]), SeriesColour(EKanal::CzasBenz1));
    EXPECT_NE(SeriesColour(EKanal::CzasBenz8), SeriesColour(EKanal::CzasBenz1));

    // Cancelled on a value caption: nothing changes; the dialog started at the last choice.
    answer.reset();
    const zefo::TColor rpm = ColourOf(Panel().LabelRPM);
    Panel().OnValueLabelClick(Panel().LabelRPM);
    EXPECT_EQ(ColourOf(Panel().LabelRPM), rpm);
    EXPECT_EQ(starts.back(), 0x0000C0u);
}

TEST_F(IndicatorColumn, LambdaTwoLineFollowsTheEmulationAndReturnsToItsDesignedSize)
{
    const int designedSize = Panel().LabelNapiecieLambda2->font().pointSize();
    auto emulating = std::make_shared<StubZefo>();
    // Binding a controller that has parameter 900 gives the lambda-2 caption the "/E" suffix and
    // 10 points at once, before any Process.
    emulating->Add(900, 0.0);
    emulating->Add(1310, 0.0);
    frame.SetVirtualZefo(emulating);
    EXPECT_EQ(Panel().LabelNapiecieLambda2->text(), _LANG("631") + "/E");
    EXPECT_EQ(Panel().LabelNapiecieLambda2->font().pointSize(), 10);

    const struct {
        double emulation, valve;
        bool enabled;
    } cases[] = {{1.0, 1.0, true}, {1.0, 0.0, false}, {0.0, 1.0, false}, {1.0, 1.0, true}, {0.5, 1.0, false}};
    for (const auto& c : cases) {
        emulating->At(900).Report(c.emulation);
        emulating->At(1310).Report(c.valve);
        frame.Process();
        EXPECT_EQ(Panel().LabelNapiecieLambda2->isEnabled(), c.enabled) << c.emulation << " " << c.valve;
        EXPECT_EQ(frame.LabelValueNapiecieLambda2->isEnabled(), c.enabled);
        emulating->EndCycle();
    }

    // Rebinding to live, which has no 900, restores key "632", the designed size and the enabled
    // state.
    frame.SetVirtualZefo(live);
    EXPECT_EQ(Panel().LabelNapiecieLambda2->text(), _LANG("632"));
    EXPECT_EQ(Panel().LabelNapiecieLambda2->font().pointSize(), designedSize);
    EXPECT_TRUE(Panel().LabelNapiecieLambda2->isEnabled());
}

// Left, top, width and height of what a caption's text covers on a picture of it.
using InkBox = std::array<int, 4>;

InkBox Ink(QWidget& caption)
{
    // Takes the top-left pixel as background and joins every other pixel into one rectangle, the
    // text's bounding box.
    const QImage picture = caption.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb background = picture.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return {ink.left(), ink.top(), ink.width(), ink.height()};
}

// The same text in the same place drawn by a plain label at a given size.
InkBox InkAt(const QLabel& caption, int pointSize)
{
    // The plain label copies text, font at the given size, palette, alignment, enabled state and
    // size, so its ink differs from the caption's only by point size.
    QLabel plain(caption.text());
    QFont font = caption.font();
    font.setPointSize(pointSize);
    plain.setFont(font);
    plain.setPalette(caption.palette());
    plain.setAlignment(caption.alignment());
    plain.setEnabled(caption.isEnabled());
    plain.resize(caption.size());
    return Ink(plain);
}

TEST_F(IndicatorColumn, TheLambdaTwoCaptionIsPaintedAtTheSizeTheEmulationGivesIt)
{
    frame.resize(300, 900);
    frame.show();
    QApplication::processEvents();
    QLabel& caption = *Panel().LabelNapiecieLambda2;
    auto emulating = std::make_shared<StubZefo>();
    emulating->Add(900, 0.0);
    emulating->Add(1310, 0.0);
    const struct {
        const char* what;
        std::shared_ptr<StubZefo> controller;
        int pointSize;
    } cases[] = {{"no emulation", live, 13}, {"emulation", emulating, 10}, {"no emulation again", live, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frame.SetVirtualZefo(c.controller);
        const InkBox painted = Ink(caption);
        // If 10 and 13 points drew the same box, the comparison below could not tell the sizes
        // apart.
        ASSERT_NE(InkAt(caption, 10), InkAt(caption, 13)) << "the two sizes tell apart";
        EXPECT_EQ(painted, InkAt(caption, c.pointSize));
        // The painted ink and the font are both checked, across a return from emulation to 13
        // points.
        EXPECT_EQ(caption.font().pointSizeF(), c.pointSize) << "the font the caption was painted in";
    }
}

// How many pixels of a picture of the widget are exactly the colour.
int PixelsOf(QWidget& widget, const QColor& colour)
{
    // RGB32 gives every pixel full alpha, matching QColor::rgb() for the exact comparison.
    const QImage picture = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) == colour.rgb() ? 1 : 0;
    return count;
}

// Emulation off or the valve closed: the lambda-2 caption and value are
// painted in the style's greyed text of a disabled label, not in their own
// colours; the caption keeps its channel's colour for the oscilloscope and the
// settings.
TEST_F(IndicatorColumn, TheDisabledLambdaTwoLineIsPaintedGreyed)
{
    frame.resize(300, 900);
    frame.show();
    QApplication::processEvents();
    QLabel& caption = *Panel().LabelNapiecieLambda2;
    QLabel& value = *frame.LabelValueNapiecieLambda2;
    // 8388736 is the lambda-2 caption's designed colour from the empty-settings test; navy is the
    // colour the enabled value is painted in.
    const QColor channel = zefo::ToQColor(8388736);
    const QColor navy(0, 0, 128);
    // The asserts below make sure the greyed colour differs from both expected colours, so pixel
    // counts tell the states apart.
    const QColor greyed = QApplication::palette(&caption).color(QPalette::Disabled, QPalette::WindowText);
    ASSERT_NE(greyed, channel);
    ASSERT_NE(greyed, navy);
    auto emulating = std::make_shared<StubZefo>();
    emulating->Add(900, 0.0);
    emulating->Add(1310, 0.0);
    frame.SetVirtualZefo(emulating);

    const struct {
        double emulation, valve;
        bool enabled;
    } cases[] = {{1.0, 1.0, true}, {1.0, 0.0, false}, {1.0, 1.0, true}, {0.0, 1.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "emulation " << c.emulation << ", valve " << c.valve);
        emulating->At(900).Report(c.emulation);
        emulating->At(1310).Report(c.valve);
        frame.Process();
        emulating->EndCycle();
        ASSERT_EQ(caption.isEnabled(), c.enabled);
        // An enabled line shows its own colours and no greyed pixels; a disabled one the reverse.
        EXPECT_EQ(PixelsOf(caption, channel) > 0, c.enabled);
        EXPECT_EQ(PixelsOf(value, navy) > 0, c.enabled);
        EXPECT_EQ(PixelsOf(caption, greyed) > 0, !c.enabled);
        EXPECT_EQ(PixelsOf(value, greyed) > 0, !c.enabled);

        // Reapplied while greyed, the channel keeps its colour.
        frame.SetVirtualZefo(emulating);
        EXPECT_EQ(SeriesColour(EKanal::Lambda2), 8388736u);
        QTemporaryDir dir;
        zefo::IniFile ini(dir.filePath(QStringLiteral("saved.ini")));
        Panel().SaveSettings(ini);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Indicator"), QStringLiteral("Label8Color"), 0), 8388736);
    }
}

// A greyed lambda-2 caption answers no click: no colour is asked for and its
// channel keeps its colour. Enabled again, a click asks as on any caption.
TEST_F(IndicatorColumn, TheDisabledLambdaTwoCaptionTakesNoClick)
{
    frame.resize(300, 900);
    // ShowActive and Click send input to a shown, active window, so the disabled caption gets the
    // click as a user's would.
    ASSERT_TRUE(testinput::ShowActive(frame));
    QLabel& caption = *Panel().LabelNapiecieLambda2;
    auto emulating = std::make_shared<StubZefo>();
    emulating->Add(900, 0.0);
    emulating->Add(1310, 0.0);
    frame.SetVirtualZefo(emulating);
    int asked = 0;
    // Counts the chooser calls; each answers 0x00C000, so an answered click shows on the Lambda2
    // series.
    Panel().ChooseColour = [&asked](zefo::TColor) {
        ++asked;
        return std::optional<zefo::TColor>(0x00C000);
    };

    const struct {
        double emulation;
        bool enabled;
    } cases[] = {{0.0, false}, {1.0, true}, {0.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "emulation " << c.emulation);
        emulating->At(900).Report(c.emulation);
        emulating->At(1310).Report(1.0);
        frame.Process();
        emulating->EndCycle();
        ASSERT_EQ(caption.isEnabled(), c.enabled);
        const int before = asked;
        const zefo::TColor channel = SeriesColour(EKanal::Lambda2);
        testinput::Click(caption);
        // Disabled: no call, and the series keeps its colour; enabled: one call, and the series
        // takes 0x00C000.
        EXPECT_EQ(asked - before, c.enabled ? 1 : 0);
        EXPECT_EQ(SeriesColour(EKanal::Lambda2), c.enabled ? 0x00C000u : channel);
    }
}

TEST_F(IndicatorColumn, LoadGaugeFollowsTheEngineLoadAndHidesWithoutIt)
{
    // With the load box checked but no parameter 719, the gauge owner is hidden, yet the box still
    // switches the load series.
    Panel().CheckBoxObciazenie->setChecked(true);
    frame.SetVirtualZefo(live);
    EXPECT_FALSE(frame.GaugeOwner->isVisibleTo(&frame));
    EXPECT_TRUE(Shown(EKanal::Obciazenie)) << "the load channel is still applied by its box";
    Panel().CheckBoxObciazenie->setChecked(false);
    EXPECT_FALSE(Shown(EKanal::Obciazenie));

    // Adding 719 and rebinding shows the gauge; the progress truncates 57.9 to 57, and 300 caps
    // PercentDone at 100.
    live->Add(719, 0.0);
    frame.SetVirtualZefo(live);
    EXPECT_TRUE(frame.GaugeOwner->isVisibleTo(&frame));
    live->At(719).Report(57.9);
    frame.Process();
    EXPECT_EQ(frame.GaugeObciazenia->GetProgress(), 57);
    live->At(719).Report(300.0);
    frame.Process();
    EXPECT_EQ(frame.GaugeObciazenia->PercentDone(), 100);
}

TEST_F(IndicatorColumn, SecondRecordingDuringPlaybackLeavesTheColumnOnItSubscribedOnce)
{
    live->Add(719, 10.0);
    // Attaching live twice must leave one subscription; the cursor-move count at the end checks
    // it.
    Attach(live);
    Attach(live);
    auto first = std::make_shared<StubZefo>();
    first->Add(719, 20.0);
    auto second = std::make_shared<StubZefo>();
    second->Add(719, 30.0);

    playbackZefo = first;
    // Each playback event here is followed by Process, which binds what the callback returns, here
    // first.
    oscilloscope.Gui().OnPlaybackStarted.Fire(nullptr);
    frame.Process();
    EXPECT_EQ(frame.BoundController(), first.get());
    EXPECT_TRUE(frame.CzasyWtrysku().IsBoundToPlayback());

    // The oscilloscope ends the first playback and starts the second before the next refresh.
    playbackZefo = second;
    oscilloscope.Gui().OnPlaybackEnded.Fire(nullptr);
    oscilloscope.Gui().OnPlaybackStarted.Fire(nullptr);
    frame.Process();
    EXPECT_EQ(frame.BoundController(), second.get());
    EXPECT_TRUE(frame.IsBoundToPlayback());
    EXPECT_EQ(VisibleRows(), 0) << "the injector rows are hidden during playback";

    // changeQueries counts the stub's queries of parameter 719; one cursor move must raise it by
    // exactly one.
    const int before = second->At(719).changeQueries;
    oscilloscope.Gui().OnCursorMoved.Fire(nullptr);
    EXPECT_EQ(second->At(719).changeQueries - before, 1) << "one refresh per cursor move";
}

TEST_F(IndicatorColumn, ControllerAttachedDuringPlaybackIsTakenAtPlaybackEnd)
{
    Attach(live);
    auto replaying = std::make_shared<StubZefo>();
    replaying->Add(102, 6.0);
    playbackZefo = replaying;
    oscilloscope.Gui().OnPlaybackStarted.Fire(nullptr);
    frame.Process();

    auto attached = std::make_shared<StubZefo>();
    attached->Add(102, 3.0);
    // A controller attached during playback is held back: the column and its injection-time frame
    // both stay on replaying.
    Attach(attached);
    EXPECT_EQ(frame.BoundController(), replaying.get());
    EXPECT_EQ(frame.CzasyWtrysku().QMVirtualZefoSource1->GetVirtualZefo(), replaying.get());

    // At the end of playback the callback returns null and Process binds attached, whose 102 at 3
    // gives three rows.
    playbackZefo.reset();
    oscilloscope.Gui().OnPlaybackEnded.Fire(nullptr);
    frame.Process();
    EXPECT_EQ(frame.BoundController(), attached.get());
    EXPECT_EQ(frame.CzasyWtrysku().QMVirtualZefoSource1->GetVirtualZefo(), attached.get());
    EXPECT_EQ(VisibleRows(), 3);

    // After playback the cursor event no longer queries the bound controller.
    const int before = attached->At(102).changeQueries;
    oscilloscope.Gui().OnCursorMoved.Fire(nullptr);
    EXPECT_EQ(attached->At(102).changeQueries, before) << "no cursor refresh after playback";
}

TEST_F(IndicatorColumn, PlaybackThatIsGoneByTheNextRefreshNeverBindsAnEmptyController)
{
    Attach(live);
    // A playback started and ended again before the next refresh.
    oscilloscope.Gui().OnPlaybackStarted.Fire(nullptr);
    oscilloscope.Gui().OnPlaybackEnded.Fire(nullptr);
    // With both events fired and playbackZefo empty, Process keeps live instead of binding a null
    // controller, and its four rows stay.
    frame.Process();
    EXPECT_EQ(frame.BoundController(), live.get());
    EXPECT_FALSE(frame.IsBoundToPlayback());
    EXPECT_FALSE(frame.CzasyWtrysku().IsBoundToPlayback());
    EXPECT_EQ(VisibleRows(), 4);
}

} // namespace

namespace {

TEST_F(IndicatorColumn, InjectionTimesShowOneDecimalInEveryRowWhateverTheCylinderCount)
{
    // Only two cylinders are reported, yet all eight rows are filled and every gas value stays
    // visible.
    live->At(102).Report(2.0);
    const struct {
        unsigned parameter;
        double value;
        const char* shown;
    } cases[] = {{1001, 2.36, "2.4"}, {1008, 0.0, "0.0"}, {1021, -1.25, "-1.3"}, {1028, 12.04, "12.0"}};
    for (const auto& c : cases)
        live->Add(c.parameter, c.value).changed = true;
    Attach(live);
    frame.CzasyWtrysku().Process();
    // Parameters 1001 to 1008 map to petrol labels 0 to 7, and 1021 to 1028 to gas labels 0 to 7.
    const auto label = [this](unsigned parameter) {
        return parameter < 1020 ? frame.CzasyWtrysku().LabelValueBenz[parameter - 1001]
                                : frame.CzasyWtrysku().LabelValueGaz[parameter - 1021];
    };
    for (const auto& c : cases)
        EXPECT_EQ(label(c.parameter)->text(), QString::fromLatin1(c.shown)) << c.parameter;
    for (const auto* value : frame.CzasyWtrysku().LabelValueGaz)
        EXPECT_TRUE(value->isVisibleTo(&frame.CzasyWtrysku()));
}

TEST_F(IndicatorColumn, CursorMoveShowsTheRecordingsValuesAtOnce)
{
    Attach(live);
    auto replaying = std::make_shared<StubZefo>();
    replaying->Add(1030, 800.0);
    replaying->Add(719, 0.0);
    playbackZefo = replaying;
    oscilloscope.Gui().OnPlaybackStarted.Fire(nullptr);
    frame.Process();

    // Values reported after the playback starts appear on the cursor event alone, with no Process:
    // RPM "2450" and gauge 64.
    replaying->At(1030).Report(2450.0);
    replaying->At(719).Report(64.0);
    oscilloscope.Gui().OnCursorMoved.Fire(nullptr);
    EXPECT_EQ(frame.LabelValueRPM->text(), "2450");
    EXPECT_EQ(frame.GaugeObciazenia->GetProgress(), 64);
}

} // namespace
