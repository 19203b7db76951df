#pragma once

#include "QMZefoScalarControl.h"

#include "NumberSpinBox.h"

#include <utility>

// A numeric spin edit on one element of a scalar parameter, in the user's
// units. Every key, button and redraw re-derives the text from the
// parameter: a key first shows the parameter's value and writes it back
// (Enter, Home, End, Page Up and Page Down write their own value before
// that), the up and down buttons write the edit's stepped value or step the
// parameter by its own step. It has no vzOnValueSet.
//
// The edit's range is MinValue to MaxValue, in the parameter's units, as the
// controller's limits are: in the user's units the edit holds what they
// convert to. Equal values mean no range.
class TQMZefoRXSpinEdit : public TNumberSpinBox, public TQMZefoScalarControl {
    Q_OBJECT
    Q_PROPERTY(QString vzHintTranslate READ GetHintTranslate WRITE SetHintTranslate)
    Q_PROPERTY(int vzParameterNumber READ GetParameterNumber WRITE SetParameterNumber)
    Q_PROPERTY(int vzParameterScalarIndex READ GetParameterScalarIndex WRITE SetParameterScalarIndex)
    Q_PROPERTY(bool vzIncrementByZefo READ GetIncrementByZefo WRITE SetIncrementByZefo)
    Q_PROPERTY(double vzPageUpDownIncrement READ GetPageUpDownIncrement WRITE SetPageUpDownIncrement)
    Q_PROPERTY(double MinValue READ GetMinValue WRITE SetMinValue)
    Q_PROPERTY(double MaxValue READ GetMaxValue WRITE SetMaxValue)
    Q_PROPERTY(double Increment READ GetIncrement WRITE SetIncrement)
    Q_PROPERTY(int Decimal READ GetDecimal WRITE SetDecimal)
    Q_PROPERTY(bool EditorEnabled READ GetEditorEnabled WRITE SetEditorEnabled)
    Q_PROPERTY(bool ArrowKeys READ GetArrowKeys WRITE SetArrowKeys)

public:
    enum class EValueType { Integer, Float };

    TQMZefoNotifyEvent OnKeyDownVZ;
    TQMZefoNotifyEvent OnTopClickVZ;
    TQMZefoNotifyEvent OnBottomClickVZ;

    explicit TQMZefoRXSpinEdit(QWidget* parent = nullptr);

    EQMZefoKind GetKind() const override { return EQMZefoKind::RXSpinEdit; }
    // Fetches the parameter and copies its units; translates the hint.
    void Initialize() override;
    // Nothing while unbound; else shows the parameter's value, held to the
    // edit's range when it has one, in the user's units.
    void Przerysuj() override;

    // Writes a number given in the user's units into the parameter (nothing
    // while unbound); no redraw.
    void SetValue(double userValue);

    // The key, up-button and down-button handling.
    void OnKeyDownEvent(int key);
    void OnTopClickEvent();
    void OnBottomClickEvent();

    // Negative numbers and indexes are stored too (they bind nothing).
    // Both, and vzIncrementByZefo, re-run Initialize and Przerysuj.
    void SetIncrementByZefo(bool byZefo);
    bool GetIncrementByZefo() const { return incrementByZefo_; }
    // Only stored.
    void SetPageUpDownIncrement(double steps) { pageUpDownIncrement_ = steps; }
    double GetPageUpDownIncrement() const { return pageUpDownIncrement_; }
    // Stores it, re-runs Initialize and redraws.
    void SetLangTranslator(TQMZefoLangTranslator* translator) override;

    // The edit's own properties.
    // The number shown, read from the text; a text that is not a number
    // reads as the lowest of the range; held to the range.
    double GetValue() const;
    void SetShownValue(double value);
    void SetMinValue(double value);
    double GetMinValue() const { return minValue_; }
    void SetMaxValue(double value);
    double GetMaxValue() const { return maxValue_; }
    void SetIncrement(double step) { setSingleStep(step); }
    double GetIncrement() const { return singleStep(); }
    void SetValueType(EValueType type);
    EValueType GetValueType() const { return valueType_; }
    // Decimals shown for the Float type.
    void SetDecimal(int decimals);
    int GetDecimal() const { return decimal_; }
    void SetEditorEnabled(bool enabled);
    bool GetEditorEnabled() const { return editorEnabled_; }
    void SetArrowKeys(bool arrowKeys) { arrowKeys_ = arrowKeys; }
    bool GetArrowKeys() const { return arrowKeys_; }

    // The buttons, the arrow keys and the wheel step the edit by one step,
    // then run the up or down handling; a read-only edit only beeps.
    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // With the focus, a notch acts as the up or down arrow key: it steps
    // only where the arrow keys do.
    void wheelEvent(QWheelEvent* event) override;

private:
    bool HasRange() const { return minValue_ != maxValue_; }
    // A value in the parameter's units as the user sees it.
    double Shown(double value) const;
    // MinValue and MaxValue in the user's units, lowest first.
    std::pair<double, double> ShownRange() const;
    // Held to the shown range.
    double HeldToRange(double value) const;
    void ApplyRange();
    void ApplyDecimals();
    // Up (+1) or down (-1) button.
    void OnStepClick(int direction);

    TValueUnits units_;
    bool incrementByZefo_ = false;
    double pageUpDownIncrement_ = 10.0;
    double minValue_ = 0.0;
    double maxValue_ = 0.0;
    EValueType valueType_ = EValueType::Integer;
    int decimal_ = 2;
    bool editorEnabled_ = true;
    bool arrowKeys_ = true;
};
