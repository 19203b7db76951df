#pragma once

#include "TColor.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class TMapChart;

// A point or surface cell coloured clNone draws nothing; clTeeColor stands for
// the series' own colour (point series) or the palette colour of its height
// (surface series).
inline constexpr zefo::TColor clNone = 0x1FFFFFFFu;
inline constexpr zefo::TColor clTeeColor = 0x20000000u;

// The vertical axis a series is drawn against.
enum class ESeriesAxis : std::uint8_t { Left, Right };

// The part of a map chart series that every kind shares: a name the map chart
// finds it by, an active flag, the series colour and a list of (x, y, z)
// points, each with its own colour or a null mark. Changes ask the chart that
// holds the series for a repaint.
class TChartSeries {
public:
    explicit TChartSeries(QString name);
    virtual ~TChartSeries();
    TChartSeries(const TChartSeries&) = delete;
    TChartSeries& operator=(const TChartSeries&) = delete;

    const QString& Name() const { return name_; }
    QString Title;

    bool Active() const { return active_; }
    void SetActive(bool active);

    zefo::TColor SeriesColor() const { return seriesColor_; }
    virtual void SetSeriesColor(zefo::TColor colour);

    ESeriesAxis VerticalAxis() const { return verticalAxis_; }
    void SetVerticalAxis(ESeriesAxis axis);

    int Count() const { return static_cast<int>(points_.size()); }
    void Clear();
    // Both return the new point's index.
    int AddXYZ(double x, double y, double z, zefo::TColor colour = clTeeColor);
    // A point that keeps its place in the list and draws nothing until
    // SetNull(index, false).
    int AddNullXYZ(double x, double y, double z);
    void Delete(int index);

    // Out-of-range indices throw std::out_of_range.
    double XValue(int index) const;
    double YValue(int index) const;
    double ZValue(int index) const;
    void SetXValue(int index, double x);
    void SetYValue(int index, double y);
    void SetZValue(int index, double z);
    bool IsNull(int index) const;
    void SetNull(int index, bool isNull);
    zefo::TColor GetValueColor(int index) const;
    void SetValueColor(int index, zefo::TColor colour);
    // Largest X and Z of the non-null points; 0 without points.
    double MaxXValue() const;
    double MaxZValue() const;

    // Box-space pixel positions of a point on the chart that holds the series
    // (0 without a chart).
    int CalcXPos(int index) const;
    int CalcYPos(int index) const;
    int CalcZPos(int index) const;

    // Marks: a text beside each point; the handler, when set, gives the text
    // of a point (the default is its y). MarksColor is the colour of the
    // text; a mark written in a box (the correction map's mouse readout, and
    // every mark of a series whose marks are not transparent) has the box
    // filled with MarksBackColor, by default the pale yellow of a hint window.
    // A series whose marks follow a moving point over the surface, the walls
    // and the panel alike keeps them in their box, where they read on every
    // look.
    bool MarksVisible = false;
    zefo::TColor MarksColor = 0x000000;
    zefo::TColor MarksBackColor = 0xE1FFFF;
    bool MarksTransparent = true;
    // Room left of a mark's text, in per cent of the height of the font it is
    // written in, so that a mark keeps clear of what its point stands on.
    int MarksLeftMargin = 0;
    // The 3D box is fitted into the chart with room for these marks beside
    // it. Only for marks that stay put (labels): marks that follow a live
    // value would move and rescale the whole box as they go.
    bool MarksKeepRoom = false;
    std::function<QString(int index)> OnGetMarkText;
    QString MarkText(int index) const;

    // Handlers of the chart's paint: after this series drew its values.
    std::function<void()> OnAfterDrawValues;

    // In 3D the series is painted over every other series, whatever their
    // depth: for what lies on a surface and must show wherever it is (the
    // correction map's cursor), which the surface's own cells in front of it
    // would partly cover in painter's order.
    bool PaintedOnTop = false;

    // Set by the chart that takes the series.
    void SetChart(TMapChart* chart) { chart_ = chart; }
    TMapChart* Chart() const { return chart_; }

protected:
    void Changed();

private:
    struct Point {
        double x;
        double y;
        double z;
        zefo::TColor colour;
        bool isNull;
    };
    const Point& At(int index) const;
    Point& At(int index);

    QString name_;
    bool active_ = true;
    zefo::TColor seriesColor_ = 0x000000;
    ESeriesAxis verticalAxis_ = ESeriesAxis::Left;
    std::vector<Point> points_;
    TMapChart* chart_ = nullptr;
};

enum class EPointerStyle : std::uint8_t { Rectangle, Circle, Hexagon };

// Points in space, optionally joined by a line in point order.
class TPoint3DSeries : public TChartSeries {
public:
    using TChartSeries::TChartSeries;

    struct Pen {
        bool visible = false;
        zefo::TColor colour = 0x000000;
        int width = 1;
    };
    struct Pointer {
        bool visible = true;
        EPointerStyle style = EPointerStyle::Rectangle;
        int width = 3;
        int height = 3;
    };

    const Pen& LinePen() const { return linePen_; }
    void SetLinePen(const Pen& pen);
    void SetLinePenColour(zefo::TColor colour);
    const Pointer& GetPointer() const { return pointer_; }
    void SetPointer(const Pointer& pointer);

private:
    Pen linePen_;
    Pointer pointer_;
};

// A surface over an irregular grid: the distinct X values of its points are
// the columns, the distinct Z values the rows. Each cell belongs to a grid
// point as zefo::maps::kCellCorners lays it out (from the point to the next
// column and back to the previous row); it is filled with that point's
// colour (clTeeColor: the palette colour of the point's height between
// StartColor, MidColor and EndColor, or straight from StartColor to EndColor
// when MidColor is clNone) and draws nothing when the colour is clNone or one
// of its four corners is null or missing.
class TSurfaceSeries : public TChartSeries {
public:
    using TChartSeries::TChartSeries;

    zefo::TColor StartColor() const { return startColor_; }
    zefo::TColor MidColor() const { return midColor_; }
    zefo::TColor EndColor() const { return endColor_; }
    void SetStartColor(zefo::TColor colour);
    void SetMidColor(zefo::TColor colour);
    void SetEndColor(zefo::TColor colour);

    bool PenVisible = true;
    zefo::TColor PenColor = 0x808080;
    // Cells are not filled, only outlined by the pen.
    bool BrushClear = false;

    // The heights the palette spans: the lowest and highest y of the
    // non-null points (both 0 without any).
    struct HeightRange {
        double lowest = 0;
        double highest = 0;
    };
    HeightRange PaletteRange() const;
    // The palette colour of a height within `range`, which a painter takes
    // once per paint of the series rather than once per cell.
    zefo::TColor PaletteColour(double y, HeightRange range) const;
    zefo::TColor CellColour(int index, HeightRange range) const;

    // The grid: sorted distinct X and Z values and, per grid place, the index
    // of the point there (-1 where none is).
    struct Grid {
        std::vector<double> xs;
        std::vector<double> zs;
        std::vector<int> pointAt; // column + row x xs.size()
        int PointAt(std::size_t column, std::size_t row) const { return pointAt[column + row * xs.size()]; }
    };
    Grid BuildGrid() const;

    // A cell that draws something: the point it belongs to and its corners
    // in outline order.
    struct Cell {
        int point;
        std::array<int, 4> corners;
    };
    std::vector<Cell> DrawnCells() const;

private:
    zefo::TColor startColor_ = 0xFF0000;
    zefo::TColor midColor_ = 0x00FFFF;
    zefo::TColor endColor_ = 0x0000FF;
};

// A text box the chart draws over its plot (the legend of the 3D views); its
// content is drawn by its after-draw handler.
class TAnnotationTool {
public:
    explicit TAnnotationTool(QString name) : name_(std::move(name)) {}

    const QString& Name() const { return name_; }
    bool Active = true;
    int Left = 0;
    int Top = 0;
    int Width = 150;
    int Height = 54;
    int FontSize = 9;
    zefo::TColor FontColor = 0x0000FF;
    // The box is filled with BackColor, through which what lies behind it
    // shows by Transparency per cent.
    zefo::TColor BackColor = 0xFFFFFF;
    int Transparency = 40;
    std::function<void()> OnAfterDraw;

private:
    QString name_;
};
