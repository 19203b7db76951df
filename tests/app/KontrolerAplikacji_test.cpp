// Start, single instance, suspend and resume, shutdown and the exception
// reports of the application controller, without a controller attached.

#include "AppControllerTestSupport.h"
#include "RecogniserTestSupport.h"

#include "InicjalizatorWersji.h"
#include "KontrolerAplikacji.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>
#include <stdexcept>

using apptest::ApplicationFixture;
using EStart = TKontrolerAplikacji::EStart;

namespace {

// Start adds nothing to ApplicationFixture; the tests use the fixture's Started(), application,
// brand, presenter, reports and events to drive the controller and read what it did.
class Start : public ApplicationFixture {};

TEST_F(Start, LeavesThePlaceholderAttachedAndTheStateMachineRunning)
{
    TKontrolerAplikacji& app = Started();

    // After a start without a controller the placeholder has no port, so every port query on it
    // sees a closed port.
    const auto zefo = app.GetVirtualZefo();
    ASSERT_NE(zefo, nullptr);
    EXPECT_EQ(zefo->GetPort(), nullptr);
    EXPECT_FALSE(zefo->IsPortOpen());
    // The start's own defaults, given after the recogniser's, leave the
    // firmware version the recogniser set for the views to show.
    auto* const placeholder = dynamic_cast<TZefo_v2*>(zefo.get());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(apptest::ValueOf(*placeholder, 41), 11.0);
    EXPECT_EQ(apptest::ValueOf(*placeholder, 42), 0.0);
    // The brand's attach got the very shared object the controller holds, so the views and the
    // controller work on one placeholder.
    EXPECT_EQ(brand->attached, zefo);
    EXPECT_EQ(app.GetState(), TKontrolerAplikacji::kRunning);
    // The process timer runs from the start, while the live-data timer is left off because there
    // is no connection.
    EXPECT_TRUE(app.IsProcessTimerEnabled());
    EXPECT_FALSE(app.IsLiveDataTimerEnabled());
    // The language the brand read from its settings reached the controller.
    EXPECT_EQ(app.GetLanguageFileName(), brand->savedLanguage);
    EXPECT_EQ(zefo->GetLanguageFile(), brand->savedLanguage);
    // One start calls each brand step exactly once.
    EXPECT_EQ(brand->initialize, 1);
    EXPECT_EQ(brand->started, 1);
    // A good start shows no message box and reports no exception.
    EXPECT_TRUE(presenter->boxes.empty());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Start, AMissingDefaultLanguageFileEndsTheStartWithABilingualMessage)
{
    // Removing the default language file before a fresh controller is built makes the start's file
    // check fail; the assignment replaces the fixture's controller.
    ASSERT_TRUE(QFile::remove(brand->defaultLanguageFile));
    application = std::make_unique<TKontrolerAplikacji>(false);

    // The missing file ends the start with EndAtOnce rather than Failed, since it is shown in a
    // box and not thrown.
    EXPECT_EQ(application->StartAplikacji(), EStart::EndAtOnce);

    const QString path = brand->defaultLanguageFile;
    ASSERT_EQ(presenter->boxes.size(), 1u);
    // The text is the English sentence, a line with one space, then the Polish sentence, and both
    // name the same path.
    EXPECT_EQ(presenter->boxes[0].text, "File '" + path + "' not found. Reinstall program!\n \nNieznaleziono pliku '" +
                                            path + "'. Zainstaluj program ponownie!");
    // Only the icon bits of the style are compared, so the other style flags may differ.
    EXPECT_EQ(presenter->boxes[0].style & zefo::mb::IconMask, zefo::mb::IconError);
    // Nothing after the check ran.
    EXPECT_EQ(brand->initialize, 0);
    EXPECT_EQ(brand->started, 0);
    EXPECT_EQ(application->GetVirtualZefo(), nullptr);
    EXPECT_FALSE(application->IsProcessTimerEnabled());
}

TEST_F(Start, ASecondCopyShows840AndEndsWhileTheFirstRunsOn)
{
    TKontrolerAplikacji& first = Started();
    // The second controller is built while the first is still running, so it finds the
    // single-instance lock already taken.
    auto second = std::make_unique<TKontrolerAplikacji>(false);

    EXPECT_EQ(second->StartAplikacji(), EStart::EndAtOnce);
    ASSERT_EQ(presenter->Texts(), QStringList {"840"});
    EXPECT_EQ(presenter->boxes[0].style & zefo::mb::IconMask, zefo::mb::IconWarning);
    EXPECT_EQ(second->GetVirtualZefo(), nullptr);
    EXPECT_FALSE(second->IsProcessTimerEnabled());
    // The count stays at 1 because the second copy never reached the brand's start.
    EXPECT_EQ(brand->started, 1);
    EXPECT_NE(first.GetVirtualZefo(), nullptr);

    // The lock goes with the copy that held it. (Each controller takes the
    // brand with it when it goes.)
    const QString productName = brand->productName;
    const QString languageFile = brand->defaultLanguageFile;
    // Both copies are destroyed before the new start, and this releases the lock the first one
    // held.
    second.reset();
    application.reset();
    auto brandAgain = std::make_unique<apptest::CountingBrand>();
    brandAgain->productName = productName;
    brandAgain->defaultLanguageFile = languageFile;
    brand = brandAgain.get();
    // The new brand goes into the global that the controller takes over, while brand keeps a raw
    // pointer to read its counters.
    KontrolerAplikacjiMarki = std::move(brandAgain);
    // Reaching kRunning shows the lock was free again.
    EXPECT_EQ(Started().GetState(), TKontrolerAplikacji::kRunning);
}

TEST_F(Start, AFailingStartStepIsReportedWithItsPrefixAndSkipsTheRest)
{
    // The throw comes from the brand's initialize step, which runs before its start.
    brand->onInitialize = [] { throw std::runtime_error("no settings folder"); };
    application = std::make_unique<TKontrolerAplikacji>(false);

    // An exception gives Failed, unlike the checked ends, which give EndAtOnce.
    EXPECT_EQ(application->StartAplikacji(), EStart::Failed);
    // A report is the method's qualified name, " - ", then the exception's what().
    EXPECT_EQ(reports, QStringList {"TKontrolerAplikacji::StartAplikacji() - no settings folder"});
    EXPECT_EQ(brand->started, 0);
    EXPECT_EQ(application->GetVirtualZefo(), nullptr);
}

TEST_F(Start, SuspendStopsBothTimersAndResumeAlwaysRestartsTheTick)
{
    TKontrolerAplikacji& app = Started();

    // true means the system is about to sleep; false means it has woken.
    app.OnPrepareForSleep(true);
    EXPECT_EQ(brand->suspends, 1);
    EXPECT_FALSE(app.IsProcessTimerEnabled());
    EXPECT_FALSE(app.IsLiveDataTimerEnabled());

    app.OnPrepareForSleep(false);
    EXPECT_EQ(brand->resumes, 1);
    // Resume turns the process timer back on whatever its state was before.
    EXPECT_TRUE(app.IsProcessTimerEnabled());
    // Not connected before the suspend: the live-data timer stays off.
    EXPECT_FALSE(app.IsLiveDataTimerEnabled());
}

TEST_F(Start, ShutdownSavesTheSettingsAndTheDestructorTakesTheBrandWithIt)
{
    TKontrolerAplikacji& app = Started();
    // Shutdown alone leaves the brand in place; only the destructor clears
    // KontrolerAplikacjiMarki.
    app.Shutdown();
    EXPECT_EQ(brand->shutdown, 1);
    EXPECT_EQ(brand->saveSettings, 1);

    application.reset();
    EXPECT_EQ(KontrolerAplikacjiMarki, nullptr);
}

class Tick : public ApplicationFixture {};

TEST_F(Tick, RefreshesTheViewsOnEveryRunningTickAndRefusesReentry)
{
    TKontrolerAplikacji& app = Started();
    int nested = 0;
    // The hook calls Process from inside the views' refresh, so any refresh that this inner call
    // causes counts as nested.
    brand->onProcessViews = [&app, &nested, this] {
        const int before = brand->viewRefreshes;
        app.Process();
        nested += brand->viewRefreshes - before;
    };
    const int before = brand->viewRefreshes;
    for (int i = 0; i < 5; ++i)
        app.Process();

    EXPECT_EQ(brand->viewRefreshes - before, 5);
    // No nested refreshes: a Process entered while another is still running returns without
    // refreshing the views.
    EXPECT_EQ(nested, 0);
    EXPECT_TRUE(app.IsProcessTimerEnabled());
}

TEST_F(Tick, AnExceptionIsReportedWithItsPrefixAndTheNextTickRunsAgain)
{
    TKontrolerAplikacji& app = Started();
    brand->onProcessViews = [] { throw std::runtime_error("view failed"); };
    app.Process();

    EXPECT_EQ(reports, QStringList {"TKontrolerAplikacji::Process() - view failed"});
    // An exception in a tick does not stop the process timer.
    EXPECT_TRUE(app.IsProcessTimerEnabled());

    // Neither the tick nor the views stay blocked.
    brand->onProcessViews = nullptr;
    const int before = brand->viewRefreshes;
    app.Process();
    EXPECT_EQ(brand->viewRefreshes, before + 1);
    // After Disconnect the next tick handles the disconnect, raises the disconnected event once
    // and returns to kRunning.
    app.Disconnect();
    app.Process();
    EXPECT_EQ(app.GetState(), TKontrolerAplikacji::kRunning);
    EXPECT_EQ(events.disconnected, 1);
}

TEST_F(Tick, StopPortAutoSearchActsOnlyWhileASearchIsDue)
{
    TKontrolerAplikacji& app = Started();
    // With no search started, stopping one leaves the state unchanged.
    app.StopPortAutoSearch();
    EXPECT_EQ(app.GetState(), TKontrolerAplikacji::kRunning);
    app.StartPortAutoSearch();
    app.StopPortAutoSearch();
    // Stopping a search that is due moves the state to kDisconnect.
    EXPECT_EQ(app.GetState(), TKontrolerAplikacji::kDisconnect);
}

} // namespace
