#pragma once

#include <QRect>

class QWidget;

namespace zefo {

// Where a window saved at `place` (its frame, in screen coordinates) goes on
// `area` (a screen's available geometry). A place wholly on the area stays as
// it is. A place past an edge is moved in by as little as brings it onto the
// area. A window wider or taller than the area is cut to the area's width or
// height and starts at its left or top edge, so that its title and its
// controls from the top left on are reachable.
QRect FitOnto(const QRect& place, const QRect& area);

// A top-level window restored to a saved place on a screen smaller than the
// one it was saved on (or on a screen that is gone) is brought onto the
// available geometry of the screen it stands on, or else of its own screen:
// its frame is fitted with FitOnto, its client area follows.
void KeepOnScreen(QWidget& window);

} // namespace zefo
