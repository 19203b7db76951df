/*
 * Ties a button's checked state to two parameter values. Przerysuj sets the state from the
 * parameter while redrawing_ is raised. OnClickEvent ignores toggles made during a redraw. For the
 * user's own toggles, it offers the matching value and redraws when the offer is vetoed.
 */
#include "QMZefoCheckControl.h"

#include <QAbstractButton>
#include <QScopedValueRollback>

TQMZefoCheckControl::TQMZefoCheckControl(QAbstractButton& button, double checkedValue, EValueSetters valueSetters)
    : TQMZefoScalarControl(button), vzOnValueSet(binding_.vzOnValueSet), button_(button), checkedValue_(checkedValue),
      valueSetters_(valueSetters)
{
}

void TQMZefoCheckControl::Initialize()
{
    binding_.Bind(BoundController());
    if (auto caption = TranslateKey(GetCaptionTranslate()))
        button_.setText(*caption);
    TranslateHint();
}

void TQMZefoCheckControl::Przerysuj()
{
    // The rollback keeps redrawing_ set until the end of the redraw, so the toggled signal that
    // setChecked emits returns early in OnClickEvent and nothing is written back.
    const QScopedValueRollback<bool> redrawing(redrawing_, true);
    if (binding_.IsBound())
        parameterValue_ = binding_.Read();
    // When both values are equal, both tests match and the control ends unchecked.
    if (parameterValue_ == checkedValue_)
        SetCheckedState(true);
    if (parameterValue_ == unCheckedValue_)
        SetCheckedState(false);
}

void TQMZefoCheckControl::SetCheckedState(bool checked) { button_.setChecked(checked); }

void TQMZefoCheckControl::OnClickEvent()
{
    if (redrawing_)
        return;
    if (OnClickVZ)
        OnClickVZ(&button_);
    // The state has already changed when this runs, so isChecked gives the new state.
    const double value = button_.isChecked() ? checkedValue_ : unCheckedValue_;
    if (!binding_.Offer(value))
        Przerysuj();
}

void TQMZefoCheckControl::SetCheckedValue(double value)
{
    checkedValue_ = value;
    AfterValueSetter();
}

void TQMZefoCheckControl::SetUnCheckedValue(double value)
{
    unCheckedValue_ = value;
    AfterValueSetter();
}

void TQMZefoCheckControl::AfterValueSetter()
{
    if (valueSetters_ == EValueSetters::InitializeAndRedraw)
        Initialize();
    Przerysuj();
}
