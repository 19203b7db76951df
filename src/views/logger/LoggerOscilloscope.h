#pragma once

class TFrameRejestrator;
class TFrameOscyloskop;

namespace zefo {

// The logger tab plays its recordings in this oscilloscope and follows the
// oscilloscope's playback (opened, ended). Undone when the tab goes.
void ConnectLoggerToOscilloscope(TFrameRejestrator& logger, TFrameOscyloskop& oscilloscope);

} // namespace zefo
