/*
 * Paints one 22 by 9 rounded segment with an outline darker than its fill.
 */
#include "LedPictures.h"

#include <QPainter>

namespace zefo {

QPixmap LedPicture(ELedPicture which)
{
    constexpr int kWidth = 22;
    constexpr int kHeight = 9;
    QPixmap picture(kWidth, kHeight);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dark, and any other value, keeps this near-black fill. Reserve is red and Level is green.
    QColor colour(40, 40, 40);
    if (which == ELedPicture::Reserve)
        colour = QColor(255, 30, 30);
    else if (which == ELedPicture::Level)
        colour = QColor(30, 230, 30);
    painter.setPen(QPen(colour.darker(150), 1));
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1), 3, 3);
    return picture;
}

} // namespace zefo
