#include "OscilloscopePlayback.h"

#include "FrameOscyloskop.h"

namespace zefo {

TGuiOscyloskop* OscilloscopePlayback::Gui() const { return frame ? &frame->Gui() : nullptr; }

} // namespace zefo
