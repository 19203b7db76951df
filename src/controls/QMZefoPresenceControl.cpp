/*
 * Initialize resets the present flag, asks the controller for a handler of the looked-up number
 * and runs vzOnInitialize. It then hides or shows the widget and sets the caption and hint.
 * Process runs vzOnProcess only while the parameter is present.
 */
#include "QMZefoPresenceControl.h"

#include <QWidget>

TQMZefoPresenceControl::TQMZefoPresenceControl(QWidget& widget, QObject& sender)
    : widget_(widget), sender_(sender)
{
}

void TQMZefoPresenceControl::Initialize()
{
    // Reset first, so with no controller the parameter counts as absent, and a control set to hide
    // is hidden.
    present_ = false;
    if (TAVirtualZefo* controller = BoundController()) {
        // The handler is not kept; only whether the lookup succeeded.
        TAVirtualZefoParamHandler* handler = nullptr;
        present_ = controller->GetParamHandler(LookedUpNumber(), handler);
        if (vzOnInitialize)
            vzOnInitialize(&sender_);
    }
    if (hideIfAbsent_)
        widget_.setVisible(present_);
    if (auto caption = TranslateKey(GetCaptionTranslate()))
        ShowCaption(*caption);
    if (auto hint = TranslateKey(GetHintTranslate()))
        widget_.setToolTip(*hint);
}

void TQMZefoPresenceControl::Process()
{
    if (present_ && vzOnProcess)
        vzOnProcess(&sender_);
}
