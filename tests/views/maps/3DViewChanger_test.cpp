/*
 * Drives the map view through its fixture by switching between the flat plot and the 3D chart.
 * Each test then reads angles back from the chart, the view or a settings file. A switch passed
 * true lands at once, while one passed false moves only as Step is called, with the seventh step
 * finishing it. Angles stored outside the turnable range are clamped on load, and mouse or key
 * turns past that range are refused. Other tests cover theme loading and its failures, the state
 * view, disabled 3D and file mode, and the legend option.
 */
#include "MapViewTestSupport.h"

#include "InputEvents.h"
#include "MapKeyCatcher.h"

#include "ExceptionReport.h"
#include "IniFile.h"
#include "QMZefoBitBtn.h"

#include <qcustomplot.h>
#include <QTemporaryDir>

namespace {

using ViewChanger = maptest::MapFrame;

TEST_F(ViewChanger, SwitchTo3DMovesLinearlyToTheStoredAnglesInSixStepsAndAFinishingOne)
{
    view().SwitchTo3D(false);
    // A non-immediate switch leaves the chart where it was until the first Step.
    EXPECT_DOUBLE_EQ(view().GetCurrentElevation(), 360);
    EXPECT_DOUBLE_EQ(view().GetCurrentZoom(), 100);
    for (int step = 1; step <= 6; ++step) {
        Step();
        // Each step moves one sixth of the way: step 3 gives elevation 360 - 10*3/6 = 355 and zoom
        // 100 - 20*3/6 = 90.
        EXPECT_NEAR(view().GetCurrentElevation(), 360 - 10.0 * step / 6, 1e-9) << step;
        EXPECT_NEAR(view().GetCurrentZoom(), 100 - 20.0 * step / 6, 1e-9) << step;
        // The chart takes the rounded value, so step 1's 358.33 shows as 358.
        EXPECT_EQ(chart().Elevation(), std::lround(360 - 10.0 * step / 6)) << step;
        EXPECT_TRUE(view().IsAnimating());
    }
    // The seventh step lands on the stored angles and ends the animation.
    Step();

    EXPECT_FALSE(view().IsAnimating());
    EXPECT_TRUE(view().Is3D());
    EXPECT_TRUE(chart().View3D());
    EXPECT_EQ(chart().Elevation(), 350);
    EXPECT_EQ(chart().Rotation(), 355);
    EXPECT_EQ(chart().Zoom(), 80);
    EXPECT_EQ(chart().Perspective(), 100);
    EXPECT_EQ(view().CurrentView(), 1);
}

TEST_F(ViewChanger, TheFlatEndOfTheWayBackHandsOverToTheFlatPlot)
{
    view().SwitchTo3D(true);
    view().SwitchTo2D(false);
    for (int step = 0; step < 6; ++step) {
        Step();
        // For six steps back the chart stays 3D while reaching flat angles; only the seventh hands
        // over to the flat plot.
        EXPECT_TRUE(chart().View3D()) << step;
    }
    EXPECT_EQ(chart().Elevation(), 360);
    EXPECT_EQ(chart().Rotation(), 360);
    EXPECT_EQ(chart().Perspective(), 0);
    Step();

    EXPECT_FALSE(chart().View3D());
    EXPECT_FALSE(chart().Plot2D()->isHidden());
    EXPECT_EQ(view().CurrentView(), 0);
}

TEST_F(ViewChanger, BackIn2DTheWorkingPointWearsTheColourOfTheFuelTheEngineRunsOn)
{
    FakeScalarParam valve{1.0};
    gui().parLpgValve = &valve;
    const struct {
        double valve;
        zefo::TColor colour;
    } cases[] = {{1.0, 0x008000}, {0.0, 0xFF0000}}; // green (0, 128, 0) on gas, blue (0, 0, 255) on petrol
    for (const auto& c : cases) {
        valve.Set(c.valve);
        view().SwitchTo3D(true);
        // Both immediate switches are needed so the colour is set without stepping.
        view().SwitchTo2D(true);
        EXPECT_EQ(gui().WykresWskaznik->SeriesColor(), c.colour) << c.valve;
    }
}

TEST_F(ViewChanger, ASecondSwitchDuringTheAnimationIsIgnoredButAnImmediateOneIsNot)
{
    view().SwitchTo3D(false);
    Step();
    view().SwitchTo3D(false);
    Step();
    // Two steps give 360 - 2*10/6 ≈ 356.67, as if only the first switch had started.
    EXPECT_NEAR(view().GetCurrentElevation(), 360 - 2 * 10.0 / 6, 1e-9);

    // An immediate switch during the animation jumps to the end and stops it.
    view().SwitchTo3D(true);
    EXPECT_FALSE(view().IsAnimating());
    EXPECT_EQ(chart().Elevation(), 350);
}

TEST_F(ViewChanger, StoredAnglesOutsideTheTurnableRangeAreClamped)
{
    const struct {
        const char* elevation;
        const char* rotation;
        double loadedElevation;
        double loadedRotation;
    } cases[] = {{"100", "400", 270, 360}, {"300", "290", 300, 290}, {"-5", "360", 270, 360}};
    QTemporaryDir folder;
    for (const auto& c : cases) {
        const QString file = folder.filePath(QStringLiteral("settings.ini"));
        {
            zefo::IniFile ini(file);
            ini.WriteString(QStringLiteral("Map3D"), QStringLiteral("Elevation3D"), QString::fromLatin1(c.elevation));
            ini.WriteString(QStringLiteral("Map3D"), QStringLiteral("Rotation3D"), QString::fromLatin1(c.rotation));
        }
        zefo::IniFile ini(file);
        view().LoadSettings(ini);
        EXPECT_DOUBLE_EQ(view().GetElevation3D(), c.loadedElevation) << c.elevation;
        EXPECT_DOUBLE_EQ(view().GetRotation3D(), c.loadedRotation) << c.rotation;
    }
}

TEST_F(ViewChanger, SavedAnglesAreTheUsersAndComeBackOnLoad)
{
    view().SwitchTo3D(true);
    chart().SetElevation(300);
    chart().SetRotation(320);
    QTemporaryDir folder;
    zefo::IniFile ini(folder.filePath(QStringLiteral("settings.ini")));
    // The saved values are the chart's current 300 and 320, not the stored 350 and 355.
    view().SaveSettings(ini);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Map3D"), QStringLiteral("Elevation3D"), 0), 300);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Map3D"), QStringLiteral("Rotation3D"), 0), 320);
}

// The rotation keys are reached as the fitter reaches them: the Tab key walks
// the chart's key catchers.
void FocusRotationKeys(TGuiWykresMap& gui)
{
    // This tries at most four Tab presses and stops as soon as the rotation catcher holds focus.
    for (int tab = 0; tab < 4 && !gui.KlawiaturaWykresuMapa3DObrot->hasFocus(); ++tab)
        testinput::TypeKeyInWindow(*gui.ChartMap, Qt::Key_Tab);
    ASSERT_TRUE(gui.KlawiaturaWykresuMapa3DObrot->hasFocus());
}

TEST_F(ViewChanger, MouseAndKeyTurnsStayWithinTheTurnableRange)
{
    ASSERT_TRUE(testinput::ShowActive(frame));
    view().SwitchTo3D(true);
    ASSERT_EQ(chart().Rotation(), 355);
    ASSERT_EQ(chart().Elevation(), 350);
    // Dragged with the right button held: 18 pixels left turn by 6 degrees, 40
    // up raise by 10.
    testinput::PressButton(chart(), QPointF(100, 100), Qt::RightButton);
    testinput::MoveTo(chart(), QPointF(82, 60)); // rotation 361, elevation 360: both refused
    Step();
    EXPECT_EQ(chart().Rotation(), 355);
    EXPECT_EQ(chart().Elevation(), 350);
    testinput::ReleaseButton(chart(), QPointF(82, 60), Qt::RightButton);

    testinput::PressButton(chart(), QPointF(100, 100), Qt::RightButton);
    // At 3 pixels a degree, 15 pixels left turn by 5, taking 355 to 360. At 4 pixels a degree, 4
    // pixels down lower by 1, taking 350 to 349.
    testinput::MoveTo(chart(), QPointF(85, 104)); // rotation exactly 360, elevation 349
    Step();
    EXPECT_EQ(chart().Rotation(), 360);
    EXPECT_EQ(chart().Elevation(), 349);
    testinput::ReleaseButton(chart(), QPointF(85, 104), Qt::RightButton);

    ASSERT_NO_FATAL_FAILURE(FocusRotationKeys(gui()));
    chart().SetRotation(272);
    // Each Right press takes 3 degrees off, and 272 - 3 = 269 falls below the range, so the turn
    // is refused; Left then adds 3, giving 275.
    testinput::TypeKey(*gui().KlawiaturaWykresuMapa3DObrot, Qt::Key_Right); // 269
    Step();
    EXPECT_EQ(chart().Rotation(), 272);
    testinput::TypeKey(*gui().KlawiaturaWykresuMapa3DObrot, Qt::Key_Left);
    Step();
    EXPECT_EQ(chart().Rotation(), 275);
}

TEST_F(ViewChanger, KeyTurnsWithinOneStepAddUpAndReachTheChartAtTheStep)
{
    ASSERT_TRUE(testinput::ShowActive(frame));
    view().SwitchTo3D(true);
    ASSERT_NO_FATAL_FAILURE(FocusRotationKeys(gui()));
    for (int key = 0; key < 3; ++key)
        testinput::TypeKey(*gui().KlawiaturaWykresuMapa3DObrot, Qt::Key_Down);
    // Key turns wait for the step, so the chart still shows 350 after three presses.
    EXPECT_EQ(chart().Elevation(), 350);
    Step();
    // The three presses add up to 6 degrees, 2 each, and reach the chart together.
    EXPECT_EQ(chart().Elevation(), 356);
}

TEST_F(ViewChanger, ABrokenThemeKeepsThePreviousLookAndSaysSo)
{
    view().SwitchTo3D(true);
    const zefo::TColor wall = chart().WallColor;
    QString reported;
    // The reporter is swapped to capture the message and put back at the end of the test.
    const auto previous = zefo::SetExceptionReporter([&](const QString& text) { reported = text; });

    // A bad colour value and malformed JSON both return false, and the report and the unchanged
    // wall colour show the previous look was kept.
    EXPECT_FALSE(view().LoadThemeFromStream("{\"series\": {\"WykresMnoznik\": {\"colour\": \"not a colour\"}}}"));
    EXPECT_FALSE(view().LoadThemeFromStream("{ not json"));
    EXPECT_FALSE(reported.isEmpty());
    EXPECT_EQ(chart().WallColor, wall);
    // A valid theme afterwards still takes effect, so a failed load leaves the view usable.
    view().LoadTheme(QStringLiteral("THEME_2"));
    EXPECT_NE(chart().WallColor, wall);

    zefo::SetExceptionReporter(previous);
}

TEST_F(ViewChanger, EveryThemeOfTheProgramLoads)
{
    for (const char* name : {"THEME_2D", "THEME_0", "THEME_1", "THEME_2", "THEME_3", "THEME_4", "THEME_3D_BG"})
        EXPECT_NO_THROW(TChartTheme::FromResource(QString::fromLatin1(name))) << name;
}

TEST_F(ViewChanger, LeavingTheStateViewGivesTheNext3DViewTheUsersAngles)
{
    view().SwitchTo3D(true);
    // The state view sets elevation 270 and perspective 0 directly on the chart.
    view().ShowCollectionState();
    EXPECT_EQ(chart().Elevation(), 270);
    EXPECT_EQ(chart().Perspective(), 0);

    view().SwitchTo2D(false);
    // Seven steps complete the way back, as in the first test.
    for (int step = 0; step < 7; ++step)
        Step();
    view().SwitchTo3D(true);

    EXPECT_EQ(chart().Elevation(), 350);
    EXPECT_EQ(chart().Rotation(), 355);
}

TEST_F(ViewChanger, Disabled3DAndFileModeKeepTheChartFlat)
{
    view().Disable3D();
    view().SwitchTo3D(true);
    EXPECT_FALSE(chart().View3D());
    view().Enable3D();
    // File mode keeps the chart flat and the 3D button disabled even after Enable3D, so it must be
    // left as well.
    view().EnterFileMode();
    view().SwitchTo3D(true);
    EXPECT_FALSE(chart().View3D());
    EXPECT_FALSE(gui().Button3DView->isEnabled());
    view().LeaveFileMode();
    view().Enable3D();
    view().SwitchTo3D(true);
    EXPECT_TRUE(chart().View3D());
}

TEST_F(ViewChanger, TheLegendOptionShowsIn2DOnlyAtTheNext3DView)
{
    view().SetShowLegend(false);
    view().SwitchTo3D(true);
    EXPECT_FALSE(gui().Wykres3DLegenda->Active);
    view().SwitchTo2D(true);
    // The option set while flat leaves the legend inactive until the next switch to 3D.
    view().SetShowLegend(true);
    EXPECT_FALSE(gui().Wykres3DLegenda->Active);
    view().SwitchTo3D(true);
    EXPECT_TRUE(gui().Wykres3DLegenda->Active);
}

} // namespace
