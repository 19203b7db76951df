#pragma once

class TFrameBledy;
class TFrameOscyloskop;

namespace zefo {

// The freeze-frame lines of the error page take the name and the series
// colour of the oscilloscope channel that shows the same value live.
void ConnectErrorsToOscilloscope(TFrameBledy& errors, TFrameOscyloskop& oscilloscope);

} // namespace zefo
