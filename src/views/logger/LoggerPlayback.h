#pragma once

#include <QString>

namespace zefo {

// What the logger frame asks of the oscilloscope to play a recording back.
// The main window hands the frame one that reaches the oscilloscope's view;
// without one nothing opens.
class LoggerPlayback {
public:
    virtual ~LoggerPlayback() = default;
    // True when the recording was opened for playback.
    virtual bool OpenFile(const QString& path) = 0;
    virtual void GoToSample(double sample) = 0;
    virtual void ExitPlayback() = 0;
};

} // namespace zefo
