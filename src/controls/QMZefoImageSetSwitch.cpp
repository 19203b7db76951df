/*
 * Each setter redraws at once. A click runs OnClickVZ, then lets vzOnValueSet veto it or change
 * vzValue, and only then writes vzValue.
 */
#include "QMZefoImageSetSwitch.h"

TQMZefoImageSetSwitch::TQMZefoImageSetSwitch(QWidget* parent)
    : TQMZefoImageControl(parent), vzOnValueSet(binding_.vzOnValueSet)
{
}

void TQMZefoImageSetSwitch::Przerysuj()
{
    if (binding_.IsBound())
        ShowPicture(binding_.Read() == value_ ? equal_ : notEqual_);
    else if (GetVirtualZefoSource() != nullptr)
        ShowPicture(notEqual_);
}

void TQMZefoImageSetSwitch::OnClickEvent()
{
    if (OnClickVZ)
        OnClickVZ(this);
    // allowChange starts true, so with no vzOnValueSet handler the click goes on to the write.
    bool allowChange = true;
    if (vzOnValueSet)
        vzOnValueSet(allowChange, value_);
    // A vetoed click redraws so the picture shows the parameter's state again.
    if (!allowChange)
        Przerysuj();
    else if (setValueOnClick_)
        binding_.Write(value_);
}

void TQMZefoImageSetSwitch::SetValue(double value)
{
    value_ = value;
    Przerysuj();
}

void TQMZefoImageSetSwitch::SetPictureWhenEqualValue(const QPixmap& picture)
{
    equal_ = picture;
    Przerysuj();
}

void TQMZefoImageSetSwitch::SetPictureWhenNotEqualValue(const QPixmap& picture)
{
    notEqual_ = picture;
    Przerysuj();
}
