#pragma once

class QDialog;
class QPushButton;

namespace zefo::controls {

// Enter typed into a dialog's box presses `defaultButton`, and nothing where
// the dialog has none: Qt would make the first of its buttons the default when
// the dialog shows, so that Enter in a box pressed that button. A button with
// the focus still takes Enter itself.
void LeaveEnterToDefaultButton(QDialog& dialog, QPushButton* defaultButton = nullptr);

// Escape leaves a dialog that has no button to cancel it open: Qt would close
// it. A control that takes Escape itself still does.
void KeepOpenOnEscape(QDialog& dialog);

} // namespace zefo::controls
