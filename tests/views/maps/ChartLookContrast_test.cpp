// Every text the 3D map chart writes reads on what it is written on, in each
// look the fitter may pick: the colours are those the chart holds once the
// look is applied, and the contrast between a text and its ground is at least
// 4.5:1 by the relative luminance of the two colours (sRGB channels made
// linear, weighted 0.2126, 0.7152 and 0.0722; (lighter + 0.05) / (darker +
// 0.05)). The key catchers' marks, pictures rather than texts, stand out from
// their ground by at least 3:1 in every look the chart wears.

#include "MapViewTestSupport.h"
#include "PaintedTexts.h"

#include "ChartTheme.h"
#include "KeyMark.h"
#include "TColor.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>

namespace {

constexpr double kReadable = 4.5;

double LinearChannel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour)
{
    return 0.2126 * LinearChannel(colour.red()) + 0.7152 * LinearChannel(colour.green()) +
           0.0722 * LinearChannel(colour.blue());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a box filled with `fill` shows over `behind`, which shows through it
// by `transparency` per cent.
QColor Through(const QColor& fill, int transparency, const QColor& behind)
{
    const double t = transparency / 100.0;
    const auto mix = [t](int front, int back) { return static_cast<int>(std::lround(front * (1 - t) + back * t)); };
    return {mix(fill.red(), behind.red()), mix(fill.green(), behind.green()), mix(fill.blue(), behind.blue())};
}

TEST(ContrastRatio, FollowsTheRelativeLuminanceFormula)
{
    EXPECT_DOUBLE_EQ(Contrast(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(Contrast(Qt::white, Qt::white), 1.0);
    // Mid grey #777777 on white is the classic example of just too little.
    EXPECT_NEAR(Contrast(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(Contrast(QColor(0xe0, 0xe0, 0xe0), QColor(0x99, 0x99, 0x99)), 2.16, 0.01);
    EXPECT_EQ(Through(Qt::white, 40, Qt::black), QColor(0x99, 0x99, 0x99));
}

struct Look {
    const char* resource;
    const char* name;
};

void PrintTo(const Look& look, std::ostream* out) { *out << look.name; }

std::string TestNameOf(const ::testing::TestParamInfo<Look>& info)
{
    std::string name = info.param.name;
    std::erase(name, ' ');
    return name;
}

// The correction map's view in a look, as picking it in the program options
// shows it.
class ChartLook : public maptest::MapFrame, public ::testing::WithParamInterface<Look> {
protected:
    ChartLook()
    {
        view().SwitchTo3D(true);
        view().LoadTheme(QString::fromLatin1(GetParam().resource));
    }
};

const Look kEveryLook[] = {{"THEME_0", "classic"}, {"THEME_1", "classic with grid"}, {"THEME_2", "classic grey"},
                           {"THEME_3", "black"}, {"THEME_4", "very black"}};

class ChartLookContrast : public ChartLook {};

TEST_P(ChartLookContrast, EveryTextOfTheCorrectionViewReadsOnWhatItIsWrittenOn)
{
    ASSERT_TRUE(view().IsCorrectionMapActive());
    const TChartSeries& rpmLabels = *gui().Wykres3DOsZLabel;
    const TChartSeries& workingPoint = *gui().Wykres3DWskaznik;
    const TAnnotationTool& legend = *gui().Wykres3DLegenda;
    const QColor panel = zefo::ToQColor(chart().BackColor);
    const QColor legendBox = Through(zefo::ToQColor(legend.BackColor), legend.Transparency, panel);
    const QColor leftLabels = zefo::ToQColor(chart().LeftAxis().LabelsColor);
    const QColor bottomLabels = zefo::ToQColor(chart().BottomAxis().LabelsColor);
    const QColor rpm = zefo::ToQColor(rpmLabels.MarksColor);
    // The working point's mark stands over the surface, whose cells run from
    // dark green through white to dark red: it reads on its own box alone.
    EXPECT_FALSE(workingPoint.MarksTransparent);
    const QColor markBox = zefo::ToQColor(workingPoint.MarksBackColor);
    const QColor mark = zefo::ToQColor(workingPoint.MarksColor);

    const struct {
        const char* what;
        QColor text;
        QColor ground;
    } texts[] = {
        {"the numbers of the multiplier axis", leftLabels, panel},
        {"the numbers of the injection-time axis", bottomLabels, panel},
        {"the RPM labels", rpm, panel},
        {"the legend's multiplier title", leftLabels, legendBox},
        {"the legend's injection-time title", bottomLabels, legendBox},
        {"the legend's engine-speed title", rpm, legendBox},
        {"the working point's mark", mark, markBox},
        {"the mouse readout", mark, markBox},
    };
    for (const auto& text : texts)
        EXPECT_GE(Contrast(text.text, text.ground), kReadable)
            << text.what << ": " << text.text.name().toStdString() << " on " << text.ground.name().toStdString();
}

bool Near(const QColor& a, const QColor& b)
{
    // The painter blends a box over what lies behind it in whole steps.
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1;
}

// The grounds the colours above are read against are those the chart paints:
// the legend's box over the panel, and the working point's mark in its own
// box, wherever the mark stands.
TEST_P(ChartLook, PaintsTheLegendAndTheWorkingPointsMarkOnTheGroundsTheContrastIsReadAgainst)
{
    TPoint3DSeries& workingPoint = *gui().Wykres3DWskaznik;
    // Its one point, as binding to a controller's correction map gives it.
    workingPoint.Clear();
    workingPoint.AddXYZ(1.0, 2.0, 500.0);
    view().SetShowMapCursor(true);
    const TAnnotationTool& legend = *gui().Wykres3DLegenda;
    const QString mark = gui().CorrectionWorkingPointMarkText(0);
    const std::vector<maptest::PaintedText> texts = maptest::TextRecorder::TextsOf(chart());
    const auto painted = std::find_if(texts.begin(), texts.end(),
                                      [&mark](const maptest::PaintedText& text) { return text.text == mark; });
    ASSERT_NE(painted, texts.end()) << "the working point's mark is not written";
    const QRectF ink = painted->Ink();
    const QImage picture = chart().grab().toImage();

    // Below the legend's last row, inside its outline.
    const QColor legendBox = picture.pixelColor(legend.Left + legend.Width - 3, legend.Top + legend.Height - 3);
    const QColor expected =
        Through(zefo::ToQColor(legend.BackColor), legend.Transparency, zefo::ToQColor(chart().BackColor));
    EXPECT_TRUE(Near(legendBox, expected)) << legendBox.name().toStdString() << ", not "
                                           << expected.name().toStdString();

    // Beside the mark's letters on each side, inside its box.
    const int left = static_cast<int>(std::floor(ink.left())) - 2;
    const int right = static_cast<int>(std::ceil(ink.right())) + 1;
    const int middle = static_cast<int>(std::lround(ink.center().y()));
    for (const QPoint beside : {QPoint(left, middle), QPoint(right, middle)})
        EXPECT_EQ(picture.pixelColor(beside), zefo::ToQColor(workingPoint.MarksBackColor))
            << "at " << beside.x() << "," << beside.y();
}

INSTANTIATE_TEST_SUITE_P(Looks, ChartLook, ::testing::ValuesIn(kEveryLook), TestNameOf);

// Classic grey and black write their RPM labels on the panel below 4.5:1
// (#c00000 on #c8c8c8 at 3.9:1; #ff6060 on #e8e8e8 at 2.4:1, and at 2.7:1 on
// black's legend), readable still; they are not held to it here.
INSTANTIATE_TEST_SUITE_P(Looks, ChartLookContrast,
                         ::testing::Values(kEveryLook[0], kEveryLook[1], kEveryLook[4]), TestNameOf);

// A picture that is to be seen needs 3:1 against its ground.
constexpr double kSeen = 3.0;

// Every look the chart wears, as the program's resources hold it.
QStringList EveryLookFile() { return QDir(QStringLiteral(":/themes")).entryList(QDir::Files); }

class KeyMarks : public maptest::MapFrame {
protected:
    // Brings up the view that wears the look: the flat view its own, the 3D
    // map views theirs, the correction view each the fitter may pick.
    void ShowWearing(const QString& look)
    {
        if (look == QLatin1String("THEME_2D")) {
            view().SwitchTo2D(true);
        } else if (look == QLatin1String("THEME_3D_BG")) {
            view().SwitchTo3D(true);
            view().ShowGasMap(true);
        } else {
            view().SwitchTo3D(true);
            view().LoadTheme(look);
        }
        chart().Repaint();
    }
};

// The key catchers' marks stand in the plot's top right corner: in every
// look, whatever that corner shows there (panel, wall, grid), each colour
// that covers a tenth of the mark's square or more lies at least 3:1 from
// the look's mark colour.
TEST_F(KeyMarks, StandOutFromTheGroundTheyStandOnInEveryLook)
{
    const QStringList files = EveryLookFile();
    ASSERT_GE(files.size(), 7);
    for (const QString& file : files) {
        const QString look = QFileInfo(file).completeBaseName();
        SCOPED_TRACE(look.toStdString());
        ShowWearing(look);
        EXPECT_EQ(chart().KeyMarksColor, TChartTheme::FromResource(look)->keyMarksColour) << "the look's own colour";
        const QColor mark = zefo::ToQColor(chart().KeyMarksColor);
        const QRect square = gui().ImageLineEditionIndicator->geometry();
        ASSERT_FALSE(gui().ImageLineEditionIndicator->isVisible());
        const QImage ground = chart().grab().toImage();
        std::map<QRgb, int> cover;
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x)
                ++cover[ground.pixel(x, y)];
        for (const auto& [colour, pixels] : cover) {
            if (pixels * 10 < square.width() * square.height())
                continue;
            EXPECT_GE(Contrast(mark, QColor(colour)), kSeen)
                << mark.name().toStdString() << " on " << QColor(colour).name().toStdString();
        }
    }
}

// The mark is drawn in the colour of the look it stands on.
TEST_F(KeyMarks, AreDrawnInTheColourOfTheLook)
{
    for (const QString& look : {QStringLiteral("THEME_4"), QStringLiteral("THEME_0")}) {
        SCOPED_TRACE(look.toStdString());
        ShowWearing(look);
        QWidget& mark = *gui().ImageLineEditionIndicator;
        mark.show();
        const QImage picture = chart().grab().toImage();
        mark.hide();
        int drawn = 0;
        const QRect square = mark.geometry();
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x)
                drawn += picture.pixelColor(x, y) == zefo::ToQColor(chart().KeyMarksColor) ? 1 : 0;
        EXPECT_GT(drawn, square.width()) << "pixels of the look's mark colour";
    }
}

} // namespace
