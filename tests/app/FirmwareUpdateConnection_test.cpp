// What the controller firmware update window reaches of the application.

#include "AppControllerTestSupport.h"

#include "FirmwareUpdateConnection.h"
#include "FormAktualizacjaSter.h"
#include "InicjalizatorWersji.h"

#include <gtest/gtest.h>

#include <QFile>

using apptest::ApplicationFixture;

namespace {

// The application fixture supplies Started(), the presenter, the folder and the application
// pointer that this test resets.
class FirmwareUpdateConnectionTest : public ApplicationFixture {};

TEST_F(FirmwareUpdateConnectionTest, TheWindowReachesTheApplicationsConnectionTimersAndSettingsFile)
{
    TKontrolerAplikacji& app = Started();
    TFormAktualizacjaSter form;
    // The connection is built on the started application and on the update window's own view
    // logic.
    FirmwareUpdateConnection connection(app, form.Gui());

    EXPECT_EQ(connection.MaxGeneration(), static_cast<int>(app.GetRecogniser().GetMaxGeneration()));
    EXPECT_TRUE(connection.FirmwareFolder().endsWith(QStringLiteral("/Firmware/")));

    // Each call is checked at once against the application's process timer, so the two calls must
    // keep this order.
    connection.SuspendTimers();
    EXPECT_FALSE(app.IsProcessTimerEnabled());
    connection.ResumeTimers();
    EXPECT_TRUE(app.IsProcessTimerEnabled());

    connection.Connect();
    EXPECT_TRUE(app.IsConnecting());
    connection.Disconnect();
    EXPECT_EQ(app.GetState(), TKontrolerAplikacji::kDisconnect);

    // The placeholder controller's settings, written whole.
    const QString path = folder.filePath(QStringLiteral("settingsBackup.ust"));
    // The first save writes the placeholder definition to a file. The second fails because its
    // folder does not exist, and exactly one recorded box text contains 804.
    EXPECT_TRUE(connection.SaveSettingsFile(path));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(connection.SaveSettingsFile(folder.filePath(QStringLiteral("no folder/settingsBackup.ust"))));
    EXPECT_EQ(presenter->Texts().filter(QStringLiteral("804")).size(), 1);

    // Once the application has gone, nothing is reached.
    application.reset();
    // After the application pointer is reset, each call comes back empty: Connect has nothing to
    // start, the save fails, and the generation reads 0.
    connection.Connect();
    EXPECT_FALSE(connection.SaveSettingsFile(path));
    EXPECT_EQ(connection.MaxGeneration(), 0);
}

} // namespace
