#pragma once

#include "QMZefoCheckControl.h"

#include <QCheckBox>

// A check box on two values of a parameter (checked 1.0, unchecked 0.0 by
// default). OnClickVZ is called on every change of the state that is not a
// redraw.
class TQMZefoCheckBox : public QCheckBox, public TQMZefoCheckControl {
    Q_OBJECT
    Q_PROPERTY(QString vzCaptionTranslate READ GetCaptionTranslate WRITE SetCaptionTranslate)
    Q_PROPERTY(QString vzHintTranslate READ GetHintTranslate WRITE SetHintTranslate)
    Q_PROPERTY(int vzParameterNumber READ GetParameterNumber WRITE SetParameterNumber)
    Q_PROPERTY(int vzParameterScalarIndex READ GetParameterScalarIndex WRITE SetParameterScalarIndex)
    Q_PROPERTY(double vzParameterValue READ GetParameterValue WRITE SetValue)
    Q_PROPERTY(double vzCheckedValue READ GetCheckedValue WRITE SetCheckedValue)
    Q_PROPERTY(double vzUnCheckedValue READ GetUnCheckedValue WRITE SetUnCheckedValue)

public:
    explicit TQMZefoCheckBox(QWidget* parent = nullptr);

    EQMZefoKind GetKind() const override { return EQMZefoKind::CheckBox; }
};
