#pragma once

#include "Clock.h"
#include "CommPortRS232.h"
#include "ControllerSimulator.h"
#include "FrameChecksum.h"
#include "LinkTestQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace linktest {

using zefo::Bytes;

// Live data of generation 2: request F0 01 01 F2, 68 data bytes in a 73-byte reply.
inline const Bytes kLiveRequest = WithChecksum({0xF0, 0x01, 0x01});
inline const Bytes kLiveHeader = {0xF0, 0x00, 0x49, 0x01};

inline Bytes Filled(std::size_t count, std::uint8_t first)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

// A real RS-232 port at 9600 Bd on the simulator's pseudo-terminal, with time
// standing still until the test moves it.
class LinkTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kStart = 100000;

    LinkTest()
        : clock_(InstallClock(std::make_shared<zefo::ManualClock>(kStart)))
        , port_(std::make_unique<TCommPort_RS232>())
    {
        sim_.SetClock([] { return zefo::TickCount(); });
        port_->SetPortName(sim_.PortName());
        port_->SetBaud(9600);
    }
    ~LinkTest() override { zefo::ResetClock(); }

    void SetUp() override { ASSERT_TRUE(port_->Open()) << port_->GetLastError().toStdString(); }
    // The controller must have found nothing wrong on the line.
    void TearDown() override
    {
        sim_.StopThread();
        EXPECT_EQ(sim_.TakeReports(), std::vector<std::string> {}) << "the simulated controller reported the line";
    }

    template <typename C>
    static std::shared_ptr<C> InstallClock(std::shared_ptr<C> clock)
    {
        zefo::SetClock(clock);
        return clock;
    }

    // A socket set up as the controller frame packet sets it up.
    std::shared_ptr<TVirtualZefoCommPortSocket> Exchange(const Bytes& request, std::int32_t answerLength,
                                                         const Bytes& header, std::int32_t extraTime = 200)
    {
        auto socket = port_->CreateSocket();
        socket->SetRequest(request);
        socket->SetAnswerLength(answerLength);
        socket->SetAnswerHeader(header);
        socket->SetExtraAnswerTime(extraTime);
        socket->SetTimeoutPause(100);
        socket->SetAnswerPause(20);
        return socket;
    }

    void Tick() { port_->OnTimer(); }
    void TickAt(std::uint32_t now)
    {
        clock_->Set(now);
        port_->OnTimer();
    }

    std::shared_ptr<zefo::ManualClock> clock_;
    zefo::ControllerSimulator sim_;
    std::unique_ptr<TCommPort_RS232> port_;
};

// A recording queue on one socket of the port, driven round by round with the
// simulator answering whatever the engine writes.
class QueueLinkTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        socket_ = port_->CreateSocket();
        queue_.SetSocket(socket_.get());
        watched_ = {socket_.get()};
    }

    // The simulator answers every request the engine has written since the
    // deadlines were taken (a socket gets new deadlines when it is written).
    std::vector<std::uint32_t> Deadlines() const
    {
        std::vector<std::uint32_t> out;
        for (const auto* socket : watched_)
            out.push_back(socket->GetFirstByteDeadline());
        return out;
    }
    void ServeWritten(const std::vector<std::uint32_t>& before)
    {
        const std::vector<std::uint32_t> after = Deadlines();
        int written = 0;
        for (std::size_t i = 0; i < after.size(); ++i)
            written += after[i] != before[i] ? 1 : 0;
        if (written > 0)
            sim_.ServeRequests(written);
    }

    // One round a millisecond apart: the queue dispatches or completes, the
    // engine ticks, and whatever the engine wrote the simulator answers.
    void Round()
    {
        const std::vector<std::uint32_t> before = Deadlines();
        queue_.Process();
        Tick();
        ServeWritten(before);
        clock_->Advance(1);
    }

    bool RunUntil(const std::function<bool()>& done, int rounds = 20000)
    {
        for (int i = 0; i < rounds && !done(); ++i)
            Round();
        return done();
    }

    std::shared_ptr<TVirtualZefoCommPortSocket> socket_;
    std::vector<TVirtualZefoCommPortSocket*> watched_;
    RecordingQueue queue_;
};

} // namespace linktest
