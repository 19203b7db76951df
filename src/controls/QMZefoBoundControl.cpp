/*
 * Holds the shared state of every bound control and the scalar binding the single-value kinds use.
 * The source and translator sit in QPointers, so a deleted object reads as null rather than
 * dangling. Setting the translator, or a non-empty caption or hint key, re-runs the kind's
 * Initialize so the change shows at once. TQMZefoScalarBinding keeps one parameter handler fetched
 * by Bind. Read and Write reach one element of it, and Offer puts the value-set event between the
 * user and Write.
 */
#include "QMZefoBoundControl.h"

#include "QMVirtualZefoSource.h"
#include "QMZefoLangTranslator.h"

#include <stdexcept>

TQMZefoBoundControl::~TQMZefoBoundControl() = default;

TQMVirtualZefoSource* TQMZefoBoundControl::GetVirtualZefoSource() const { return source_.data(); }

TQMZefoLangTranslator* TQMZefoBoundControl::GetLang() const { return translator_.data(); }

void TQMZefoBoundControl::SetVirtualZefoSource(TQMVirtualZefoSource* source) { source_ = source; }

void TQMZefoBoundControl::SetLangTranslator(TQMZefoLangTranslator* translator)
{
    translator_ = translator;
    // This runs even when the translator is null, so clearing it also re-fetches the parameter.
    Initialize();
}

void TQMZefoBoundControl::SetHintTranslate(const QString& key)
{
    hintKey_ = key;
    // An empty key skips Initialize, so the text translated before stays on the control.
    if (!key.isEmpty())
        Initialize();
}

void TQMZefoBoundControl::SetCaptionTranslate(const QString& key)
{
    captionKey_ = key;
    if (!key.isEmpty())
        Initialize();
}

TAVirtualZefo* TQMZefoBoundControl::BoundController() const
{
    // A deleted source reads as null through the QPointer, so this yields no controller instead of
    // touching freed memory.
    return source_ ? source_->GetVirtualZefo() : nullptr;
}

std::optional<QString> TQMZefoBoundControl::TranslateKey(const QString& key) const
{
    if (!translator_ || key.isEmpty())
        return std::nullopt;
    return translator_->Translate(key);
}

bool TQMZefoScalarBinding::Bind(TAVirtualZefo* controller)
{
    // Clearing first means a failed lookup leaves the binding unbound, not on the previous
    // parameter.
    handler_ = nullptr;
    if (controller == nullptr || ParameterNumber < 0)
        return false;
    TAVirtualZefoScalarParam* scalar = nullptr;
    // handler_ is taken only when the lookup reports success; otherwise it stays null from above.
    if (controller->GetScalarParam(static_cast<unsigned>(ParameterNumber), scalar))
        handler_ = scalar;
    return handler_ != nullptr;
}

double TQMZefoScalarBinding::Read() const
{
    if (handler_ == nullptr)
        throw std::logic_error("TQMZefoScalarBinding::Read: not bound");
    // A negative index reaches the parameter as a huge one, which it rejects.
    return handler_->GetValueAt(static_cast<unsigned>(ScalarIndex));
}

void TQMZefoScalarBinding::Write(double value) const
{
    if (handler_ != nullptr)
        handler_->SetValueAt(static_cast<unsigned>(ScalarIndex), value);
}

bool TQMZefoScalarBinding::Offer(double value) const
{
    // AllowChange starts true, so without a handler the value is written exactly as offered.
    bool allowChange = true;
    if (vzOnValueSet)
        vzOnValueSet(allowChange, value);
    if (allowChange)
        Write(value);
    return allowChange;
}
