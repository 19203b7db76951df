#pragma once

class QWidget;

namespace zefo::controls {

// A window that opens gives the keys to no command button. Qt hands them to
// the first control of the window's focus chain, which may be a button that
// Space or Enter would then press without the fitter having chosen it: the
// window gives them to its first control that is not a push or tool button
// instead, or keeps them itself when it has none. A control the fitter gave
// the keys to before the window last closed gets them back, unless it is a
// command button.
void OpenWithTheKeysOffCommandButtons(QWidget& window);

} // namespace zefo::controls
