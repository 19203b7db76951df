// The logger tab against the simulated logger.

#include "FrameRejestrator.h"
#include "LoggerFixture.h"

#include <QFile>
#include <QPushButton>

#include <string>
#include <vector>

using loggertest::LoggerFixture;

namespace {

// The oscilloscope as the frame sees it: records what it was asked.
class FakePlayback : public zefo::LoggerPlayback {
public:
    bool OpenFile(const QString& path) override
    {
        calls.push_back("open " + path.section(QLatin1Char('/'), -1).toStdString());
        return opens;
    }
    void GoToSample(double sample) override { calls.push_back("go " + std::to_string(static_cast<int>(sample))); }
    void ExitPlayback() override { calls.push_back("exit"); }

    std::vector<std::string> calls;
    bool opens = true;
};

class FrameRejestratorTest : public LoggerFixture {
protected:
    void SetUp() override
    {
        sim.AddRecording("0001 X.osc");
        sim.AddRecording("0002 Y.OSC");
        sim.WriteInfoLog({"#05.03.2014 14:00:00;E:/REJESTRATOR/DANE REJESTRACJI/0001 X.OSC;1;0;1",
                          "#05.03.2014 14:07:09;E:/REJESTRATOR/DANE REJESTRACJI/0001 X.OSC;4;120;1",
                          "#06.03.2014 09:00:00;E:/REJESTRATOR/DANE REJESTRACJI/0002 Y.OSC;1;0;1"});
        frame = std::make_unique<TFrameRejestrator>([this] {
            return attached ? loggertest::VolumesOf(sim) : std::vector<zefo::logger::LoggerVolume>{};
        });
        frame->Cycle().Mailbox().SetPause([this](std::uint32_t ms) {
            sim.WaitIdle();
            clock->Advance(ms);
        });
        frame->SetPlayback(playback);
        frame->SetVirtualZefo(nullptr);
        frame->show();
        clock->Advance(10001);
        frame->TimerRefresStatusTimer();
        ASSERT_TRUE(frame->Cycle().IsPresent());
        ASSERT_EQ(frame->Recordings().rows.size(), 3u);
    }

    std::shared_ptr<FakePlayback> playback = std::make_shared<FakePlayback>();
    std::unique_ptr<TFrameRejestrator> frame;
};

} // namespace

TEST_F(FrameRejestratorTest, MarkerOfTheOpenRecordingOnlyMovesTheCursor)
{
    frame->SelectRow(1);
    frame->ButtonOtworzClick();
    EXPECT_EQ(frame->OpenedRow(), 1);
    frame->SelectRow(2); // the marker at sample 120
    frame->ButtonOtworzClick();
    frame->SelectRow(3);
    frame->ButtonOtworzClick();
    EXPECT_EQ(playback->calls, (std::vector<std::string>{"open 0001 X.osc", "go 120", "open 0002 Y.OSC"}));
    EXPECT_EQ(frame->OpenedRow(), 3);
}

TEST_F(FrameRejestratorTest, FailedOpeningLeavesNoRowOpen)
{
    playback->opens = false;
    frame->SelectRow(1);
    frame->ButtonOtworzClick();
    EXPECT_EQ(frame->OpenedRow(), -1);
}

TEST_F(FrameRejestratorTest, EnterWithoutADataRowLeavesPlayback)
{
    frame->SelectRow(0);
    EXPECT_FALSE(frame->findChild<QPushButton*>(QStringLiteral("ButtonOtworz"))->isEnabled());
    frame->ButtonOtworzClick();
    EXPECT_EQ(playback->calls, std::vector<std::string>{"exit"});
}

TEST_F(FrameRejestratorTest, DeleteAsksWithNoAsDefaultAndRemovesOnlyItsRecording)
{
    frame->SelectRow(1);
    frame->DeleteSelected(); // the presenter takes the default answer
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(presenter->boxes[0].style & zefo::mb::DefaultButtonMask, zefo::mb::DefaultButton2);
    EXPECT_EQ(frame->Recordings().recordings.size(), 2u);

    presenter->answers = {zefo::mb::IdYes};
    frame->DeleteSelected();
    EXPECT_FALSE(QFile::exists(QString::fromStdString((sim.DataFolder() / "0001 X.osc").string())));
    ASSERT_EQ(frame->Recordings().rows.size(), 1u);
    EXPECT_EQ(frame->Recordings().recordings[0]->name, QStringLiteral("0002"));
    // The old row numbers point past the shorter list: they no longer count.
    frame->SelectRow(3);
    frame->DeleteSelected();
    frame->ButtonOtworzClick();
    EXPECT_EQ(presenter->boxes.size(), 2u);
    EXPECT_TRUE(playback->calls.empty());
}

TEST_F(FrameRejestratorTest, ClearAsksWithNoAsDefault)
{
    frame->ButtonClearClick();
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(presenter->boxes[0].style & zefo::mb::DefaultButtonMask, zefo::mb::DefaultButton2);
    EXPECT_EQ(frame->Recordings().rows.size(), 3u);
    presenter->answers = {zefo::mb::IdYes};
    frame->ButtonClearClick();
    EXPECT_TRUE(frame->Recordings().rows.empty());
    EXPECT_FALSE(std::filesystem::exists(sim.DataFolder() / "INFO.LOG"));
}

TEST_F(FrameRejestratorTest, FirmwareUpdateLeavesPlaybackAndShowsTheLoggerAbsent)
{
    frame->SelectRow(1);
    frame->ButtonOtworzClick();
    frame->HandleLoggerFileOpened();
    ASSERT_TRUE(frame->OscilloscopePanel()->isVisible());
    const std::vector<std::uint8_t> image{1, 2, 3, 4};
    ASSERT_TRUE(frame->StartFirmwareUpdate(image));
    sim.WaitIdle();
    EXPECT_EQ(playback->calls.back(), "exit");
    EXPECT_EQ(frame->GetFirmwareVersionText(), QStringLiteral("-"));
    EXPECT_EQ(sim.ReceivedFirmware(), image);
    EXPECT_TRUE(frame->IsFirmwareUpdateRunning());
    EXPECT_EQ(frame->SelectedRow(), -1);
}

TEST_F(FrameRejestratorTest, LostLoggerEmptiesTheList)
{
    attached = false;
    frame->TimerRefresStatusTimer();
    EXPECT_FALSE(frame->Cycle().IsPresent());
    EXPECT_TRUE(frame->Recordings().rows.empty());
    EXPECT_EQ(frame->OpenedRow(), -1);
}
