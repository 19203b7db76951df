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

using FrameRegistrations = std::vector<std::pair<EBrandView, BrandView>>;

// A frame as its builder hands it over: the page it fills and the views it
// registers with the brand's fan-out (the frame itself and its view logic)
// once the window registers. A frame that leaves part of itself out of sight
// unbuilt (pages behind its first) gives the window the builder of that
// part, which the window runs with its own frames out of sight; what it
// returns is registered again, so that the grown frame is given the
// language, the controller and the rest anew.
struct BuiltFrame {
    std::unique_ptr<QWidget> page;
    FrameRegistrations registrations;
    std::function<FrameRegistrations()> outOfSight{};
};

using FrameBuilder = std::function<BuiltFrame(const FrameHost&)>;

} // namespace zefo
