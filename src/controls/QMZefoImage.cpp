/*
 * The image kind redraws from the parameter value against the threshold. Every setter redraws at
 * once.
 */
#include "QMZefoImage.h"

TQMZefoImage::TQMZefoImage(QWidget* parent)
    : TQMZefoImageControl(parent)
{
}

void TQMZefoImage::Przerysuj()
{
    if (binding_.IsBound())
        parameterValue_ = binding_.Read();
    // A value equal to the threshold counts as above. With vzSwitchValue 5, the value 5.0 shows
    // the above-picture and 4.9 shows the below-picture.
    ShowPicture(parameterValue_ >= switchValue_ ? above_ : below_);
}

void TQMZefoImage::SetSwitchValue(double value)
{
    switchValue_ = value;
    Przerysuj();
}

void TQMZefoImage::SetAbovePicture(const QPixmap& picture)
{
    above_ = picture;
    Przerysuj();
}

void TQMZefoImage::SetBelowPicture(const QPixmap& picture)
{
    below_ = picture;
    Przerysuj();
}
