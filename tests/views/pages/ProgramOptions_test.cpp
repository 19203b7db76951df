// The program options dialog: the settings it keeps, the map chart options
// that act at once and the gas/petrol switch key it records.

#include "BrandTestSupport.h"
#include "MapViewTestSupport.h"

#include "ChartTheme.h"
#include "FormOpcjeProgramu.h"
#include "GuiOpcjeProgramu.h"
#include "IniFile.h"
#include "InputEvents.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Every option the dialog saves is read and written under this section of the settings file.
const QString kSection = QStringLiteral("ProgramOptions");

// Gives the background colour of a look by loading its theme resource by number, so look 3 reads
// THEME_3. Comparing the chart's BackColor with it shows which look the chart has.
zefo::TColor LookBackColour(int look)
{
    return TChartTheme::FromResource(QStringLiteral("THEME_%1").arg(look))->backColour;
}

// Maps each text key the dialog uses to the key itself plus a suffix, so with " b" the key 1651
// reads "1651 b". The title key 7 gets "&Options" instead, which the attach test expects to show
// as "Options b".
TestBrand::Texts Texts(const QString& suffix)
{
    TestBrand::Texts texts;
    for (const char* key : {"1303", "1650", "1651", "1652", "1660", "1661", "1662", "1663", "1664", "1665", "1670",
                            "1671", "425_V1"})
        texts[QString::fromLatin1(key)] = QString::fromLatin1(key) + suffix;
    texts[QStringLiteral("7")] = QStringLiteral("&Options") + suffix;
    return texts;
}

// A key press as the platform delivers it to the switch-key edit.
struct KeyPress {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // Stays 0 when no keysym is given. In the cases below it alone separates the Ctrl presses:
    // with 0xFFE3 the code is 162, and with 0xFFE4 it is 163.
    std::uint32_t nativeKeysym = 0;
};

// The options form beside the program's map chart, which is not bound yet,
// as at start-up before the first attach.
class ProgramOptions : public maptest::UnboundMapFrame {
protected:
    ProgramOptions()
    {
        // Two languages are registered with different suffixes and A is chosen, so a later switch
        // to B shows whether an attach takes the texts anew.
        brand_->AddLanguage(QStringLiteral("A"), Texts(QStringLiteral(" a")));
        brand_->AddLanguage(QStringLiteral("B"), Texts(QStringLiteral(" b")));
        brand_->SetLanguageFile(QStringLiteral("A"));
    }

    // The chart bound and the dialog attached, as after the first attach.
    void BindAll()
    {
        // The chart gets its turbo parameter and is bound before the 3D view is switched on, and
        // the dialog is attached last, as at start-up.
        gui().parTurbo = &turbo_;
        gui().seriesBound = true;
        gui().BindChart();
        view().Enable3D();
        view().SwitchTo3D(true);
        form_.SetVirtualZefo(nullptr);
    }

    zefo::IniFile& Ini() { return ini_; }
    void Press(const KeyPress& press)
    {
        // sendEvent delivers the event at once to the switch-key edit, whether or not it has
        // focus, together with the native keysym the Ctrl cases depend on.
        QKeyEvent event(QEvent::KeyPress, press.key, press.modifiers, 0, press.nativeKeysym, 0);
        QCoreApplication::sendEvent(form_.EditKlawiszPrzelaczeniaGazBenzyna, &event);
    }
    void Release(const KeyPress& press)
    {
        QKeyEvent event(QEvent::KeyRelease, press.key, press.modifiers, 0, press.nativeKeysym, 0);
        QCoreApplication::sendEvent(form_.EditKlawiszPrzelaczeniaGazBenzyna, &event);
    }

    ScopedTestBrand brand_;
    FakeScalarParam turbo_{0.0};
    QTemporaryDir folder_;
    // Built after folder_ because members are constructed in declaration order and the file lives
    // in that temporary folder.
    zefo::IniFile ini_{folder_.filePath(QStringLiteral("Settings.ini"))};
    TFormOpcjeProgramu form_;
};

TEST_F(ProgramOptions, AFreshFileGivesLookZeroNoMarksReadoutAndLegendOnAndTheBackquoteKey)
{
    // The mouse cursor is turned off beforehand, so finding it on after the chart is bound shows
    // the fresh file's default was applied.
    gui().showMouseCursor = false;
    form_.Gui().LoadSettings(Ini()); // before the chart is bound: it takes the options when it is
    BindAll();

    EXPECT_EQ(form_.ListaSkorek->currentRow(), 0);
    EXPECT_FALSE(form_.CheckBoxPozycjaNadKursoremMapy->isChecked());
    EXPECT_TRUE(form_.CheckBoxPozycjaPodKursoremMyszki->isChecked());
    EXPECT_TRUE(form_.CheckBoxPokarzLegende->isChecked());
    EXPECT_EQ(form_.EditKlawiszPrzelaczeniaGazBenzyna->text(), "` (192)");
    EXPECT_FALSE(view().GetShowMapCursor());
    EXPECT_TRUE(gui().showMouseCursor);
    EXPECT_TRUE(view().GetShowLegend());
    EXPECT_TRUE(gui().Wykres3DLegenda->Active);
    EXPECT_EQ(chart().BackColor, LookBackColour(0));

    // Saving after an empty file writes every default. ThemeId is read with -5 as the fallback, so
    // a missing key cannot pass for look 0.
    form_.Gui().SaveSettings(Ini());
    EXPECT_EQ(Ini().ReadInteger(kSection, QStringLiteral("ThemeId"), -5), 0);
    EXPECT_EQ(Ini().ReadString(kSection, QStringLiteral("ShowMapCursor"), {}), "0");
    EXPECT_EQ(Ini().ReadString(kSection, QStringLiteral("ShowMouseCursor"), {}), "1");
    EXPECT_EQ(Ini().ReadString(kSection, QStringLiteral("ShowLegend"), {}), "1");
    EXPECT_EQ(Ini().ReadString(kSection, QStringLiteral("GasPetrolSwitchKey_String"), {}), "` (192)");
}

TEST_F(ProgramOptions, StoredOptionsReachTheChartAndALookOutsideTheListLoadsNone)
{
    BindAll();
    Ini().WriteInteger(kSection, QStringLiteral("ThemeId"), 3);
    Ini().WriteBool(kSection, QStringLiteral("ShowMapCursor"), true);
    Ini().WriteBool(kSection, QStringLiteral("ShowMouseCursor"), false);
    Ini().WriteBool(kSection, QStringLiteral("ShowLegend"), false);
    // The text is shown as stored, even where it names another key than the code.
    Ini().WriteString(kSection, QStringLiteral("GasPetrolSwitchKey_String"), QStringLiteral("F5 (116)"));
    form_.Gui().LoadSettings(Ini());
    EXPECT_EQ(chart().BackColor, LookBackColour(3));
    EXPECT_TRUE(view().GetShowMapCursor());
    EXPECT_FALSE(gui().showMouseCursor);
    EXPECT_FALSE(gui().Wykres3DLegenda->Active);
    EXPECT_EQ(form_.EditKlawiszPrzelaczeniaGazBenzyna->text(), "F5 (116)");
    EXPECT_EQ(brand_->GetGasPetrolSwitchKey(), 0) << "the code is the brand's own setting";

    // Rows run from 0 to 4, so 5, -1 and 70 each leave no row current and the chart keeps look 3
    // from before. Saving then writes -1, and reading it back with fallback 0 proves -1 was really
    // written.
    for (const int outside : {5, -1, 70}) {
        Ini().WriteInteger(kSection, QStringLiteral("ThemeId"), outside);
        form_.Gui().LoadSettings(Ini());
        EXPECT_EQ(form_.ListaSkorek->currentRow(), -1) << outside;
        EXPECT_EQ(chart().BackColor, LookBackColour(3)) << outside;
        form_.Gui().SaveSettings(Ini());
        EXPECT_EQ(Ini().ReadInteger(kSection, QStringLiteral("ThemeId"), 0), -1) << outside;
    }
}

TEST_F(ProgramOptions, ALookOrABoxActsOnTheChartAtOnceAndOkCloses)
{
    BindAll();
    form_.Gui().LoadSettings(Ini());
    ASSERT_TRUE(testinput::ShowActive(form_));
    // Each click on a look repaints the chart at once, with no OK needed. Starting from look 0,
    // the order 4, 1, 2 moves to a different look every time.
    for (const int look : {4, 1, 2}) {
        QListWidget& looks = *form_.ListaSkorek;
        testinput::Click(*looks.viewport(), QPointF(looks.visualItemRect(looks.item(look)).center()));
        EXPECT_EQ(chart().BackColor, LookBackColour(look)) << look;
    }
    testinput::ClickBox(*form_.CheckBoxPozycjaNadKursoremMapy);
    EXPECT_TRUE(view().GetShowMapCursor());
    testinput::ClickBox(*form_.CheckBoxPozycjaPodKursoremMyszki);
    EXPECT_FALSE(gui().showMouseCursor);
    testinput::ClickBox(*form_.CheckBoxPokarzLegende);
    EXPECT_FALSE(gui().Wykres3DLegenda->Active);

    // OK only hides the dialog: the map cursor switched on by the box stays on.
    testinput::Click(*form_.BitBtnOK);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_TRUE(view().GetShowMapCursor()) << "closing undoes nothing";
}

// Each look in the list is what its name says: the chart chosen by a click
// on its item is painted, and the panel around the 3D box and the box's back
// wall are read from the picture, each also checked against the look's own
// description.
class ProgramOptionsLooks : public ProgramOptions {
protected:
    // Colours sampled from one painted chart, used to tell the looks apart.
    struct Picture {
        QColor panel;
        QColor wall;
        // Inside the legend's box, below its rows.
        QColor legend;
        // The colour runs across the back wall at half its height.
        int wallRuns = 0;
    };

    void ClickLook(int row)
    {
        QListWidget& looks = *form_.ListaSkorek;
        testinput::Click(*looks.viewport(), QPointF(looks.visualItemRect(looks.item(row)).center()));
    }

    // Repaints the chart, grabs it as an image and samples it: the panel two pixels in from the
    // left and three above the bottom edge, the legend three pixels inside its lower right corner,
    // and the back wall through onBackWall.
    Picture Paint()
    {
        chart().Repaint();
        const QImage image = chart().grab().toImage();
        const TChartAxis& bottom = chart().BottomAxis();
        const TChartAxis& left = chart().LeftAxis();
        const TChartAxis& depth = chart().DepthAxis();
        // Maps fractions of the bottom and left axes' pixel spans to a point on the back wall,
        // placed at the depth axis's end. Across 0.1 and up 0.5 is a tenth of the way along and
        // halfway up.
        const auto onBackWall = [&](double across, double up) {
            const double x = bottom.IStartPos + (bottom.IEndPos - bottom.IStartPos) * across;
            const double y = left.IStartPos + (left.IEndPos - left.IStartPos) * up;
            return chart().Projection().ToScreen(x, y, depth.IEndPos).toPoint();
        };
        Picture picture;
        picture.panel = image.pixelColor(2, image.height() - 3);
        picture.wall = image.pixelColor(onBackWall(0.1, 0.5));
        const TAnnotationTool& legend = *gui().Wykres3DLegenda;
        picture.legend = image.pixelColor(legend.Left + legend.Width - 3, legend.Top + legend.Height - 3);
        QColor last = picture.wall;
        constexpr int kSteps = 1000;
        // Takes 1001 samples from 0.1 to 0.9 across the wall at half height. A run is counted each
        // time the colour moves to one that is neither the previous sample nor the wall colour, so
        // a plain wall gives 0 and every stretch of another colour adds at least one.
        for (int step = 0; step <= kSteps; ++step) {
            const QColor colour = image.pixelColor(onBackWall(0.1 + 0.8 * step / kSteps, 0.5));
            if (colour != last && colour != picture.wall)
                ++picture.wallRuns;
            last = colour;
        }
        return picture;
    }
};

// Qt's lightness runs from 0 to 255, so light means 200 or more and black means 24 or less.
bool IsLight(const QColor& colour) { return colour.lightness() >= 200; }
bool IsBlack(const QColor& colour) { return colour.lightness() <= 24; }
// Grey is nearly unsaturated and lies strictly between the black limit and 224.
bool IsGrey(const QColor& colour)
{
    return colour.hslSaturation() <= 16 && colour.lightness() > 24 && colour.lightness() < 224;
}

TEST_F(ProgramOptionsLooks, EachLookIsWhatItsNameSays)
{
    BindAll();
    ASSERT_TRUE(testinput::ShowActive(form_));
    struct Look {
        const char* name;
        std::function<bool(const Picture&)> is;
    };
    // Only the very black look keeps its legend black too.
    const Look looks[] = {
        {"classic",
         [](const Picture& p) { return IsLight(p.panel) && IsLight(p.wall) && p.wallRuns == 0 && IsLight(p.legend); }},
        {"classic with grid",
         [](const Picture& p) { return IsLight(p.panel) && IsLight(p.wall) && p.wallRuns >= 4 && IsLight(p.legend); }},
        {"classic grey",
         [](const Picture& p) { return IsGrey(p.panel) && IsGrey(p.wall) && p.wallRuns == 0 && IsLight(p.legend); }},
        {"black",
         [](const Picture& p) { return IsBlack(p.wall) && !IsBlack(p.panel) && p.wallRuns == 0 && IsLight(p.legend); }},
        {"very black",
         [](const Picture& p) { return IsBlack(p.wall) && IsBlack(p.panel) && p.wallRuns == 0 && IsBlack(p.legend); }},
    };
    // The rows are visited out of order, so each click moves from a different look than the one
    // just before it in the list.
    for (const int row : {1, 0, 4, 2, 3}) {
        SCOPED_TRACE(looks[row].name);
        ClickLook(row);
        // The click must have made the row current before the picture is judged, or a failure
        // would be blamed on the look.
        ASSERT_EQ(form_.ListaSkorek->currentRow(), row);
        const Picture picture = Paint();
        EXPECT_TRUE(looks[row].is(picture)) << "panel " << picture.panel.name().toStdString() << ", wall "
                                            << picture.wall.name().toStdString() << ", " << picture.wallRuns
                                            << " runs across the wall, legend " << picture.legend.name().toStdString();
        // Beyond the broad test for its name, the sampled panel and wall must match the look's own
        // theme colours exactly.
        const auto description = TChartTheme::FromResource(QStringLiteral("THEME_%1").arg(row));
        EXPECT_EQ(picture.panel, zefo::ToQColor(description->backColour));
        EXPECT_EQ(picture.wall, zefo::ToQColor(description->wallColour));
        // The label lightness on both axes must differ from the panel's by at least 128, half the
        // range.
        for (const TChartAxis* axis : {&chart().LeftAxis(), &chart().BottomAxis()})
            EXPECT_GE(std::abs(zefo::ToQColor(axis->LabelsColor).lightness() - picture.panel.lightness()), 128)
                << "the axis labels stand out from the panel";
    }
}

// The look list always shows the look the chart has: Ctrl with a click on the
// chosen look, or with Space, keeps it chosen, and Ctrl with a click on
// another look chooses that one alone.
TEST_F(ProgramOptions, CtrlKeepsTheChosenLookShownInTheList)
{
    BindAll();
    form_.Gui().LoadSettings(Ini());
    ASSERT_TRUE(testinput::ShowActive(form_));
    QListWidget& looks = *form_.ListaSkorek;
    const auto clickLook = [&looks](int look, Qt::KeyboardModifiers modifiers) {
        testinput::Click(*looks.viewport(), QPointF(looks.visualItemRect(looks.item(look)).center()), Qt::LeftButton, modifiers);
    };
    // Lists the rows of all selected items, so a look taken off the highlight would show as an
    // empty list.
    const auto shown = [&looks] {
        std::vector<int> rows;
        for (const QListWidgetItem* item : looks.selectedItems())
            rows.push_back(looks.row(item));
        return rows;
    };
    clickLook(2, Qt::NoModifier);
    ASSERT_EQ(shown(), std::vector<int>{2});
    ASSERT_EQ(chart().BackColor, LookBackColour(2));

    // Both Ctrl gestures land on the look already chosen, so the selection, the current row and
    // the chart colour must all still be look 2 afterwards.
    clickLook(2, Qt::ControlModifier);
    EXPECT_EQ(shown(), std::vector<int>{2});
    testinput::TypeKey(looks, Qt::Key_Space, {}, Qt::ControlModifier);
    EXPECT_EQ(shown(), std::vector<int>{2});
    EXPECT_EQ(looks.currentRow(), 2);
    EXPECT_EQ(chart().BackColor, LookBackColour(2));

    // Ctrl with a click on another look must replace the selection rather than add to it, and the
    // new look is the one saved.
    clickLook(4, Qt::ControlModifier);
    EXPECT_EQ(shown(), std::vector<int>{4});
    EXPECT_EQ(chart().BackColor, LookBackColour(4));
    form_.Gui().SaveSettings(Ini());
    EXPECT_EQ(Ini().ReadInteger(kSection, QStringLiteral("ThemeId"), -5), 4);
}

// Nor does anything done on the blank area below the last look, where Qt
// would take the highlight off while the chart keeps its look.
TEST_F(ProgramOptions, TheBlankAreaBelowTheLooksKeepsTheChartsLookShownAndSaved)
{
    BindAll();
    form_.Gui().LoadSettings(Ini());
    ASSERT_TRUE(testinput::ShowActive(form_));
    QListWidget& looks = *form_.ListaSkorek;
    QWidget& area = *looks.viewport();
    // The blank point lies at mid width, halfway between the last item's bottom and the viewport's
    // bottom. The assert first requires more than 8 pixels of blank there.
    const int lastBottom = looks.visualItemRect(looks.item(looks.count() - 1)).bottom();
    ASSERT_LT(lastBottom + 8, area.height()) << "the list shows no blank area below its last look";
    const QPointF blank(area.width() / 2.0, (lastBottom + area.height()) / 2.0);
    // Look 2 is chosen first, so each gesture on the blank area has a look it could lose.
    testinput::Click(area, QPointF(looks.visualItemRect(looks.item(2)).center()));
    ASSERT_EQ(chart().BackColor, LookBackColour(2));

    const struct {
        const char* gesture;
        std::function<void()> act;
    } gestures[] = {
        {"a click", [&] { testinput::Click(area, blank); }},
        {"Ctrl+click", [&] { testinput::Click(area, blank, Qt::LeftButton, Qt::ControlModifier); }},
        {"a double click", [&] { testinput::DoubleClick(area, blank); }},
        {"a drag", [&] { testinput::Drag(area, blank, blank + QPointF(40, 4)); }},
    };
    // After every gesture exactly one item, row 2, is selected and current, the chart still has
    // look 2, and that look is what gets saved.
    for (const auto& gesture : gestures) {
        SCOPED_TRACE(gesture.gesture);
        gesture.act();
        ASSERT_EQ(looks.selectedItems().size(), 1);
        EXPECT_EQ(looks.row(looks.selectedItems().front()), 2);
        EXPECT_EQ(looks.currentRow(), 2);
        EXPECT_EQ(chart().BackColor, LookBackColour(2));
        form_.Gui().SaveSettings(Ini());
        EXPECT_EQ(Ini().ReadInteger(kSection, QStringLiteral("ThemeId"), -5), 2);
    }
}

// OK is the dialog's default button: Enter on another control presses it.
TEST_F(ProgramOptions, EnterPressesOk)
{
    BindAll();
    ASSERT_TRUE(testinput::ShowActive(form_));
    form_.CheckBoxPokarzLegende->setFocus(); // the fitter has tabbed to the box
    // Return is typed on the check box, not on OK, so the dialog closing shows that OK is the
    // default button.
    testinput::TypeKey(*form_.CheckBoxPokarzLegende, Qt::Key_Return);
    EXPECT_FALSE(form_.isVisible());
}

TEST_F(ProgramOptions, EveryAttachTakesTheTextsAndKeepsTheChosenLook)
{
    BindAll();
    // Row 2 is set directly, then the language changes to B and the dialog is attached a second
    // time.
    form_.ListaSkorek->setCurrentRow(2);
    brand_->SetLanguageFile(QStringLiteral("B"));
    form_.SetVirtualZefo(nullptr);

    EXPECT_EQ(form_.windowTitle(), "Options b");
    EXPECT_EQ(form_.BitBtnOK->text(), "1303 b");
    EXPECT_EQ(form_.CheckBoxPozycjaPodKursoremMyszki->text(), "1651 b");
    EXPECT_EQ(form_.GroupBoxMapa3D->title(), "425_V1 b");
    EXPECT_EQ(form_.QMZefoLabel1->text(), "1671 b");
    // The list is rebuilt with B's texts yet still holds five looks, with row 2 current and the
    // chart on look 2.
    ASSERT_EQ(form_.ListaSkorek->count(), 5);
    EXPECT_EQ(form_.ListaSkorek->item(0)->text(), "1661 b");
    EXPECT_EQ(form_.ListaSkorek->item(4)->text(), "1665 b");
    EXPECT_EQ(form_.ListaSkorek->currentRow(), 2);
    EXPECT_EQ(chart().BackColor, LookBackColour(2));
}

TEST_F(ProgramOptions, AKeyPressedInTheEditBecomesTheSwitchKeyAHeldModifierInItsPlace)
{
    BindAll();
    struct Case {
        std::vector<KeyPress> held; // modifier keys pressed first, released after
        KeyPress key;
        std::uint16_t code;
        QString text;
    };
    // Plain keys record their own code. A key pressed while Ctrl is on records Ctrl instead: 162,
    // or 163 with keysym 0xFFE4. A modifier pressed while Shift is held records itself, so Alt
    // gives 164.
    const Case cases[] = {
        {{}, {Qt::Key_F5}, 116, QStringLiteral("F5 (116)")},
        {{}, {Qt::Key_QuoteLeft}, 192, QStringLiteral("` (192)")},
        {{}, {Qt::Key_A}, 0x41, QStringLiteral("A (65)")},
        {{{Qt::Key_Control, Qt::NoModifier, 0xFFE3}}, {Qt::Key_A, Qt::ControlModifier}, 162, QStringLiteral("Ctrl (162)")},
        {{}, {Qt::Key_F5, Qt::ControlModifier}, 162, QStringLiteral("Ctrl (162)")}, // no side known: the left one
        {{{Qt::Key_Control, Qt::NoModifier, 0xFFE4}}, {Qt::Key_A, Qt::ControlModifier}, 163,
         QStringLiteral("Right Ctrl (163)")},
        {{{Qt::Key_Shift, Qt::NoModifier, 0xFFE2}}, {Qt::Key_Alt, Qt::ShiftModifier, 0xFFE9}, 164,
         QStringLiteral("Alt (164)")},
        {{}, {Qt::Key_Escape}, 27, QStringLiteral("Esc (27)")},
    };
    form_.show();
    for (const Case& c : cases) {
        // The brand's code is reset to 0 before each case, so a code left by the case before
        // cannot pass.
        brand_->SetGasPetrolSwitchKey(0);
        for (const KeyPress& modifier : c.held)
            Press(modifier);
        Press(c.key);
        for (const KeyPress& modifier : c.held)
            Release(modifier);
        EXPECT_EQ(brand_->GetGasPetrolSwitchKey(), c.code) << c.text.toStdString();
        EXPECT_EQ(form_.EditKlawiszPrzelaczeniaGazBenzyna->text(), c.text);
    }
    EXPECT_TRUE(form_.isVisible()) << "Escape was taken as a key, not as the dialog's own";

    // A key with no code changes neither the brand's code nor the text, which both stay at Esc
    // from the last case.
    Press({Qt::Key_LaunchMail});
    EXPECT_EQ(brand_->GetGasPetrolSwitchKey(), 27) << "a key without a code is no switch key";
    EXPECT_EQ(form_.EditKlawiszPrzelaczeniaGazBenzyna->text(), "Esc (27)");
}

} // namespace
