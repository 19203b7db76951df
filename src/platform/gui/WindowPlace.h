#pragma once

#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace zefo {

// Where a window saved at `place` (its frame, in screen coordinates) goes on
// `area` (a screen's available geometry). A place wholly on the area stays as
// it is. A place past an edge is moved in by as little as brings it onto the
// area. A window wider or taller than the area is cut to the area's width or
// height and starts at its left or top edge, so that its title and its
// controls from the top left on are reachable.
QRect FitOnto(const QRect& place, const QRect& area);

// Where a window whose frame is of `size` stands in the middle of `area` (a
// screen's available geometry): as far from the left edge as from the right
// and from the top as from the bottom, to a pixel. A window larger than the
// area starts at its left or top edge, as FitOnto places it.
QRect CentredOn(QSize size, const QRect& area);

// The screen a top-level window stands on: the one under the middle of its
// frame, or else the one it was made on.
QScreen* ScreenOf(const QWidget& window);

// Moves a top-level window to the middle of the available geometry of the
// screen its owner's window stands on, or of its own screen when it has no
// owner: a dialog opens where the fitter has moved the main window, on
// whichever monitor that is.
void CentreOnScreen(QWidget& window);

// A top-level window restored to a saved place on a screen smaller than the
// one it was saved on (or on a screen that is gone) is brought onto the
// available geometry of the screen it stands on, or else of its own screen:
// its frame is fitted with FitOnto, its client area follows.
void KeepOnScreen(QWidget& window);

} // namespace zefo
