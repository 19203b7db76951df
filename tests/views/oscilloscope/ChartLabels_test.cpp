// The labels of the oscilloscope chart's value axis as they are painted.
#include "OscilloscopeChart.h"

#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Pixels darker than the silver grid in the rectangle: written text.
int DarkPixels(const QImage& image, const QRect& area)
{
    int dark = 0;
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

} // namespace

// The band's top, 5, is labelled as its other steps are, also where 2 % of the chart's height is
// less than half a label: at the heights the oscilloscope takes below the map chart.
TEST(OscilloscopeChartLabels, TheTopOfTheValueAxisIsLabelledAtEveryHeight)
{
    for (const int height : {120, 200, 400}) {
        zefo::OscilloscopeChart chart;
        chart.resize(700, height);
        chart.show();
        chart.Refresh();
        const QImage image = chart.grab().toImage();
        const QRect plot = chart.axisRect()->rect();
        const int step = plot.height() / 5;
        // Left of the axis' line and ticks, from the widget's top down to halfway to the 4.
        const QRect topLabel(0, 0, plot.left() - 3, plot.top() + step / 2);
        EXPECT_GT(DarkPixels(image, topLabel), 0) << "chart height " << height;
    }
}
