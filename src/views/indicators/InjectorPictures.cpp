/*
 * Paints the injector icons on a transparent 17 by 24 pixmap. Each icon has a connector, a rounded
 * coil body and a tapered nozzle, all filled with the state's colour, plus two lighter bands
 * across the body.
 */
#include "InjectorPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace zefo {

namespace {

constexpr int kWidth = 17;
constexpr int kHeight = 24;

QColor BodyColour(EInjectorPicture which)
{
    switch (which) {
    case EInjectorPicture::Active:
        return QColor(0, 160, 0);
    case EInjectorPicture::Inactive:
        return QColor(200, 215, 200);
    case EInjectorPicture::Heated:
        return QColor(220, 0, 0);
    case EInjectorPicture::PressureRelease:
        return QColor(0, 0, 230);
    }
    // Reached only for a value outside the enum, which gives an invalid QColor.
    return {};
}

} // namespace

QPixmap InjectorPicture(EInjectorPicture which)
{
    QPixmap picture(kWidth, kHeight);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor body = BodyColour(which);
    // The Inactive fill is already pale, so it gets a fixed grey-green outline rather than a
    // darker copy of itself.
    const QColor outline = which == EInjectorPicture::Inactive ? QColor(150, 160, 150) : body.darker(160);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(body);
    // Connector on top, the coil body, then the nozzle.
    painter.drawRect(QRectF(5.5, 0.5, 6, 4));
    painter.drawRoundedRect(QRectF(1.5, 4.5, 14, 12), 2, 2);
    QPainterPath nozzle;
    nozzle.moveTo(4.5, 16.5);
    nozzle.lineTo(12.5, 16.5);
    nozzle.lineTo(9.5, 23.5);
    nozzle.lineTo(7.5, 23.5);
    nozzle.closeSubpath();
    painter.drawPath(nozzle);
    painter.setPen(QPen(body.lighter(150), 1));
    painter.drawLine(QPointF(4, 8), QPointF(13, 8));
    painter.drawLine(QPointF(4, 12), QPointF(13, 12));
    return picture;
}

} // namespace zefo
