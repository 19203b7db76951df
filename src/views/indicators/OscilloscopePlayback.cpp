/*
 * Reaches the oscilloscope GUI through a guarded frame pointer, which yields null once the frame
 * is destroyed. The replaying controller comes from the injected callback when one is set,
 * otherwise from the GUI.
 */
#include "OscilloscopePlayback.h"

#include "FrameOscyloskop.h"
#include "GuiOscyloskop.h"
#include "Zefo_v2.h"

namespace zefo {

TGuiOscyloskop* OscilloscopePlayback::Gui() const { return frame ? &frame->Gui() : nullptr; }

std::shared_ptr<TAVirtualZefo> OscilloscopePlayback::PlaybackZefo() const
{
    if (playbackZefo)
        return playbackZefo();
    const TGuiOscyloskop* gui = Gui();
    return gui ? gui->PlaybackVirtualZefo : nullptr;
}

} // namespace zefo
