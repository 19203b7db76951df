/*
 * Test support for the application controller. Pump and TickUntil drive the event loop and the
 * controller's Process by hand, CountingBrand stands in for the brand controller and counts each
 * call made on it, and EventCounts counts each event list firing. ApplicationFixture puts a
 * CountingBrand, a message box on a RecordingPresenter and an exception reporter into the globals
 * for one test and restores them when the test ends. A test calls Started first and then waits
 * with TickUntil.
 */
#pragma once

#include "ApplicationServices.h"
#include "DialogBox.h"
#include "ExceptionReport.h"
#include "KontrolerAplikacji.h"
#include "KontrolerAplikacjiMarki.h"
#include "RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace apptest {

// Lets the port engines and the simulator's thread move for a moment.
inline void Pump(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    // Short sleeps leave time for other threads to run; a zero duration returns without processing
    // any events.
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
}

// Ticks the state machine every 20 ms until `done` holds; false when it
// does not within `limit`.
inline bool TickUntil(TKontrolerAplikacji& application, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    // done is checked before each tick, so a condition that already holds returns true without
    // ticking; each round then ticks once and pumps for about 20 ms.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        application.Process();
        Pump(std::chrono::milliseconds(20));
    }
    return true;
}

// A brand controller that counts what the application controller asks of it.
// Texts are the key itself, or a pattern with placeholders for the messages
// that take them.
class CountingBrand : public TKontrolerAplikacjiMarki {
public:
    // A key with no pattern comes back unchanged.
    QString Translate(const QString& key) override { return patterns.value(key, key); }
    void SetLanguageFile(const QString& fileName) override { languageFile = fileName; }
    void LoadSettings() override
    {
        ++loadSettings;
        // Hands savedLanguage to the services, as if the settings had held it.
        if (auto* services = zefo::ApplicationServices::Current())
            services->SetLanguageFileName(savedLanguage);
    }
    void SaveSettings() override { ++saveSettings; }
    void Initialize() override
    {
        ++initialize;
        // The optional hooks let a test act at the moment the controller calls Initialize or
        // ProcessViews.
        if (onInitialize)
            onInitialize();
    }
    void OnStarted() override { ++started; }
    void OnShutdown() override { ++shutdown; }
    void AttachFirmwareUpdate(std::shared_ptr<TAVirtualZefo>) override { ++firmwareUpdates; }
    void OnServiceIntervalReached() override { ++serviceQuestions; }
    void ProcessOscilloscope() override { ++oscilloscopeSamples; }
    void SetVirtualZefo(std::shared_ptr<TAVirtualZefo> zefo) override { attached = std::move(zefo); }
    void ProcessViews() override
    {
        ++viewRefreshes;
        if (onProcessViews)
            onProcessViews();
    }
    QString GetDefaultLanguageFile() override { return defaultLanguageFile; }
    QString GetProductName() override { return productName; }
    QString GetWebAddressText() override { return QStringLiteral("www.example.test"); }
    QString GetExtraMessageText() override { return QStringLiteral("extra"); }
    void OnSuspend() override { ++suspends; }
    void OnResume() override { ++resumes; }

    // Calls the tests do not count; they return fixed or empty values.
    QString GetSettingsSubfolder() override { return QStringLiteral("/Test/"); }
    QString GetSettingsFolder() override { return {}; }
    int GetCharset() override { return 0; }
    void EnableMainMenus() override {}
    void DisableMainMenus() override {}
    void OpenSettingsFile() override {}
    void SaveSettingsFile() override {}
    void CancelNextClose() override {}
    double GetScreenScale() override { return 1.0; }
    void SetMainWindowEnabled(bool) override {}
    void SetGasPetrolSwitchKey(std::uint16_t) override {}
    std::uint16_t GetGasPetrolSwitchKey() override { return 0; }

    // Patterns for the keys whose messages take %s placeholders; every other key falls back to
    // itself.
    QMap<QString, QString> patterns {
        {QStringLiteral("807"), QStringLiteral("807 generation %s, see %s")},
        {QStringLiteral("807_V1"), QStringLiteral("807_V1 generation %s")},
        {QStringLiteral("809"), QStringLiteral("809 %s %s")},
        {QStringLiteral("870"), QStringLiteral("870 %s %s")},
        {QStringLiteral("802_V2"), QStringLiteral("802_V2 resets %s")},
    };
    QString productName = QStringLiteral("Test product");
    QString defaultLanguageFile;
    QString savedLanguage = QStringLiteral("Lang/Test.lng");
    QString languageFile;
    // The last zefo handed to SetVirtualZefo.
    std::shared_ptr<TAVirtualZefo> attached;
    std::function<void()> onInitialize;
    std::function<void()> onProcessViews;
    int loadSettings = 0;
    int saveSettings = 0;
    int initialize = 0;
    int started = 0;
    int shutdown = 0;
    int firmwareUpdates = 0;
    int serviceQuestions = 0;
    int oscilloscopeSamples = 0;
    int viewRefreshes = 0;
    int suspends = 0;
    int resumes = 0;
};

// Counts how often each event list of the application controller fired.
struct EventCounts {
    int connecting = 0;
    int bootloaderFound = 0;
    int connected = 0;
    int disconnected = 0;
    int autoSearchStarted = 0;
    int autoSearchProbing = 0;
    int autoSearchFound = 0;
    int autoSearchFinished = 0;

    // Each counter's address goes into its event, so the lists hold references into this object;
    // ApplicationFixture destroys the application before its counts.
    void Watch(TKontrolerAplikacji& application)
    {
        const auto count = [](TNotifyEventList& list, int& counter) {
            list.AddNotifyEvent(TNotifyEvent(&counter, 0, [&counter](TObject*) { ++counter; }));
        };
        count(application.OnConnecting, connecting);
        count(application.OnBootloaderFound, bootloaderFound);
        count(application.OnConnected, connected);
        count(application.OnDisconnected, disconnected);
        count(application.OnAutoSearchStarted, autoSearchStarted);
        count(application.OnAutoSearchProbing, autoSearchProbing);
        count(application.OnAutoSearchFound, autoSearchFound);
        count(application.OnAutoSearchFinished, autoSearchFinished);
    }
};

// The brand, the message box and the exception report of one test, and an
// application controller whose timers stand still: the test runs the ticks.
class ApplicationFixture : public ::testing::Test {
protected:
    ApplicationFixture()
    {
        auto owned = std::make_unique<CountingBrand>();
        // The raw pointer is taken before ownership moves into the global, so the test can still
        // reach the brand.
        brand = owned.get();
        KontrolerAplikacjiMarki = std::move(owned);
        DialogBox = std::make_shared<TDialogBox>(presenter);
        // The previous reporter is kept so the destructor can put it back.
        previousReporter = zefo::SetExceptionReporter([this](const QString& text) { reports << text; });

        // A product name of its own: tests of other processes run beside it.
        brand->productName = QStringLiteral("Test product %1 %2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QString::fromUtf8(
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An empty language file in the temporary folder serves as the brand's default.
        brand->defaultLanguageFile = folder.filePath(QStringLiteral("Russian.lng"));
        QFile language(brand->defaultLanguageFile);
        EXPECT_TRUE(language.open(QIODevice::WriteOnly));
    }

    ~ApplicationFixture() override
    {
        // The application goes first, while the brand, the message box and the counters its event
        // lists point to still exist.
        application.reset();
        KontrolerAplikacjiMarki.reset();
        DialogBox.reset();
        zefo::SetExceptionReporter(previousReporter);
    }

    // A started controller, or the test fails.
    TKontrolerAplikacji& Started()
    {
        // Each call makes a fresh controller; Watch runs before StartAplikacji, so the events
        // fired while starting are counted.
        application = std::make_unique<TKontrolerAplikacji>(false);
        events.Watch(*application);
        EXPECT_EQ(application->StartAplikacji(), TKontrolerAplikacji::EStart::Started);
        return *application;
    }

    bool TickUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        return apptest::TickUntil(*application, done, limit);
    }

    // Holds the default language file for the fixture's lifetime.
    QTemporaryDir folder;
    CountingBrand* brand = nullptr; // owned by KontrolerAplikacjiMarki
    std::shared_ptr<RecordingPresenter> presenter =
        std::make_shared<RecordingPresenter>(QStringLiteral("Test product"), [](std::uint32_t) { return zefo::mb::IdOk; });
    QStringList reports;
    zefo::ExceptionReporter previousReporter;
    std::unique_ptr<TKontrolerAplikacji> application;
    EventCounts events;
};

} // namespace apptest
