#pragma once

class QWidget;

namespace zefo::controls {

// A window that opens gives the keys to no control that a key acts through
// (KeysAct). Qt hands them to the first control of the window's focus chain,
// which may be a button, a box or an edit that Space, Enter or an arrow would
// then press, tick, step or type into without the fitter having aimed at it:
// the window gives them to its first control that only moves or looks
// instead, or keeps them itself when it has none. A control the fitter gave
// the keys to before the window last closed gets them back, unless keys act
// through it.
void OpenWithTheKeysWhereNoKeyActs(QWidget& window);

// Shows a window the fitter did not ask for, leaving the keys in the window
// he works in: the window is shown without being made the active one, and
// where the window system makes it active all the same, the window that was
// active is made so again, with the control that held the keys in it.
void ShowLeavingTheKeysWhereTheyAre(QWidget& window);

} // namespace zefo::controls
