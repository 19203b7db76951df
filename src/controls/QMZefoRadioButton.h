#pragma once

#include "QMZefoCheckControl.h"

#include <QRadioButton>

// A radio button on two values of a parameter (both 0.0 by default). Only a
// button that becomes checked answers; the others of its parent are
// unchecked by the group without writing. Two buttons on one two-valued
// parameter are set up crosswise (0/1 and 1/0).
class TQMZefoRadioButton : public QRadioButton, public TQMZefoCheckControl {
    Q_OBJECT
    Q_PROPERTY(QString vzCaptionTranslate READ GetCaptionTranslate WRITE SetCaptionTranslate)
    Q_PROPERTY(QString vzHintTranslate READ GetHintTranslate WRITE SetHintTranslate)
    Q_PROPERTY(int vzParameterNumber READ GetParameterNumber WRITE SetParameterNumber)
    Q_PROPERTY(int vzParameterScalarIndex READ GetParameterScalarIndex WRITE SetParameterScalarIndex)
    Q_PROPERTY(double vzParameterValue READ GetParameterValue WRITE SetValue)
    Q_PROPERTY(double vzCheckedValue READ GetCheckedValue WRITE SetCheckedValue)
    Q_PROPERTY(double vzUnCheckedValue READ GetUnCheckedValue WRITE SetUnCheckedValue)

public:
    explicit TQMZefoRadioButton(QWidget* parent = nullptr);

    EQMZefoKind GetKind() const override { return EQMZefoKind::RadioButton; }

private:
    // A redraw may uncheck the checked button of its group, which the group
    // itself never allows.
    void SetCheckedState(bool checked) override;
};
