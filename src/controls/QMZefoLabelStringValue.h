#pragma once

#include "QMZefoBoundControl.h"

#include <QLabel>

#include <cstdint>

// A label that shows the name of a parameter's current value, in the
// language of the controller's value names.
class TQMZefoLabelStringValue : public QLabel, public TQMZefoBoundControl {
    Q_OBJECT
    Q_PROPERTY(QString vzHintTranslate READ GetHintTranslate WRITE SetHintTranslate)
    Q_PROPERTY(int vzParameterNumber READ GetParameterNumber WRITE SetParameterNumber)

public:
    explicit TQMZefoLabelStringValue(QWidget* parent = nullptr);

    EQMZefoKind GetKind() const override { return EQMZefoKind::LabelStringValue; }
    // Fetches the parameter and its value names; translates the hint.
    void Initialize() override;
    // Redraws when the parameter reports a change.
    void Process() override;
    // Shows the current value's name; nothing without value names.
    void Przerysuj();

    // Negative numbers are ignored; otherwise stores, re-initialises, redraws.
    void SetParameterNumber(std::int32_t number);
    std::int32_t GetParameterNumber() const { return number_; }

private:
    TAVirtualZefoParamWithString* names_ = nullptr;
    TAVirtualZefoParamHandler* handler_ = nullptr;
    std::int32_t number_ = 0;
};
