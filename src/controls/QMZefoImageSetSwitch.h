#pragma once

#include "QMZefoImageControl.h"

// A picture that shows whether a parameter holds one given value and writes
// that value when clicked. vzOnValueSet receives vzValue itself: a value it
// changes stays in vzValue.
class TQMZefoImageSetSwitch : public TQMZefoImageControl {
    Q_OBJECT
    Q_PROPERTY(QString vzHintTranslate READ GetHintTranslate WRITE SetHintTranslate)
    Q_PROPERTY(int vzParameterNumber READ GetParameterNumber WRITE SetParameterNumber)
    Q_PROPERTY(int vzParameterScalarIndex READ GetParameterScalarIndex WRITE SetParameterScalarIndex)
    Q_PROPERTY(double vzValue READ GetValue WRITE SetValue)
    Q_PROPERTY(bool vzSetValueOnClick READ GetValueOnClick WRITE SetValueOnClick)
    Q_PROPERTY(QPixmap vzPictureWhenEqualValue READ GetPictureWhenEqualValue WRITE SetPictureWhenEqualValue)
    Q_PROPERTY(QPixmap vzPictureWhenNotEqualValue READ GetPictureWhenNotEqualValue WRITE SetPictureWhenNotEqualValue)

public:
    TQMZefoValueSetEvent& vzOnValueSet;
    TQMZefoNotifyEvent OnClickVZ;

    explicit TQMZefoImageSetSwitch(QWidget* parent = nullptr);

    EQMZefoKind GetKind() const override { return EQMZefoKind::ImageSetSwitch; }
    // Bound: the equal-picture when the parameter holds vzValue, else the
    // other. Unbound: the not-equal picture when a binding source is set,
    // else the picture stays.
    void Przerysuj() override;
    void OnClickEvent();

    // These store and redraw.
    void SetValue(double value);
    double GetValue() const { return value_; }
    void SetPictureWhenEqualValue(const QPixmap& picture);
    QPixmap GetPictureWhenEqualValue() const { return equal_; }
    void SetPictureWhenNotEqualValue(const QPixmap& picture);
    QPixmap GetPictureWhenNotEqualValue() const { return notEqual_; }
    // Only stored.
    void SetValueOnClick(bool setValue) { setValueOnClick_ = setValue; }
    bool GetValueOnClick() const { return setValueOnClick_; }

private:
    void Clicked() override { OnClickEvent(); }

    bool setValueOnClick_ = true;
    double value_ = 0.0;
    QPixmap equal_;
    QPixmap notEqual_;
};
