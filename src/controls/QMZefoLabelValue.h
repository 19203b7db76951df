#pragma once

#include "QMZefoScalarControl.h"

#include <QLabel>

// A label that shows one element of a scalar parameter in the user's units
// (metric or imperial, by the parameter's TValueUnits) with a number format.
class TQMZefoLabelValue : public QLabel, public TQMZefoScalarControl {
    Q_OBJECT
    Q_PROPERTY(QString vzHintTranslate READ GetHintTranslate WRITE SetHintTranslate)
    Q_PROPERTY(int vzParameterNumber READ GetParameterNumber WRITE SetParameterNumber)
    Q_PROPERTY(int vzParameterScalarIndex READ GetParameterScalarIndex WRITE SetParameterScalarIndex)
    Q_PROPERTY(QString vzFloatFormat READ GetFloatFormat WRITE SetFloatFormat)

public:
    // Starts with the format "0.00;-0.00;0.00", so it shows "0.00".
    explicit TQMZefoLabelValue(QWidget* parent = nullptr);

    EQMZefoKind GetKind() const override { return EQMZefoKind::LabelValue; }
    // Fetches the parameter and copies its units; translates the hint.
    void Initialize() override;
    // When bound, takes the value in the user's units; then, bound or not,
    // shows the last value taken in the format.
    void Przerysuj() override;

    // Stores the format and redraws.
    void SetFloatFormat(const QString& format);
    QString GetFloatFormat() const { return floatFormat_; }
    // Shows the value multiplied by `scale` (0.001 shows it in thousands, as
    // a caption with "[x1000]" reads it) and redraws.
    void SetShownScale(double scale);

    // The value last taken, in the user's units, before the shown scale.
    double GetShownValue() const { return shownValue_; }

protected:
    // A language change writes the value again with the new separator,
    // unless the code has set a text of its own since the label wrote it.
    bool event(QEvent* event) override;

private:
    void ShowValue();

    QString floatFormat_;
    double shownScale_ = 1.0;
    double shownValue_ = 0.0;
    // What the label last wrote of its value.
    QString writtenText_;
    TValueUnits units_;
};
