/*
 * Turns a JSON chart description into a TChartTheme and lays that theme over a TMapChart.
 * FromDescription requires a root object with a "series" object and takes an optional "tools"
 * object. Take passes each present key through a checking reader, and any bad value throws
 * std::runtime_error prefixed "chart theme: ". Keys left out stay empty optionals or keep the
 * member defaults. ApplyTo matches series and tools by name and overwrites a chart value only
 * where the theme sets one.
 */
#include "ChartTheme.h"

#include "MapChart.h"

#include <QColor>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& what) { throw std::runtime_error(("chart theme: " + what).toStdString()); }

zefo::TColor ColourOf(const QJsonValue& value, const QString& key)
{
    // Any string QColor parses is accepted. A non-string reads as an empty, invalid colour and
    // fails too.
    const QColor colour(value.toString());
    if (!value.isString() || !colour.isValid())
        Fail(key + " is no colour (#rrggbb)");
    return zefo::FromQColor(colour);
}

template <class T, class Read>
void Take(const QJsonObject& object, const char* key, std::optional<T>& into, Read read)
{
    // Only an absent key is skipped. A key present as null or with the wrong type reaches the
    // reader and fails, so "lineWidth": null throws.
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isUndefined())
        into = read(value, QString::fromLatin1(key));
}

int IntegerOf(const QJsonValue& value, const QString& key)
{
    // Sizes must be JSON numbers from 0 to 100 inclusive; 101, -1 and "12" all throw.
    if (!value.isDouble() || value.toDouble() < 0 || value.toDouble() > 100)
        Fail(key + " is no size from 0 to 100");
    return value.toInt();
}

bool BoolOf(const QJsonValue& value, const QString& key)
{
    if (!value.isBool())
        Fail(key + " is no true or false");
    return value.toBool();
}

EPointerStyle StyleOf(const QJsonValue& value, const QString& key)
{
    // Non-strings read as an empty text and fall through to the failure.
    const QString text = value.toString();
    if (text == QLatin1String("rectangle"))
        return EPointerStyle::Rectangle;
    if (text == QLatin1String("circle"))
        return EPointerStyle::Circle;
    if (text == QLatin1String("hexagon"))
        return EPointerStyle::Hexagon;
    Fail(key + " is none of rectangle, circle, hexagon");
}

QJsonObject ObjectOf(const QJsonValue& value, const QString& what)
{
    if (!value.isObject())
        Fail(what + " is no object");
    return value.toObject();
}

TChartTheme::SeriesLook SeriesLookOf(const QJsonObject& object)
{
    TChartTheme::SeriesLook look;
    Take(object, "colour", look.colour, ColourOf);
    Take(object, "lineColour", look.lineColour, ColourOf);
    Take(object, "lineWidth", look.lineWidth, IntegerOf);
    Take(object, "lineVisible", look.lineVisible, BoolOf);
    Take(object, "pointerVisible", look.pointerVisible, BoolOf);
    Take(object, "pointerStyle", look.pointerStyle, StyleOf);
    Take(object, "pointerSize", look.pointerSize, IntegerOf);
    Take(object, "startColour", look.startColour, ColourOf);
    Take(object, "midColour", look.midColour, ColourOf);
    Take(object, "endColour", look.endColour, ColourOf);
    Take(object, "penVisible", look.penVisible, BoolOf);
    Take(object, "penColour", look.penColour, ColourOf);
    Take(object, "brushClear", look.brushClear, BoolOf);
    Take(object, "marksColour", look.marksColour, ColourOf);
    return look;
}

void ApplyPointLook(const TChartTheme::SeriesLook& look, TPoint3DSeries& series)
{
    // Each piece is copied from the series, overlaid only where the look sets a value, and written
    // back. Unset fields therefore keep the series' current pen and pointer.
    TPoint3DSeries::Pen pen = series.LinePen();
    pen.colour = look.lineColour.value_or(pen.colour);
    pen.width = look.lineWidth.value_or(pen.width);
    pen.visible = look.lineVisible.value_or(pen.visible);
    series.SetLinePen(pen);
    TPoint3DSeries::Pointer pointer = series.GetPointer();
    pointer.visible = look.pointerVisible.value_or(pointer.visible);
    pointer.style = look.pointerStyle.value_or(pointer.style);
    // One pointerSize sets width and height alike.
    pointer.width = look.pointerSize.value_or(pointer.width);
    pointer.height = look.pointerSize.value_or(pointer.height);
    series.SetPointer(pointer);
}

void ApplySurfaceLook(const TChartTheme::SeriesLook& look, TSurfaceSeries& surface)
{
    surface.SetStartColor(look.startColour.value_or(surface.StartColor()));
    surface.SetMidColor(look.midColour.value_or(surface.MidColor()));
    surface.SetEndColor(look.endColour.value_or(surface.EndColor()));
    surface.PenVisible = look.penVisible.value_or(surface.PenVisible);
    surface.PenColor = look.penColour.value_or(surface.PenColor);
    surface.BrushClear = look.brushClear.value_or(surface.BrushClear);
}

} // namespace

std::unique_ptr<TChartTheme> TChartTheme::FromDescription(const QByteArray& description)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(description, &error);
    // A parse failure throws with Qt's message for the error.
    if (document.isNull())
        Fail(error.errorString());
    // A document whose root is an array yields an empty object here, which then fails on the
    // missing "series" key.
    const QJsonObject root = ObjectOf(document.object(), QStringLiteral("the description"));
    auto theme = std::make_unique<TChartTheme>();
    // Chart-wide colours fall back to the member initialisers of TChartTheme.
    const auto chartColour = [&root](const char* key, zefo::TColor fallback) {
        std::optional<zefo::TColor> colour;
        Take(root, key, colour, ColourOf);
        return colour.value_or(fallback);
    };
    theme->backColour = chartColour("backColour", theme->backColour);
    theme->wallColour = chartColour("wallColour", theme->wallColour);
    theme->gridColour = chartColour("gridColour", theme->gridColour);
    theme->labelsColour = chartColour("labelsColour", theme->labelsColour);
    theme->keyMarksColour = chartColour("keyMarksColour", theme->keyMarksColour);
    std::optional<bool> wallGrid;
    Take(root, "wallGrid", wallGrid, BoolOf);
    theme->wallGrid = wallGrid.value_or(theme->wallGrid);
    // Unlike "tools", "series" is required: leaving it out throws.
    const QJsonObject series = ObjectOf(root.value(QLatin1String("series")), QStringLiteral("series"));
    for (auto it = series.begin(); it != series.end(); ++it)
        theme->series[it.key()] = SeriesLookOf(ObjectOf(it.value(), it.key()));
    const QJsonValue tools = root.value(QLatin1String("tools"));
    if (!tools.isUndefined()) {
        const QJsonObject toolObject = ObjectOf(tools, QStringLiteral("tools"));
        for (auto it = toolObject.begin(); it != toolObject.end(); ++it) {
            const QJsonObject look = ObjectOf(it.value(), it.key());
            ToolLook& tool = theme->tools[it.key()];
            Take(look, "fontColour", tool.fontColour, ColourOf);
            Take(look, "fontSize", tool.fontSize, IntegerOf);
            std::optional<zefo::TColor> backColour;
            Take(look, "backColour", backColour, ColourOf);
            tool.backColour = backColour.value_or(tool.backColour);
        }
    }
    return theme;
}

std::unique_ptr<TChartTheme> TChartTheme::FromResource(const QString& name)
{
    QFile file(QStringLiteral(":/themes/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("no theme named %1").arg(name));
    return FromDescription(file.readAll());
}

void TChartTheme::ApplyTo(TMapChart& chart) const
{
    chart.BackColor = backColour;
    chart.WallColor = wallColour;
    chart.GridColor = gridColour;
    chart.KeyMarksColor = keyMarksColour;
    chart.WallGrid = wallGrid;
    // The depth axis is left out, so its labels keep their colour.
    for (TChartAxis* axis : {&chart.LeftAxis(), &chart.RightAxis(), &chart.BottomAxis()})
        axis->LabelsColor = labelsColour;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        TChartSeries& target = *chart.Series(i);
        // Chart series the theme does not name are left untouched, and theme entries naming no
        // chart series are ignored.
        const auto found = series.find(target.Name());
        if (found == series.end())
            continue;
        const SeriesLook& look = found->second;
        if (look.colour)
            target.SetSeriesColor(*look.colour);
        target.MarksColor = look.marksColour.value_or(target.MarksColor);
        // Series that are neither point nor surface series take only the colour and the marks
        // colour.
        if (auto* points = dynamic_cast<TPoint3DSeries*>(&target))
            ApplyPointLook(look, *points);
        else if (auto* surface = dynamic_cast<TSurfaceSeries*>(&target))
            ApplySurfaceLook(look, *surface);
    }
    for (int i = 0; i < chart.ToolCount(); ++i) {
        TAnnotationTool& tool = *chart.Tool(i);
        const auto found = tools.find(tool.Name());
        if (found == tools.end())
            continue;
        tool.FontColor = found->second.fontColour.value_or(tool.FontColor);
        tool.FontSize = found->second.fontSize.value_or(tool.FontSize);
        // This is not an optional: the theme's fill, white by default, always replaces the tool's
        // fill.
        tool.BackColor = found->second.backColour;
    }
    // Called once after all changes, so the chart is told of them a single time.
    chart.SeriesChanged();
}
