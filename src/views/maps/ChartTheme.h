#pragma once

#include "MapSeries.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class TMapChart;

// A chart look kept as our own description (JSON) in the program's resources,
// under the theme's name (":/themes/<name>.json"): the chart's colours (the
// left, right and bottom axes' labels among them, which the views that want
// their own colour set afterwards), whether its walls carry a grid and, per
// series name, the series' colours,
// line and pointer. It carries no data, no axis titles and no view angles, so
// applying it keeps all three.
class TChartTheme {
public:
    // Throw std::runtime_error naming what is wrong.
    static std::unique_ptr<TChartTheme> FromDescription(const QByteArray& description);
    static std::unique_ptr<TChartTheme> FromResource(const QString& name);

    // Every series of the chart that the theme names takes its look; the
    // theme's legend look goes to the chart's tool of the same name.
    void ApplyTo(TMapChart& chart) const;

    struct SeriesLook {
        std::optional<zefo::TColor> colour;
        std::optional<zefo::TColor> lineColour;
        std::optional<int> lineWidth;
        std::optional<bool> lineVisible;
        std::optional<bool> pointerVisible;
        std::optional<EPointerStyle> pointerStyle;
        std::optional<int> pointerSize;
        std::optional<zefo::TColor> startColour;
        std::optional<zefo::TColor> midColour;
        std::optional<zefo::TColor> endColour;
        std::optional<bool> penVisible;
        std::optional<zefo::TColor> penColour;
        std::optional<bool> brushClear;
        std::optional<zefo::TColor> marksColour;
    };
    struct ToolLook {
        std::optional<zefo::TColor> fontColour;
        std::optional<int> fontSize;
        // The fill of the tool's box: white unless the theme names one, so
        // that no look keeps the box of the look before it.
        zefo::TColor backColour = 0xFFFFFF;
    };

    zefo::TColor backColour = 0xFFFFFF;
    zefo::TColor wallColour = 0xF0F0F0;
    zefo::TColor gridColour = 0xD0D0D0;
    zefo::TColor labelsColour = 0x000000;
    // The key catchers' marks, which stand in the plot's top right corner.
    zefo::TColor keyMarksColour = 0x282828;
    bool wallGrid = false;
    std::map<QString, SeriesLook> series;
    std::map<QString, ToolLook> tools;
};
