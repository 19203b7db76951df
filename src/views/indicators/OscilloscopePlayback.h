#pragma once

#include <QPointer>

#include <functional>
#include <memory>

class TAVirtualZefo;
class TFrameOscyloskop;
class TGuiOscyloskop;

namespace zefo {

// What the indicator views follow of the oscilloscope: its channel setters
// and playback events (through its frame, while the frame lives) and the
// controller that replays the open recording (empty outside playback).
struct OscilloscopePlayback {
    QPointer<TFrameOscyloskop> frame;
    // Where the replaying controller comes from; empty: the oscilloscope's own.
    std::function<std::shared_ptr<TAVirtualZefo>()> playbackZefo;

    TGuiOscyloskop* Gui() const;
    std::shared_ptr<TAVirtualZefo> PlaybackZefo() const;
};

} // namespace zefo
