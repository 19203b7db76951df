/*
 * The check-box kind uses checked value 1.0 and re-initialises on value setters. Every toggle runs
 * OnClickEvent.
 */
#include "QMZefoCheckBox.h"

TQMZefoCheckBox::TQMZefoCheckBox(QWidget* parent)
    : QCheckBox(parent), TQMZefoCheckControl(static_cast<QAbstractButton&>(*this), 1.0, EValueSetters::InitializeAndRedraw)
{
    connect(this, &QAbstractButton::toggled, this, [this](bool) { OnClickEvent(); });
}
