/*
 * A fake playback records each call it gets as a short text, so tests can check what the logger
 * tab asked of it. The fixture fills a simulated logger with two recordings and a three-entry info
 * log. It then builds the frame with a volume source that reads `attached` on every call. The
 * mailbox pause waits for the simulator to go idle and moves the fake clock forward, so waits take
 * no real time. SetUp ends by firing the status timer and asserting that the logger was found with
 * its rows.
 */
#pragma once

#include "FrameRejestrator.h"
#include "LoggerFixture.h"

#include <string>
#include <vector>

namespace loggertest {


// The oscilloscope as the frame sees it: records what it was asked.
class FakePlayback : public zefo::LoggerPlayback {
public:
    bool OpenFile(const QString& path) override
    {
        // Only the part after the last slash is kept, so ".../0001 X.osc" records as "open 0001
        // X.osc".
        calls.push_back("open " + path.section(QLatin1Char('/'), -1).toStdString());
        return opens;
    }
    // The sample is cut to an int, so 12.9 records as "go 12".
    void GoToSample(double sample) override { calls.push_back("go " + std::to_string(static_cast<int>(sample))); }
    void ExitPlayback() override { calls.push_back("exit"); }

    std::vector<std::string> calls;
    // Setting this false makes every later OpenFile report failure.
    bool opens = true;
};

// The logger tab beside a simulated logger with two recordings, already found.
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
            // An empty list means no volume is seen, so clearing `attached` detaches the logger at
            // the next refresh.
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
        // The expected three rows are the three info-log lines, not the two recording files.
        ASSERT_EQ(frame->Recordings().rows.size(), 3u);
    }

    std::shared_ptr<FakePlayback> playback = std::make_shared<FakePlayback>();
    std::unique_ptr<TFrameRejestrator> frame;
};


} // namespace loggertest
