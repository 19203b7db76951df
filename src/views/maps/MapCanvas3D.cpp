/*
 * Wraps a QPainter for the map chart's 3D paint handlers. Each drawing call first copies the
 * public Pen, Brush or Font state onto the painter and then draws. Box coordinates pass through
 * the projection's ToScreen. MoveTo and LineTo keep their own pen position in widget pixels.
 */
#include "MapCanvas3D.h"

#include "MapProjection.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>

TMapCanvas3D::TMapCanvas3D(QPainter& painter, const TMapProjection& projection)
    : painter_(painter), projection_(projection)
{
}

void TMapCanvas3D::ApplyPen()
{
    // A hidden pen sets Qt::NoPen, so outlines vanish while ApplyBrush can still fill.
    if (!Pen.visible) {
        painter_.setPen(Qt::NoPen);
        return;
    }
    QPen pen(zefo::ToQColor(Pen.colour));
    pen.setWidth(Pen.width);
    painter_.setPen(pen);
}

void TMapCanvas3D::ApplyBrush()
{
    switch (Brush.style) {
    case EBrushStyle::Clear:
        painter_.setBrush(Qt::NoBrush);
        break;
    case EBrushStyle::DiagonalCross:
        painter_.setBrush(QBrush(zefo::ToQColor(Brush.colour), Qt::DiagCrossPattern));
        break;
    case EBrushStyle::Solid:
        painter_.setBrush(QBrush(zefo::ToQColor(Brush.colour)));
        break;
    }
}

void TMapCanvas3D::ApplyFont()
{
    QFont font = painter_.font();
    // A size of 0 or less is drawn at 1 point.
    font.setPointSize(Font.size > 0 ? Font.size : 1);
    painter_.setFont(font);
    // Text colour is carried by the pen, so every line call reapplies Pen before it draws.
    painter_.setPen(zefo::ToQColor(Font.colour));
}

void TMapCanvas3D::RectangleY(int left, int top, int right, int z0, int z1)
{
    ApplyPen();
    ApplyBrush();
    // The corners go around the rectangle at the constant height `top`, so the polygon closes
    // without crossing itself.
    const QPolygonF corners{projection_.ToScreen(left, top, z0), projection_.ToScreen(right, top, z0),
                            projection_.ToScreen(right, top, z1), projection_.ToScreen(left, top, z1)};
    painter_.drawPolygon(corners);
}

void TMapCanvas3D::HorizLine3D(int left, int right, int y, int z)
{
    ApplyPen();
    painter_.drawLine(projection_.ToScreen(left, y, z), projection_.ToScreen(right, y, z));
}

void TMapCanvas3D::VertLine3D(int x, int top, int bottom, int z)
{
    ApplyPen();
    painter_.drawLine(projection_.ToScreen(x, top, z), projection_.ToScreen(x, bottom, z));
}

void TMapCanvas3D::ZLine3D(int x, int y, int z0, int z1)
{
    ApplyPen();
    painter_.drawLine(projection_.ToScreen(x, y, z0), projection_.ToScreen(x, y, z1));
}

void TMapCanvas3D::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

void TMapCanvas3D::LineTo(int x, int y)
{
    ApplyPen();
    painter_.drawLine(penX_, penY_, x, y);
    // LineTo moves the pen to its end, so successive LineTo calls draw a connected polyline.
    MoveTo(x, y);
}

void TMapCanvas3D::Rectangle(const QRect& box)
{
    ApplyPen();
    ApplyBrush();
    // A one-pixel outline is drawn on the right of and below the rectangle's
    // own edges; one pixel less keeps it inside the box.
    painter_.drawRect(box.adjusted(0, 0, -1, -1));
}

void TMapCanvas3D::TextOut(int x, int y, const QString& text)
{
    ApplyFont();
    const QFontMetrics metrics(painter_.font());
    // `y` is the top of the text, but drawText takes the baseline. With an ascent of 11 and y 20,
    // the text sits on 31.
    painter_.drawText(x, y + metrics.ascent(), text);
}

int TMapCanvas3D::TextWidth(const QString& text) const
{
    QFont font = painter_.font();
    // Uses the same size rule as ApplyFont without changing the painter, so it works from a const
    // canvas.
    font.setPointSize(Font.size > 0 ? Font.size : 1);
    return QFontMetrics(font).horizontalAdvance(text);
}
