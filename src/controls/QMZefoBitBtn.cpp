/*
 * Button that looks up its command handler in Initialize and runs it on click, unless an assigned
 * OnClick takes its place.
 */
#include "QMZefoBitBtn.h"

TQMZefoBitBtn::TQMZefoBitBtn(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
        else
            OnClickEvent();
    });
}

void TQMZefoBitBtn::Initialize()
{
    if (auto caption = TranslateKey(GetCaptionTranslate()))
        setText(*caption);
    if (auto hint = TranslateKey(GetHintTranslate()))
        setToolTip(*hint);
    // Cleared first, so a missing controller or a failed lookup leaves the button unbound rather
    // than on a stale command.
    handler_ = nullptr;
    if (TAVirtualZefo* controller = BoundController()) {
        if (!controller->GetCommandHandler(commandNumber_, handler_))
            handler_ = nullptr;
    }
}

void TQMZefoBitBtn::OnClickEvent()
{
    if (sendCommandOnClick_ && handler_ != nullptr)
        handler_->Execute();
}

void TQMZefoBitBtn::SetSendCommandNumber(std::uint32_t number)
{
    commandNumber_ = number;
    Initialize();
}
