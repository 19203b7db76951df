// The update archives of the program's firmware folder, encrypted with the
// password the program settings file holds, as the whole program lists them
// in its two update windows from its start on: the controller's images once
// the simulated controller is connected, the data logger's once the
// simulated logger is found.

#include "WholeProgram.h"

#include "ControllerIdentity.h"
#include "FormAktualizacjaSter.h"
#include "FormMain.h"
#include "FpgFixtures.h"
#include "FrameRejestrator.h"
#include "GuiAktualizacjaRejestratora.h"
#include "LoggerImageFixture.h"
#include "LoggerSampleRecordings.h"
#include "LoggerSimulator.h"

#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kPassword = QStringLiteral("workshop");
constexpr int kGeneration = 2;

QString Cell(const QTableWidget& grid, int row, int column)
{
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

// One archive with a controller image for the simulated controller (version
// 2.9) and a data-logger image (version byte 23, build 5: 2.3.5).
void WriteUpdateArchive(const QString& path)
{
    const zefo::ControllerIdentity identity = zefo::IdentityOf(kGeneration, zefo::SimulatedHardware::Velmor);
    updatestest::ImageEntry controller;
    controller.major = 2;
    controller.minor = 9;
    controller.model = identity.model;
    controller.type = identity.type;
    controller.board = identity.board;
    updatestest::WriteArchive(path, kPassword,
                              {{QStringLiteral("controller.bin"), controller.Bytes()},
                               {QStringLiteral("logger.bin"), loggertest::Version(23, 5).Bytes()}});
}

struct PasswordCase {
    const char* name;
    std::vector<whole::ProgramSetup::Setting> settings;
    QString controllerImage;
    QString loggerImage;
};

TEST(UpdateArchives, AnEncryptedArchiveIsListedInBothUpdateWindowsWithThePasswordOfTheProgramSettings)
{
    const PasswordCase cases[] = {
        {"password in the settings",
         {{QStringLiteral("ProgramOptions"), QStringLiteral("UpdateArchivePassword"), kPassword}},
         QStringLiteral("2.9"),
         QStringLiteral("2.3.5")},
        {"no password", {}, QString(), QString()},
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir program;
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(whole::MakeProgramFolder(program.path()));
        const QString firmware = program.filePath(QStringLiteral("Firmware")) + QLatin1Char('/');
        ASSERT_NO_FATAL_FAILURE(WriteUpdateArchive(firmware + QStringLiteral("update.fpg")));

        whole::ProgramSetup setup = whole::InEnglish(kGeneration, program.path());
        setup.settings = c.settings;
        whole::WholeProgram whole(setup);
        ASSERT_TRUE(whole.Failure().isEmpty()) << whole.Failure().toStdString();

        const auto* controllerWindow = whole.MainWindow().findChild<TFormAktualizacjaSter*>();
        ASSERT_NE(controllerWindow, nullptr);
        EXPECT_EQ(Cell(*controllerWindow->DrawGrid2, 0, 3), c.controllerImage);

        TFrameRejestrator* const logger = whole.ShowLoggerTab();
        ASSERT_NE(logger, nullptr);
        // The logger window looks beside the program file, which here is the
        // test's: it is shown the program folder's firmware instead.
        logger->UpdateForm().Gui().firmwareFolder = firmware;
        QTemporaryDir drive;
        zefo::LoggerSimulator simulated(drive.path().toStdString());
        zefo::LayOutSampleRecordings(simulated);
        ASSERT_TRUE(whole.PickLoggerFolder(QString::fromStdString(simulated.DataFolder().string())));
        const auto* images = logger->UpdateForm().findChild<QTableWidget*>(QStringLiteral("DrawGrid2"));
        ASSERT_NE(images, nullptr);
        EXPECT_EQ(Cell(*images, 0, 2), c.loggerImage);
    }
}

} // namespace
