#pragma once

#include "QMZefoCheckBox.h"

// A data-bound check box that shows itself unchecked while disabled and its
// remembered state again once enabled, so a box whose gauge cannot be used
// looks switched off without losing the user's choice.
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
    Qt::CheckState rememberedState_ = Qt::Unchecked;
};
