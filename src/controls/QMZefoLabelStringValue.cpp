/*
 * Initialize keeps the parameter's handler and its value-name source; Process redraws the name
 * only when the handler reports a change.
 */
#include "QMZefoLabelStringValue.h"

TQMZefoLabelStringValue::TQMZefoLabelStringValue(QWidget* parent)
    : QLabel(parent)
{
}

void TQMZefoLabelStringValue::Initialize()
{
    // Both are cleared first, so with no controller, or a failed lookup, nothing from an earlier
    // parameter number is left.
    names_ = nullptr;
    handler_ = nullptr;
    if (TAVirtualZefo* controller = BoundController()) {
        const auto number = static_cast<unsigned>(number_);
        // A failed lookup sets the pointer to null again, whatever the call left in it.
        if (!controller->GetParamHandler(number, handler_))
            handler_ = nullptr;
        if (!controller->GetParamWithString(number, names_))
            names_ = nullptr;
    }
    if (auto hint = TranslateKey(GetHintTranslate()))
        setToolTip(*hint);
}

void TQMZefoLabelStringValue::Process()
{
    if (handler_ != nullptr && handler_->IsChanged())
        Przerysuj();
}

void TQMZefoLabelStringValue::Przerysuj()
{
    if (names_ != nullptr)
        setText(names_->GetCurrentValueName());
}

void TQMZefoLabelStringValue::SetParameterNumber(std::int32_t number)
{
    if (number < 0)
        return;
    number_ = number;
    // Initialize runs before the redraw so the name comes from the new parameter.
    Initialize();
    Przerysuj();
}
