/*
 * Reads the bound value, converts it to the user's units, scales it and formats it with the
 * pattern and the widget's locale. writtenText_ records what was written, so a locale change
 * redraws only text the label wrote itself.
 */
#include "QMZefoLabelValue.h"

#include "NumberFormats.h"

#include <QEvent>

TQMZefoLabelValue::TQMZefoLabelValue(QWidget* parent)
    : QLabel(parent), TQMZefoScalarControl(static_cast<QWidget&>(*this))
{
    // SetFloatFormat redraws at once; unbound, the label shows 0.0 in that format.
    SetFloatFormat("0.00;-0.00;0.00");
}

void TQMZefoLabelValue::Initialize()
{
    // Units are copied only when the bind succeeds; otherwise the earlier units stay.
    if (binding_.Bind(BoundController()))
        units_ = binding_.Handler()->GetUnits();
    TranslateHint();
}

void TQMZefoLabelValue::Przerysuj()
{
    if (binding_.IsBound())
        shownValue_ = units_.convertToGuiUserValue(binding_.Read());
    ShowValue();
}

void TQMZefoLabelValue::ShowValue()
{
    // With scale 0.001 and value 2500, the pattern formats 2.5.
    writtenText_ = zefo::FormatFloatPattern(shownValue_ * shownScale_, floatFormat_, locale());
    setText(writtenText_);
}

bool TQMZefoLabelValue::event(QEvent* event)
{
    // A text the code set in place of the value is the code's to keep.
    if (event->type() == QEvent::LocaleChange && text() == writtenText_)
        ShowValue();
    return QLabel::event(event);
}

void TQMZefoLabelValue::SetFloatFormat(const QString& format)
{
    floatFormat_ = format;
    Przerysuj();
}

void TQMZefoLabelValue::SetShownScale(double scale)
{
    shownScale_ = scale;
    Przerysuj();
}
