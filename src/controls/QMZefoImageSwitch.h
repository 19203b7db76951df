#pragma once

#include "QMZefoImageControl.h"

// A picture that shows which of two values a parameter holds and toggles
// the parameter between them when clicked. A value equal to both shows the
// picture of value 2; a value equal to neither leaves the picture as it is,
// and a click then offers value 1.
class TQMZefoImageSwitch : public TQMZefoImageControl {
    Q_OBJECT
    Q_PROPERTY(QString vzHintTranslate READ GetHintTranslate WRITE SetHintTranslate)
    Q_PROPERTY(int vzParameterNumber READ GetParameterNumber WRITE SetParameterNumber)
    Q_PROPERTY(int vzParameterScalarIndex READ GetParameterScalarIndex WRITE SetParameterScalarIndex)
    Q_PROPERTY(double vzParameterValue READ GetParameterValue WRITE SetValue)
    Q_PROPERTY(double vzValue1 READ GetValue1 WRITE SetValue1)
    Q_PROPERTY(double vzValue2 READ GetValue2 WRITE SetValue2)
    Q_PROPERTY(QPixmap vzValue1Picture READ GetValue1Picture WRITE SetValue1Picture)
    Q_PROPERTY(QPixmap vzValue2Picture READ GetValue2Picture WRITE SetValue2Picture)

public:
    TQMZefoValueSetEvent& vzOnValueSet;
    TQMZefoNotifyEvent OnClickVZ;

    explicit TQMZefoImageSwitch(QWidget* parent = nullptr);

    EQMZefoKind GetKind() const override { return EQMZefoKind::ImageSwitch; }
    void Przerysuj() override;
    // Offers the other value through vzOnValueSet and writes it, or, vetoed,
    // redraws from the parameter.
    void OnClickEvent();

    double GetParameterValue() const { return parameterValue_; }
    // vzParameterValue: writes into the parameter (nothing while unbound).
    void SetValue(double value) { binding_.Write(value); }

    // These store and redraw.
    void SetValue1(double value);
    double GetValue1() const { return value1_; }
    void SetValue2(double value);
    double GetValue2() const { return value2_; }
    void SetValue1Picture(const QPixmap& picture);
    QPixmap GetValue1Picture() const { return picture1_; }
    void SetValue2Picture(const QPixmap& picture);
    QPixmap GetValue2Picture() const { return picture2_; }

private:
    void Clicked() override { OnClickEvent(); }

    double parameterValue_ = 0.0;
    double value1_ = 0.0;
    double value2_ = 0.0;
    QPixmap picture1_;
    QPixmap picture2_;
};
