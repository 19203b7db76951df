#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class TSerializacjaDanych;
class TZefo_v2;

namespace zefo {

namespace file {
struct SettingsFileIdentity;
}

// The application controller's services outside the connection state
// machine: controller settings files, factory settings, the program's version
// and the current language file. TKontrolerAplikacji derives from this class
// and supplies the three hooks of its own; the brand layer reaches the one
// instance through Current().
class ApplicationServices {
public:
    ApplicationServices();
    virtual ~ApplicationServices();
    ApplicationServices(const ApplicationServices&) = delete;
    ApplicationServices& operator=(const ApplicationServices&) = delete;

    // The instance constructed last and not yet destroyed; null when none.
    static ApplicationServices* Current();

    // --- Controller settings files (".ust") ---
    // Loads the file into the current definition, asking before a
    // conversion to another model; reports every outcome in a message box.
    // With no controller on the line the file is shown as the controller
    // that saved it: a definition of its own, which becomes the current one
    // once the file is loaded. Does nothing without a current definition.
    void OpenSettingsFile(const QString& path);
    // Saves the current definition's settings; the file is replaced whole
    // or not at all. False (after the failure was reported) when nothing
    // was saved, also without a current definition.
    bool SaveSettingsFile(const QString& path);
    // Asks, then reads the controller's factory settings back into the views;
    // true when the fitter confirmed and a controller was there.
    bool RestoreFactorySettings();

    // --- Program version ---
    // The project version compiled in ("0.1.0"); names the settings ini file.
    static QString GetFileVersion();
    static QString GetFileDescription();
    // The first two numbers of the file version; the newest generation and 0
    // when the version text has no "major.minor".
    void GetProgramVersion(int& major, int& minor) const;

    // --- Language ---
    // The current definition, then the brand controller (every translator,
    // charset, unit system and number format) take the new file.
    void SetLanguageFileName(const QString& name);
    QString GetLanguageFileName() const { return languageFileName; }

    // Fired by the brand controller when the main window is asked to close.
    virtual void FireApplicationClosing() = 0;

protected:
    // The definition the connection works with; may be empty.
    virtual std::shared_ptr<TZefo_v2> GetVirtualZefo() const = 0;
    // Hands the current definition to every view.
    virtual void AttachVirtualZefo() = 0;
    virtual void RefreshViews() = 0;
    // A definition without a port that shows the controller a settings file
    // names; none for a generation the program has no definition of.
    virtual std::shared_ptr<TZefo_v2> CreateFileZefo(const file::SettingsFileIdentity& identity) = 0;
    // `zefo` becomes the current definition.
    virtual void ReplaceVirtualZefo(std::shared_ptr<TZefo_v2> zefo) = 0;
    // The version GetProgramVersion falls back to.
    virtual std::uint32_t GetMaxGeneration() const = 0;

    // Used by GetProgramVersion; split out so the fallback is testable.
    static bool ParseProgramVersion(const QString& version, int& major, int& minor);

private:
    // Offline: the definition of the controller that saved the file in
    // `stream` into `zefo`, where the program has one. 0, or the code that
    // refuses the file.
    std::int32_t TakeFilesDefinition(TSerializacjaDanych& stream, std::shared_ptr<TZefo_v2>& zefo);

    QString languageFileName;
    bool openingSettingsFile = false;
    ApplicationServices* previous_ = nullptr;
};

} // namespace zefo
