/*
 * Implements the binding setters, change polling and hint translation that scalar-parameter
 * controls share; each stored setting rebinds, then redraws.
 */
#include "QMZefoScalarControl.h"

#include <QWidget>

TQMZefoScalarControl::TQMZefoScalarControl(QWidget& widget, ENegativeNumbers negatives)
    : widget_(widget), negatives_(negatives)
{
}

void TQMZefoScalarControl::SetParameterNumber(std::int32_t number)
{
    // With Ignored, a negative value leaves the old binding untouched and causes no rebind.
    if (number < 0 && negatives_ == ENegativeNumbers::Ignored)
        return;
    binding_.ParameterNumber = number;
    Initialize();
    Przerysuj();
}

void TQMZefoScalarControl::SetParameterScalarIndex(std::int32_t index)
{
    if (index < 0 && negatives_ == ENegativeNumbers::Ignored)
        return;
    binding_.ScalarIndex = index;
    Initialize();
    Przerysuj();
}

void TQMZefoScalarControl::Process()
{
    if (binding_.IsChanged())
        Przerysuj();
}

bool TQMZefoScalarControl::BindAndTranslateHint()
{
    // The hint is translated even when binding fails.
    const bool bound = binding_.Bind(BoundController());
    TranslateHint();
    return bound;
}

void TQMZefoScalarControl::TranslateHint()
{
    // With no translation, the existing tooltip stays.
    if (auto hint = TranslateKey(GetHintTranslate()))
        widget_.setToolTip(*hint);
}
