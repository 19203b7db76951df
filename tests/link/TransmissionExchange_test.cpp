// Packets and queues talking to the simulated controller over a real RS-232
// port on a pseudo-terminal.

#include "LinkFixture.h"
#include "LinkTestParameter.h"
#include "LinkTestQueue.h"

#include <algorithm>

using namespace linktest;
using Fault = zefo::ControllerSimulator::Fault;

namespace {

constexpr std::uint8_t kLive = 0x01;
constexpr std::uint8_t kWrite = 0x03;

class ExchangeTest : public QueueLinkTest {
protected:
    void SetUp() override
    {
        QueueLinkTest::SetUp();
        // Live data: 68 bytes counting up from 0. Write: an empty acknowledgement.
        sim_.On(0xF0, kLive, 3, [](const Bytes&) { return std::optional<Bytes>(Filled(68, 0)); });
        // The third arguments, 3 and 4, match the payload sizes of the live request and of the
        // write packet. An empty answer makes the simulator send the five-byte acknowledgement.
        sim_.On(0xF0, kWrite, 4, [](const Bytes&) { return std::optional<Bytes>(Bytes{}); });
    }

    // A packet counts as finished after any outcome, so a wait on it ends on a failure as well as
    // on a success.
    static bool Finished(const CountingPacket& packet) { return packet.failures + packet.successes > 0; }

    // 68 is the data length; the whole reply frame is 68 + 5 = 73 bytes.
    CountingPacket live_{&queue_, {0xF0, kLive, 0x01}, 68};
};

// A write packet carrying one parameter byte: F0 03 <byte> 01.
struct WritePacket : CountingPacket {
    // The payload is built after construction. Binding byte 0 of the parameter means each build
    // reads the parameter's value at that moment, so an edit made later is what goes out.
    explicit WritePacket(TVirtualZefoTransmissionQueue* queue) : CountingPacket(queue, {}), parameter({0x10}, {}, this)
    {
        ClearPayload();
        AddByte(0xF0);
        AddByte(kWrite);
        AssignByte(&parameter, 0);
        AddByte(0x01);
        // Finish adds no payload byte; it closes the map so the request frame can be built.
        Finish();
    }
    LinkTestParameter parameter;
};

TEST_F(ExchangeTest, LiveDataRequestGetsItsReply)
{
    EventCounter queueSuccess(queue_.SuccessEvent);
    live_.Send();
    // RunUntil drives the simulated line until the predicate holds and reports whether it did
    // within its limit.
    ASSERT_TRUE(RunUntil([&] { return Finished(live_); }));
    EXPECT_EQ(live_.successes, 1);
    EXPECT_EQ(live_.failures, 0);
    EXPECT_TRUE(live_.WasSuccessful());
    EXPECT_EQ(live_.GetReplyData(), Filled(68, 0));
    EXPECT_EQ(live_.GetReply().size(), 73u);
    // The simulator saw exactly one request, the payload followed by its checksum: F0 + 01 + 01 =
    // F2.
    EXPECT_EQ(sim_.Requests(), std::vector<Bytes>{Bytes({0xF0, 0x01, 0x01, 0xF2})});
    EXPECT_EQ(queueSuccess.count, 1);
    EXPECT_FALSE(queue_.IsBusy());
}

TEST_F(ExchangeTest, ProcessAloneCarriesAnExchangeOnTheLineToItsEnd)
{
    // No engine tick of the port's own: a caller that waits in a loop of
    // Process calls must still see the request written and its reply taken.
    live_.Send();
    // Each step notes the deadlines before Process, lets Process write, has the simulator answer
    // what was written, and moves the clock by one. The loop stops at 20000 steps if the packet
    // never finishes.
    for (int i = 0; i < 20000 && !Finished(live_); ++i) {
        const std::vector<std::uint32_t> before = Deadlines();
        queue_.Process();
        ServeWritten(before);
        clock_->Advance(1);
    }
    EXPECT_EQ(live_.successes, 1);
    EXPECT_EQ(live_.GetReplyData(), Filled(68, 0));
    EXPECT_FALSE(queue_.IsBusy());
}

TEST_F(ExchangeTest, GarbledRepliesAreSentAgainUntilTheLimitThenTheEditIsRestored)
{
    WritePacket write(&queue_);
    EventCounter queueFailure(queue_.FailureEvent);
    EventCounter queueResend(queue_.ResendEvent);
    write.parameter.Edit(0, 0x22);
    for (int i = 0; i < 4; ++i)
        sim_.InjectFault(Fault::Garble, -1);
    write.parameter.Send();

    ASSERT_TRUE(RunUntil([&] { return Finished(write); }));
    RunUntil([] { return false; }, 2000); // nothing more goes out
    // The first send goes out at priority 10 and each resend at 20. All four requests carry the
    // edited byte 0x22.
    EXPECT_EQ(queue_.Priorities(), (std::vector<unsigned>{10, 20, 20, 20}));
    EXPECT_EQ(sim_.Requests(), std::vector<Bytes>(4, WithChecksum({0xF0, kWrite, 0x22, 0x01})));
    EXPECT_EQ(write.failures, 1);
    EXPECT_EQ(write.successes, 0);
    EXPECT_EQ(write.resends, 3);
    EXPECT_EQ(write.GetSendCount(), 0);
    EXPECT_EQ(queueFailure.count, 1);
    EXPECT_EQ(queueResend.count, 3);
    // After the final failure the parameter is back at 0x10 and is neither locked nor editing.
    EXPECT_EQ(write.parameter.Bytes(), Bytes{0x10});
    EXPECT_FALSE(write.parameter.IsLocked());
    EXPECT_FALSE(write.parameter.IsEditing());
}

TEST_F(ExchangeTest, OneGarbledReplyThenAGoodOneSucceeds)
{
    WritePacket write(&queue_);
    write.parameter.Edit(0, 0x22);
    sim_.InjectFault(Fault::Garble, -1);
    write.parameter.Send();

    ASSERT_TRUE(RunUntil([&] { return Finished(write); }));
    EXPECT_EQ(queue_.Priorities(), (std::vector<unsigned>{10, 20}));
    EXPECT_EQ(write.successes, 1);
    EXPECT_EQ(write.failures, 0);
    // After one resend succeeds, the edit stays in place at 0x22.
    EXPECT_EQ(write.parameter.Bytes(), Bytes{0x22});
    EXPECT_FALSE(write.parameter.IsEditing());
    EXPECT_EQ(write.GetSendCount(), 0);
}

TEST_F(ExchangeTest, AControllerThatNeverAnswersIsAskedFourTimes)
{
    sim_.SetSilent(true);
    live_.Send();
    ASSERT_TRUE(RunUntil([&] { return Finished(live_); }));
    // A silent line hits the same limit as garbled replies: one send plus three resends, then a
    // single failure.
    EXPECT_EQ(sim_.Requests().size(), 4u);
    EXPECT_EQ(live_.failures, 1);
}

TEST_F(ExchangeTest, UnpluggingMidExchangeFailsTheExchange)
{
    WritePacket write(&queue_);
    write.parameter.Edit(0, 0x22);
    sim_.InjectFault(Fault::Unplug);
    write.parameter.Send();

    ASSERT_TRUE(RunUntil([&] { return Finished(write); }));
    EXPECT_EQ(write.failures, 1);
    EXPECT_EQ(write.successes, 0);
    EXPECT_EQ(write.parameter.Bytes(), Bytes{0x10});
    // Pulling the cable closes the port and restores the parameter, just as an exhausted resend
    // limit does.
    EXPECT_FALSE(port_->IsOpen());
    EXPECT_FALSE(queue_.IsBusy());
}

TEST_F(ExchangeTest, AnAnswerFromBeforeTheCableWasPulledIsNotTakenForANewOne)
{
    live_.Send();
    ASSERT_TRUE(RunUntil([&] { return Finished(live_); }));
    ASSERT_EQ(live_.successes, 1);
    sim_.Unplug();
    live_.Send();
    ASSERT_TRUE(RunUntil([&] { return live_.failures > 0; }));
    EXPECT_EQ(live_.successes, 1);
    // After the unplug, WasSuccessful is false, so the earlier 73-byte reply does not count for
    // the new exchange.
    EXPECT_FALSE(live_.WasSuccessful());
}

TEST_F(ExchangeTest, APacketMeetingASocketBusyWithSomeoneElseWaitsItsTurn)
{
    // Someone else's exchange on the queue's socket.
    socket_->SetRequest(WithChecksum({0xF0, kWrite, 0x55, 0x01}));
    // Setting the answer length and header by hand makes the socket wait for a five-byte write
    // acknowledgement that is not the queue's own.
    socket_->SetAnswerLength(5);
    socket_->SetAnswerHeader({0xF0, 0x00, 0x05, kWrite});
    socket_->Start();

    live_.Send();
    // While the socket is busy, Process leaves live_ waiting in the queue rather than failing it.
    queue_.Process();
    EXPECT_TRUE(queue_.Contains(&live_));
    EXPECT_FALSE(Finished(live_));

    ASSERT_TRUE(RunUntil([&] { return Finished(live_); }));
    EXPECT_EQ(live_.successes, 1);
    ASSERT_EQ(sim_.Requests().size(), 2u);
    EXPECT_EQ(sim_.Requests()[1], (Bytes{0xF0, 0x01, 0x01, 0xF2}));
}

TEST_F(ExchangeTest, ClearCancelsTheExchangeInFlightAndFailsTheWaitingOnes)
{
    CountingPacket b(&queue_, {0xF0, kLive, 0x01}, 68);
    CountingPacket c(&queue_, {0xF0, kLive, 0x01}, 68);
    CountingPacket d(&queue_, {0xF0, kLive, 0x01}, 68);
    EventCounter queueFailure(queue_.FailureEvent);
    live_.Send();
    queue_.Process();
    ASSERT_TRUE(queue_.IsBusy());
    b.Send();
    c.Send();
    d.Send();

    queue_.Clear();
    // The in-flight packet and the three waiting ones each fail once. The queue's own FailureEvent
    // stays silent, because Clear does not count as a line failure.
    EXPECT_EQ(live_.failures + b.failures + c.failures + d.failures, 4);
    EXPECT_EQ(queueFailure.count, 0);
    EXPECT_FALSE(queue_.IsBusy());
    EXPECT_FALSE(socket_->IsBusy());

    // The cancelled packet goes out normally next time.
    live_.Send();
    ASSERT_TRUE(RunUntil([&] { return live_.successes > 0; }));
    // The later success adds no failure, so the cancelled exchange was reported only once.
    EXPECT_EQ(live_.failures, 1);
    EXPECT_EQ(queueFailure.count, 0);
}

TEST_F(ExchangeTest, TakingTheSocketAwayFailsTheExchangeOnItOnce)
{
    CountingPacket other(&queue_, {0xF0, kLive, 0x01}, 68);
    EventCounter queueFailure(queue_.FailureEvent);
    live_.Send();
    Round();
    ASSERT_TRUE(queue_.IsInFlight(&live_));

    // Kept sockets keep their exchange.
    queue_.SetSocket(socket_.get());
    // Setting the socket the queue already uses leaves the exchange in flight and reports nothing.
    EXPECT_TRUE(queue_.IsInFlight(&live_));
    EXPECT_EQ(live_.failures, 0);

    queue_.SetSocket(nullptr);
    EXPECT_EQ(live_.failures, 1);
    EXPECT_EQ(queueFailure.count, 0);
    queue_.Clear();
    // The exchange taken away with the socket is not failed a second time by Clear, and the packet
    // that was never sent is not touched.
    EXPECT_EQ(live_.failures, 1);
    EXPECT_FALSE(queue_.IsInFlight(&live_));
    EXPECT_EQ(other.failures, 0);
}

TEST_F(ExchangeTest, TwentySocketsStartTogetherAndCompleteOneACall)
{
    std::vector<std::shared_ptr<TVirtualZefoCommPortSocket>> sockets;
    std::vector<TVirtualZefoCommPortSocket*> raw;
    std::vector<std::unique_ptr<CountingPacket>> packets;
    for (int i = 0; i < 20; ++i) {
        sockets.push_back(port_->CreateSocket());
        raw.push_back(sockets.back().get());
        packets.push_back(std::make_unique<CountingPacket>(&queue_, Bytes{0xF0, kLive, 0x01}, 68));
        packets.back()->Send();
    }
    queue_.SetSockets(raw);
    watched_ = raw;
    std::vector<std::uint32_t> before = Deadlines();
    // One Process call hands each of the twenty waiting packets to its own socket and empties the
    // queue.
    queue_.Process();
    for (const auto& socket : sockets)
        EXPECT_TRUE(socket->IsBusy());
    EXPECT_TRUE(queue_.IsEmpty());

    // The line carries one exchange at a time; the engine alone works them off.
    auto allAnswered = [&] {
        return std::none_of(sockets.begin(), sockets.end(), [](const auto& s) { return s->IsBusy(); });
    };
    // Only the simulator's serving, the clock and Tick run here; Process is not called until every
    // socket is done.
    for (int i = 0; i < 20000 && !allAnswered(); ++i) {
        ServeWritten(before);
        before = Deadlines();
        clock_->Advance(1);
        Tick();
    }
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(sim_.Requests().size(), 20u);

    auto completed = [&] {
        int n = 0;
        for (const auto& p : packets)
            n += p->successes + p->failures;
        return n;
    };
    // Even though all twenty replies are already in, each Process call delivers exactly one
    // completion, so the count rises by one per call.
    for (int call = 1; call <= 20; ++call) {
        queue_.Process();
        EXPECT_EQ(completed(), call);
    }
    for (const auto& p : packets)
        EXPECT_EQ(p->successes, 1);
}

TEST_F(ExchangeTest, AQueueMayDieBeforeThePacketsItServed)
{
    auto queue = std::make_unique<TVirtualZefoTransmissionQueue>();
    queue->SetSocket(socket_.get());
    CountingPacket packet(queue.get(), {0xF0, kLive, 0x01}, 68);
    packet.Send();
    queue->Process(); // the queue now repeats this packet's outcomes
    queue->SetSocket(nullptr); // fails the exchange taken off the line
    queue.reset();
    socket_->Release();
    packet.SetQueue(nullptr);
    // With no queue left, CompleteWithReply still counts a success and Cancel counts a second
    // failure after the one from SetSocket(nullptr): 1 success and 2 failures.
    packet.CompleteWithReply(Bytes(73, 0));
    packet.Cancel();
    EXPECT_EQ(packet.successes, 1);
    EXPECT_EQ(packet.failures, 2);
}

} // namespace
