/*
 * Makes a click step a tristate box through unchecked, checked and partially checked, then back to
 * unchecked.
 */
#include "KolumnaCheckBox.h"

TKolumnaCheckBox::TKolumnaCheckBox(QWidget* parent) : TQMZefoCheckBox(parent)
{
    // Without tristate, PartiallyChecked could not be set.
    setTristate(true);
}

void TKolumnaCheckBox::nextCheckState()
{
    switch (checkState()) {
    case Qt::Unchecked:
        setCheckState(Qt::Checked);
        break;
    case Qt::Checked:
        setCheckState(Qt::PartiallyChecked);
        break;
    case Qt::PartiallyChecked:
        setCheckState(Qt::Unchecked);
        break;
    }
}
