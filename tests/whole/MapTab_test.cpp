// The map tab of the whole program: after its simulated engine has driven a
// while by itself, the collected petrol and gas points lie where the engine
// ran, on the line of injection times it needs there, and around the
// working-point cross; its 2D/3D button follows a language change.

#include "WholeProgram.h"

#include "3DViewChanger.h"
#include "FormMain.h"
#include "GuiWykresMap.h"
#include "MapSeries.h"
#include "QMZefoBitBtn.h"
#include "QMZefoLangTranslator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Left to itself the simulated engine idles on petrol for 40 s at about
// 35 kPa, then drives up to 3000 rpm at about 68 kPa and switches to gas on
// the way; 67 s after the start it runs at 3000 rpm on gas. The pressures
// are reported within 1 kPa; a generation-7 controller keeps its map in
// columns every 5 kPa, so its points lie up to 5 kPa below.
constexpr std::uint32_t kDriveMs = 67000;
constexpr double kLowestKpa = 34.0 - 5.0;
constexpr double kHighestKpa = 69.0;
constexpr double kCruiseKpa = 68.0;
constexpr double kColumnKpa = 5.0;

// The petrol time the engine needs at a pressure: 0.8 ms + 0.06 ms per kPa,
// in whole tenths.
double PetrolMs(double kPa) { return 0.8 + 0.06 * kPa; }

struct Point {
    double ms;
    double kPa;
};

std::vector<Point> PointsOf(const TChartSeries& series)
{
    std::vector<Point> points;
    for (int i = 0; i < series.Count(); ++i)
        points.push_back({series.XValue(i), series.YValue(i)});
    return points;
}

class MapTabAfterADrive : public ::testing::TestWithParam<int> {};

TEST_P(MapTabAfterADrive, CollectedPointsLieWhereTheEngineRanAroundTheCross)
{
    whole::ProgramSetup setup = whole::InEnglish(GetParam());
    setup.driveMs = kDriveMs;
    whole::WholeProgram program(setup);
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    TFormMain& window = program.MainWindow();
    QWidget* const maps = window.Tab(TFormMain::ETab::Mapa);
    ASSERT_NE(maps, nullptr);
    ASSERT_TRUE(window.SelectPage(window.PageControl1, maps));
    whole::WholeProgram::Pump(60);
    const TGuiWykresMap& chart = *GuiWykresMap;

    const std::vector<Point> petrol = PointsOf(*chart.WykresMapaBenz);
    const std::vector<Point> gas = PointsOf(*chart.WykresMapaGaz);
    EXPECT_GE(petrol.size(), 2u);
    EXPECT_GE(gas.size(), 2u);
    for (const Point& point : petrol) {
        EXPECT_TRUE(point.kPa >= kLowestKpa && point.kPa <= kHighestKpa) << point.kPa << " kPa";
        EXPECT_NEAR(point.ms, PetrolMs(point.kPa), 0.1 + 1e-9) << point.kPa << " kPa";
    }
    for (const Point& point : gas)
        EXPECT_TRUE(point.kPa >= kLowestKpa && point.kPa <= kHighestKpa) << point.kPa << " kPa";

    ASSERT_EQ(chart.WykresWskaznik->Count(), 1);
    const Point cross {chart.WykresWskaznik->XValue(0), chart.WykresWskaznik->YValue(0)};
    EXPECT_NEAR(cross.kPa, kCruiseKpa, 1.0 + 1e-9);
    EXPECT_NEAR(cross.ms, PetrolMs(kCruiseKpa), 0.15);
    EXPECT_TRUE(std::any_of(gas.begin(), gas.end(), [&](const Point& point) {
        return std::abs(point.kPa - cross.kPa) <= kColumnKpa + 1e-9;
    })) << "no gas point at the cross's pressure";
}

// The text of a key in a language file of the built program.
QString TextIn(const QString& language, const char* key)
{
    TQMZefoLangTranslator translator;
    translator.SetLanguageFileName(QStringLiteral(ZEFO_PROGRAM_DIR "/Lang/") + language + QStringLiteral(".lng"));
    return translator.Translate(QString::fromLatin1(key));
}

// The 2D/3D button names the view it leads to, in the language the fitter
// picks while the chart is in 3D.
TEST(MapTab, The2D3DButtonNamesTheViewItLeadsToInTheLanguagePickedMeanwhile)
{
    whole::WholeProgram program(whole::InEnglish(7));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    TFormMain& window = program.MainWindow();
    ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::Mapa)));
    whole::WholeProgram::Pump(60);
    T3DViewChanger& changer = *GuiWykresMap->viewChanger;
    const QPushButton& button = *GuiWykresMap->Button3DView;
    changer.SwitchTo3D(true);
    ASSERT_TRUE(changer.Is3D());
    EXPECT_EQ(button.text(), TextIn(QStringLiteral("English"), "425_V2"));

    for (const QString& language : {QStringLiteral("Polish"), QStringLiteral("Russian")}) {
        ASSERT_TRUE(program.SwitchLanguage(language)) << language.toStdString();
        ASSERT_TRUE(changer.Is3D()) << language.toStdString();
        EXPECT_EQ(button.text(), TextIn(language, "425_V2")) << language.toStdString();
    }
    changer.SwitchTo2D(true);
    EXPECT_EQ(button.text(), TextIn(QStringLiteral("Russian"), "425_V1"));
    ASSERT_TRUE(program.SwitchLanguage(QStringLiteral("Polish")));
    EXPECT_EQ(button.text(), TextIn(QStringLiteral("Polish"), "425_V1"));
}

std::string GenerationName(const ::testing::TestParamInfo<int>& info)
{
    return "Generation" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Drive, MapTabAfterADrive, ::testing::Values(2, 4, 7, 11), GenerationName);

} // namespace
