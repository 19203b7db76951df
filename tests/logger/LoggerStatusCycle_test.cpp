// Detection and the status refresh against the simulated logger.

#include "LoggerFixture.h"

#include <QFile>

using loggertest::LoggerFixture;
using namespace zefo::logger;

namespace {

// Counts OnLoggerFound and OnLoggerLost calls on top of the fixture's cycle.
class LoggerStatus : public LoggerFixture {
protected:
    void SetUp() override
    {
        cycle = MakeCycle();
        cycle->OnLoggerFound.Add(this, &LoggerStatus::Found);
        cycle->OnLoggerLost.Add(this, &LoggerStatus::Lost);
    }
    void Found() { ++found; }
    void Lost() { ++lost; }

    // Returns the request codes in the order the logger took them.
    std::vector<std::uint8_t> Codes() const
    {
        std::vector<std::uint8_t> codes;
        for (const auto& request : sim.Requests())
            codes.push_back(request.code);
        return codes;
    }

    std::unique_ptr<TLoggerStatusCycle> cycle;
    int found = 0;
    int lost = 0;
};

// Records the codes the logger had taken when each box came up.
class CodesAtBox : public apptest::RecordingPresenter {
public:
    explicit CodesAtBox(zefo::LoggerSimulator& sim)
        : RecordingPresenter(QStringLiteral("Test"), zefo::mb::CautiousAnswer), sim_(sim)
    {
    }
    int Present(const QString& text, const QString& caption, std::uint32_t style) override
    {
        // WaitIdle runs before the snapshot, so every request written before the box is counted.
        sim_.WaitIdle();
        codesAtBox.clear();
        for (const auto& request : sim_.Requests())
            codesAtBox.push_back(request.code);
        return RecordingPresenter::Present(text, caption, style);
    }
    std::vector<std::uint8_t> codesAtBox;

private:
    zefo::LoggerSimulator& sim_;
};

} // namespace

TEST_F(LoggerStatus, NewVolumeIsLookedIntoOnceTheListStayedUnchangedTenSeconds)
{
    // The clock starts at 1000. Attaching at 4000 restarts the delay, so 9000 ms later the volume
    // is still unchecked, and 10001 ms after the change it is found.
    attached = false;
    cycle->Tick();
    clock->Advance(3000);
    attached = true;
    cycle->Tick(); // the list changed: the delay starts again
    clock->Advance(9000);
    cycle->Tick();
    EXPECT_FALSE(cycle->IsPresent());
    clock->Advance(1001);
    cycle->Tick();
    EXPECT_TRUE(cycle->IsPresent());
    EXPECT_EQ(found, 1);
    EXPECT_EQ(cycle->Detection().GetDriveRoot(), QString::fromStdString(sim.Root().string()));
}

TEST_F(LoggerStatus, UnpluggedLoggerIsLostWithinOneTick)
{
    FindLogger(*cycle);
    lost = 0;
    attached = false;
    cycle->Tick();
    EXPECT_FALSE(cycle->IsPresent());
    EXPECT_EQ(lost, 1);
    // A lost logger shows "-" as its version.
    EXPECT_EQ(cycle->GetFirmwareVersionText(), QStringLiteral("-"));
}

TEST_F(LoggerStatus, OnlyTheExactLabelWithBothMailboxFilesIsALogger)
{
    // The label must match in case. With the exact label but SYS.OUT removed, auto selection finds
    // nothing and sends nothing.
    sim.SetLabel("zefo-rej");
    cycle->Tick();
    clock->Advance(10001);
    cycle->Tick();
    EXPECT_FALSE(cycle->IsPresent());

    sim.SetLabel("ZEFO-REJ");
    QFile::remove(SettingsFile("SYS.OUT"));
    cycle->Detection().SelectAuto();
    EXPECT_FALSE(cycle->IsPresent());
    EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(LoggerStatus, FirstLabelledVolumeWithItsMailboxWins)
{
    QTemporaryDir other;
    zefo::LoggerSimulator before(other.path().toStdString());
    // The first volume has the label but lacks SYS.OUT. The search skips it, picks sim over the
    // later one, and never sends to a simulator with no thread.
    QFile::remove(QString::fromStdString((before.SettingsFolder() / "SYS.OUT").string()));
    zefo::LoggerSimulator after(dir.filePath(QStringLiteral("z")).toStdString());
    std::vector<LoggerVolume> volumes = loggertest::VolumesOf(before);
    for (const auto& volume : {loggertest::VolumesOf(sim), loggertest::VolumesOf(after)})
        volumes.push_back(volume.front());
    TLoggerStatusCycle many([&] { return volumes; });
    // Only sim runs a thread, so pauses wait on it alone.
    many.Mailbox().SetPause([this](std::uint32_t ms) {
        sim.WaitIdle();
        clock->Advance(ms);
    });
    many.Detection().SelectAuto();
    EXPECT_TRUE(many.IsPresent());
    EXPECT_EQ(many.Detection().GetDriveRoot(), QString::fromStdString(sim.Root().string()));
}

TEST_F(LoggerStatus, PresentLoggerGetsVersionClockAndCommandTwo)
{
    sim.SetVersion(100, 0);
    FindLogger(*cycle);
    EXPECT_EQ(cycle->GetFirmwareVersionText(), QStringLiteral("10.0.0"));
    // 100.0 is extended, so a 69 follows 63, 1 and 2.
    EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{63, 1, 2, 69}));
    // The clock bytes come from cycle->Now, 2014-03-05 14:07:09.
    EXPECT_EQ(sim.Clock(), (std::array<std::uint8_t, 6>{5, 3, 14, 14, 7, 9}));
    EXPECT_NE(cycle->GetDateText(), QStringLiteral("-"));
    EXPECT_TRUE(presenter->boxes.empty());
}

TEST_F(LoggerStatus, OldFirmwareIsNotAskedItsStatus)
{
    sim.SetVersion(42, 18);
    FindLogger(*cycle);
    EXPECT_EQ(cycle->GetFirmwareVersionText(), QStringLiteral("4.2.18"));
    // 42.18 is not extended, so no 69 is sent.
    EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{63, 1, 2}));
}

TEST_F(LoggerStatus, StatusCodeAskingResetResetsBeforeTellingWithoutAQuestion)
{
    sim.SetVersion(42, 19);
    // Status 125 makes the cycle reset without asking. The box appears only after 254 was taken,
    // as codesAtBox shows.
    sim.SetStatus(125);
    presenter->answers = {zefo::mb::IdOk};
    // What the logger had taken when the box came up.
    auto snapshot = std::make_shared<CodesAtBox>(sim);
    DialogBox->SetPresenter(snapshot);
    cycle->Tick();
    clock->Advance(10001);
    // lost is cleared so that only the loss after the reset is counted.
    lost = 0;
    cycle->Tick();
    EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{63, 1, 2, 69, 254}));
    EXPECT_EQ(sim.Resets(), 1);
    ASSERT_EQ(snapshot->boxes.size(), 1u);
    EXPECT_EQ(snapshot->boxes[0].text, Key("558"));
    EXPECT_EQ(snapshot->codesAtBox, (std::vector<std::uint8_t>{63, 1, 2, 69, 254}));
    EXPECT_EQ(found, 1);
    // The reset logger is gone until it is found again.
    cycle->Tick();
    EXPECT_FALSE(cycle->IsPresent());
    EXPECT_EQ(lost, 1);
}

TEST_F(LoggerStatus, OtherStatusCodeAsksBeforeResetting)
{
    sim.SetVersion(42, 19);
    sim.SetStatus(3, 1, 2, 0);
    // Answering No leaves the logger unreset. The box's default is No, so Enter would not reset
    // it.
    presenter->answers = {zefo::mb::IdNo};
    FindLogger(*cycle);
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(presenter->boxes[0].text, Key("557"));
    EXPECT_EQ(zefo::mb::DefaultAnswer(presenter->boxes[0].style), zefo::mb::IdNo) << "Enter would reset the logger";
    EXPECT_EQ(sim.Resets(), 0);

    presenter->answers = {zefo::mb::IdYes};
    // MarkStatusChanged makes the next tick ask again, and Yes now resets.
    cycle->Detection().MarkStatusChanged();
    cycle->Tick();
    EXPECT_EQ(sim.Resets(), 1);
    // WaitIdle lets the simulator take the reset before teardown.
    sim.WaitIdle();
}

TEST_F(LoggerStatus, FolderGetsNoCommands)
{
    FindLogger(*cycle);
    const std::size_t sent = sim.Requests().size();
    QTemporaryDir folder;
    // A folder with INFO.LOG counts as present but receives no commands. It has no version, and
    // firmware updates are refused.
    QFile log(QDir(folder.path()).filePath(QStringLiteral("INFO.LOG")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    cycle->Detection().SelectFolder(folder.path());
    cycle->Tick();
    EXPECT_TRUE(cycle->IsPresent());
    EXPECT_TRUE(cycle->Detection().IsFolderMode());
    EXPECT_EQ(sim.Requests().size(), sent);
    EXPECT_EQ(cycle->GetFirmwareVersionText(), QStringLiteral("-"));
    EXPECT_FALSE(cycle->StartFirmwareUpdate(std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(cycle->IsFirmwareUpdateRunning());
}

TEST_F(LoggerStatus, FirmwareIsHandedOverWholeAndTimedTenSeconds)
{
    FindLogger(*cycle);
    lost = 0;
    const std::vector<std::uint8_t> image{0x1A, 'Q', 'M', 0, 1, 23, 5, 0xFF, 0x00, 0x42};
    // The whole image reaches the simulator, ending with code 70. The logger is lost at once.
    ASSERT_TRUE(cycle->StartFirmwareUpdate(image));
    sim.WaitIdle();
    EXPECT_EQ(sim.ReceivedFirmware(), image);
    EXPECT_EQ(Codes().back(), 70);
    EXPECT_FALSE(cycle->IsPresent());
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(cycle->GetFirmwareVersionText(), QStringLiteral("-"));
    // Progress starts at 1, is 50 after 5000 ms and 99 at 9999 ms. The update ends after 10001 ms,
    // and no second update starts while one runs.
    EXPECT_EQ(cycle->GetFirmwareUpdateProgress(), 1);
    clock->Advance(5000);
    EXPECT_EQ(cycle->GetFirmwareUpdateProgress(), 50);
    EXPECT_TRUE(cycle->IsFirmwareUpdateRunning());
    EXPECT_FALSE(cycle->StartFirmwareUpdate(image));
    clock->Advance(4999);
    EXPECT_EQ(cycle->GetFirmwareUpdateProgress(), 99);
    clock->Advance(2);
    EXPECT_FALSE(cycle->IsFirmwareUpdateRunning());
}

TEST_F(LoggerStatus, FirmwareThatCannotBeAnnouncedIsReportedAsFailed)
{
    FindLogger(*cycle);
    // With SYS.IN removed, the announcement fails. No update starts, and the logger stays present.
    QFile::remove(SettingsFile("SYS.IN"));
    EXPECT_FALSE(cycle->StartFirmwareUpdate(std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(cycle->IsFirmwareUpdateRunning());
    EXPECT_TRUE(cycle->IsPresent());
}
