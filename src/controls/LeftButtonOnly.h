#pragma once

class QComboBox;
class QWidget;

namespace zefo::controls {

// A list, a grid or a track bar answers the left mouse button alone, as the
// original's did: Qt's item views also select with the right and middle
// buttons, and its sliders jump to where the middle button presses. Those
// buttons change nothing in the control; a context menu still opens. A
// control that takes the left button alone already is left as it is.
void TakeLeftButtonOnly(QWidget& control);

// The open list of a drop-down box picks a name with the left button alone:
// Qt's list also picks with the right and middle buttons. Qt makes the list
// when it is first asked for, so a box made in numbers may call this as its
// list first opens.
void TakeLeftButtonOnlyInList(QComboBox& box);

} // namespace zefo::controls
