// The logger firmware update window beside the logger tab and a simulated logger.

#include "GuiAktualizacjaRejestratora.h"
#include "InputEvents.h"
#include "LoggerFrameFixture.h"
#include "LoggerImageFixture.h"

#include <QFile>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

using loggertest::Version;

namespace {

class LoggerUpdateWindow : public loggertest::FrameRejestratorTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first: it builds the frame whose UpdateForm is taken on the
        // next line.
        FrameRejestratorTest::SetUp();
        form = &frame->UpdateForm();
        // The folder is handed over ending in a slash, the same form the image tests give the
        // reader's ScanDirectory, so each test sees only the archives it writes into this
        // temporary directory.
        gui().firmwareFolder = firmware.path() + QLatin1Char('/');
        form->SetVirtualZefo(nullptr);
    }

    TGuiAktualizacjaRejestratora& gui() { return form->Gui(); }
    QPushButton* UpdateButton() { return form->findChild<QPushButton*>(QStringLiteral("ButtonAktualizuj")); }
    // The window's buttons and image rows clicked on the screen.
    void Press(const char* name)
    {
        ASSERT_TRUE(testinput::ShowActive(*form));
        testinput::Click(*form->findChild<QPushButton*>(QString::fromLatin1(name)));
    }
    void PickImage(int row)
    {
        ASSERT_TRUE(testinput::ShowActive(*form));
        testinput::ClickCell(*Images(), 0, row);
    }
    QTableWidget* Images() { return form->findChild<QTableWidget*>(QStringLiteral("DrawGrid2")); }
    int Gauge() { return form->findChild<QProgressBar*>(QStringLiteral("CGauge1"))->value(); }
    // A cell with no item yields an empty string, so asking for a missing cell fails the
    // comparison instead of dereferencing null.
    QString Cell(const char* grid, int row, int column)
    {
        const QTableWidgetItem* item = form->findChild<QTableWidget*>(QString::fromLatin1(grid))->item(row, column);
        return item ? item->text() : QString();
    }
    // Archives here are written with an empty password, while the reader tests write and read
    // theirs with "secret".
    void Archive(const QString& path, const updatestest::Entries& entries) { updatestest::WriteArchive(path, {}, entries); }

    QTemporaryDir firmware;
    TFormAktualizacjaRejestratora* form = nullptr;
};

} // namespace

// With no archive the image list still holds one row and the button starts disabled; OnFormShow
// enables it, yet pressing it raises no box and sends nothing.
TEST_F(LoggerUpdateWindow, WithoutArchivesTheUpdateButtonDoesNothing)
{
    form->show();
    gui().RefreshImageList();
    EXPECT_EQ(Images()->rowCount(), 1);
    EXPECT_FALSE(UpdateButton()->isEnabled());
    // The logger's own row shows "-" in its date column and its firmware version in the last.
    EXPECT_EQ(Cell("DrawGrid1", 0, 1), QStringLiteral("-"));
    EXPECT_EQ(Cell("DrawGrid1", 0, 2), QStringLiteral("4.2.18"));
    gui().OnFormShow();
    EXPECT_TRUE(UpdateButton()->isEnabled());
    Press("ButtonAktualizuj");
    EXPECT_TRUE(presenter->boxes.empty());
}

// The gauge follows the fixture's clock: 5000 ms in reads 50, so the update is timed as 10000 ms,
// and 5001 ms more reach the end, fill the gauge, show the end notice and hide the window.
TEST_F(LoggerUpdateWindow, ChosenImageIsHandedOverAndTimedToTheEnd)
{
    Archive(QDir(firmware.path()).filePath(QStringLiteral("a.fpg")), {{"1", Version(23, 5).Bytes()}, {"2", Version(24, 0).Bytes()}});
    // The logger is found again: the list follows.
    frame->Cycle().Detection().MarkStatusChanged();
    frame->TimerRefresStatusTimer();
    ASSERT_EQ(Images()->rowCount(), 2);
    // Row 0 holds 2.4.0, the newest image, so picking row 1 chooses 2.3.5.
    EXPECT_EQ(Cell("DrawGrid2", 0, 2), QStringLiteral("2.4.0"));
    PickImage(1);
    presenter->answers = {zefo::mb::IdYes};
    Press("ButtonAktualizuj");
    sim.WaitIdle();
    EXPECT_EQ(presenter->boxes.at(0).text, Key("555_4"));
    // What the logger receives is the whole archive entry, header included, not only the image
    // data after it.
    const QByteArray sent = Version(23, 5).Bytes();
    EXPECT_EQ(sim.ReceivedFirmware(), std::vector<std::uint8_t>(sent.begin(), sent.end()));
    // The button stays disabled while the update runs.
    EXPECT_FALSE(UpdateButton()->isEnabled());
    clock->Advance(5000);
    gui().Process();
    EXPECT_EQ(Gauge(), 50);
    clock->Advance(5001);
    gui().Process();
    EXPECT_EQ(Gauge(), 100);
    EXPECT_EQ(presenter->boxes.back().text, Key("555_5"));
    EXPECT_FALSE(form->isVisible());
}

// Before the fitter picks a row the first one, the newest image, is the
// selection: the update button offers and sends that one. A refresh keeps the
// row the fitter picked.
TEST_F(LoggerUpdateWindow, TheNewestImageIsSelectedUntilTheFitterPicksAnother)
{
    Archive(QDir(firmware.path()).filePath(QStringLiteral("a.fpg")), {{"1", Version(23, 5).Bytes()}, {"2", Version(24, 0).Bytes()}});
    form->show();
    gui().RefreshImageList();
    EXPECT_EQ(Images()->currentRow(), 0);
    EXPECT_EQ(Images()->selectionModel()->selectedRows().size(), 1);

    presenter->answers = {zefo::mb::IdYes};
    Press("ButtonAktualizuj");
    sim.WaitIdle();
    ASSERT_FALSE(presenter->boxes.empty());
    EXPECT_EQ(presenter->boxes.at(0).text, Key("555_4"));
    const QByteArray newest = Version(24, 0).Bytes();
    EXPECT_EQ(sim.ReceivedFirmware(), std::vector<std::uint8_t>(newest.begin(), newest.end()));

    // The list takes no pick while the update runs; once it has ended the
    // fitter picks another row, which a refresh keeps.
    clock->Advance(10001);
    gui().Process();
    PickImage(1);
    ASSERT_EQ(Images()->currentRow(), 1);
    // The refresh rereads the archives but keeps the row the fitter picked rather than falling
    // back to row 0.
    gui().RefreshImageList();
    EXPECT_EQ(Images()->currentRow(), 1);
}

TEST_F(LoggerUpdateWindow, HandOverThatFailsIsReportedInsteadOfTheEnd)
{
    Archive(QDir(firmware.path()).filePath(QStringLiteral("a.fpg")), {{"1", Version(23, 5).Bytes()}});
    gui().RefreshImageList();
    form->show();
    // Without SYS.IN in the settings folder the hand-over fails; the second box, after the
    // question, is the failure notice, and the window stays open for another try.
    QFile::remove(SettingsFile("SYS.IN"));
    PickImage(0);
    presenter->answers = {zefo::mb::IdYes};
    Press("ButtonAktualizuj");
    ASSERT_EQ(presenter->boxes.size(), 2u);
    EXPECT_EQ(presenter->boxes[1].text, Key("555_3"));
    EXPECT_TRUE(UpdateButton()->isEnabled());
    EXPECT_FALSE(frame->IsFirmwareUpdateRunning());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(LoggerUpdateWindow, ImageDateIsTheShortDateAndTheTimeWithSeconds)
{
    // The English language file's locale; the fixture's image is dated
    // 05.03.2014 14:07:09.
    const QLocale previous;
    // The default locale is changed only around the refresh and restored before any expectation,
    // so a failed check cannot leave it set for later tests.
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    Archive(QDir(firmware.path()).filePath(QStringLiteral("a.fpg")), {{"1", Version(23, 5).Bytes()}});
    gui().RefreshImageList();
    const QString date = Cell("DrawGrid2", 0, 1);
    QLocale::setDefault(previous);
    EXPECT_EQ(date.toStdString(), "05/03/2014 14:07:09");
}

TEST_F(LoggerUpdateWindow, LoadedArchiveStaysListedAndABadOneIsReported)
{
    QTemporaryDir elsewhere;
    const QString path = QDir(elsewhere.path()).filePath(QStringLiteral("extra.fpg"));
    // The archive sits outside the firmware folder, so the list can only show it if loading it
    // keeps it.
    Archive(path, {{"1", Version(31, 2).Bytes()}});
    gui().ChooseArchive = [&] { return path; };
    Press("ButtonWczytajAkt");
    // The refresh after loading shows the loaded archive stays listed instead of showing once.
    gui().RefreshImageList();
    EXPECT_EQ(Cell("DrawGrid2", 0, 2), QStringLiteral("3.1.2"));

    const QString junk = QDir(elsewhere.path()).filePath(QStringLiteral("junk.fpg"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a zip");
    file.close();
    gui().ChooseArchive = [&] { return junk; };
    Press("ButtonWczytajAkt");
    // Exactly one box: loading the good archive raised none, and the junk file raised the error
    // notice.
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(presenter->boxes[0].text, Key("555_2"));
}

TEST_F(LoggerUpdateWindow, BothGridsGiveTheDeviceAndTheDateAThirdAndTheVersionTheRest)
{
    form->show();
    gui().RefreshImageList();
    for (const char* name : {"DrawGrid1", "DrawGrid2"}) {
        auto* grid = form->findChild<QTableWidget*>(QString::fromLatin1(name));
        grid->resize(500, grid->height());
        // A third of 500 less the 2-pixel line, truncated.
        EXPECT_EQ(grid->columnWidth(0), 148) << name;
        EXPECT_EQ(grid->columnWidth(1), 148) << name;
        // The version column takes whatever width the first two leave, so only its being positive
        // is checked.
        EXPECT_GT(grid->columnWidth(2), 0) << name;
    }
}
