#pragma once

#include "QMZefoBoundControl.h"

#include <cstdint>

class QWidget;

// What the kinds bound to one element of a scalar parameter share: the
// number and scalar index setters, the fetch with the hint translation, and
// Process redrawing on a change. A kind derives from its Qt widget and from
// this class, and gives the widget to the constructor for the hint.
class TQMZefoScalarControl : public TQMZefoBoundControl {
public:
    // vzParameterNumber and vzParameterScalarIndex: a negative value is
    // ignored unless the kind takes any; a stored value re-runs Initialize
    // and then Przerysuj.
    void SetParameterNumber(std::int32_t number);
    std::int32_t GetParameterNumber() const { return binding_.ParameterNumber; }
    void SetParameterScalarIndex(std::int32_t index);
    std::int32_t GetParameterScalarIndex() const { return binding_.ScalarIndex; }

    // The bound parameter; null while unbound.
    TAVirtualZefoScalarParam* GetHandler() const { return binding_.Handler(); }

    // Redraws when bound and the parameter reports a change.
    void Process() override;
    // Shows the parameter's value now.
    virtual void Przerysuj() = 0;

protected:
    enum class ENegativeNumbers { Ignored, Stored };
    explicit TQMZefoScalarControl(QWidget& widget, ENegativeNumbers negatives = ENegativeNumbers::Ignored);

    // Fetches the scalar parameter from the binding source's controller,
    // then puts the translated hint key on the widget. Returns whether bound.
    bool BindAndTranslateHint();
    void TranslateHint();

    TQMZefoScalarBinding binding_;
    QWidget& widget_;

private:
    ENegativeNumbers negatives_;
};
