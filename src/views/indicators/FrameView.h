#pragma once

#include "BrandViews.h"
#include "QMZefoLangTranslator.h"

#include <QPointer>

namespace zefo::indicators {

// The brand layer's hooks of a frame with SetVirtualZefo, Process and its own
// translator; each does nothing once the frame is gone.
template <class Frame>
BrandView FrameView(Frame* frame)
{
    const QPointer<Frame> guarded = frame;
    BrandView view;
    view.widget = frame;
    view.setVirtualZefo = [guarded](const std::shared_ptr<TAVirtualZefo>& controller) {
        if (guarded)
            guarded->SetVirtualZefo(controller);
    };
    view.process = [guarded] {
        if (guarded)
            guarded->Process();
    };
    view.setLanguageFile = [guarded](const QString& fileName) {
        if (guarded)
            guarded->LangTranslator->SetLanguageFileName(fileName);
    };
    return view;
}

} // namespace zefo::indicators
