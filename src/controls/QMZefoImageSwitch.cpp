/*
 * Shows one of two pictures by the bound parameter's value, and on a click offers the other value
 * through the binding; each setter stores and redraws.
 */
#include "QMZefoImageSwitch.h"

TQMZefoImageSwitch::TQMZefoImageSwitch(QWidget* parent)
    : TQMZefoImageControl(parent), vzOnValueSet(binding_.vzOnValueSet)
{
}

void TQMZefoImageSwitch::Przerysuj()
{
    if (binding_.IsBound())
        parameterValue_ = binding_.Read();
    // Both tests run, so when value1 equals value2 the second picture wins. Unbound, the value
    // compared is the one last read, or 0.0 before any read.
    if (parameterValue_ == value1_)
        ShowPicture(picture1_);
    if (parameterValue_ == value2_)
        ShowPicture(picture2_);
}

void TQMZefoImageSwitch::OnClickEvent()
{
    if (OnClickVZ)
        OnClickVZ(this);
    // Unbound, the current value counts as 0.0: with value1 0 and value2 1, a click offers 1.
    const double current = binding_.IsBound() ? binding_.Read() : 0.0;
    // A value equal to neither has no other state to go to: the switch
    // moves to its first one.
    const double next = current == value1_ ? value2_ : value1_;
    // A refused offer redraws so the picture follows the parameter again.
    if (!binding_.Offer(next))
        Przerysuj();
}

void TQMZefoImageSwitch::SetValue1(double value)
{
    value1_ = value;
    Przerysuj();
}

void TQMZefoImageSwitch::SetValue2(double value)
{
    value2_ = value;
    Przerysuj();
}

void TQMZefoImageSwitch::SetValue1Picture(const QPixmap& picture)
{
    picture1_ = picture;
    Przerysuj();
}

void TQMZefoImageSwitch::SetValue2Picture(const QPixmap& picture)
{
    picture2_ = picture;
    Przerysuj();
}
