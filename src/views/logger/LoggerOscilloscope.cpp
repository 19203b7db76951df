/*
 * Links the logger frame to an oscilloscope frame through a playback object that the logger holds.
 * Building the object registers the logger's handlers for playback started and ended on the
 * oscilloscope's view, and destroying it removes them. The logger's open, seek and exit requests
 * pass through the object to that view and do nothing once the oscilloscope widget is gone.
 */
#include "LoggerOscilloscope.h"

#include "FrameOscyloskop.h"
#include "FrameRejestrator.h"
#include "GuiOscyloskop.h"

#include <QPointer>

#include <memory>

namespace zefo {

namespace {

class OscilloscopePlayback final : public LoggerPlayback {
public:
    OscilloscopePlayback(TFrameRejestrator& logger, TFrameOscyloskop& oscilloscope)
        : logger_(logger), oscilloscope_(&oscilloscope)
    {
        TGuiOscyloskop& gui = oscilloscope.Gui();
        gui.OnLoggerPlaybackStarted.Add(&logger_, &TFrameRejestrator::HandleLoggerFileOpened);
        gui.OnPlaybackEnded.Add(&logger_, &TFrameRejestrator::HandlePlaybackEnded);
    }
    ~OscilloscopePlayback() override
    {
        // The guarded pointer turns null once the oscilloscope frame is destroyed, and then there
        // is no view left to remove the handlers from.
        if (!oscilloscope_)
            return;
        TGuiOscyloskop& gui = oscilloscope_->Gui();
        gui.OnLoggerPlaybackStarted.Remove(&logger_, &TFrameRejestrator::HandleLoggerFileOpened);
        gui.OnPlaybackEnded.Remove(&logger_, &TFrameRejestrator::HandlePlaybackEnded);
    }
    OscilloscopePlayback(const OscilloscopePlayback&) = delete;
    OscilloscopePlayback& operator=(const OscilloscopePlayback&) = delete;

    // False when the oscilloscope is gone, so the logger treats the recording as not opened.
    bool OpenFile(const QString& path) override { return oscilloscope_ && oscilloscope_->Gui().OpenFile(path); }
    void GoToSample(double sample) override
    {
        if (oscilloscope_)
            oscilloscope_->Gui().GoToSample(sample);
    }
    void ExitPlayback() override
    {
        if (oscilloscope_)
            oscilloscope_->Gui().ExitPlayback();
    }

private:
    TFrameRejestrator& logger_;
    QPointer<TFrameOscyloskop> oscilloscope_;
};

} // namespace

void ConnectLoggerToOscilloscope(TFrameRejestrator& logger, TFrameOscyloskop& oscilloscope)
{
    // The old connection lets go of its handlers before the new one adds them.
    logger.SetPlayback(nullptr);
    // Resetting first runs the old object's destructor, which removes its handlers, so the same
    // logger handlers are never registered twice on one view.
    logger.SetPlayback(std::make_shared<OscilloscopePlayback>(logger, oscilloscope));
}

} // namespace zefo
