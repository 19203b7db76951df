/*
 * Keeps the user's check state aside while the box is disabled and shown unchecked.
 */
#include "ZmienionyCheckBox.h"

TZmienionyCheckBox::TZmienionyCheckBox(QWidget* parent) : TQMZefoCheckBox(parent) {}

void TZmienionyCheckBox::SetEnabled(bool value)
{
    // Only an enabled box shows the real state.
    if (isEnabled())
        rememberedState_ = checkState();
    setEnabled(value);
    setCheckState(isEnabled() ? rememberedState_ : Qt::Unchecked);
}

void TZmienionyCheckBox::SetRememberedState(Qt::CheckState state)
{
    rememberedState_ = state;
    if (isEnabled())
        setCheckState(state);
}
