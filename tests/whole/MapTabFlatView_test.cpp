// The flat view of the map tab against a simulated generation-7 controller:
// the collected petrol and gas points stand at their manifold pressure on the
// right axis, which is written out from its foot to its top as the deviation
// view writes its percentages there, and they stay on show when the fitter
// picks another language, which attaches the controller again.

#include "WholeProgram.h"

#include "FormMain.h"
#include "GuiWykresMap.h"
#include "MapChart.h"
#include "TColor.h"

#include <QImage>

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <algorithm>
#include <optional>

namespace {

constexpr std::uint32_t kCollectingDriveMs = 20000;

// Where the numbers of an axis on the plot's right stand: beyond the axis
// line and its inward ticks, inside the plot's right margin.
constexpr int kFromAxisLine = 6;
constexpr int kNumbersReach = 45;
// Rows around an end of the axis that the number written there covers.
constexpr int kRowsAroundAnEnd = 7;

// The leftmost and rightmost written columns of a strip of the picture.
struct Ink {
    int left = -1;
    int right = -1;
    int Width() const { return left < 0 ? 0 : right - left + 1; }
};

Ink InkBeside(const QImage& picture, int axisX, int row)
{
    Ink ink;
    for (int x = axisX + kFromAxisLine; x <= std::min(axisX + kNumbersReach, picture.width() - 1); ++x)
        for (int y = std::max(0, row - kRowsAroundAnEnd); y <= std::min(picture.height() - 1, row + kRowsAroundAnEnd); ++y)
            if (qGray(picture.pixel(x, y)) < 128) {
                ink.left = ink.left < 0 ? x : ink.left;
                ink.right = x;
            }
    return ink;
}

// Pixels inside the plot's axes painted in the colour of a series' points.
int PixelsOfColour(const QImage& picture, const QRect& box, const QColor& colour)
{
    int count = 0;
    for (int y = box.top() + 1; y < box.bottom(); ++y)
        for (int x = box.left() + 1; x < box.right(); ++x)
            count += picture.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

class MapTabFlatView : public ::testing::Test {
protected:
    // With `driveMs`, the controller holds both 3D maps collected in part,
    // and the drive brings them to the program.
    void Start(std::uint32_t driveMs)
    {
        whole::ProgramSetup setup = whole::InEnglish(7);
        setup.driveMs = driveMs;
        setup.knownMaps = driveMs > 0;
        program.emplace(setup);
        ASSERT_TRUE(program->Failure().isEmpty()) << program->Failure().toStdString();
        TFormMain& window = program->MainWindow();
        ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::Mapa)));
        whole::WholeProgram::Pump(200);
        ASSERT_TRUE(GuiWykresMap && GuiWykresMap->ChartMap);
        ASSERT_FALSE(Chart().View3D());
    }

    TMapChart& Chart() const { return *GuiWykresMap->ChartMap; }
    QCustomPlot& Plot() const { return *Chart().Plot2D(); }
    QImage Picture() const { return Plot().grab().toImage(); }
    QRect Box() const { return Plot().axisRect()->rect(); }

    std::optional<whole::WholeProgram> program;
};

} // namespace

TEST_F(MapTabFlatView, TheRightAxisIsWrittenFromNoPressureToTheTopOfTheEngine)
{
    Start(0);
    // The simulated engine has no turbo: its pressures end at 100 kPa.
    ASSERT_DOUBLE_EQ(Chart().RightAxis().Maximum, 100.0);
    const QImage picture = Picture();
    const Ink foot = InkBeside(picture, Box().right(), Box().bottom());
    const Ink top = InkBeside(picture, Box().right(), Box().top());
    EXPECT_GT(foot.Width(), 0) << "no number at the foot of the pressure axis";
    EXPECT_GT(top.Width(), 0) << "no number at the top of the pressure axis";
    // Three figures at the top, one at the foot.
    EXPECT_GT(top.Width(), foot.Width());
}

TEST_F(MapTabFlatView, TheCollectedMapsStayOnShowInTheLanguagePickedMeanwhile)
{
    Start(kCollectingDriveMs);
    // The engine runs on petrol: the gas map stays as the drive brought it.
    const QColor gas = zefo::ToQColor(GuiWykresMap->WykresMapaGaz->SeriesColor());
    const int gasBefore = PixelsOfColour(Picture(), Box(), gas);
    ASSERT_GT(gasBefore, 0) << "the drive collected no gas point";

    ASSERT_TRUE(program->SwitchLanguage(QStringLiteral("Polish")));
    whole::WholeProgram::Pump(200);
    // The chart's width follows the captions beside it, so the same points
    // and curve cover about, not exactly, as many pixels.
    EXPECT_GT(PixelsOfColour(Picture(), Box(), gas), gasBefore * 9 / 10);
}
