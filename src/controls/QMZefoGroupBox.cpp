/*
 * The group-box kind stores its parameter number here; every new number re-runs Initialize.
 */
#include "QMZefoGroupBox.h"

TQMZefoGroupBox::TQMZefoGroupBox(QWidget* parent)
    : QGroupBox(parent), TQMZefoPresenceControl(static_cast<QWidget&>(*this), static_cast<QObject&>(*this))
{
}

void TQMZefoGroupBox::SetParameterNumber(std::uint32_t number)
{
    number_ = number;
    Initialize();
}
