#pragma once

class QWidget;

namespace zefo::controls {

// A control that changes a setting takes the mouse wheel only while it has
// the focus: a wheel turned over it otherwise goes on to the page under it,
// which scrolls, and the wheel never gives it the focus. Scrolling a page
// past a spin edit or a combo box thus changes nothing and writes nothing.
// With the focus a notch steps it as one arrow key does.
void TakeWheelOnlyWithFocus(QWidget& control);

} // namespace zefo::controls
