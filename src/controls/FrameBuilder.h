#pragma once

#include "BrandViews.h"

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

} // namespace zefo
