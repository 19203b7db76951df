#include "QMZefoLabelValue.h"

#include "NumberFormats.h"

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
    setText(zefo::FormatFloatPattern(shownValue_, floatFormat_));
}

void TQMZefoLabelValue::SetFloatFormat(const QString& format)
{
    floatFormat_ = format;
    Przerysuj();
}
