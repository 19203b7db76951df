/*
 * Paints a centred circle sized to the widget's shorter side; each colour setter schedules a
 * repaint only when the colour really changes.
 */
#include "KoloShape.h"

#include <QPainter>

#include <algorithm>

TKoloShape::TKoloShape(QWidget* parent) : QWidget(parent) {}

void TKoloShape::SetBrushColor(zefo::TColor colour)
{
    if (colour == brush_)
        return;
    brush_ = colour;
    update();
}

void TKoloShape::SetPenColor(zefo::TColor colour)
{
    if (colour == pen_)
        return;
    pen_ = colour;
    update();
}

void TKoloShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(zefo::ToQColor(pen_), 1));
    painter.setBrush(zefo::ToQColor(brush_));
    // Two pixels less than the shorter side leaves room for the 1-pixel pen; a 40×30 widget gets a
    // side of 28, placed at (6, 1).
    const int side = std::min(width(), height()) - 2;
    painter.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
}
