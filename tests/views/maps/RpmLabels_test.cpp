#include "MapViewTestSupport.h"
#include "PaintedTexts.h"

#include "EditableMap_v2.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <vector>

namespace {

constexpr double kLastMultiplier = 1.3;
// The rows the RPM labels name; the two ends of the depth axis carry no text.
const std::vector<int> kLabelledRpm{500, 1500, 2500, 3500, 4500, 5500};
constexpr int kLabelStep = 1000;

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
        frame.resize(GetParam().frame);
        std::vector<double> rising(256);
        for (std::size_t i = 0; i < rising.size(); ++i)
            rising[i] = 0.8 + (kLastMultiplier - 0.8) * static_cast<double>(i) / 255.0;
        gui().multiplierEditor.Line().SetValues(rising);
        view().SwitchTo3D(true);
        chart().SetElevation(GetParam().elevation);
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
// the multiplier line's last value, at its own row, and clear of every other
// text; where the rows lie too close for all of them, the front one and at
// least every third one are painted.
TEST_P(RpmLabels, StandAtTheSurfacesRightEdgeEachAtItsRowClearOfEveryOtherText)
{
    const std::vector<maptest::PaintedText> texts = maptest::TextRecorder::TextsOf(chart());
    const std::multimap<int, maptest::PaintedText> rpm = RpmTexts(texts);
    std::vector<int> shown;
    for (const auto& [value, painted] : rpm)
        shown.push_back(value);
    if (GetParam().everyLabel) {
        EXPECT_EQ(shown, kLabelledRpm);
    } else {
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), kLabelledRpm.front());
        EXPECT_GE(shown.back(), kLabelledRpm.back() - 2 * kLabelStep);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(std::find(kLabelledRpm.begin(), kLabelledRpm.end(), shown[i]) != kLabelledRpm.end()) << shown[i];
            if (i > 0) {
                EXPECT_GT(shown[i], shown[i - 1]) << "painted twice";
                EXPECT_LE(shown[i] - shown[i - 1], 3 * kLabelStep) << shown[i];
            }
        }
    }

    const double edge = gui().GetCorrectionMap()->GetMaxX();
    for (const auto& [value, painted] : rpm) {
        const QPointF row = chart().WorldToScreen(edge, kLastMultiplier, value);
        const QRectF ink = painted.Ink();
        const double lineHeight = QFontMetricsF(painted.font).height();
        EXPECT_GE(ink.left(), row.x()) << value << " rpm: not right of the surface";
        EXPECT_LE(ink.left(), row.x() + 3 * lineHeight) << value << " rpm: far from the surface";
        EXPECT_LE(std::abs(ink.center().y() - row.y()), lineHeight) << value << " rpm: not at its row";
        EXPECT_TRUE(QRectF(chart().rect()).contains(ink)) << value << " rpm: cut off";
        for (const maptest::PaintedText& other : texts) {
            if (other.text.trimmed().isEmpty() || (other.text == painted.text && other.baseline == painted.baseline))
                continue;
            EXPECT_FALSE(ink.intersects(other.Ink()))
                << value << " rpm is painted over \"" << other.text.toStdString() << "\"";
        }
    }
}

// The frame's sizes are those the main window gives it at 1366x768 and at
// 800x600; 350 degrees is the view the chart starts in.
INSTANTIATE_TEST_SUITE_P(
    Views, RpmLabels,
    ::testing::Values(LabelView{"1366x768", QSize(1163, 490), 350, false},
                      LabelView{"800x600", QSize(581, 372), 350, false},
                      LabelView{"1366x768 seen from higher up", QSize(1163, 490), 300, true}));

} // namespace
