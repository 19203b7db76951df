/*
 * Lets tests run without settings or language files. TestBrand answers Translate from in-memory
 * tables keyed by language file name, and gives fixed or empty values for the other overrides.
 * ScopedTestBrand creates a TestBrand, moves it into the global KontrolerAplikacjiMarki pointer,
 * and clears that pointer when the scope ends. A test builds the ScopedTestBrand first, then fills
 * tables with AddLanguage and picks one with SetLanguageFile through operator->. Lookups through
 * the global work only while the scope object lives.
 */
#pragma once

#include "KontrolerAplikacjiMarki.h"

#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

// A brand controller that only translates: a table of texts per language
// file; a missing key gives the translator's miss text.
class TestBrand : public TKontrolerAplikacjiMarki {
public:
    using Texts = QMap<QString, QString>;

    void AddLanguage(const QString& file, Texts texts) { languages_[file] = std::move(texts); }

    QString Translate(const QString& key) override
    {
        // languageFile_ starts empty, so a table added under the empty name is used without any
        // SetLanguageFile call. A file with no table gives an empty map, so every key misses; for
        // example, "9999" gives "9999 -Err in transl.".
        const Texts texts = languages_.value(languageFile_);
        const auto found = texts.constFind(key);
        return found != texts.cend() ? *found : key + QStringLiteral(" -Err in transl.");
    }
    void SetLanguageFile(const QString& fileName) override { languageFile_ = fileName; }

    QString GetSettingsSubfolder() override { return QStringLiteral("\\Test\\"); }
    void Initialize() override {}
    void OnStarted() override {}
    void OnShutdown() override {}
    void AttachFirmwareUpdate(std::shared_ptr<TAVirtualZefo>) override {}
    void OnServiceIntervalReached() override {}
    void ProcessOscilloscope() override {}
    void SetVirtualZefo(std::shared_ptr<TAVirtualZefo>) override {}
    void ProcessViews() override {}
    QString GetDefaultLanguageFile() override { return {}; }
    QString GetSettingsFolder() override { return {}; }
    int GetCharset() override { return 0; }
    void SaveSettings() override {}
    void LoadSettings() override {}
    QString GetProductName() override { return QStringLiteral("Test"); }
    QString GetWebAddressText() override { return {}; }
    QString GetExtraMessageText() override { return {}; }
    void EnableMainMenus() override {}
    void DisableMainMenus() override {}
    void OpenSettingsFile() override {}
    void SaveSettingsFile() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void CancelNextClose() override {}
    double GetScreenScale() override { return 1.0; }
    void SetMainWindowEnabled(bool) override {}
    // The key is only stored: GetGasPetrolSwitchKey returns the last value set, or 0 before any.
    void SetGasPetrolSwitchKey(std::uint16_t key) override { key_ = key; }
    std::uint16_t GetGasPetrolSwitchKey() override { return key_; }

    // Runs from its destructor, while the global pointer is already empty.
    std::function<void()> onDestroy;
    ~TestBrand() override
    {
        if (onDestroy)
            onDestroy();
    }

private:
    QMap<QString, Texts> languages_;
    QString languageFile_;
    std::uint16_t key_ = 0;
};

// Installs a TestBrand as the program's brand controller for one test.
class ScopedTestBrand {
public:
    ScopedTestBrand()
    {
        auto brand = std::make_unique<TestBrand>();
        brand_ = brand.get();
        // Ownership passes to the global pointer; brand_ stays valid until the destructor resets
        // it.
        KontrolerAplikacjiMarki = std::move(brand);
    }
    // Destroys the TestBrand, which runs its onDestroy.
    ~ScopedTestBrand() { KontrolerAplikacjiMarki.reset(); }
    ScopedTestBrand(const ScopedTestBrand&) = delete;
    ScopedTestBrand& operator=(const ScopedTestBrand&) = delete;

    TestBrand* operator->() const { return brand_; }

private:
    TestBrand* brand_; // owned by the global pointer
};
