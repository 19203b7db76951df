/*
 * Saves the check state when the box is disabled and shows it again once the box is enabled.
 */
#include "ZmienionyCheckBox.h"

TZmienionyCheckBox::TZmienionyCheckBox(QWidget* parent) : TQMZefoCheckBox(parent) {}

void TZmienionyCheckBox::SetEnabled(bool value)
{
    // Saved only while enabled, so a second SetEnabled(false) cannot overwrite the choice with the
    // unchecked state it shows.
    if (IsEnabledItself())
        rememberedState_ = checkState();
    setEnabled(value);
    ShowState(IsEnabledItself() ? rememberedState_ : Qt::Unchecked);
}

void TZmienionyCheckBox::SetRememberedState(Qt::CheckState state)
{
    rememberedState_ = state;
    if (IsEnabledItself())
        ShowState(state);
}

void TZmienionyCheckBox::ShowState(Qt::CheckState state)
{
    ChangeShownStateQuietly([this, state] { setCheckState(state); });
}
