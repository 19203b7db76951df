#include "TColor.h"

#include <QApplication>
#include <QPalette>

namespace zefo {

QColor ToQColor(TColor color)
{
    if ((color & 0xFF000000u) == 0xFF000000u) {
        // The button face is the only system colour the program stores.
        return QApplication::palette().color(QPalette::Button);
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TColor FromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return TColor(rgb.red()) | (TColor(rgb.green()) << 8) | (TColor(rgb.blue()) << 16);
}

} // namespace zefo
