#include "QMZefoLabelValue.h"

#include "NumberFormats.h"

#include <QEvent>

TQMZefoLabelValue::TQMZefoLabelValue(QWidget* parent)
    : QLabel(parent), TQMZefoScalarControl(static_cast<QWidget&>(*this))
{
    SetFloatFormat("0.00;-0.00;0.00");
}

void TQMZefoLabelValue::Initialize()
{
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
    setText(zefo::FormatFloatPattern(shownValue_ * shownScale_, floatFormat_, locale()));
}

bool TQMZefoLabelValue::event(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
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
