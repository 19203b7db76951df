/*
 * Paints an outlined circle or rounded rectangle in a settable colour and centres a child widget
 * on it.
 */
#include "AdaptationShape.h"

#include <QHBoxLayout>
#include <QPainter>

TAdaptationShape::TAdaptationShape(EForm form, QWidget* parent) : QWidget(parent), form_(form)
{
    auto* centre = new QHBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setAlignment(Qt::AlignCenter);
}

void TAdaptationShape::SetBrushColor(zefo::TColor colour)
{
    // An unchanged colour schedules no repaint.
    if (brush_ == colour)
        return;
    brush_ = colour;
    update();
}

void TAdaptationShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(zefo::ToQColor(brush_));
    painter.setPen(Qt::black);
    // Inset by half a pixel so the one-pixel outline falls on pixel centres instead of being half
    // clipped at the edges.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (form_ == EForm::Circle)
        painter.drawEllipse(area);
    else
        painter.drawRoundedRect(area, 4.0, 4.0);
}
