#pragma once

class QWidget;

namespace zefo {

// Hides a part of a page (a frame among others in one panel). Qt remembers,
// in every widget up to the window, the control that last held the keys
// there, and a tab page gives them back to it when the page returns, whether
// or not that control is on show then. A control in a part hidden meanwhile
// would take keys the fitter cannot see act, so the part leaves that memory
// as it goes. A control of the part that holds the keys now loses them as Qt
// hides it: to the next control on show.
void HidePart(QWidget& part);

} // namespace zefo
