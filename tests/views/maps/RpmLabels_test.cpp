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

// The frame's sizes are those the main window gives it at 1366x768 and at
// 800x600; 350 degrees is the view the chart starts in.
INSTANTIATE_TEST_SUITE_P(
    Views, RpmLabels,
    ::testing::Values(LabelView{"1366x768", QSize(1163, 490), 350, false},
                      LabelView{"800x600", QSize(581, 372), 350, false},
                      LabelView{"1366x768 seen from higher up", QSize(1163, 490), 300, true}));

} // namespace
