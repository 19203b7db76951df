#pragma once

#include <QSize>
#include <Qt>

class QWidget;

namespace zefo {

// The flags of a window with a fixed border: its window type and its
// stay-on-top hint as given, a title bar whose only button is the system
// menu's close button, and the hint that tells Windows not to offer a resize.
Qt::WindowFlags FixedBorderFlags(Qt::WindowFlags flags);

// Gives a top-level window a fixed border that no window manager lets the
// fitter drag: its flags become FixedBorderFlags and its minimum and maximum
// size become one size, the size its layout asks for, never less than
// `designSize`, and as high as its word-wrapped texts need at that width. A window without a layout keeps the size it has been given.
// The size is taken again before every showing and whenever the content asks
// for another size, so new texts after a language change still fit, also in
// a window that stays open meanwhile.
// Call it once the window's layout is set up; the window is not shown yet.
void GiveFixedBorder(QWidget& window, QSize designSize = QSize());

} // namespace zefo
