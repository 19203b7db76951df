#include "WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zefo {

namespace {

// The start of a span of `length` on [areaStart, areaStart + areaLength): kept
// while it fits, moved in past either end, at the area's start when longer.
int FitSpan(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

QRect FitOnto(const QRect& place, const QRect& area)
{
    if (area.isEmpty())
        return place;
    const int width = std::min(place.width(), area.width());
    const int height = std::min(place.height(), area.height());
    return {FitSpan(place.left(), place.width(), area.left(), area.width()),
            FitSpan(place.top(), place.height(), area.top(), area.height()), width, height};
}

QRect CentredOn(QSize size, const QRect& area)
{
    QRect place(QPoint(), size);
    place.moveCenter(area.center());
    return FitOnto(place, area);
}

QScreen* ScreenOf(const QWidget& window)
{
    if (QScreen* under = QGuiApplication::screenAt(window.frameGeometry().center()))
        return under;
    return window.screen();
}

void CentreOnScreen(QWidget& window)
{
    const QWidget* owner = window.parentWidget();
    const QScreen* screen = ScreenOf(owner ? *owner->window() : window);
    if (!screen)
        return;
    // A top-level window is moved by its frame.
    window.move(CentredOn(window.frameGeometry().size(), screen->availableGeometry()).topLeft());
}

void KeepOnScreen(QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        return;
    const QRect fitted = FitOnto(frame, screen->availableGeometry());
    if (fitted == frame)
        return;
    // The frame's decorations stay as they are: the client area takes the change in size.
    if (fitted.size() != frame.size())
        window.resize(window.size() - (frame.size() - fitted.size()));
    window.move(fitted.topLeft());
}

} // namespace zefo
