/*
 * Paints the chart's 3D view and fits its projected box into the widget. FitBoxIfChanged snapshots
 * everything the fit depends on into FitInputs and refits only when that snapshot differs from the
 * last one. FitBoxIntoRoom repeatedly calls FitBoxBelow, lowering the room's top below overlays in
 * the upper half, and FitBoxBelow sets the scale and shift on projection_. The fit also caches the
 * axis labels and room-keeping marks, placed under the new projection, which Paint3D then writes.
 * Paint3D draws the walls, texts, depth-sorted series pieces and other marks, calls the handlers,
 * and keeps canvas_ set only while it runs.
 */
#include "MapCanvas3D.h"
#include "MapChart.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Each axis gets this many steps, so six label values: for example, 0 to 100 gives 0, 20, 40, 60,
// 80 and 100.
constexpr int kTicksOnAxis = 5;
// Pixels kept free between the chart's edge, or a tool's box, and the 3D
// picture with its texts.
constexpr double kRoomEdge = 3.0;
// Pixels between a mark's letters and the outline of its box.
constexpr double kMarkBoxMargin = 2.0;

// The box a mark is written in: its letters with room round them, and its
// outline's pixel.
QRect MarkBox(const QRectF& ink)
{
    // The extra pixel is the outline's own, drawn just inside the returned rectangle;
    // toAlignedRect rounds outward to whole pixels, so the box never cuts into the letters.
    constexpr double kGrow = kMarkBoxMargin + 1;
    return ink.adjusted(-kGrow, -kGrow, kGrow, kGrow).toAlignedRect();
}

// The shifts that mirror a mark's ink across its point: in x to the point's
// left, in y below it.
QPointF MirrorShifts(const QPointF& point, const QRectF& ink)
{
    // Reflecting the ink across the point puts its new left at 2p minus its old right, so the
    // shift is 2p minus left minus right: with the point at x 100 and ink over 104 to 130, the
    // shift is -34 and the ink lands on 70 to 96.
    return {2 * point.x() - ink.left() - ink.right(), 2 * point.y() - ink.top() - ink.bottom()};
}

// How far to move a mark, written above and right of its point, that would
// run past the right or the top edge of a chart `width` wide: to the other
// side of its point, where it reads whole.
QPointF IntoTheChart(const QPointF& point, const QRectF& ink, int width)
{
    // A QRect's right is its last pixel, so a right of width or more means part of the box lies
    // past the widget; only the right and top edges are tested.
    const QRect box = MarkBox(ink);
    const QPointF mirror = MirrorShifts(point, ink);
    QPointF shift;
    if (box.right() >= width)
        shift.setX(mirror.x());
    if (box.top() < 0)
        shift.setY(mirror.y());
    return shift;
}

// The ground a placed text covers: its box, or its letters with a pixel round
// them where it has no box.
QRectF Footprint(const QRectF& ink, bool boxed)
{
    // Texts with a box cover the whole mark box; bare letters get one pixel round them, so texts
    // that merely touch still count as running into each other.
    return boxed ? QRectF(MarkBox(ink)) : ink.adjusted(-1, -1, 1, 1);
}

// The shifts that take a mark written above and right of its point to the
// point's other sides: none first, then mirrored left, below, and both; then
// the same a box's height farther from the point.
std::array<QPointF, 8> SidesOf(const QPointF& point, const QRectF& ink)
{
    // Indexes 0 to 3 are the four sides at the usual distance, and 4 to 7 the same sides one
    // mark-box height farther out: upwards is negative y, downwards adds to the mirrored shift.
    const QPointF mirror = MirrorShifts(point, ink);
    const double left = mirror.x();
    const double below = mirror.y();
    const double farther = MarkBox(ink).height();
    return {QPointF(0, 0),        QPointF(left, 0),        QPointF(0, below),           QPointF(left, below),
            QPointF(0, -farther), QPointF(left, -farther), QPointF(0, below + farther), QPointF(left, below + farther)};
}

// One piece of a series to paint in painter's order.
struct Piece {
    // The distance from the viewer, as given by TMapProjection::Depth; the larger value is drawn
    // first.
    double depth;
    // Captures everything it needs by value, so pieces from every series can be sorted together
    // before any of them is painted.
    std::function<void(QPainter&)> draw;
};

// Box-space coordinates of a point, kept as doubles for the projection.
struct BoxPoint {
    double x;
    double y;
    double z;
};

// Adds one piece per drawn cell, at the depth CellOnScreen gives; the palette range is taken once
// per surface, not once per cell.
void AddSurfacePieces(const TMapChart& chart, const TSurfaceSeries& surface, std::vector<Piece>& pieces)
{
    const QPen pen = surface.PenVisible ? QPen(zefo::ToQColor(surface.PenColor)) : QPen(Qt::NoPen);
    const TSurfaceSeries::HeightRange palette = surface.PaletteRange();
    for (const TSurfaceSeries::Cell& cell : surface.DrawnCells()) {
        const TMapChart::ScreenCell onScreen = chart.CellOnScreen(surface, cell);
        // With BrushClear on, cells are outlines only; otherwise each cell is filled with the
        // colour of the point it belongs to, within the palette range.
        const QBrush brush = surface.BrushClear ? QBrush(Qt::NoBrush)
                                                : QBrush(zefo::ToQColor(surface.CellColour(cell.point, palette)));
        pieces.push_back({onScreen.depth, [outline = onScreen.outline, brush, pen](QPainter& painter) {
                              painter.setPen(pen);
                              painter.setBrush(brush);
                              painter.drawPolygon(outline);
                          }});
    }
}

// Adds a line piece between each pair of neighbouring non-null points, at the mean depth of its
// two ends, and then one marker piece per shown point.
void AddPointPieces(const TMapChart& chart, const TPoint3DSeries& series, std::vector<Piece>& pieces)
{
    const TMapProjection& projection = chart.Projection();
    const auto box = [&](int i) {
        return BoxPoint{double(series.CalcXPos(i)), double(series.CalcYPos(i)), double(series.CalcZPos(i))};
    };
    const TPoint3DSeries::Pen& line = series.LinePen();
    if (line.visible) {
        QPen pen(zefo::ToQColor(line.colour));
        pen.setWidth(line.width);
        // Writing the test as i + 1 < Count keeps a series with zero or one point from entering
        // the loop.
        for (int i = 0; i + 1 < series.Count(); ++i) {
            if (series.IsNull(i) || series.IsNull(i + 1))
                continue;
            const BoxPoint a = box(i);
            const BoxPoint b = box(i + 1);
            const QPointF from = projection.ToScreen(a.x, a.y, a.z);
            const QPointF to = projection.ToScreen(b.x, b.y, b.z);
            const double depth = (projection.Depth(a.x, a.y, a.z) + projection.Depth(b.x, b.y, b.z)) / 2;
            pieces.push_back({depth, [from, to, pen](QPainter& painter) {
                                  painter.setPen(pen);
                                  painter.drawLine(from, to);
                              }});
        }
    }
    const TPoint3DSeries::Pointer& pointer = series.GetPointer();
    if (!pointer.visible)
        return;
    for (int i = 0; i < series.Count(); ++i) {
        const zefo::TColor own = series.GetValueColor(i);
        // A point with the colour clNone is left unmarked; clTeeColor stands for the series' own
        // colour.
        if (!chart.IsPointShown(series, i) || own == clNone)
            continue;
        const QColor colour = zefo::ToQColor(own == clTeeColor ? series.SeriesColor() : own);
        const BoxPoint p = box(i);
        const QPointF centre = projection.ToScreen(p.x, p.y, p.z);
        // The marker is centred on the projected point, so with a width of 8 it spans 4 pixels to
        // each side.
        const QRectF marker(centre.x() - pointer.width / 2.0, centre.y() - pointer.height / 2.0, pointer.width,
                            pointer.height);
        const EPointerStyle style = pointer.style;
        pieces.push_back({projection.Depth(p.x, p.y, p.z), [marker, colour, style](QPainter& painter) {
                              // The outline is a darker shade of the fill, so neighbouring markers
                              // of the same colour stay apart.
                              painter.setPen(colour.darker(150));
                              painter.setBrush(colour);
                              if (style == EPointerStyle::Rectangle)
                                  painter.drawRect(marker);
                              else
                                  painter.drawEllipse(marker);
                          }});
    }
}

// An axis's label values, its two ends included.
std::vector<double> TickValues(const TChartAxis& axis)
{
    // Evenly spaced values, both ends included: 0 to 50 gives 0, 10, 20, 30, 40 and 50; with
    // Minimum equal to Maximum, all six values are the same.
    std::vector<double> values;
    for (int tick = 0; tick <= kTicksOnAxis; ++tick)
        values.push_back(axis.Minimum + (axis.Maximum - axis.Minimum) * tick / kTicksOnAxis);
    return values;
}

// The box positions of an axis's label values.
std::vector<int> TickPositions(const TChartAxis& axis)
{
    // Pixel positions in box space, in the same order as TickValues.
    std::vector<int> positions;
    for (const double value : TickValues(axis))
        positions.push_back(axis.CalcPosValue(value));
    return positions;
}

} // namespace

// The widget's own font family, set to AxisFontSize points; the marks use it as well.
QFont TMapChart::AxisFont() const
{
    QFont axisFont = font();
    axisFont.setPointSize(AxisFontSize);
    return axisFont;
}

std::vector<TMapChart::PlacedText> TMapChart::AxisLabels() const
{
    // The ink boxes come from tight bounding rectangles measured from the baseline origin and then
    // moved to the baseline, so they cover the letters only.
    const QFontMetricsF metrics(AxisFont());
    const TChartAxis& bottom = Axis(EChartAxis::Bottom);
    const TChartAxis& left = Axis(EChartAxis::Left);
    const TChartAxis& depth = Axis(EChartAxis::Depth);
    const auto at = [&](int x, int y, int z) { return projection_.ToScreen(x, y, z); };
    std::vector<PlacedText> placed;
    // Along the front edges: the bottom axis below its edge, the left axis
    // before its edge, the depth axis below the right edge of the floor.
    const auto labels = [&](const TChartAxis& axis, const std::function<QPointF(int)>& place) {
        if (!axis.Visible || !axis.LabelsVisible)
            return;
        for (const double value : TickValues(axis)) {
            // Numbers are written in the widget's locale with up to four significant digits, so
            // 0.12345 is written as 0.1235.
            const QString text = locale().toString(value, 'g', 4);
            const QPointF baseline = place(axis.CalcPosValue(value));
            placed.push_back(
                {text, baseline, metrics.tightBoundingRect(text).translated(baseline), axis.LabelsColor, std::nullopt});
        }
    };
    // Each label is anchored at the projected tick on a front edge and then moved by fixed pixel
    // offsets, which do not depend on the view angles or the fit scale.
    labels(bottom, [&](int pos) { return at(pos, left.IStartPos, depth.IStartPos) + QPointF(-8, 16); });
    labels(left, [&](int pos) { return at(bottom.IStartPos, pos, depth.IStartPos) + QPointF(-40, 4); });
    labels(depth, [&](int pos) { return at(bottom.IEndPos, left.IStartPos, pos) + QPointF(6, 12); });
    return placed;
}

// Marks are written in point order; one that would run into a mark written
// before it is left out, so that the marks of points the view brings close
// together stay readable.
std::vector<TMapChart::PlacedText> TMapChart::Marks(const TChartSeries& series,
                                                    const std::vector<PlacedText>& clearOf) const
{
    // A series that is inactive or has its marks hidden yields no marks.
    std::vector<PlacedText> placed;
    if (!series.Active() || !series.MarksVisible)
        return placed;
    const QFontMetricsF metrics(AxisFont());
    // MarksLeftMargin is a percentage of the font's line height: 50 with a 12-pixel line adds 6
    // pixels to the right.
    const double leftMargin = series.MarksLeftMargin * 0.01 * metrics.height();
    // Transparent marks get no box and are written straight onto what lies under them.
    const std::optional<zefo::TColor> box =
        series.MarksTransparent ? std::nullopt : std::optional(series.MarksBackColor);
    const auto runsInto = [](const std::vector<PlacedText>& texts, const QRectF& ground) {
        return std::any_of(texts.begin(), texts.end(), [&ground](const PlacedText& other) {
            return Footprint(other.ink, other.box.has_value()).intersects(ground);
        });
    };
    for (int i = 0; i < series.Count(); ++i) {
        // Points that are not shown, and marks with blank text, are skipped, so they take no room
        // from the marks after them.
        if (!IsPointShown(series, i))
            continue;
        const QString text = series.MarkText(i);
        if (text.trimmed().isEmpty())
            continue;
        const QPointF at = projection_.ToScreen(series.CalcXPos(i), series.CalcYPos(i), series.CalcZPos(i));
        // By default a mark's baseline starts 4 pixels (plus the left margin) right of its point
        // and 4 pixels above it.
        const QPointF usualBaseline = at + QPointF(4 + leftMargin, -4);
        const QRectF usualInk = metrics.tightBoundingRect(text).translated(usualBaseline);
        const std::array<QPointF, 8> sides = SidesOf(at, usualInk);
        // Without texts to keep clear of, only the usual side is tried.
        const std::size_t tried = clearOf.empty() ? 1 : sides.size();
        std::optional<PlacedText> chosen;
        for (std::size_t side = 0; side < tried; ++side) {
            QPointF baseline = usualBaseline + sides[side];
            QRectF ink = usualInk.translated(sides[side]);
            // Marks that keep room have the box fitted clear of the edges; a
            // mark that follows a moving point may come to one.
            if (!series.MarksKeepRoom) {
                const QPointF shift = IntoTheChart(at, ink, width());
                baseline += shift;
                ink.translate(shift);
            }
            // A side that runs into a mark of this series already placed is never used; if every
            // side tried does so, the point gets no mark.
            if (runsInto(placed, ink.adjusted(-1, -1, 1, 1)))
                continue;
            const bool clear = !runsInto(clearOf, Footprint(ink, box.has_value()));
            // The first side free of this series' marks is kept as a fallback, and is replaced by
            // the first side that is also clear of clearOf; the search stops there.
            if (!chosen || clear)
                chosen = PlacedText{text, baseline, ink, series.MarksColor, box};
            if (clear)
                break;
        }
        if (chosen)
            placed.push_back(*chosen);
    }
    return placed;
}

// Collects marks series by series, in series order; each series is placed on its own, so marks of
// different series may overlap.
std::vector<TMapChart::PlacedText> TMapChart::RoomKeepingMarks() const
{
    std::vector<PlacedText> placed;
    for (const auto& series : series_) {
        if (!series->MarksKeepRoom)
            continue;
        const std::vector<PlacedText> marks = Marks(*series);
        placed.insert(placed.end(), marks.begin(), marks.end());
    }
    return placed;
}

// Tool boxes are taken from their Left, Top, Width and Height fields, and buttons from their
// geometry, both in widget pixels.
std::vector<QRectF> TMapChart::Overlays() const
{
    std::vector<QRectF> overlays;
    for (const auto& tool : tools_)
        if (tool->Active)
            overlays.emplace_back(tool->Left, tool->Top, tool->Width, tool->Height);
    for (const QAbstractButton* button : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (button->isVisibleTo(this))
            overlays.emplace_back(button->geometry());
    return overlays;
}

// Marks are recorded in box-space positions together with their text, so a change of a value, a
// label or a view angle each makes the snapshot differ.
TMapChart::FitInputs TMapChart::CurrentFitInputs() const
{
    FitInputs inputs;
    inputs.size = size();
    // The four view settings and the box depth, compared as one array.
    inputs.view = {elevation_, rotation_, zoom_, perspective_, Chart3DPercent};
    for (const TChartAxis& axis : axes_)
        inputs.axes.push_back({axis.Minimum, axis.Maximum, axis.Visible, axis.LabelsVisible, axis.LabelsColor});
    inputs.font = AxisFont();
    inputs.locale = locale();
    for (const auto& series : series_) {
        if (!series->MarksKeepRoom || !series->Active() || !series->MarksVisible)
            continue;
        for (int i = 0; i < series->Count(); ++i)
            if (IsPointShown(*series, i))
                inputs.marks.push_back({series.get(), series->MarkText(i), series->CalcXPos(i), series->CalcYPos(i),
                                        series->CalcZPos(i), series->MarksLeftMargin, series->MarksColor});
    }
    inputs.overlays = Overlays();
    return inputs;
}

// While fittedTo_ is empty, the first call always fits.
void TMapChart::FitBoxIfChanged()
{
    FitInputs inputs = CurrentFitInputs();
    if (fittedTo_ == inputs)
        return;
    // The fit comes first, because the cached labels and marks are projected with it; placed
    // before it, they would match the previous box.
    FitBoxIntoRoom(inputs.overlays);
    fittedAxisLabels_ = AxisLabels();
    fittedMarks_ = RoomKeepingMarks();
    fittedTo_ = std::move(inputs);
}

// The loop runs at most one pass more than there are overlays. Example: a legend from y 0 to 40
// that meets the picture raises the top from 3 to 43; if the next fit meets nothing lower, below
// stays at 43 and the loop returns.
void TMapChart::FitBoxIntoRoom(const std::vector<QRectF>& overlays)
{
    // Each pass lowers the room's top below the overlays the picture would
    // run under, until none is left.
    double top = kRoomEdge;
    for (std::size_t pass = 0; pass <= overlays.size(); ++pass) {
        // The picture is grown by the edge gap, so an overlay within kRoomEdge pixels of it still
        // counts as being run under.
        const QRectF picture = FitBoxBelow(top).adjusted(-kRoomEdge, -kRoomEdge, kRoomEdge, kRoomEdge);
        double below = top;
        for (const QRectF& overlay : overlays)
            if (overlay.center().y() < height() / 2.0 && overlay.intersects(picture))
                below = std::max(below, overlay.bottom() + kRoomEdge);
        if (below <= top)
            return;
        top = below;
    }
}

QRectF TMapChart::FitBoxBelow(double top)
{
    // The fit is reset to scale 1 with no shift, so the corners and texts below are measured
    // unfitted.
    projection_.SetFit(1.0, QPointF());
    const TChartAxis& bottom = BottomAxis();
    const TChartAxis& left = LeftAxis();
    const TChartAxis& depth = DepthAxis();
    std::vector<QPointF> corners;
    for (const int x : {bottom.IStartPos, bottom.IEndPos})
        for (const int y : {left.IStartPos, left.IEndPos})
            for (const int z : {depth.IStartPos, depth.IEndPos})
                corners.push_back(projection_.ToScreen(x, y, z));
    const auto [minX, maxX] = std::minmax_element(corners.begin(), corners.end(),
                                                  [](QPointF a, QPointF b) { return a.x() < b.x(); });
    const auto [minY, maxY] = std::minmax_element(corners.begin(), corners.end(),
                                                  [](QPointF a, QPointF b) { return a.y() < b.y(); });
    const QRectF box(QPointF(minX->x(), minY->y()), QPointF(maxX->x(), maxY->y()));
    // A box flat in either direction is left unfitted.
    if (box.width() <= 0 || box.height() <= 0)
        return box;

    // The texts beside the box keep their distance from it when it moves.
    QRectF written = box;
    std::vector<PlacedText> texts = AxisLabels();
    const std::vector<PlacedText> marks = RoomKeepingMarks();
    texts.insert(texts.end(), marks.begin(), marks.end());
    for (const PlacedText& text : texts)
        written = written.united(text.ink);

    const QRectF room = QRectF(rect()).adjusted(kRoomEdge, top, -kRoomEdge, -kRoomEdge);
    // The box's room is the widget's room shrunk by how far the texts stick out past the box:
    // labels reaching 30 pixels left of the box move the room's left edge 30 pixels inward.
    const QRectF boxRoom = room.adjusted(box.left() - written.left(), box.top() - written.top(),
                                         box.right() - written.right(), box.bottom() - written.bottom());
    if (boxRoom.width() <= 0 || boxRoom.height() <= 0)
        return written;

    // The scale is capped at 1, so the box only ever shrinks: a 500-pixel-wide box in 400 pixels
    // of room gets 0.8.
    const double scale = std::min({1.0, boxRoom.width() / box.width(), boxRoom.height() / box.height()});
    const QPointF centre = projection_.Plot().center();
    // The scaled rectangle is taken about the centre of the projection's plot.
    const QRectF scaled(centre + (box.topLeft() - centre) * scale, centre + (box.bottomRight() - centre) * scale);
    // When a side sticks out, the shift brings it back inside; if both sides stick out, the low
    // edge wins.
    const auto shift = [](double low, double high, double roomLow, double roomHigh) {
        if (low < roomLow)
            return roomLow - low;
        return high > roomHigh ? roomHigh - high : 0.0;
    };
    const QPointF moved(shift(scaled.left(), scaled.right(), boxRoom.left(), boxRoom.right()),
                        shift(scaled.top(), scaled.bottom(), boxRoom.top(), boxRoom.bottom()));
    projection_.SetFit(scale, moved);
    // The text margins measured at scale 1 are added back around the moved box.
    return scaled.translated(moved).adjusted(written.left() - box.left(), written.top() - box.top(),
                                             written.right() - box.right(), written.bottom() - box.bottom());
}

// Draws grid lines on the back wall (at the depth axis's end), the floor (at the left axis's
// start) and the left wall (at the bottom axis's start).
void TMapChart::PaintWallGrid(QPainter& painter) const
{
    const TChartAxis& bottom = Axis(EChartAxis::Bottom);
    const TChartAxis& left = Axis(EChartAxis::Left);
    const TChartAxis& depth = Axis(EChartAxis::Depth);
    const auto line = [&](int x1, int y1, int z1, int x2, int y2, int z2) {
        painter.drawLine(projection_.ToScreen(x1, y1, z1), projection_.ToScreen(x2, y2, z2));
    };
    painter.setPen(zefo::ToQColor(GridColor));
    // Each axis's values run across the two walls that hold it.
    for (const int x : TickPositions(bottom)) {
        line(x, left.IStartPos, depth.IEndPos, x, left.IEndPos, depth.IEndPos);
        line(x, left.IStartPos, depth.IStartPos, x, left.IStartPos, depth.IEndPos);
    }
    for (const int y : TickPositions(left)) {
        line(bottom.IStartPos, y, depth.IEndPos, bottom.IEndPos, y, depth.IEndPos);
        line(bottom.IStartPos, y, depth.IStartPos, bottom.IStartPos, y, depth.IEndPos);
    }
    for (const int z : TickPositions(depth)) {
        line(bottom.IStartPos, left.IStartPos, z, bottom.IEndPos, left.IStartPos, z);
        line(bottom.IStartPos, left.IStartPos, z, bottom.IStartPos, left.IEndPos, z);
    }
}

void TMapChart::Paint3D(QPainter& painter)
{
    // The whole widget is cleared first, because the projected picture covers only part of it.
    painter.fillRect(rect(), zefo::ToQColor(BackColor));
    const TChartAxis& bottom = BottomAxis();
    const TChartAxis& left = LeftAxis();
    const TChartAxis& depth = DepthAxis();
    const auto at = [&](int x, int y, int z) { return projection_.ToScreen(x, y, z); };
    // The back, floor and left walls with their grid.
    painter.setPen(zefo::ToQColor(GridColor));
    painter.setBrush(zefo::ToQColor(WallColor));
    // The three walls are drawn before any series, so cells and points are painted over them.
    painter.drawPolygon(QPolygonF{at(bottom.IStartPos, left.IStartPos, depth.IEndPos),
                                  at(bottom.IEndPos, left.IStartPos, depth.IEndPos),
                                  at(bottom.IEndPos, left.IEndPos, depth.IEndPos),
                                  at(bottom.IStartPos, left.IEndPos, depth.IEndPos)});
    painter.drawPolygon(QPolygonF{at(bottom.IStartPos, left.IStartPos, depth.IStartPos),
                                  at(bottom.IEndPos, left.IStartPos, depth.IStartPos),
                                  at(bottom.IEndPos, left.IStartPos, depth.IEndPos),
                                  at(bottom.IStartPos, left.IStartPos, depth.IEndPos)});
    painter.drawPolygon(QPolygonF{at(bottom.IStartPos, left.IStartPos, depth.IStartPos),
                                  at(bottom.IStartPos, left.IStartPos, depth.IEndPos),
                                  at(bottom.IStartPos, left.IEndPos, depth.IEndPos),
                                  at(bottom.IStartPos, left.IEndPos, depth.IStartPos)});
    if (WallGrid)
        PaintWallGrid(painter);

    painter.setFont(AxisFont());
    // A boxed text is filled first, then outlined in black just inside its box, and the letters
    // are written last so they stay on top.
    const auto write = [&painter](const std::vector<PlacedText>& texts) {
        for (const PlacedText& placed : texts) {
            if (placed.box) {
                // Outlined inside its edges, as the mouse readout's box.
                const QRect box = MarkBox(placed.ink);
                painter.fillRect(box, zefo::ToQColor(*placed.box));
                painter.setPen(Qt::black);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box.adjusted(0, 0, -1, -1));
            }
            painter.setPen(zefo::ToQColor(placed.colour));
            painter.drawText(placed.baseline, placed.text);
        }
    };
    // These are the labels cached by the last fit, not measured again.
    write(fittedAxisLabels_);

    // The canvas lives on the stack of this call; CanvasReset clears canvas_ whenever the call
    // exits, so Canvas() is null outside a paint.
    TMapCanvas3D canvas(painter, projection_);
    canvas_ = &canvas;
    struct CanvasReset {
        TMapCanvas3D*& canvas;
        ~CanvasReset() { canvas = nullptr; }
    } reset{canvas_};

    if (OnBeforeDrawSeries)
        OnBeforeDrawSeries();
    std::vector<Piece> pieces;
    std::vector<Piece> onTop;
    for (const auto& series : series_) {
        if (!series->Active())
            continue;
        // Series painted on top go into a second layer, which is sorted on its own and drawn after
        // every other piece, whatever its depth.
        std::vector<Piece>& into = series->PaintedOnTop ? onTop : pieces;
        // Series that are neither surfaces nor 3D point series add no pieces here.
        if (const auto* surface = dynamic_cast<const TSurfaceSeries*>(series.get()))
            AddSurfacePieces(*this, *surface, into);
        else if (const auto* points = dynamic_cast<const TPoint3DSeries*>(series.get()))
            AddPointPieces(*this, *points, into);
    }
    // Farthest first; pieces of equal depth keep their series order.
    for (std::vector<Piece>* layer : {&pieces, &onTop}) {
        // A stable sort keeps pieces of equal depth in the order they were added, which is series
        // order.
        std::stable_sort(layer->begin(), layer->end(),
                         [](const Piece& a, const Piece& b) { return a.depth > b.depth; });
        for (const Piece& piece : *layer)
            piece.draw(painter);
    }
    painter.setFont(AxisFont());
    // The room-keeping marks also come from the cached fit; other marks are placed anew at each
    // paint.
    write(fittedMarks_);
    // The marks of what is painted on top come last, over the others and
    // where they can, clear of every text written before them.
    std::vector<PlacedText> written = fittedAxisLabels_;
    written.insert(written.end(), fittedMarks_.begin(), fittedMarks_.end());
    for (const bool topLayer : {false, true}) {
        for (const auto& series : series_) {
            if (series->MarksKeepRoom || series->PaintedOnTop != topLayer)
                continue;
            // Marks of the lower layer are placed without regard to other texts; those of the top
            // layer try to stay clear of everything written so far.
            const std::vector<PlacedText> marks = topLayer ? Marks(*series, written) : Marks(*series);
            write(marks);
            written.insert(written.end(), marks.begin(), marks.end());
        }
    }
    // These handlers run after all marks are written, and while the canvas is still set.
    for (const auto& series : series_)
        if (series->Active() && series->OnAfterDrawValues)
            series->OnAfterDrawValues();
    for (const auto& tool : tools_) {
        if (!tool->Active)
            continue;
        // The box; its handler draws the content.
        QColor fill = zefo::ToQColor(tool->BackColor);
        // Transparency is a clamped percentage: 30 gives an alpha of 255 × 70 / 100 = 178.5,
        // rounded to 179.
        fill.setAlpha(static_cast<int>(std::lround(255 * (100 - std::clamp(tool->Transparency, 0, 100)) / 100.0)));
        painter.setPen(QPen(QColor(128, 128, 128)));
        painter.setBrush(fill);
        painter.drawRect(tool->Left, tool->Top, tool->Width, tool->Height);
        if (tool->OnAfterDraw)
            tool->OnAfterDraw();
    }
    // The chart's own handler comes last, after every tool has drawn.
    if (OnAfterDraw)
        OnAfterDraw();
}
