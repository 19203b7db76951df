#pragma once

#include <QString>

namespace zefo {

// What the controller firmware update needs of the application, which lies
// above the views: the connection, the application's timers, the settings
// file of the connected controller and the program's folders. The
// application hands one to the update window; it also tells the window of
// every connection and disconnection.
class FirmwareUpdateHost {
public:
    virtual ~FirmwareUpdateHost() = default;

    // A new recognition of the controller at the next tick.
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    // The application's own timers stop while an upload drives the link.
    virtual void SuspendTimers() = 0;
    virtual void ResumeTimers() = 0;
    // Writes the connected controller's settings file; false (after the
    // failure was reported) when it could not be written.
    virtual bool SaveSettingsFile(const QString& path) = 0;
    // With a trailing separator.
    virtual QString SettingsFolder() const = 0;
    // Where the update archives lie, with a trailing separator.
    virtual QString FirmwareFolder() const = 0;
    // The highest controller generation the program serves.
    virtual int MaxGeneration() const = 0;
};

} // namespace zefo
