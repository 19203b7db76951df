#pragma once

#include "NotifyEventList.h"

#include <QString>

#include <cstdint>
#include <memory>

class TAVirtualZefo;

// What the rest of the program may ask of the brand controller: product title,
// settings location, language and the hooks that attach a controller to the
// views and refresh them.
class TKontrolerAplikacjiMarki {
public:
    TKontrolerAplikacjiMarki() = default;
    TKontrolerAplikacjiMarki(const TKontrolerAplikacjiMarki&) = delete;
    TKontrolerAplikacjiMarki& operator=(const TKontrolerAplikacjiMarki&) = delete;

    // One folder name with a leading and a trailing separator.
    virtual QString GetSettingsSubfolder() = 0;
    virtual ~TKontrolerAplikacjiMarki() = default;
    virtual void Initialize() = 0;
    virtual void OnStarted() = 0;
    virtual void OnShutdown() = 0;
    virtual void AttachFirmwareUpdate(std::shared_ptr<TAVirtualZefo> zefo) = 0;
    virtual void OnServiceIntervalReached() = 0;
    virtual void ProcessOscilloscope() = 0;
    virtual void SetVirtualZefo(std::shared_ptr<TAVirtualZefo> zefo) = 0;
    virtual void ProcessViews() = 0;
    virtual QString GetDefaultLanguageFile() = 0;
    virtual QString GetSettingsFolder() = 0;
    virtual int GetCharset() = 0;
    virtual void SetLanguageFile(const QString& fileName) = 0;
    virtual QString Translate(const QString& key) = 0;
    virtual void SaveSettings() = 0;
    virtual void LoadSettings() = 0;
    virtual QString GetProductName() = 0;
    // The caption of the about box's web-address label.
    virtual QString GetWebAddressText() = 0;
    // Shown ahead of the web address in the connection messages.
    virtual QString GetExtraMessageText() = 0;
    virtual void EnableMainMenus() = 0;
    virtual void DisableMainMenus() = 0;
    virtual void OpenSettingsFile() = 0;
    virtual void SaveSettingsFile() = 0;
    virtual void OnSuspend() = 0;
    virtual void OnResume() = 0;
    virtual void CancelNextClose() = 0;
    virtual double GetScreenScale() = 0;
    virtual void SetMainWindowEnabled(bool enabled) = 0;
    // A Windows virtual-key code, as the settings file stores it.
    virtual void SetGasPetrolSwitchKey(std::uint16_t key) = 0;
    virtual std::uint16_t GetGasPetrolSwitchKey() = 0;

    // Fired with no sender whenever the main window is asked to close.
    TNotifyEventList OnMainWindowCloseQuery;
};

// The one brand controller: set by the start-up code, reset at shutdown.
// reset() empties the pointer before the controller's destructor runs, so a
// lookup made while it is being destroyed gets the too-early answer instead of
// calling into a half-destroyed object.
extern std::unique_ptr<TKontrolerAplikacjiMarki> KontrolerAplikacjiMarki;

// The text of `key` in the current language, or "can't call _LANG() yet" while
// there is no brand controller. Keeps no cache: a language change shows at once.
QString _LANG(const QString& key);
