#pragma once

#include "MapProjection.h"
#include "MapSeries.h"

#include <QFont>
#include <QLocale>
#include <QPolygonF>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCustomPlot;
class TMapCanvas3D;

// One axis of the map chart: a fixed value range laid over the plot.
struct TChartAxis {
    double Minimum = 0;
    double Maximum = 1;
    double Increment = 0; // 0: the chart picks the label step
    QString Title;
    bool TitleVisible = true;
    zefo::TColor LabelsColor = 0x000000;
    bool LabelsVisible = true;
    bool Visible = true;
    // Box-space pixel positions of the axis' minimum and maximum (see
    // TMapProjection), set at every layout.
    int IStartPos = 0;
    int IEndPos = 0;

    // Box-space pixel of a value.
    int CalcPosValue(double value) const;
};

enum class EChartAxis : std::uint8_t { Left, Right, Bottom, Depth, Count };

// The map chart: named series over four axes, drawn flat by QCustomPlot or,
// with View3D on, in 3D by our own painter (painter's order: every cell,
// point and line piece of the active series from the farthest to the
// nearest). The view angles are whole degrees.
//
// Paint order in 3D: OnBeforeDrawSeries, the series, each active series'
// OnAfterDrawValues in series order, each active tool's OnAfterDraw, then
// OnAfterDraw. The canvas is valid only inside those handlers.
class TMapChart : public QWidget {
    Q_OBJECT

public:
    explicit TMapChart(QWidget* parent = nullptr);
    ~TMapChart() override;

    // Series, in draw order; the chart owns them.
    template <class Series>
    Series& AddSeries(const QString& name)
    {
        auto series = std::make_unique<Series>(name);
        Series& added = *series;
        Adopt(std::move(series));
        return added;
    }
    int SeriesCount() const { return static_cast<int>(series_.size()); }
    TChartSeries* Series(int position) const;
    int SeriesIndex(const TChartSeries* series) const;
    void ExchangeSeries(int a, int b);

    TAnnotationTool& AddTool(const QString& name);
    int ToolCount() const { return static_cast<int>(tools_.size()); }
    TAnnotationTool* Tool(int position) const;

    TChartAxis& Axis(EChartAxis axis) { return axes_[static_cast<std::size_t>(axis)]; }
    const TChartAxis& Axis(EChartAxis axis) const { return axes_[static_cast<std::size_t>(axis)]; }
    TChartAxis& LeftAxis() { return Axis(EChartAxis::Left); }
    TChartAxis& RightAxis() { return Axis(EChartAxis::Right); }
    TChartAxis& BottomAxis() { return Axis(EChartAxis::Bottom); }
    TChartAxis& DepthAxis() { return Axis(EChartAxis::Depth); }

    // The view.
    bool View3D() const { return view3D_; }
    void SetView3D(bool on);
    int Elevation() const { return elevation_; }
    int Rotation() const { return rotation_; }
    int Zoom() const { return zoom_; }
    int Perspective() const { return perspective_; }
    void SetElevation(int degrees);
    void SetRotation(int degrees);
    void SetZoom(int percent);
    void SetPerspective(int percent);
    // Depth of the 3D box as a percentage of the plot width: at 55 the 26 x 13
    // cells of the correction map come out about square.
    int Chart3DPercent = 55;

    // The look that is not a series'.
    zefo::TColor BackColor = 0xFFFFFF;
    zefo::TColor WallColor = 0xF0F0F0;
    zefo::TColor GridColor = 0xD0D0D0;
    // The marks of the key catchers that stand on the chart (TKeyMark).
    zefo::TColor KeyMarksColor = 0x282828;
    // Lines across the 3D walls at the axes' label values.
    bool WallGrid = false;
    int AxisFontSize = 8;

    // Box-space positions and projection (3D view).
    int CalcXPos(double x) const;
    int CalcYPos(double y, ESeriesAxis axis) const;
    int CalcZPos(double z) const;
    QPointF ValueToScreen(const TChartSeries& series, int index) const;
    const TMapProjection& Projection() const { return projection_; }

    // Where a surface cell lands on the screen in 3D: its outline and its
    // mean distance from the viewer.
    struct ScreenCell {
        QPolygonF outline;
        double depth;
    };
    ScreenCell CellOnScreen(const TSurfaceSeries& surface, const TSurfaceSeries::Cell& cell) const;

    // Whether a point of a series is drawn: not null and inside the axes that
    // bound the plot (in 3D the box's floor, bottom and depth axes: a surface
    // and what rides on it may rise above the left axis' range; flat, the
    // bottom axis and the series' own vertical one). A point parked outside
    // (a detached anchor of the multiplier line) is not drawn.
    bool IsPointShown(const TChartSeries& series, int index) const;

    // Hit tests at a widget pixel. The front-most drawn cell of an active
    // surface, with the corners it is drawn between, or none; FindCellAt
    // gives the index of the point that cell belongs to, or -1.
    std::optional<TSurfaceSeries::Cell> FindDrawnCellAt(const TSurfaceSeries& surface, QPoint at) const;
    int FindCellAt(const TSurfaceSeries& surface, QPoint at) const;
    // The point of an active point series drawn nearest to the pixel, within
    // `tolerance` pixels, or -1.
    int FindPointAt(const TChartSeries& series, QPoint at, int tolerance = 4) const;
    // In the flat view: the axis values under a pixel. False outside the plot.
    bool ScreenToValues(QPoint at, ESeriesAxis axis, double& x, double& y) const;
    // In 3D: the bottom and depth axis values under a pixel on the level of
    // the value `y` (of the given axis). False when the view looks along it.
    bool ScreenToPlane(QPoint at, double y, ESeriesAxis axis, double& x, double& z) const;
    QPointF WorldToScreen(double x, double y, double z, ESeriesAxis axis = ESeriesAxis::Left) const;

    // Redraws at the next paint (in the flat view: one replot of the series and
    // axes as they are when the event loop next runs); Repaint draws now. Axis
    // fields are plain: whoever changes only them calls Invalidate.
    void Invalidate();
    void Repaint();

    // Canvas of the running 3D paint; null outside a paint.
    TMapCanvas3D* Canvas() const { return canvas_; }

    // The flat view's plot (2D).
    QCustomPlot* Plot2D() const { return plot2D_; }
    // The area within the axes' numbers and titles: the flat plot's, and the
    // one the 3D box is fitted into.
    QRect PlotArea() const;

    // Events.
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnClickBackground;
    std::function<void(TChartSeries&, int index, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnClickSeries;
    std::function<void(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)> OnMouseMove;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseDown;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseUp;
    // The pointer has left the chart.
    std::function<void()> OnMouseLeave;
    // The release of a button held over the chart may never reach it: a
    // modal window opened over its window, another window took the input, or
    // the chart was hidden or switched off.
    std::function<void()> OnReleaseLost;
    std::function<void()> OnResize;
    std::function<void()> OnBeforeDrawSeries;
    std::function<void()> OnAfterDraw;
    // Forgets every handler above: whoever set them is going away while the
    // chart still gets events.
    void DropHandlers();

    // Called by a series of this chart when it changed.
    void SeriesChanged();

protected:
    // A language change hands the new number format to the flat plot, which
    // keeps a locale of its own, and draws the numbers again. Tells when a
    // release may be lost.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class Plot2DBinding;

    // A text the 3D view writes beside its box: where its baseline starts and
    // the box its letters cover.
    struct PlacedText {
        QString text;
        QPointF baseline;
        QRectF ink;
        zefo::TColor colour;
        // The fill of the box the text is written in; none: on what lies under it.
        std::optional<zefo::TColor> box;
    };
    // What the 3D box's fit depends on besides the box itself: the texts it
    // keeps room for, as they stand in box space, and what lies over the
    // chart's top. The fit is made again only when they change.
    struct FitInputs {
        struct Axis {
            double minimum;
            double maximum;
            bool visible;
            bool labelsVisible;
            zefo::TColor labelsColour;
            bool operator==(const Axis&) const = default;
        };
        struct Mark {
            const TChartSeries* series;
            QString text;
            int x;
            int y;
            int z;
            int leftMargin;
            zefo::TColor colour;
            bool operator==(const Mark&) const = default;
        };
        QSize size;
        std::array<int, 5> view{};
        std::vector<Axis> axes;
        QFont font;
        QLocale locale;
        std::vector<Mark> marks;
        std::vector<QRectF> overlays;
        bool operator==(const FitInputs&) const = default;
    };
    FitInputs CurrentFitInputs() const;
    // The active tools (the legend) and the buttons placed on the chart.
    std::vector<QRectF> Overlays() const;
    QFont AxisFont() const;
    std::vector<PlacedText> AxisLabels() const;
    // The marks of a series, clear of each other. Where `clearOf` names texts
    // written before them, each mark takes the first side of its point (above
    // and right, above and left, below and right, below and left; then each
    // a line farther out) that keeps clear of them too, or the usual one when
    // none does.
    std::vector<PlacedText> Marks(const TChartSeries& series, const std::vector<PlacedText>& clearOf = {}) const;
    // The marks of the series whose marks the box keeps room for.
    std::vector<PlacedText> RoomKeepingMarks() const;
    // Fits the box again when what it is fitted to has changed, and places
    // the texts it keeps room for.
    void FitBoxIfChanged();
    // Keeps the projected box and the texts beside it inside the chart and
    // clear of the overlays over its top, shrinking it only when it does not
    // fit.
    void FitBoxIntoRoom(const std::vector<QRectF>& overlays);
    // Fits the picture into the chart below `top`; returns where the box
    // with its texts then lies.
    QRectF FitBoxBelow(double top);

    void Adopt(std::unique_ptr<TChartSeries> series);
    QPointF FlatToScreen(const TChartSeries& series, int index) const;
    void Paint3D(QPainter& painter);
    void PaintWallGrid(QPainter& painter) const;
    void Layout();
    void ViewChanged();
    void HandlePress(QMouseEvent* event);
    void HandleMove(QMouseEvent* event);
    void HandleRelease(QMouseEvent* event);

    std::vector<std::unique_ptr<TChartSeries>> series_;
    std::vector<std::unique_ptr<TAnnotationTool>> tools_;
    std::array<TChartAxis, static_cast<std::size_t>(EChartAxis::Count)> axes_{};
    bool view3D_ = false;
    int elevation_ = 350;
    int rotation_ = 355;
    int zoom_ = 80;
    int perspective_ = 100;
    TMapProjection projection_;
    // What the current fit was made for (none in the flat view), and the
    // texts placed with it.
    std::optional<FitInputs> fittedTo_;
    std::vector<PlacedText> fittedAxisLabels_;
    std::vector<PlacedText> fittedMarks_;
    TMapCanvas3D* canvas_ = nullptr;
    QCustomPlot* plot2D_ = nullptr;
    std::unique_ptr<Plot2DBinding> plotBinding_;
    bool plotStale_ = true;
    bool replotQueued_ = false;
};
