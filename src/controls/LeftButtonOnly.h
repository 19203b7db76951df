#pragma once

class QWidget;

namespace zefo::controls {

// A list, a grid or a track bar answers the left mouse button alone, as the
// original's did: Qt's item views also select with the right and middle
// buttons, and its sliders jump to where the middle button presses. Those
// buttons change nothing in the control; a context menu still opens.
void TakeLeftButtonOnly(QWidget& control);

} // namespace zefo::controls
