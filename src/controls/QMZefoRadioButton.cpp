/*
 * Connects a radio button to the shared check-control logic.
 */
#include "QMZefoRadioButton.h"

TQMZefoRadioButton::TQMZefoRadioButton(QWidget* parent)
    : QRadioButton(parent), TQMZefoCheckControl(static_cast<QAbstractButton&>(*this), 0.0, EValueSetters::RedrawOnly)
{
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        // Buttons the group unchecks write nothing.
        if (checked)
            OnClickEvent();
    });
}

void TQMZefoRadioButton::SetCheckedState(bool checked)
{
    if (checked || !isChecked()) {
        setChecked(checked);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted
    // meanwhile.
    const bool exclusive = autoExclusive();
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}
