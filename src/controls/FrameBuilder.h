#pragma once

#include "BrandViews.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TQMVirtualZefoSource;

namespace zefo {

// What the main window lends a frame it builds: the window's binding source,
// which serves the frame's bound controls.
struct FrameHost {
    TQMVirtualZefoSource& source;
};

// A frame as its builder hands it over: the page it fills and the views it
// registers with the brand's fan-out (the frame itself and its view logic)
// once the window registers.
struct BuiltFrame {
    std::unique_ptr<QWidget> page;
    std::vector<std::pair<EBrandView, BrandView>> registrations;
};

using FrameBuilder = std::function<BuiltFrame(const FrameHost&)>;

// A frame registered as `which` that takes every controller, is refreshed and
// follows the language through its translator, for as long as it exists.
template <class Frame>
BuiltFrame RegisteredFrame(EBrandView which, std::unique_ptr<Frame> frame)
{
    const QPointer<Frame> built(frame.get());
    BrandView view;
    view.widget = built.data();
    view.setVirtualZefo = [built](const std::shared_ptr<TAVirtualZefo>& controller) {
        if (built)
            built->SetVirtualZefo(controller);
    };
    view.process = [built] {
        if (built)
            built->Process();
    };
    view.setLanguageFile = [built](const QString& fileName) {
        if (built)
            built->LangTranslator->SetLanguageFileName(fileName);
    };
    BuiltFrame result{std::move(frame), {}};
    result.registrations.emplace_back(which, std::move(view));
    return result;
}

} // namespace zefo
