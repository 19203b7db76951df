// The program when its zip library cannot be loaded: this executable finds a
// library of the zip library's name without its functions first. Every
// archive then answers as one that cannot be opened, and an update archive in
// the firmware folder does not keep the program from starting.

#include "WholeProgram.h"

#include "CzytnikAktualizacjiZefo.h"
#include "FormAktualizacjaSter.h"
#include "FormMain.h"
#include "SerializacjaDanychZPlikuZip.h"
#include "ZipLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString kArchive = QStringLiteral(ZEFO_PLAIN_UPDATE_ARCHIVE);
const QString kEntry = QStringLiteral("UnloadableZip.cpp");

TEST(ZipUnloadable, ArchiveOperationsAnswerAsForAnArchiveThatCannotBeOpened)
{
    ASSERT_TRUE(QFileInfo::exists(kArchive));
    ASSERT_THROW(zefo::Zip(), std::runtime_error) << "the zip library of this executable must not load";

    TSerializacjaDanychZPlikuZip zip;
    zip.OpenArchive(kArchive, QString());
    EXPECT_EQ(zip.TryListEntries(), std::nullopt);
    EXPECT_EQ(zip.ListEntries(), QStringList());
    EXPECT_FALSE(zip.LoadFromFile(kEntry));
    EXPECT_TRUE(zip.GetLastError().contains(QStringLiteral("zip"))) << zip.GetLastError().toStdString();

    QTemporaryDir folder;
    const QString written = folder.filePath(QStringLiteral("written.fpg"));
    zip.OpenArchive(written, QStringLiteral("workshop"));
    EXPECT_FALSE(zip.SaveToFile(kEntry));
    EXPECT_FALSE(QFileInfo::exists(written));

    TCzytnikAktualizacjiZefo reader(11, QStringLiteral("workshop"));
    EXPECT_FALSE(reader.OpenArchive(kArchive));
    EXPECT_TRUE(reader.GetArchiveNames().isEmpty());
}

TEST(ZipUnloadable, TheProgramStartsAndConnectsWithAnUpdateArchiveInTheFirmwareFolder)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    ASSERT_TRUE(whole::MakeProgramFolder(program.path()));
    ASSERT_TRUE(QFile::copy(kArchive, program.filePath(QStringLiteral("Firmware/update.fpg"))));

    whole::ProgramSetup setup = whole::InEnglish(2, program.path());
    setup.settings = {{QStringLiteral("ProgramOptions"), QStringLiteral("UpdateArchivePassword"), QStringLiteral("workshop")}};
    whole::WholeProgram whole(setup);
    ASSERT_TRUE(whole.Failure().isEmpty()) << whole.Failure().toStdString();

    const auto* update = whole.MainWindow().findChild<TFormAktualizacjaSter*>();
    ASSERT_NE(update, nullptr);
    ASSERT_EQ(update->DrawGrid2->rowCount(), 1);
    const QTableWidgetItem* version = update->DrawGrid2->item(0, 3);
    EXPECT_TRUE(!version || version->text().isEmpty()) << "no image is listed";
}

} // namespace
