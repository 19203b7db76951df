/*
 * A Qt widget that shows chart series either as a flat QCustomPlot child or painted through a 3D
 * projection. Layout turns the plot area into pixel ends for each axis, which CalcPosValue uses to
 * place values, and feeds the same box to the projection. Mouse events from the widget or from the
 * plot go to HandlePress, HandleMove and HandleRelease, which hit-test series and call the On...
 * handlers. Invalidate merges changes: the 3D view schedules a repaint, while the flat view queues
 * one rebuild of its curves through Plot2DBinding.
 */
#include "MapChart.h"

#include "PlotLocale.h"

#include "MapCanvas3D.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QTimer>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// These margins frame both the flat plot's axis rect and the 3D box, so both views cover the same
// area.
constexpr int kMarginLeft = 60;
constexpr int kMarginRight = 60;
constexpr int kMarginTop = 15;
constexpr int kMarginBottom = 45;

QColor Colour(zefo::TColor colour) { return zefo::ToQColor(colour); }

// Rectangle, and any style not listed, maps to a square.
QCPScatterStyle::ScatterShape Shape(EPointerStyle style)
{
    switch (style) {
    case EPointerStyle::Circle:
        return QCPScatterStyle::ssDisc;
    case EPointerStyle::Hexagon:
        return QCPScatterStyle::ssPeace;
    case EPointerStyle::Rectangle:
        break;
    }
    return QCPScatterStyle::ssSquare;
}

// Decimals that show a label step whole: none for whole steps, one for tenths.
int DecimalsOf(double step)
{
    if (step <= 0 || step >= 1)
        return 0;
    // For step 0.05, -log10 is about 1.30, giving 2 decimals. The 1e-9 keeps an exact power of ten
    // such as 0.01 from rounding up to an extra decimal.
    return static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

// Labels at the axis' own step where they fit along the axis; where they would
// run together, at the smallest of the step's multiples 2, 5, 10, 20, ... at
// which they stand apart.
class SpacedTicker : public QCPAxisTickerFixed {
public:
    SpacedTicker(const QCPAxis& axis, double step) : axis_(axis)
    {
        setTickStep(step);
        // With ssNone, the axis keeps the step as set, so only getTickStep decides the spacing.
        setScaleStrategy(ssNone);
    }

protected:
    double getTickStep(const QCPRange& range) override
    {
        const double step = tickStep();
        const int length = AxisLength();
        // Before the plot has a size, the set step is used unchanged.
        if (length <= 0)
            return step;
        const int room = LabelRoom(range);
        // Tries step × 1, 2, 5, 10, 20, 50 … and returns the first at which the labels fit or one
        // step spans the range. The loop ends because step is positive. For a range of 25.5, step
        // 0.1, room 30 and length 600: 0.1 needs 7650 pixels, 1 needs 765, and 2 needs 382.5, so 2
        // is returned.
        for (double multiple = 1;; multiple *= 10) {
            for (const double factor : {1.0, 2.0, 5.0}) {
                const double candidate = step * multiple * factor;
                if (range.size() / candidate * room <= length || candidate >= range.size())
                    return candidate;
            }
        }
    }

private:
    int AxisLength() const
    {
        // The axis length is the viewport less the axis rect's margins on that axis' direction.
        const QRect viewport = axis_.parentPlot()->viewport();
        const QMargins margins = axis_.axisRect()->margins();
        return axis_.orientation() == Qt::Horizontal ? viewport.width() - margins.left() - margins.right()
                                                     : viewport.height() - margins.top() - margins.bottom();
    }

    // Along the axis, what one label takes with a gap to the next.
    int LabelRoom(const QCPRange& range) const
    {
        const QFontMetrics metrics(axis_.tickLabelFont());
        if (axis_.orientation() == Qt::Vertical)
            return metrics.height();
        const QLocale locale = axis_.parentPlot()->locale();
        const int decimals = DecimalsOf(tickStep());
        // The labels at both ends of the range, formatted with the step's decimals, stand for all
        // of them. An average character width is added as the gap.
        const int widest = std::max(metrics.horizontalAdvance(locale.toString(range.lower, 'f', decimals)),
                                    metrics.horizontalAdvance(locale.toString(range.upper, 'f', decimals)));
        return widest + metrics.averageCharWidth();
    }

    const QCPAxis& axis_;
};

} // namespace

// Linear map from Minimum..Maximum onto IStartPos..IEndPos, rounded. For 0..25.5 on 60..740, the
// value 12.75 lands at 400. Equal ends give IStartPos.
int TChartAxis::CalcPosValue(double value) const
{
    if (Maximum == Minimum)
        return IStartPos;
    return static_cast<int>(std::lround(IStartPos + (value - Minimum) / (Maximum - Minimum) * (IEndPos - IStartPos)));
}

// Keeps the flat plot's graphs in step with the chart's point series: one
// curve per active point series, rebuilt whenever the chart changed.
class TMapChart::Plot2DBinding {
public:
    explicit Plot2DBinding(TMapChart& chart) : chart_(chart) {}

    void Rebuild()
    {
        // All plottables are dropped and re-added, so curves never pile up across rebuilds.
        QCustomPlot& plot = *chart_.plot2D_;
        plot.clearPlottables();
        plot.setBackground(Colour(chart_.BackColor));
        SetAxis(*plot.xAxis, chart_.BottomAxis());
        SetAxis(*plot.yAxis, chart_.LeftAxis());
        SetAxis(*plot.yAxis2, chart_.RightAxis());
        plot.yAxis2->setVisible(true);
        for (const auto& series : chart_.series_) {
            const auto* points = dynamic_cast<const TPoint3DSeries*>(series.get());
            // Only active point series with points become curves; other series kinds are not drawn
            // in the flat view.
            if (points && points->Active() && points->Count() > 0)
                AddCurve(plot, *points);
        }
    }

private:
    static void SetAxis(QCPAxis& axis, const TChartAxis& from)
    {
        constexpr double kMostFixedTicks = 100;
        axis.setRange(from.Minimum, from.Maximum);
        // A set label step is kept unless it would crowd the axis.
        if (from.Increment > 0 && (from.Maximum - from.Minimum) / from.Increment <= kMostFixedTicks) {
            axis.setTicker(QSharedPointer<SpacedTicker>::create(axis, from.Increment));
            // Every label with the decimals of the step, so that 2 reads 2.0 beside 2.1.
            axis.setNumberFormat(QStringLiteral("f"));
            axis.setNumberPrecision(DecimalsOf(from.Increment));
        } else {
            axis.setTicker(QSharedPointer<QCPAxisTicker>::create());
            // In QCustomPlot, "gb" is general format with powers of ten written out.
            axis.setNumberFormat(QStringLiteral("gb"));
            axis.setNumberPrecision(6);
        }
        axis.setLabel(from.TitleVisible ? from.Title : QString());
        axis.setTickLabels(from.LabelsVisible);
        axis.setTickLabelColor(Colour(from.LabelsColor));
        axis.setVisible(from.Visible);
    }

    void AddCurve(QCustomPlot& plot, const TPoint3DSeries& series)
    {
        QCPAxis* valueAxis = series.VerticalAxis() == ESeriesAxis::Right ? plot.yAxis2 : plot.yAxis;
        // QCPCurve joins its points in the order given rather than sorting them by x. The curve is
        // registered with the plot, which clearPlottables later removes.
        auto* curve = new QCPCurve(plot.xAxis, valueAxis);
        curve->setName(series.Name());
        QVector<double> xs;
        QVector<double> ys;
        for (int i = 0; i < series.Count(); ++i) {
            // Null points and points coloured clNone become NaN, which leaves a gap in the curve.
            const bool gap = series.IsNull(i) || series.GetValueColor(i) == clNone;
            xs.push_back(gap ? std::numeric_limits<double>::quiet_NaN() : series.XValue(i));
            ys.push_back(gap ? std::numeric_limits<double>::quiet_NaN() : series.YValue(i));
        }
        curve->setData(xs, ys);
        const TPoint3DSeries::Pen& line = series.LinePen();
        if (line.visible) {
            QPen pen(Colour(line.colour));
            pen.setWidth(line.width);
            curve->setPen(pen);
        } else {
            // With no line, only the markers are drawn.
            curve->setLineStyle(QCPCurve::lsNone);
        }
        const TPoint3DSeries::Pointer& pointer = series.GetPointer();
        if (pointer.visible) {
            const QColor colour = Colour(series.SeriesColor());
            curve->setScatterStyle(
                QCPScatterStyle(Shape(pointer.style), colour, colour, std::max(pointer.width, pointer.height) + 1));
        }
    }

    TMapChart& chart_;
};

TMapChart::TMapChart(QWidget* parent)
    : QWidget(parent), plot2D_(new QCustomPlot(this)), plotBinding_(std::make_unique<Plot2DBinding>(*this))
{
    // Mouse tracking lets moves with no button held reach OnMouseMove.
    setMouseTracking(true);
    // The keys belong to the key catchers beneath: a press on the chart
    // leaves the focus where it is unless its handler hands it to one.
    setFocusPolicy(Qt::NoFocus);
    plot2D_->setObjectName(QStringLiteral("ChartMap2D"));
    plot2D_->setLocale(locale());
    plot2D_->setMouseTracking(true);
    plot2D_->setFocusPolicy(Qt::NoFocus);
    // Fixed margins equal to those in PlotArea keep the flat axes on the pixels Layout gives the
    // chart axes.
    plot2D_->axisRect()->setAutoMargins(QCP::msNone);
    plot2D_->axisRect()->setMargins(QMargins(kMarginLeft, kMarginTop, kMarginRight, kMarginBottom));
    // The plot covers the widget and takes its mouse input, so its signals are routed into the
    // same handlers as the widget's own events.
    connect(plot2D_, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) { HandlePress(event); });
    connect(plot2D_, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) { HandleMove(event); });
    connect(plot2D_, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* event) { HandleRelease(event); });
    // These are the default value ranges. Layout then gives each axis its pixel ends.
    LeftAxis().Maximum = 2.55;
    BottomAxis().Maximum = 25.5;
    RightAxis().Maximum = 255;
    DepthAxis().Maximum = 6000;
    Layout();
}

TMapChart::~TMapChart() = default;

// The chart takes ownership, sets itself as the series' chart, and schedules a redraw.
void TMapChart::Adopt(std::unique_ptr<TChartSeries> series)
{
    series->SetChart(this);
    series_.push_back(std::move(series));
    SeriesChanged();
}

TChartSeries* TMapChart::Series(int position) const
{
    return position >= 0 && position < SeriesCount() ? series_[static_cast<std::size_t>(position)].get() : nullptr;
}

int TMapChart::SeriesIndex(const TChartSeries* series) const
{
    for (int i = 0; i < SeriesCount(); ++i)
        if (series_[static_cast<std::size_t>(i)].get() == series)
            return i;
    return -1;
}

void TMapChart::ExchangeSeries(int a, int b)
{
    // An index out of range on either side throws. Swapping changes the order in which Rebuild
    // adds curves and HandlePress tests series.
    if (!Series(a) || !Series(b))
        throw std::out_of_range("map chart: no series to exchange");
    std::swap(series_[static_cast<std::size_t>(a)], series_[static_cast<std::size_t>(b)]);
    SeriesChanged();
}

TAnnotationTool& TMapChart::AddTool(const QString& name)
{
    tools_.push_back(std::make_unique<TAnnotationTool>(name));
    // Each tool lives in its own heap object, so the returned reference survives later additions.
    return *tools_.back();
}

TAnnotationTool* TMapChart::Tool(int position) const
{
    return position >= 0 && position < ToolCount() ? tools_[static_cast<std::size_t>(position)].get() : nullptr;
}

void TMapChart::SetView3D(bool on)
{
    // Switching modes hides the plot in 3D and shows it in the flat view, then lays out and
    // redraws.
    if (view3D_ == on)
        return;
    view3D_ = on;
    plot2D_->setVisible(!on);
    Layout();
    SeriesChanged();
}

void TMapChart::SetElevation(int degrees)
{
    elevation_ = degrees;
    // The view setters store the value as given and rebuild the projection through ViewChanged.
    ViewChanged();
}

void TMapChart::SetRotation(int degrees)
{
    rotation_ = degrees;
    ViewChanged();
}

void TMapChart::SetZoom(int percent)
{
    zoom_ = percent;
    ViewChanged();
}

void TMapChart::SetPerspective(int percent)
{
    perspective_ = percent;
    ViewChanged();
}

void TMapChart::ViewChanged()
{
    Layout();
    Invalidate();
}

// For an 800×500 widget, this gives the area from (60, 15), 680 wide and 440 high.
QRect TMapChart::PlotArea() const { return rect().adjusted(kMarginLeft, kMarginTop, -kMarginRight, -kMarginBottom); }

void TMapChart::Layout()
{
    const QRect plot = PlotArea();
    // The depth is Chart3DPercent of the plot width, but at least 1.
    const int depth = std::max(1, plot.width() * Chart3DPercent / 100);
    projection_.SetBox(QRectF(plot), depth);
    projection_.SetView(elevation_, rotation_, zoom_, perspective_);
    BottomAxis().IStartPos = plot.left();
    // IEndPos is left + width, one pixel past the QRect's right edge.
    BottomAxis().IEndPos = plot.left() + plot.width();
    // As the flat plot maps its vertical axes, so the animation's flat end
    // lands on the same pixels.
    for (TChartAxis* vertical : {&LeftAxis(), &RightAxis()}) {
        vertical->IStartPos = plot.bottom();
        // Vertical axes run upward: with a 440-high area starting at top 15, IStartPos is 454 and
        // IEndPos is 14, so larger values get smaller y.
        vertical->IEndPos = plot.bottom() - plot.height();
    }
    DepthAxis().IStartPos = 0;
    DepthAxis().IEndPos = depth;
    // The flat view drops any fit (scale 1, no offset) and forgets fittedTo_.
    if (view3D_) {
        FitBoxIfChanged();
    } else {
        projection_.SetFit(1.0, QPointF());
        fittedTo_.reset();
    }
    plot2D_->setGeometry(rect());
}

int TMapChart::CalcXPos(double x) const { return Axis(EChartAxis::Bottom).CalcPosValue(x); }

int TMapChart::CalcYPos(double y, ESeriesAxis axis) const
{
    return Axis(axis == ESeriesAxis::Right ? EChartAxis::Right : EChartAxis::Left).CalcPosValue(y);
}

int TMapChart::CalcZPos(double z) const { return Axis(EChartAxis::Depth).CalcPosValue(z); }

QPointF TMapChart::FlatToScreen(const TChartSeries& series, int index) const
{
    return {static_cast<double>(series.CalcXPos(index)), static_cast<double>(series.CalcYPos(index))};
}

QPointF TMapChart::ValueToScreen(const TChartSeries& series, int index) const
{
    if (!view3D_)
        return FlatToScreen(series, index);
    // In 3D, the series' pixel positions are used as box coordinates for the projection.
    return projection_.ToScreen(series.CalcXPos(index), series.CalcYPos(index), series.CalcZPos(index));
}

QPointF TMapChart::WorldToScreen(double x, double y, double z, ESeriesAxis axis) const
{
    if (!view3D_)
        return {double(CalcXPos(x)), double(CalcYPos(y, axis))};
    return projection_.ToScreen(CalcXPos(x), CalcYPos(y, axis), CalcZPos(z));
}

namespace {
// Inverse of CalcPosValue without rounding: 400 on 60..740 for 0..25.5 gives 12.75. A zero-length
// axis gives Minimum.
double ValueAt(const TChartAxis& axis, double position)
{
    if (axis.IEndPos == axis.IStartPos)
        return axis.Minimum;
    return axis.Minimum + (position - axis.IStartPos) * (axis.Maximum - axis.Minimum) / (axis.IEndPos - axis.IStartPos);
}
} // namespace

bool TMapChart::ScreenToPlane(QPoint at, double y, ESeriesAxis axis, double& x, double& z) const
{
    double boxX = 0;
    double boxZ = 0;
    // Finds where the screen point meets the horizontal plane at y's pixel height, and fails when
    // ToBox finds none.
    if (!projection_.ToBox(QPointF(at), CalcYPos(y, axis), boxX, boxZ))
        return false;
    x = ValueAt(Axis(EChartAxis::Bottom), boxX);
    z = ValueAt(Axis(EChartAxis::Depth), boxZ);
    return true;
}

bool TMapChart::ScreenToValues(QPoint at, ESeriesAxis axis, double& x, double& y) const
{
    const TChartAxis& bottom = Axis(EChartAxis::Bottom);
    const TChartAxis& vertical = Axis(axis == ESeriesAxis::Right ? EChartAxis::Right : EChartAxis::Left);
    if (bottom.IEndPos == bottom.IStartPos || vertical.IEndPos == vertical.IStartPos)
        return false;
    x = ValueAt(bottom, at.x());
    y = ValueAt(vertical, at.y());
    // x and y are set even outside the plot area. The result is true only inside it, with the
    // vertical test reversed because IStartPos is the bottom pixel.
    return at.x() >= bottom.IStartPos && at.x() <= bottom.IEndPos && at.y() <= vertical.IStartPos &&
           at.y() >= vertical.IEndPos;
}

TMapChart::ScreenCell TMapChart::CellOnScreen(const TSurfaceSeries& surface, const TSurfaceSeries::Cell& cell) const
{
    ScreenCell onScreen{{}, 0.0};
    // The outline is the projected corners. The depth is the mean of the corner depths, used to
    // choose among overlapping cells.
    for (const int corner : cell.corners) {
        const double x = surface.CalcXPos(corner);
        const double y = surface.CalcYPos(corner);
        const double z = surface.CalcZPos(corner);
        onScreen.outline << projection_.ToScreen(x, y, z);
        onScreen.depth += projection_.Depth(x, y, z) / static_cast<double>(cell.corners.size());
    }
    return onScreen;
}

std::optional<TSurfaceSeries::Cell> TMapChart::FindDrawnCellAt(const TSurfaceSeries& surface, QPoint at) const
{
    // Cells are only found in 3D and on an active surface.
    if (!surface.Active() || !view3D_)
        return std::nullopt;
    std::optional<TSurfaceSeries::Cell> found;
    double nearest = std::numeric_limits<double>::max();
    for (const TSurfaceSeries::Cell& cell : surface.DrawnCells()) {
        const ScreenCell onScreen = CellOnScreen(surface, cell);
        // Containment uses the odd-even rule. Among overlapping cells, the one with the smallest
        // mean depth wins.
        if (onScreen.outline.containsPoint(QPointF(at), Qt::OddEvenFill) && onScreen.depth < nearest) {
            nearest = onScreen.depth;
            found = cell;
        }
    }
    return found;
}

int TMapChart::FindCellAt(const TSurfaceSeries& surface, QPoint at) const
{
    const std::optional<TSurfaceSeries::Cell> cell = FindDrawnCellAt(surface, at);
    // Gives the cell's point index, or -1 when no cell is hit.
    return cell ? cell->point : -1;
}

namespace {
bool Within(const TChartAxis& axis, double value)
{
    // A value placed on an axis' end by arithmetic may miss it by a rounding.
    const double slack = 1e-9 * std::max(1.0, std::abs(axis.Maximum - axis.Minimum));
    // The bounds are checked whichever way round the axis runs. For 0..25.5, the slack is 2.55e-8.
    return value >= std::min(axis.Minimum, axis.Maximum) - slack && value <= std::max(axis.Minimum, axis.Maximum) + slack;
}
} // namespace

bool TMapChart::IsPointShown(const TChartSeries& series, int index) const
{
    if (series.IsNull(index) || !Within(Axis(EChartAxis::Bottom), series.XValue(index)))
        return false;
    // In 3D, x and depth decide whether a point is shown. In the flat view, x and the value on the
    // series' vertical axis decide.
    if (view3D_)
        return Within(Axis(EChartAxis::Depth), series.ZValue(index));
    const EChartAxis vertical = series.VerticalAxis() == ESeriesAxis::Right ? EChartAxis::Right : EChartAxis::Left;
    return Within(Axis(vertical), series.YValue(index));
}

int TMapChart::FindPointAt(const TChartSeries& series, QPoint at, int tolerance) const
{
    if (!series.Active())
        return -1;
    const auto* points = dynamic_cast<const TPoint3DSeries*>(&series);
    // Point series widen the reach by half their larger pointer side: tolerance 3 with an 8×6
    // pointer gives 7.
    const int reach = tolerance + (points ? std::max(points->GetPointer().width, points->GetPointer().height) / 2 : 0);
    int found = -1;
    double nearest = std::numeric_limits<double>::max();
    for (int i = 0; i < series.Count(); ++i) {
        if (!IsPointShown(series, i))
            continue;
        const QPointF place = ValueToScreen(series, i);
        const double distance = std::hypot(place.x() - at.x(), place.y() - at.y());
        // The nearest point within reach wins; on a tie, the lower index is kept.
        if (distance <= reach && distance < nearest) {
            nearest = distance;
            found = i;
        }
    }
    return found;
}

void TMapChart::SeriesChanged() { Invalidate(); }

void TMapChart::Invalidate()
{
    if (view3D_) {
        update();
        return;
    }
    // Merge a burst of changes into one replot, which reads the series and
    // the axes as they are by then.
    plotStale_ = true;
    if (!replotQueued_) {
        replotQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            replotQueued_ = false;
            if (!view3D_ && plotStale_)
                Repaint();
        });
    }
}

// Repaint draws at once, with no queue. Clearing plotStale_ makes a pending timer skip its replot.
void TMapChart::Repaint()
{
    Layout();
    if (view3D_) {
        repaint();
        return;
    }
    plotStale_ = false;
    plotBinding_->Rebuild();
    plot2D_->replot(QCustomPlot::rpImmediateRefresh);
}

void TMapChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
    plotStale_ = true;
    Invalidate();
    // OnResize runs after Layout, so the handler sees the new axis pixel positions.
    if (OnResize)
        OnResize();
}

void TMapChart::DropHandlers()
{
    OnClickBackground = nullptr;
    OnClickSeries = nullptr;
    OnMouseMove = nullptr;
    OnMouseDown = nullptr;
    OnMouseUp = nullptr;
    OnMouseLeave = nullptr;
    OnReleaseLost = nullptr;
    OnResize = nullptr;
    OnBeforeDrawSeries = nullptr;
    OnAfterDraw = nullptr;
}

bool TMapChart::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LocaleChange:
        // The plot gets the new locale for its number labels, and the 3D view is redrawn.
        zefo::maps::GiveLocale(*plot2D_, locale());
        update();
        break;
    // Qt drops mouse events to a window a modal one blocks, and the window
    // system may give a release to the window that took the input; a hidden
    // or disabled widget gets none.
    case QEvent::WindowBlocked:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // This lets a handler end a drag whose release will not arrive.
        if (OnReleaseLost)
            OnReleaseLost();
        break;
    case QEvent::EnabledChange:
        // Only the change to disabled can lose a release.
        if (!isEnabled() && OnReleaseLost)
            OnReleaseLost();
        break;
    default:
        break;
    }
    // Every event is still passed to QWidget, so normal dispatch goes on.
    return QWidget::event(event);
}

void TMapChart::paintEvent(QPaintEvent*)
{
    // The flat view is drawn by the plot child, so the widget paints nothing itself.
    if (!view3D_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Layout runs before painting, so the projection matches the current size and view.
    Layout();
    Paint3D(painter);
}

void TMapChart::HandlePress(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (OnMouseDown)
        OnMouseDown(button, modifiers, at.x(), at.y());
    // Series are tested from last to first, so a later series takes the click. Surfaces are hit by
    // cell and other series by point. The first hit ends the search, and OnMouseDown has already
    // fired either way.
    for (int i = SeriesCount() - 1; i >= 0; --i) {
        TChartSeries& series = *Series(i);
        const auto* surface = dynamic_cast<const TSurfaceSeries*>(&series);
        const int index = surface ? FindCellAt(*surface, at) : FindPointAt(series, at);
        if (index >= 0) {
            if (OnClickSeries)
                OnClickSeries(series, index, button, modifiers, at.x(), at.y());
            return;
        }
    }
    // The background handler runs only when no series was hit.
    if (OnClickBackground)
        OnClickBackground(button, modifiers, at.x(), at.y());
}

void TMapChart::HandleMove(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event->buttons(), event->modifiers(), event->position().toPoint().x(),
                    event->position().toPoint().y());
}

void TMapChart::HandleRelease(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), event->position().toPoint().x(),
                  event->position().toPoint().y());
}

// The widget's own events share the handlers with the plot's signals, so both views report alike.
void TMapChart::mousePressEvent(QMouseEvent* event) { HandlePress(event); }

void TMapChart::mouseMoveEvent(QMouseEvent* event) { HandleMove(event); }
void TMapChart::mouseReleaseEvent(QMouseEvent* event) { HandleRelease(event); }

void TMapChart::leaveEvent(QEvent* event)
{
    // The base class handles the leave first, then OnMouseLeave runs.
    QWidget::leaveEvent(event);
    if (OnMouseLeave)
        OnMouseLeave();
}
