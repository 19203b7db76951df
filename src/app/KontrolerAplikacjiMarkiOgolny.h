#pragma once

#include "BrandViews.h"
#include "KontrolerAplikacjiMarki.h"
#include "QtTranslations.h"
#include "SettingsFileChooser.h"
#include "VCLControlsChanger.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QLocale;
class TGuiCustomDialogBox;
class TMyHintWindow;
class TQMZefoLangTranslator;
class TZefo_v2;

namespace zefo {
class IniFile;
} // namespace zefo

// What every brand shares: the program settings file, the language of every
// form, the fan-out of the current controller and of the periodic refresh to
// every view, the main-menu lock during a calibration, the gas/petrol hot key
// and the controller-settings file dialogs. A brand derives from it and
// supplies its folder, title and default language.
//
// Forms are created after this object: each registers itself in Views() and
// every fan-out skips what is not registered. The application controller is
// reached through zefo::ApplicationServices::Current().
class TKontrolerAplikacjiMarkiOgolny : public QObject, public TKontrolerAplikacjiMarki {
    Q_OBJECT

public:
    // The gas/petrol switch key until the settings name another: the key
    // left of 1 on a US keyboard.
    static constexpr std::uint16_t DefaultGasPetrolSwitchKey = 192;

    // Creates the shared message box, the translator and the hint window.
    TKontrolerAplikacjiMarkiOgolny();
    ~TKontrolerAplikacjiMarkiOgolny() override;

    // Opens the settings ini file, collects the controls of every registered
    // form, computes the screen scale and hooks the main window's close query
    // and keys. Runs once, after the forms are registered.
    void Initialize() override;
    // Shows the main window, builds the views left for after its first
    // paint, lets every view read its settings and starts the first
    // connection.
    void OnStarted() override;
    void OnShutdown() override;
    void AttachFirmwareUpdate(std::shared_ptr<TAVirtualZefo> zefo) override;
    // Asks whether to open the service-interval form.
    void OnServiceIntervalReached() override;
    void ProcessOscilloscope() override;
    // Hands the controller to every view in the fixed attach order.
    void SetVirtualZefo(std::shared_ptr<TAVirtualZefo> zefo) override;
    // Refreshes every view in the fixed refresh order.
    void ProcessViews() override;
    QString GetDefaultLanguageFile() override;
    // The application-data folder + GetSettingsSubfolder, created when
    // missing; the program folder when there is no application-data folder.
    QString GetSettingsFolder() override;
    // The Windows font charset of the current language (the language table).
    int GetCharset() override;
    // Every translator takes the file, every control its charset; the unit
    // system and the number format follow the language.
    void SetLanguageFile(const QString& fileName) override;
    QString Translate(const QString& key) override;
    // Writes the brand's keys, then lets every view write its section.
    void SaveSettings() override;
    // The first call also reads the language; the views read their sections
    // only once the main window is visible.
    void LoadSettings() override;
    QString GetProductName() override;
    QString GetWebAddressText() override;
    QString GetExtraMessageText() override;
    // Lock (Disable) and unlock (Enable) the menus, feature tabs and the
    // controls a calibration must not be disturbed through.
    void EnableMainMenus() override;
    void DisableMainMenus() override;
    // The file dialogs of controller settings files (".ust").
    void OpenSettingsFile() override;
    void SaveSettingsFile() override;
    void OnSuspend() override;
    void OnResume() override;
    // The next close of the main window is refused once.
    void CancelNextClose() override;
    double GetScreenScale() override;
    void SetGasPetrolSwitchKey(std::uint16_t key) override;
    std::uint16_t GetGasPetrolSwitchKey() override;
    bool IsMainWindowVisible();

    // --- Seams of this program ---
    zefo::BrandViews& Views() { return views_; }
    // Views kept out of the way to the main window's first paint: `build`
    // creates and registers them, or registers again a view that grew (a
    // frame that built its pages out of sight); each then gets what the views
    // registered at the start got by then (its controls' charset, the
    // language, the controller, a refresh), and `caughtUp` runs last.
    struct LateViews {
        std::function<void()> build;
        std::function<void()> caughtUp;
    };
    void SetLateViews(LateViews late);
    // Builds the late views once; later calls do nothing.
    void BuildLateViews();
    // The ini file from Initialize on; null before.
    zefo::IniFile* GetIniFile() const { return iniFile_.get(); }
    // The program settings file Initialize opens: one per program version.
    QString GetSettingsFileName();
    // The language file LoadSettings takes from that file: the one it
    // names, or the default one when it names none that exists. Needs no
    // Initialize.
    QString GetStoredLanguageFile();
    // The folder of the program with a trailing separator; Lang/ lies in it.
    virtual QString GetProgramFolder();
    // Replaces the file dialogs (tests answer without a window).
    void SetSettingsFileChooser(std::unique_ptr<zefo::SettingsFileChooser> chooser);
    // The current definition as the generation-2 interface; null when none
    // or of another kind.
    TZefo_v2* GetCurrentDefinition() const { return currentDefinition_; }
    // Hints of every control on or off (on after construction).
    void SetShowHint(bool show);
    // The brand's own translator (the one Translate uses).
    TQMZefoLangTranslator& GetTranslator() const { return *translator_; }

    // Whether the switch key may act on a key press aimed at `focus`: never
    // while the user types into an edit field.
    static bool IsTypingTarget(const QWidget* focus);
    // The screen scale of a screen this size: width / 800, never below 1.
    static double ComputeScreenScale(int width, int height);
    // The charset of a language file name (1 when no table row matches).
    static int CharsetOfLanguageFile(const QString& fileName);
    // The number format of a language file name.
    static QLocale LocaleOfLanguageFile(const QString& fileName);
    // Qt's own texts, switched with the program's language.
    const zefo::QtTranslations& GetQtTranslations() const { return qtTranslations_; }

protected:
    // Picks views; an empty filter picks every view.
    using ViewFilter = std::function<bool(zefo::EBrandView)>;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // After the views `wanted` picks took the controller: a brand's own
    // touches on them.
    virtual void AfterViewsAttached(const ViewFilter& wanted);
    // Gives every listed control the charset of the current language.
    virtual void ApplyFontCharset();

    // Main-window close query: fires both close event lists; false refuses.
    bool MainWindowCloseQuery();
    // Main-window key press (Windows virtual-key code): toggles gas/petrol on
    // the switch key.
    void MainWindowKeyDown(std::uint16_t virtualKey);

private:
    // What the start gave every view, given to those `wanted` picks.
    void CatchUp(const ViewFilter& wanted);
    void ListCharsetControls(const ViewFilter& wanted = {});
    // The current language file to the translators `wanted` picks, then the
    // charset to every listed control.
    void GiveLanguage(const ViewFilter& wanted = {});
    // The fan-outs of the attach and of the refresh, in their orders.
    void AttachViews(const std::shared_ptr<TAVirtualZefo>& zefo, const ViewFilter& wanted = {});
    void ProcessPickedViews(const ViewFilter& wanted = {});
    void ShowAdaptationChoices();
    void SetMainMenusEnabled(bool enabled);
    void LoadLanguage();
    QString LanguageFileIn(const zefo::IniFile& ini);
    zefo::IniFile& Ini();
    QString ChooseSettingsFile(bool save);

    zefo::BrandViews views_;
    std::unique_ptr<zefo::IniFile> iniFile_;
    std::unique_ptr<zefo::SettingsFileChooser> chooser_;
    QString settingsFileFolder_; // where both dialogs start
    TVCLControlsChanger controlsChanger_;
    std::unique_ptr<TQMZefoLangTranslator> translator_;
    zefo::QtTranslations qtTranslations_;
    std::unique_ptr<TMyHintWindow> hintWindow_;
    std::shared_ptr<TGuiCustomDialogBox> customDialogBox_;
    std::shared_ptr<TAVirtualZefo> currentZefo_; // keeps currentDefinition_ alive
    TZefo_v2* currentDefinition_ = nullptr;
    // The controller the views were last given, for views built later.
    std::weak_ptr<TAVirtualZefo> attachedZefo_;
    bool attached_ = false;
    LateViews lateViews_;
    bool menusEnabled_ = true;
    bool cancelNextClose_ = false;
    bool languageLoaded_ = false;
    double screenScale_ = 1.0;
    std::uint16_t gasPetrolSwitchKey_ = DefaultGasPetrolSwitchKey;
    QPointer<QWidget> hookedMainWindow_;
};

// The brand controller as this class; null when there is none or it is not one.
TKontrolerAplikacjiMarkiOgolny* BrandController();
