#pragma once

#include "QMZefoScalarControl.h"

#include <QScopedValueRollback>

class QAbstractButton;

// What the check box and the radio button share: a checked state mapped to
// two parameter values. A redraw sets the state from the parameter without
// writing; a change of the state by the user (or by code) offers the value
// of the new state through vzOnValueSet and writes it, or, vetoed, puts the
// state back from the parameter at once.
class TQMZefoCheckControl : public TQMZefoScalarControl {
public:
    TQMZefoNotifyEvent OnClickVZ;
    TQMZefoValueSetEvent& vzOnValueSet;

    // Fetches the parameter; translates caption and hint.
    void Initialize() override;
    // Takes the parameter's value when bound; checks the control when it
    // equals vzCheckedValue, then unchecks it when it equals
    // vzUnCheckedValue; any other value leaves the state as it is.
    void Przerysuj() override;
    // The click handling, run after every change of the checked state that
    // the kind answers.
    void OnClickEvent();

    // vzParameterValue: the value of the last redraw; SetValue writes into
    // the parameter (nothing while unbound) and shows on its next change.
    double GetParameterValue() const { return parameterValue_; }
    void SetValue(double value) { binding_.Write(value); }

    void SetCheckedValue(double value);
    double GetCheckedValue() const { return checkedValue_; }
    void SetUnCheckedValue(double value);
    double GetUnCheckedValue() const { return unCheckedValue_; }

    using TQMZefoBoundControl::GetCaptionTranslate;
    using TQMZefoBoundControl::SetCaptionTranslate;

protected:
    // A new value of vzCheckedValue or vzUnCheckedValue re-initialises first
    // or only redraws.
    enum class EValueSetters { InitializeAndRedraw, RedrawOnly };
    TQMZefoCheckControl(QAbstractButton& button, double checkedValue, EValueSetters valueSetters);

    virtual void SetCheckedState(bool checked);
    // Runs a change of the shown state that is no user's choice: like a
    // redraw it fires no click handling and writes nothing.
    template <typename Change>
    void ChangeShownStateQuietly(Change&& change)
    {
        const QScopedValueRollback<bool> quiet(redrawing_, true);
        change();
    }

    QAbstractButton& button_;

private:
    void AfterValueSetter();

    double parameterValue_ = 0.0;
    double checkedValue_;
    double unCheckedValue_ = 0.0;
    bool redrawing_ = false;
    EValueSetters valueSetters_;
};
