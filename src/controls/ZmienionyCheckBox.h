#pragma once

#include "QMZefoCheckBox.h"

// A data-bound check box that shows itself unchecked while disabled and its
// remembered state again once enabled, so a box whose gauge cannot be used
// looks switched off without losing the user's choice.
//
// Enabling and disabling are no clicks: the shown state changes without
// click handling and without a write of the parameter. What counts is the
// box's own enabled flag, so a parent disabled for a while (the main window
// during a port search) neither loses nor replaces the user's choice.
class TZmienionyCheckBox : public TQMZefoCheckBox {
    Q_OBJECT

public:
    explicit TZmienionyCheckBox(QWidget* parent = nullptr);

    // Keeps the shown state while enabled; Qt's setEnabled does not remember.
    virtual void SetEnabled(bool value);
    virtual Qt::CheckState GetRememberedState() const { return rememberedState_; }
    // Shown at once when the box is enabled.
    virtual void SetRememberedState(Qt::CheckState state);

private:
    // The box's own flag, whatever its parents are.
    bool IsEnabledItself() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void ShowState(Qt::CheckState state);

    Qt::CheckState rememberedState_ = Qt::Unchecked;
};
