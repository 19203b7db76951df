#pragma once

#include "QMZefoImageControl.h"

// A picture that shows whether a parameter value is at least a threshold
// (the above-picture) or below it; a row of them with rising thresholds on
// one parameter makes a level display. No click handling.
class TQMZefoImage : public TQMZefoImageControl {
    Q_OBJECT
    Q_PROPERTY(QString vzHintTranslate READ GetHintTranslate WRITE SetHintTranslate)
    Q_PROPERTY(int vzParameterNumber READ GetParameterNumber WRITE SetParameterNumber)
    Q_PROPERTY(int vzParameterScalarIndex READ GetParameterScalarIndex WRITE SetParameterScalarIndex)
    Q_PROPERTY(double vzParameterValue READ GetParameterValue WRITE SetValue)
    Q_PROPERTY(double vzSwitchValue READ GetSwitchValue WRITE SetSwitchValue)
    Q_PROPERTY(QPixmap vzAbovePicture READ GetAbovePicture WRITE SetAbovePicture)
    Q_PROPERTY(QPixmap vzBelowPicture READ GetBelowPicture WRITE SetBelowPicture)

public:
    explicit TQMZefoImage(QWidget* parent = nullptr);

    EQMZefoKind GetKind() const override { return EQMZefoKind::Image; }
    void Przerysuj() override;

    double GetParameterValue() const { return parameterValue_; }
    // vzParameterValue: writes into the parameter (nothing while unbound).
    void SetValue(double value) { binding_.Write(value); }

    // These store and redraw.
    void SetSwitchValue(double value);
    double GetSwitchValue() const { return switchValue_; }
    void SetAbovePicture(const QPixmap& picture);
    QPixmap GetAbovePicture() const { return above_; }
    void SetBelowPicture(const QPixmap& picture);
    QPixmap GetBelowPicture() const { return below_; }

private:
    double parameterValue_ = 0.0;
    double switchValue_ = 0.0;
    QPixmap above_;
    QPixmap below_;
};
