#include "MapViewTestSupport.h"
#include "PaintedTexts.h"

#include "EditableMap_v2.h"

#include <QLocale>
#include <QPolygonF>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double kLastMultiplier = 1.3;
// The rows the RPM labels name; the two ends of the depth axis carry no text.
const std::vector<int> kLabelledRpm{500, 1500, 2500, 3500, 4500, 5500};
// Labels whose letters come closer than this run together.
constexpr double kReadableGap = 2.0;

struct LabelView {
    const char* what;
    // The map frame as big as it is in the main window.
    QSize frame;
    int elevation;
    // The view leaves every label room of its own.
    bool everyLabel;
};

void PrintTo(const LabelView& view, std::ostream* out) { *out << view.what; }

// The correction-map view with a multiplier line rising to its last value.
class RpmLabels : public maptest::MapFrame, public ::testing::WithParamInterface<LabelView> {
protected:
    RpmLabels()
    {
        std::vector<double> rising(256);
        for (std::size_t i = 0; i < rising.size(); ++i)
            rising[i] = 0.8 + (kLastMultiplier - 0.8) * static_cast<double>(i) / 255.0;
        gui().multiplierEditor.Line().SetValues(rising);
        view().SwitchTo3D(true);
        chart().SetElevation(GetParam().elevation);
        // Sized once the 3D view has hidden the 2D map panel, which would keep
        // the frame wider than it is at 800x600.
        frame.resize(GetParam().frame);
    }
};

// The texts painted as whole numbers of 100 or more in the program's number
// format: on this chart only RPM values read so (the other axes end at
// 25.5 ms and 2.55).
std::multimap<int, maptest::PaintedText> RpmTexts(const std::vector<maptest::PaintedText>& texts)
{
    std::multimap<int, maptest::PaintedText> rpm;
    for (const maptest::PaintedText& painted : texts) {
        bool whole = false;
        const int value = QLocale().toInt(painted.text.trimmed(), &whole);
        if (whole && value >= 100)
            rpm.emplace(value, painted);
    }
    return rpm;
}

// Every label painted stands beside the surface's right edge at the height of
// the multiplier line's last value, at its own row, clear of every other text
// and apart from the other labels. Where the rows lie too close for all of
// them, the front one is painted and each one left out would have run into a
// label nearer the front.
TEST_P(RpmLabels, StandAtTheSurfacesRightEdgeEachAtItsRowClearOfEveryOtherText)
{
    const std::vector<maptest::PaintedText> texts = maptest::TextRecorder::TextsOf(chart());
    const std::multimap<int, maptest::PaintedText> rpm = RpmTexts(texts);
    std::vector<int> shown;
    for (const auto& [value, painted] : rpm)
        shown.push_back(value);
    const double edge = gui().GetCorrectionMap()->GetMaxX();
    const auto row = [&](int value) { return chart().WorldToScreen(edge, kLastMultiplier, value); };

    if (GetParam().everyLabel) {
        EXPECT_EQ(shown, kLabelledRpm);
    } else {
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), kLabelledRpm.front());
        EXPECT_TRUE(std::adjacent_find(shown.begin(), shown.end()) == shown.end()) << "a label painted twice";
        for (const int value : kLabelledRpm) {
            if (rpm.count(value) != 0)
                continue;
            // Written as the labels are, two blanks before the number, as far
            // from its row as a painted label is from its own.
            const auto covers = [&](const std::pair<const int, maptest::PaintedText>& nearer) {
                const maptest::PaintedText& painted = nearer.second;
                const QPointF baseline = painted.baseline + (row(value) - row(nearer.first));
                const QRectF ink = QFontMetricsF(painted.font)
                                       .tightBoundingRect(QStringLiteral("  ") + QString::number(value))
                                       .translated(baseline);
                return nearer.first < value
                    && ink.adjusted(-kReadableGap, -kReadableGap, kReadableGap, kReadableGap).intersects(painted.Ink());
            };
            EXPECT_TRUE(std::any_of(rpm.begin(), rpm.end(), covers)) << value << " rpm is left out with room for it";
        }
    }

    for (const auto& [value, painted] : rpm) {
        const QRectF ink = painted.Ink();
        const double lineHeight = QFontMetricsF(painted.font).height();
        EXPECT_GE(ink.left(), row(value).x()) << value << " rpm: not right of the surface";
        EXPECT_LE(ink.left(), row(value).x() + 3 * lineHeight) << value << " rpm: far from the surface";
        EXPECT_LE(std::abs(ink.center().y() - row(value).y()), lineHeight) << value << " rpm: not at its row";
        EXPECT_TRUE(QRectF(chart().rect()).contains(ink)) << value << " rpm: cut off";
        for (const maptest::PaintedText& other : texts) {
            if (other.text.trimmed().isEmpty() || (other.text == painted.text && other.baseline == painted.baseline))
                continue;
            const double gap = rpm.count(QLocale().toInt(other.text.trimmed())) != 0 ? kReadableGap : 0.0;
            EXPECT_FALSE(ink.adjusted(-gap, -gap, gap, gap).intersects(other.Ink()))
                << value << " rpm is painted over \"" << other.text.toStdString() << "\"";
        }
    }
}

// The box's six faces as drawn on the screen.
std::vector<QPolygonF> BoxFaces(const TMapChart& chart)
{
    const TChartAxis& bottom = chart.Axis(EChartAxis::Bottom);
    const TChartAxis& left = chart.Axis(EChartAxis::Left);
    const TChartAxis& depth = chart.Axis(EChartAxis::Depth);
    const auto at = [&](bool right, bool top, bool back) {
        return chart.WorldToScreen(right ? bottom.Maximum : bottom.Minimum, top ? left.Maximum : left.Minimum,
                                   back ? depth.Maximum : depth.Minimum);
    };
    std::vector<QPolygonF> faces;
    for (const bool side : {false, true}) {
        faces.push_back({at(side, false, false), at(side, true, false), at(side, true, true), at(side, false, true)});
        faces.push_back({at(false, side, false), at(true, side, false), at(true, side, true), at(false, side, true)});
        faces.push_back({at(false, false, side), at(true, false, side), at(true, true, side), at(false, true, side)});
    }
    return faces;
}

// Every number on the axes is whole inside the chart, and the legend in the
// chart's top lies over neither the box nor a text outside it.
TEST_P(RpmLabels, AxisNumbersAreWholeAndTheLegendCoversNeitherTheBoxNorAText)
{
    ASSERT_EQ(frame.size(), GetParam().frame);
    ASSERT_NE(gui().Wykres3DLegenda, nullptr);
    const TAnnotationTool& legend = *gui().Wykres3DLegenda;
    ASSERT_TRUE(legend.Active);
    const QRectF legendBox(legend.Left, legend.Top, legend.Width, legend.Height);
    const std::vector<maptest::PaintedText> texts = maptest::TextRecorder::TextsOf(chart());
    int numbers = 0;
    for (const maptest::PaintedText& painted : texts) {
        // The legend's own texts start inside it.
        if (painted.text.trimmed().isEmpty() || legendBox.contains(painted.baseline))
            continue;
        bool number = false;
        QLocale().toDouble(painted.text.trimmed(), &number);
        numbers += number ? 1 : 0;
        EXPECT_TRUE(QRectF(chart().rect()).contains(painted.Ink())) << "\"" << painted.text.toStdString() << "\" is cut";
        EXPECT_FALSE(legendBox.intersects(painted.Ink()))
            << "the legend lies over \"" << painted.text.toStdString() << "\"";
    }
    // 0 to 25.5 below, 0 to 2.55 on the left, and at least the first RPM label.
    EXPECT_GE(numbers, 6 + 6 + 1);
    for (const QPolygonF& face : BoxFaces(chart()))
        EXPECT_FALSE(face.intersects(QPolygonF(legendBox))) << "the legend lies over the box";
}

// Without the legend the picture may rise to the chart's top, but no text of
// it goes under the view buttons a controller with 3D maps shows there.
TEST_P(RpmLabels, WithoutTheLegendNoTextGoesUnderTheViewButtons)
{
    view().SetShowLegend(false);
    for (QToolButton* button : {gui().ButtonShowMapa, gui().ButtonShowBenz, gui().ButtonShowGaz,
                                gui().ButtonShowOdchylka, gui().ButtonShowStan, gui().ButtonKasujMapeOdObrotow}) {
        ASSERT_NE(button, nullptr);
        button->show();
    }
    int numbers = 0;
    for (const maptest::PaintedText& painted : maptest::TextRecorder::TextsOf(chart())) {
        if (painted.text.trimmed().isEmpty())
            continue;
        ++numbers;
        EXPECT_TRUE(QRectF(chart().rect()).contains(painted.Ink())) << "\"" << painted.text.toStdString() << "\" is cut";
        for (const QToolButton* button : chart().findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            EXPECT_FALSE(QRectF(button->geometry()).intersects(painted.Ink()))
                << button->objectName().toStdString() << " lies over \"" << painted.text.toStdString() << "\"";
    }
    EXPECT_GE(numbers, 6 + 6 + 1);
}

// The working point's mark follows the engine. Wherever it stands, even at
// the box's corners, where its text runs past the box and the chart's edges,
// the box stays where it is without the mark.
TEST_P(RpmLabels, TheWorkingPointsMarkNeitherMovesNorShrinksTheBox)
{
    TPoint3DSeries* const working = gui().Wykres3DWskaznik;
    ASSERT_NE(working, nullptr);
    // Its one point, as binding to a controller's correction map gives it.
    working->Clear();
    working->AddXYZ(1.0, 2.0, 500.0);
    view().SetShowMapCursor(false);
    maptest::TextRecorder::TextsOf(chart());
    const std::vector<QPolygonF> withoutMark = BoxFaces(chart());

    view().SetShowMapCursor(true);
    const TEditableMap_v2& map = *gui().GetCorrectionMap();
    const TChartAxis& left = chart().Axis(EChartAxis::Left);
    for (const double time : {0.0, map.GetMaxX() / 2, map.GetMaxX()})
        for (const double height : {left.Minimum, left.Maximum})
            for (const double rpm : {0.0, map.GetMaxZ()}) {
                working->SetXValue(0, time);
                working->SetYValue(0, height);
                working->SetZValue(0, rpm);
                const QString mark = gui().CorrectionWorkingPointMarkText(0);
                const std::vector<maptest::PaintedText> texts = maptest::TextRecorder::TextsOf(chart());
                const std::string where = mark.toStdString() + " at height " + std::to_string(height);
                EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                        [&](const maptest::PaintedText& painted) { return painted.text == mark; }))
                    << where << ": the mark is not painted";
                EXPECT_EQ(BoxFaces(chart()), withoutMark) << where << ": the box moved";
            }
}

// The frame's sizes are those the main window gives it at 1366x768 and at
// 800x600; 350 degrees is the view the chart starts in.
INSTANTIATE_TEST_SUITE_P(
    Views, RpmLabels,
    ::testing::Values(LabelView{"1366x768", QSize(1163, 490), 350, true},
                      LabelView{"800x600", QSize(581, 372), 350, false},
                      LabelView{"1366x768 seen from higher up", QSize(1163, 490), 300, true}));

} // namespace
