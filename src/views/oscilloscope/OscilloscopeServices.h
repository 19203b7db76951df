#pragma once

#include <QString>

#include <functional>
#include <memory>

class TAVirtualZefo;
class TStrukturaPlikuOscyloskopu;
class TZefo_v2;

namespace zefo::recordings {
class LoggerRecordingServices;
}

namespace zefo {

// What the oscilloscope needs of the program around it; the main window fills it in. A service
// left empty is skipped (no playback definition: the cursor reports to nobody).
struct OscilloscopeServices {
    // A new definition of the newest generation, made without a port, that holds the values under
    // the cursor while an oscilloscope file is replayed.
    std::function<std::shared_ptr<TZefo_v2>()> createPlaybackZefo;
    // The controller the program is connected to (live mode binds back to it).
    std::function<std::shared_ptr<TAVirtualZefo>()> currentController;
    // Opens data-logger recordings (turns their identification into a port-less definition).
    std::shared_ptr<recordings::LoggerRecordingServices> loggerServices;
    // The map chart's file mode: copy its collected maps into a recording, show a file's maps, leave.
    std::function<void(TStrukturaPlikuOscyloskopu&)> mapsToOscFile;
    std::function<void(TStrukturaPlikuOscyloskopu&)> mapsFromOscFile;
    std::function<void()> leaveOscFileMode;
};

// The open and save dialogs of the oscilloscope's file commands; tests put in one that answers
// without a window. An empty name means the user cancelled.
class OscilloscopeFileDialogs {
public:
    virtual ~OscilloscopeFileDialogs() = default;
    virtual QString ChooseFileToOpen(const QString& folder, const QString& filter) = 0;
    virtual QString ChooseFileToSave(const QString& folder, const QString& filter) = 0;
};

// The program's own dialogs.
std::unique_ptr<OscilloscopeFileDialogs> MakeQtFileDialogs();

} // namespace zefo
