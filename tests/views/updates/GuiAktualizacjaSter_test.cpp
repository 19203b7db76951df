// The controller firmware update window and its procedure against a
// simulated generation-2 controller over a pseudo-terminal: the images on
// offer, the questions and checks before an upload, the backups, the
// upload loop and its failures, the restore at the next connection and the
// offer of newer firmware.

#include "UpdateWindowTestSupport.h"

#include "Gen8Controller.h"
#include "IdentityBackup.h"
#include "KontrolerZefo_v8.h"
#include "Zefo_v8.h"
#include "IniFile.h"
#include "VirtualZefoScalarParam.h"

#include <algorithm>

#include <QHeaderView>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

using namespace updatestest;
using zefo::mb::IdCancel;
using zefo::mb::IdNo;
using zefo::mb::IdYes;

// The setting the backup and restore tests change on the simulator and then check.
constexpr int kLambdaProbeKind = 120;

// Sets only the version and the build year; every other field keeps ImageEntry's defaults.
ImageEntry Version(int major, int minor, int year = 2014)
{
    ImageEntry e;
    e.major = major;
    e.minor = minor;
    e.year = year;
    return e;
}

class UpdateWindow : public UpdateWindowFixture {
protected:
    // A cell with no item reads as empty text, so an empty grid compares equal to QString()
    // instead of dereferencing null.
    QString Cell(QTableWidget* grid, int row, int column) const
    {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }
    // Clicks the update button with the answers the fitter gives.
    void ClickUpdate(std::initializer_list<int> answers)
    {
        // The answers must be in place before the click, because the questions are asked inside
        // OnUpdateClick.
        presenter->answers.assign(answers);
        Gui().OnUpdateClick();
    }
    void SetFirmwareVersion(std::uint8_t major, std::uint8_t minor)
    {
        // The major number sits at kFirmwareInfo and the minor number in the byte after it.
        controller.SetImageByte(zefo::Gen2SettingsImage::kFirmwareInfo, major);
        controller.SetImageByte(zefo::Gen2SettingsImage::kFirmwareInfo + 1, minor);
    }
};

TEST_F(UpdateWindow, ListsTheControllerAndEveryImageMadeForIt)
{
    std::vector<ImageEntry> images;
    // Each image gets its own build time from its minor number, for example 2.75 at 01:15, so no
    // two images share a time.
    for (int minor = 0; minor < 120; ++minor) {
        images.push_back(Version(2, minor));
        images.back().minute = minor % 60;
        images.back().hour = minor / 60;
    }
    OfferImages(images);
    Connect();
    EXPECT_EQ(Cell(form.DrawGrid1, 0, 1), "3.0.1");
    EXPECT_EQ(Cell(form.DrawGrid1, 0, 3), "2.5");
    EXPECT_EQ(Gui().GetFirmwareDate(), QDateTime(QDate(2008, 3, 14), QTime(10, 30), Qt::UTC));
    // No row limit: all 120, newest first, the newest selected.
    ASSERT_EQ(form.DrawGrid2->rowCount(), 120);
    EXPECT_EQ(Cell(form.DrawGrid2, 0, 1), "3.0.1");
    EXPECT_EQ(Cell(form.DrawGrid2, 0, 3), "2.119");
    EXPECT_EQ(Cell(form.DrawGrid2, 119, 3), "2.0");
    // Row 0 holds the newest image, 2.119, and it starts out selected.
    EXPECT_EQ(form.DrawGrid2->selectedRanges().front().topRow(), 0);
}

TEST_F(UpdateWindow, TheFormIsShownOnlyWithALinkAndClosesItselfWhenTheLinkIsNotReady)
{
    OfferImages({Version(2, 9)});
    Connect();
    int shown = 0;
    // The showing is ended from the event loop.
    QTimer::singleShot(0, &form, [this, &shown] {
        shown += form.isVisible() ? 1 : 0;
        EXPECT_TRUE(form.ButtonAktualizuj->isEnabled());
        EXPECT_EQ(form.CGauge1->value(), 0);
        form.reject();
    });
    Gui().ShowUpdateForm();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(form.isVisible());

    // The port closed and the link not ready: not shown.
    zefo->Disconnect();
    // No timer is queued now, so shown can stay 1 only if nothing is displayed.
    Gui().ShowUpdateForm();
    EXPECT_EQ(shown, 1);

    // A controller that has not answered yet: the form closes at once.
    form.SetVirtualZefo(nullptr);
    // A new definition on the same port that has never exchanged anything, so the link is not
    // ready when the form is shown.
    zefo = std::make_shared<gentest::UploadZefo>(port);
    form.SetVirtualZefo(zefo);
    ASSERT_FALSE(Kontroler().IsLinkReady());
    // Keeps a form that failed to close itself from hanging the test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &form, [this] { ADD_FAILURE() << "still shown"; form.reject(); });
    guard.start(5000);
    form.exec();
    // The guard still running means exec returned within 5 seconds without the guard closing the
    // form.
    EXPECT_TRUE(guard.isActive());
}

TEST_F(UpdateWindow, TheArchivePasswordComesFromTheProgramSettings)
{
    OfferImages({Version(2, 9)});
    Gui().SetArchivePassword(QString());
    Connect();
    EXPECT_EQ(Gui().Reader().GetImageCount(), 0) << "the archive does not open without its password";
    zefo::IniFile ini(folder.filePath("settings.ini"));
    // The password is stored in settings.ini under the form's own section and key, then loaded
    // through the brand view as the program's settings would be.
    ini.WriteString(TFormAktualizacjaSter::kPasswordSection, TFormAktualizacjaSter::kPasswordKey, kArchivePassword);
    form.AsBrandView().loadSettings(ini);
    // The dropped archive comes back with the next scan of the folder.
    Connect();
    EXPECT_EQ(Gui().Reader().GetImageCount(), 1);
}

TEST_F(UpdateWindow, LoadingAnArchiveAddsItsImagesAndOneThatCannotBeOpenedShows1030_2)
{
    Connect();
    // With no image the grid keeps a single empty row, and even a direct OnUpdateClick shows
    // nothing.
    EXPECT_EQ(form.DrawGrid2->rowCount(), 1) << "one empty row";
    EXPECT_FALSE(form.ButtonAktualizuj->isEnabled());
    Gui().OnUpdateClick();
    EXPECT_TRUE(presenter->boxes.empty()) << "no image: the button does nothing";

    const QString elsewhere = folder.filePath("elsewhere.fpg");
    WriteArchive(elsewhere, kArchivePassword,
                 {{"a.bin", [] { ImageEntry e = Version(2, 9); e.model = kModel; e.type = kType; e.board = kBoard; return e.Bytes(); }()}});
    const QString broken = folder.filePath("broken.fpg");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a zip archive");
    file.close();

    QString chosen;
    // The chooser is replaced, so OnLoadClick takes its path from chosen instead of asking the
    // user. The reference capture lets the later assignments take effect.
    Gui().SetArchiveChooser([&chosen](const QString&, const QString&) { return chosen; });
    chosen = broken;
    Gui().OnLoadClick();
    EXPECT_EQ(Keys(), QStringList{"1030_2"});
    EXPECT_EQ(Cell(form.DrawGrid2, 0, 3), QString());
    chosen = elsewhere;
    Gui().OnLoadClick();
    // The readable archive adds its image without a further box; the only key is still the one
    // from the broken file.
    EXPECT_EQ(Keys(), QStringList{"1030_2"});
    EXPECT_EQ(Cell(form.DrawGrid2, 0, 3), "2.9");
    // The loaded archive stays on offer for the next controller.
    Connect();
    EXPECT_EQ(Cell(form.DrawGrid2, 0, 3), "2.9");
}

TEST_F(UpdateWindow, WithBackupsAskedForTheSettingsComeBackAtTheReconnectionWithinTheHour)
{
    controller.SetSetting(kLambdaProbeKind, 2);
    // The simulated firmware comes back as 2.7 with the setting at 0 instead of 2, so only a
    // restore can bring back the 2.
    controller.RestartAfterUpdateAs({2, 7, {{kLambdaProbeKind, 0}}});
    OfferImages({Version(2, 7)});
    Connect();
    // A single Yes, to the backup question 1031_5, so both backups are written before the upload.
    ClickUpdate({IdYes});
    EXPECT_EQ(Keys(), QStringList{"1031_5"});
    ASSERT_TRUE(Kontroler().IsFirmwareUpdateRunning());
    EXPECT_TRUE(BothBackupsExist());
    const auto identity = zefo::updates::IdentityBackup::Read(Gui().IdentityBackupPath());
    ASSERT_TRUE(identity);
    // The simulator's 16 serial bytes as hexadecimal text, the unused FF bytes included.
    EXPECT_EQ(identity->serialNumber, QByteArray("100208032812345201FFFFFFFFFFFFFF"));
    EXPECT_EQ(identity->moment, wallClock);
    // Byte for byte: the moment as days since 1899-12-30 (a little-endian
    // double), the length of the serial number's text (4 bytes), its characters.
    QFile written(Gui().IdentityBackupPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // Days from 1899-12-30 to the clock's date, plus 10/24 for the clock's 10:00.
    const double days = QDate(1899, 12, 30).daysTo(wallClock.date()) + 10.0 / 24.0;
    QByteArray expected(reinterpret_cast<const char*>(&days), 8);
    // 0x20 in four little-endian bytes is 32, the length of the 32-character hex text.
    expected += QByteArray::fromHex("20000000") + "100208032812345201FFFFFFFFFFFFFF";
    EXPECT_EQ(bytes.toHex(), expected.toHex());
    EXPECT_FALSE(form.ButtonAktualizuj->isEnabled());
    EXPECT_FALSE(form.ButtonWczytajAkt->isEnabled());

    // The gauge passing 1 means the upload is under way, and the backups must still exist at that
    // point.
    ASSERT_TRUE(RunUploadUntil([this] { return form.CGauge1->value() > 1; }));
    EXPECT_TRUE(BothBackupsExist());
    RunUpload();
    EXPECT_EQ(Keys(), (QStringList{"1031_5", "1031_3"}));
    EXPECT_EQ(host->calls, (QStringList{"SaveSettingsFile", "SuspendTimers", "Connect", "ResumeTimers"}));
    EXPECT_EQ(controller.Bootloader().Firmware(), Gui().Reader().GetImage(0));
    EXPECT_EQ(controller.Setting(kLambdaProbeKind), 0) << "the new firmware starts with other settings";

    // 59 minutes later, still within the hour that allows a restore.
    wallClock = wallClock.addSecs(59 * 60);
    Connect();
    EXPECT_EQ(Cell(form.DrawGrid1, 0, 3), "2.7");
    // The restore removes both backups and writes the saved value back, so both conditions are
    // awaited.
    ASSERT_TRUE(RefreshUntil([this] { return NoBackupExists(); }));
    ASSERT_TRUE(RefreshUntil([this] { return controller.Setting(kLambdaProbeKind) == 2; }));
    EXPECT_EQ(Keys(), (QStringList{"1031_5", "1031_3"}));
}

TEST_F(UpdateWindow, NoRestoreAfterAnHourOrIntoAnotherController)
{
    const struct {
        const char* name;
        int minutesLater;
        char serialMark;
    } cases[] = {{"61 minutes later", 61, '2'}, {"another serial number", 5, '9'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller.SetSetting(kLambdaProbeKind, 2);
        controller.SetImageByte(zefo::Gen2SettingsImage::kSerialNumber + 2, '2');
        controller.RestartAfterUpdateAs({2, 7, {{kLambdaProbeKind, 0}}});
        OfferImages({Version(2, 7)});
        Connect();
        const QDateTime start = wallClock;
        ClickUpdate({IdYes});
        RunUpload();
        ASSERT_TRUE(BothBackupsExist());

        wallClock = start.addSecs(c.minutesLater * 60);
        controller.SetImageByte(zefo::Gen2SettingsImage::kSerialNumber + 2, static_cast<std::uint8_t>(c.serialMark));
        Connect();
        // The predicate is never true, so this waits the full 300 ms and gives a restore that must
        // not happen time to run.
        RefreshUntil([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_TRUE(BothBackupsExist());
        EXPECT_EQ(controller.Setting(kLambdaProbeKind), 0);
        // Both backups are removed so the next case starts without any.
        QFile::remove(Gui().SettingsBackupPath());
        QFile::remove(Gui().IdentityBackupPath());
    }
}

TEST_F(UpdateWindow, SerialNumbersThatDifferOnlyAfterAZeroByteBelongToTwoControllers)
{
    // The serial number is binary: byte 2 holds the BCD year 00, and the two
    // controllers differ in byte 9 only.
    const auto serialEndingIn = [this](std::uint8_t byte9) {
        controller.SetImageByte(zefo::Gen2SettingsImage::kSerialNumber + 2, 0x00);
        controller.SetImageByte(zefo::Gen2SettingsImage::kSerialNumber + 9, byte9);
    };
    serialEndingIn(0x11);
    controller.SetSetting(kLambdaProbeKind, 2);
    controller.RestartAfterUpdateAs({2, 7, {{kLambdaProbeKind, 0}}});
    OfferImages({Version(2, 7)});
    Connect();
    ClickUpdate({IdYes});
    RunUpload();
    ASSERT_TRUE(BothBackupsExist());
    const auto identity = zefo::updates::IdentityBackup::Read(Gui().IdentityBackupPath());
    ASSERT_TRUE(identity);
    // The hex text keeps the 00 at byte 2 and the 11 at byte 9: all 16 bytes are stored, and the
    // zero does not cut them short.
    EXPECT_EQ(identity->serialNumber, QByteArray("10020003281234520111FFFFFFFFFFFF"));

    wallClock = wallClock.addSecs(5 * 60);
    serialEndingIn(0x22);
    Connect();
    RefreshUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(BothBackupsExist()) << "another controller's backups are kept";
    EXPECT_EQ(controller.Setting(kLambdaProbeKind), 0) << "another controller's settings were written";

    // Byte 9 back at 0x11 makes it the controller the backups were taken from, so the restore
    // runs.
    serialEndingIn(0x11);
    Connect();
    ASSERT_TRUE(RefreshUntil([this] { return NoBackupExists(); }));
    EXPECT_TRUE(RefreshUntil([this] { return controller.Setting(kLambdaProbeKind) == 2; }));
}

TEST_F(UpdateWindow, AnEarlierBuildsIdentityBackupRestoresOnlyWhenItHoldsTheWholeSerialNumber)
{
    // Earlier builds kept the serial number's raw bytes up to the first zero.
    const struct {
        const char* name;
        std::uint8_t byte9;
        bool restored;
    } cases[] = {{"no zero byte: all 16 bytes kept", '0', true}, {"cut at a zero byte", 0x00, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller.SetImageByte(zefo::Gen2SettingsImage::kSerialNumber + 9, c.byte9);
        controller.SetSetting(kLambdaProbeKind, 2);
        Connect();
        ASSERT_TRUE(host->SaveSettingsFile(Gui().SettingsBackupPath()));
        QByteArray raw;
        for (std::size_t i = 0; i < 16; ++i)
            raw.append(static_cast<char>(controller.ImageByte(zefo::Gen2SettingsImage::kSerialNumber + i)));
        if (const qsizetype zero = raw.indexOf('\0'); zero >= 0)
            raw.truncate(zero);
        // Dated 10 minutes ago, well within the hour, so only the serial number decides whether a
        // restore happens.
        zefo::updates::IdentityBackup {wallClock.addSecs(-10 * 60), raw}.Write(Gui().IdentityBackupPath());
        controller.SetSetting(kLambdaProbeKind, 0);

        Connect();
        RefreshUntil([this] { return NoBackupExists() && controller.Setting(kLambdaProbeKind) == 2; },
                     std::chrono::milliseconds(c.restored ? 10000 : 300));
        EXPECT_EQ(NoBackupExists(), c.restored);
        EXPECT_EQ(controller.Setting(kLambdaProbeKind), c.restored ? 2 : 0);
        QFile::remove(Gui().SettingsBackupPath());
        QFile::remove(Gui().IdentityBackupPath());
    }
}

TEST_F(UpdateWindow, ASettingsBackupThatCannotBeReadIsReportedAndKept)
{
    OfferImages({Version(2, 7)});
    Connect();
    ClickUpdate({IdYes});
    RunUpload();
    QFile backup(Gui().SettingsBackupPath());
    // The backup is overwritten with bytes that cannot be read as settings before the next
    // connection tries to restore it.
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.write("damaged");
    backup.close();
    Connect();
    ASSERT_TRUE(RefreshUntil([this] { return Keys().contains("1032_4"); }));
    EXPECT_EQ(Keys(), (QStringList{"1031_5", "1031_3", "1032_4"}));
    EXPECT_TRUE(BothBackupsExist());
}

// A controller whose firmware moves from 7.x to 8.x: a generation-8
// controller and definition on hardware type 3, where probe kind 4 (the
// inverted narrow-band probe, raw code 3) exists.
class UpdateAcrossEight
    : public UpdateWindowFixtureOn<zefo::Gen8Controller, gentest::UploadZefoOf<TZefo_v8, TKontrolerZefo_v8>> {
};

TEST_F(UpdateAcrossEight, WithoutASettingsBackupTheSettingsAreReadAgainAndProbeKindNoneBecomesKind4)
{
    const struct {
        std::uint8_t kindBefore;
        double kindAfter;
        std::uint8_t rawAfter;
    } cases[] = {{0, 4.0, 3}, {2, 2.0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kindBefore));
        presenter->boxes.clear();
        controller.SetSetting(kLambdaProbeKind, c.kindBefore);
        controller.SetFirmware(7, 3);
        controller.RestartAfterUpdateAs({8, 0, {}});
        // Built after the controller's firmware (2016), so nothing asks.
        OfferImages({Version(8, 0, 2017)});
        Connect();
        // No to the backup question writes only the identity backup, as the next two checks show.
        presenter->answers.assign({IdNo});
        Gui().OnUpdateClick();
        EXPECT_TRUE(Exists(Gui().IdentityBackupPath()));
        EXPECT_FALSE(Exists(Gui().SettingsBackupPath()));
        RunUpload();
        // Only requests made after this point are counted below.
        const std::size_t requestsBefore = controller.Simulator().Requests().size();
        Connect();
        ASSERT_TRUE(RefreshUntil([this] { return Keys().contains("1829"); }));
        EXPECT_TRUE(NoBackupExists());
        // No question about the probe kind.
        EXPECT_EQ(Keys(), (QStringList{"1031_5", "1031_3", "1829"}));
        // Connect read the image once; the restore read all settings.
        const std::vector<zefo::Bytes> requests = controller.Simulator().Requests();
        EXPECT_EQ(std::count_if(requests.begin() + static_cast<std::ptrdiff_t>(requestsBefore), requests.end(),
                                [](const zefo::Bytes& r) { return r.size() > 1 && r[1] == 0x26; }),
                  1);
        // The predicate is never true, so this waits the full 500 ms for any write that follows
        // the restore.
        RefreshUntil([] { return false; }, std::chrono::milliseconds(500));
        EXPECT_EQ(controller.Setting(kLambdaProbeKind), c.rawAfter);
        const std::vector<zefo::Bytes> after = controller.Simulator().Requests();
        EXPECT_EQ(std::count_if(after.begin() + static_cast<std::ptrdiff_t>(requestsBefore), after.end(),
                                [](const zefo::Bytes& r) { return r.size() > 1 && r[1] == 0x39; }),
                  c.kindBefore == 0 ? 1 : 0);
        TAVirtualZefoScalarParam* kind = nullptr;
        ASSERT_TRUE(zefo->GetScalarParam(kLambdaProbeKind, kind));
        EXPECT_EQ(kind->GetValue(), c.kindAfter);
    }
}

TEST_F(UpdateWindow, AForcedRestoreIntoAControllerOfUnknownIdentityAsksTheFitterFirst)
{
    controller.SetSetting(kLambdaProbeKind, 2);
    OfferImages({Version(2, 7)});
    Connect();
    // A settings backup without its identity backup, as a crash may leave it.
    ASSERT_TRUE(host->SaveSettingsFile(Gui().SettingsBackupPath()));
    controller.SetSetting(kLambdaProbeKind, 0);
    // No comes first, so the backups survive for the Yes pass to find again.
    for (const int answer : {IdNo, IdYes}) {
        SCOPED_TRACE(answer == IdYes ? "Yes" : "No");
        presenter->boxes.clear();
        // The controller's link is down, as when it sits in its boot loader.
        zefo->Disconnect();
        form.SetVirtualZefo(zefo);
        // Without the running firmware's link the boot loader's account counts.
        EXPECT_EQ(Cell(form.DrawGrid1, 0, 3), "1.2");
        EXPECT_EQ(Gui().GetFirmwareDate(), QDateTime(QDate(2008, 1, 2), QTime(9, 15, 30), Qt::UTC));
        ClickUpdate({IdYes});
        RunUpload();
        EXPECT_EQ(Keys(), (QStringList{"1031_6", "1031_4"})) << "nothing could be sent";
        presenter->answers.assign({answer});
        Connect();
        // After Yes the restore may take up to 10 seconds; after No a second is enough to see that
        // the backups stay.
        RefreshUntil([this] { return NoBackupExists(); }, std::chrono::seconds(answer == IdYes ? 10 : 1));
        EXPECT_EQ(Keys(), (QStringList{"1031_6", "1031_4", "1032_1"}));
        EXPECT_EQ(zefo::mb::DefaultAnswer(presenter->boxes.back().style), IdNo)
            << "Enter would write settings that may be another controller's";
        EXPECT_EQ(NoBackupExists(), answer == IdYes);
    }
    // Only the Yes pass restores, bringing back the 2 saved before the loop.
    EXPECT_TRUE(RefreshUntil([this] { return controller.Setting(kLambdaProbeKind) == 2; }));
}

TEST_F(UpdateWindow, RefusalsBeforeAnythingIsChanged)
{
    const struct {
        const char* name;
        std::size_t imageBytes;
        bool engineRunning;
        const char* key;
    } cases[] = {
        {"engine running", 2 * 272, true, "1000_1"},
        {"empty image", 0, false, "1033"},
        {"not whole segments", 2 * 272 + 1, false, "1033"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presenter->boxes.clear();
        host->calls.clear();
        ImageEntry image = Version(2, 8);
        image.image.assign(c.imageBytes, 0x33);
        OfferImages({image});
        controller.SetIgnition(c.engineRunning);
        controller.SetRpm(c.engineRunning ? std::optional<int>(800) : std::nullopt);
        Connect();
        TVZTransmissionCombinedPacket_v2& live = zefo->Packet(zefo::request::LiveData);
        // Live data is read and processed before the click, so the window knows the engine state
        // when it checks it.
        live.Send();
        ASSERT_TRUE(RefreshUntil([&live] { return live.WasSuccessful(); }));
        zefo->Process();
        ClickUpdate({IdYes});
        EXPECT_EQ(Keys(), QStringList{c.key});
        EXPECT_FALSE(Kontroler().IsFirmwareUpdateRunning());
        EXPECT_TRUE(NoBackupExists());
        EXPECT_TRUE(host->calls.isEmpty());
        // Nothing was changed, so loading another archive stays possible.
        EXPECT_TRUE(form.ButtonWczytajAkt->isEnabled());
    }
}

TEST_F(UpdateWindow, QuestionsBeforeTheUploadAndTheirNoAnswers)
{
    const struct {
        const char* name;
        int controllerMajor, controllerMinor;
        ImageEntry image;
        QStringList asked;
    } cases[] = {
        {"10.5 to 11.0", 10, 5, Version(11, 0), {"1031_7"}},
        {"11.0 to 10.6", 11, 0, Version(10, 6), {"1031_7"}},
        {"10.5 to 10.6", 10, 5, Version(10, 6), {"1031_5"}},
        {"11.0 to 11.2", 11, 0, Version(11, 2), {"1031_5"}},
        {"an older image", 2, 5, Version(2, 8, 2007), {"1031_2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presenter->boxes.clear();
        SetFirmwareVersion(static_cast<std::uint8_t>(c.controllerMajor), static_cast<std::uint8_t>(c.controllerMinor));
        OfferImages({c.image});
        Connect();
        // No ends the click at the first question; Cancel at the backup one.
        ClickUpdate({c.asked.front() == "1031_5" ? IdCancel : IdNo});
        EXPECT_EQ(Keys(), c.asked);
        // Going on against the firmware's age or line starts on No.
        if (c.asked.front() != "1031_5") {
            EXPECT_EQ(zefo::mb::DefaultAnswer(presenter->boxes.front().style), IdNo);
        }
        EXPECT_FALSE(Kontroler().IsFirmwareUpdateRunning());
        EXPECT_TRUE(NoBackupExists());
        EXPECT_TRUE(host->calls.isEmpty());
    }
}

TEST_F(UpdateWindow, AnUpdateAcrossTheLineBetween10And11EndsWithTheSettingsWarningAndDropsAStaleSettingsBackup)
{
    SetFirmwareVersion(10, 5);
    controller.RestartAfterUpdateAs({11, 0, {}});
    OfferImages({Version(11, 0)});
    Connect();
    // Left by an earlier update, perhaps of another controller.
    QFile stale(Gui().SettingsBackupPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("settings of some controller");
    stale.close();
    // Yes to the line question 1031_7, then No to the backup question, so the stale settings
    // backup must go.
    ClickUpdate({IdYes, IdNo});
    EXPECT_FALSE(Exists(Gui().SettingsBackupPath())) << "it would be written into this controller";
    RunUpload();
    EXPECT_EQ(Keys(), (QStringList{"1031_7", "1031_5", "1031_3"}));
    // The last message carries the settings warning 1050 after a space and a line break.
    EXPECT_TRUE(presenter->Texts().back().contains(" \n1050"));
}

TEST_F(UpdateWindow, AFailedBackupStartsNoUpload)
{
    OfferImages({Version(2, 7)});
    Connect();
    // The settings backup fails, so the update must stop after SaveSettingsFile and show 1032_3.
    host->saveFails = true;
    ClickUpdate({IdYes});
    EXPECT_EQ(Keys(), (QStringList{"1031_5", "1032_3"}));
    EXPECT_EQ(host->calls, QStringList{"SaveSettingsFile"});
    EXPECT_FALSE(Kontroler().IsFirmwareUpdateRunning());
    EXPECT_TRUE(NoBackupExists());
    EXPECT_TRUE(form.ButtonAktualizuj->isEnabled());
}

TEST_F(UpdateWindow, ClosingTheFormMidUploadAbortsDisconnectsAndShows1031_4)
{
    OfferImages({Version(2, 7)});
    Connect();
    ClickUpdate({IdNo});
    ASSERT_TRUE(RunUploadUntil([this] { return controller.Bootloader().SegmentsReceived() > 0; }));
    Gui().OnFormClose();
    EXPECT_FALSE(Kontroler().IsFirmwareUpdateRunning());
    RunUpload();
    EXPECT_EQ(Keys(), (QStringList{"1031_5", "1031_4"}));
    EXPECT_EQ(host->calls, (QStringList{"SuspendTimers", "Disconnect", "ResumeTimers", "Disconnect", "ResumeTimers"}));
    EXPECT_TRUE(Exists(Gui().IdentityBackupPath())) << "kept for the next connection";
}

TEST_F(UpdateWindow, ARefusedSegmentAndAnErrorInTheLoopEachEndWithAMessageAndANewUploadSucceeds)
{
    OfferImages({Version(2, 7)});
    Connect();
    // The boot loader refuses the first segment more often than it is sent.
    controller.Bootloader().FailSegment(0, 4);
    ClickUpdate({IdNo});
    RunUpload();
    EXPECT_EQ(Keys(), (QStringList{"1031_5", "1031_4"}));

    // The old firmware is still whole: a new connection serves it.
    Connect();
    ClickUpdate({IdNo});
    // The next Process throws, and the message names the loop method that was running.
    Kontroler().throwOnNextProcess = true;
    RunUpload();
    // The first upload's two keys, then 1031_5 and 1031_4 from this one.
    ASSERT_EQ(Keys().size(), 4);
    EXPECT_EQ(Keys()[3], "1031_4");
    EXPECT_TRUE(presenter->Texts()[3].endsWith("\nError! WysylajSegmentyFirmware"));
    EXPECT_EQ(host->calls.mid(host->calls.size() - 2), (QStringList{"Disconnect", "ResumeTimers"}));
    // The aborted transfer lets the link go.
    ASSERT_TRUE(RunUploadUntil([this] { return !Kontroler().IsTransferArmed(); }));

    Connect();
    ClickUpdate({IdNo});
    RunUpload();
    EXPECT_EQ(Keys().back(), "1031_3");
    EXPECT_EQ(controller.Bootloader().Firmware(), Gui().Reader().GetImage(0));
}

TEST_F(UpdateWindow, AControllerThatVanishesMidUploadEndsItWith1031_4AndTheBackupsStay)
{
    OfferImages({Version(2, 7)});
    Connect();
    ClickUpdate({IdYes});
    ASSERT_TRUE(RunUploadUntil([this] { return controller.Bootloader().SegmentsReceived() > 0; }));
    // The controller disappears from the port after the first segment arrived.
    controller.Simulator().Unplug();
    RunUpload();
    EXPECT_EQ(Keys(), (QStringList{"1031_5", "1031_4"}));
    EXPECT_EQ(host->calls, (QStringList{"SaveSettingsFile", "SuspendTimers", "Disconnect", "ResumeTimers"}));
    EXPECT_TRUE(BothBackupsExist());
}

TEST_F(UpdateWindow, AfterAConnectionOnlyTheNewestNewerImageIsOfferedOnce)
{
    OfferImages({Version(2, 9), Version(2, 8), Version(2, 5), Version(2, 3)});
    Gui().SetAutoNotification(true);
    Connect();
    presenter->answers.assign({IdNo});
    // Called twice but answered once: the offer of the newest newer image, 2.9, comes only once
    // after a connection.
    Gui().OnNotificationTimer();
    Gui().OnNotificationTimer();
    EXPECT_EQ(Keys(), QStringList{"1035"});

    // Nothing newer than the controller: no offer.
    presenter->boxes.clear();
    // With firmware 2.9 no offered image is newer.
    SetFirmwareVersion(2, 9);
    Connect();
    Gui().OnNotificationTimer();
    EXPECT_TRUE(presenter->boxes.empty());

    // Auto-notification off: no offer.
    SetFirmwareVersion(2, 5);
    Gui().SetAutoNotification(false);
    Connect();
    Gui().OnNotificationTimer();
    EXPECT_TRUE(presenter->boxes.empty());
}

} // namespace

namespace {

TEST_F(UpdateWindow, BothGridsGiveTheModelDateAndIdentityTheirSharesAndTheVersionTheRest)
{
    OfferImages({Version(2, 6)});
    Connect();
    form.show();
    // 28, 13 and 27 percent of a 590-pixel grid, each less its 2-pixel line.
    for (QTableWidget* grid : {form.DrawGrid1, form.DrawGrid2}) {
        grid->resize(590, grid->height());
        EXPECT_EQ(grid->columnCount(), 4);
        // The widths truncate and lose 2 pixels: 590 × 0.28 = 165.2, giving 163; 590 × 0.13 =
        // 76.7, giving 74; 590 × 0.27 = 159.3, giving 157.
        EXPECT_EQ(grid->columnWidth(0), 163);
        EXPECT_EQ(grid->columnWidth(1), 74);
        EXPECT_EQ(grid->columnWidth(2), 157);
        EXPECT_GT(grid->columnWidth(3), 0);
    }
    // The controller's own row is shown whole.
    QTableWidget& device = *form.DrawGrid1;
    // The bottom of row 0 lies inside the viewport, so no part of the controller's row is cut off.
    EXPECT_LE(device.rowViewportPosition(0) + device.rowHeight(0), device.viewport()->height());
}

// The image grid starts with its first row selected; its header still reads
// as the controller grid's, and the upload's percentage stands in the middle
// of its gauge.
TEST_F(UpdateWindow, TheTwoGridsHeadersLookAlikeAndTheGaugeCentresItsPercentage)
{
    OfferImages({Version(2, 6)});
    Connect();
    form.show();
    ASSERT_FALSE(form.DrawGrid2->selectedItems().isEmpty());
    form.DrawGrid1->resize(590, form.DrawGrid1->height());
    form.DrawGrid2->resize(590, form.DrawGrid2->height());
    QHeaderView* const plain = form.DrawGrid1->horizontalHeader();
    QHeaderView* const selected = form.DrawGrid2->horizontalHeader();
    ASSERT_EQ(plain->size(), selected->size());
    // The two headers are compared pixel for pixel, so the selection in the image grid must not
    // change how its header looks.
    EXPECT_TRUE(plain->grab().toImage() == selected->grab().toImage()) << "the headers differ";

    QProgressBar& gauge = *form.findChild<QProgressBar*>(QStringLiteral("CGauge1"));
    gauge.setValue(0);
    gauge.resize(400, 20);
    const QImage picture = gauge.grab().toImage();
    // The text's columns: darker than the empty gauge's background.
    int left = picture.width();
    int right = -1;
    // Two columns and three rows of edge are skipped, so the gauge's frame is not taken for text.
    for (int x = 2; x < picture.width() - 2; ++x) {
        for (int y = 3; y < picture.height() - 3; ++y) {
            if (qGray(picture.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, left) << "no percentage drawn";
    // On the 400-pixel gauge the text's midpoint must lie within 40 pixels of 200.
    EXPECT_NEAR((left + right) / 2.0, picture.width() / 2.0, picture.width() / 10.0);
}

} // namespace
