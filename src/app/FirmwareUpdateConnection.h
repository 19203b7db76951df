#pragma once

#include "ApplicationSubscription.h"
#include "FirmwareUpdateHost.h"

class TGuiAktualizacjaSter;
class TKontrolerAplikacji;

// The application as the controller firmware update window reaches it: the
// connection, the timers, the settings file and the folders; and the
// application's connection events passed on to the window.
class FirmwareUpdateConnection final : public zefo::FirmwareUpdateHost {
public:
    FirmwareUpdateConnection(TKontrolerAplikacji& application, TGuiAktualizacjaSter& gui);

    void Connect() override;
    void Disconnect() override;
    void SuspendTimers() override;
    void ResumeTimers() override;
    bool SaveSettingsFile(const QString& path) override;
    QString SettingsFolder() const override;
    QString FirmwareFolder() const override;
    int MaxGeneration() const override;

private:
    // Null once the application has gone.
    TKontrolerAplikacji* Application() const;

    TKontrolerAplikacji& application_;
    zefo::ApplicationSubscription subscription_;
};
