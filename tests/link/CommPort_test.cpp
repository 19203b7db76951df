// The port engine, driven tick by tick over a pseudo-terminal against the
// controller simulator.

#include "DriverErrorPresenter.h"
#include "LinkFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <stdexcept>

using namespace linktest;
using Fault = zefo::ControllerSimulator::Fault;

namespace {

// Drives the port engine through exchanges with the controller simulator on a pseudo-terminal,
// moving the fixture clock with Tick and TickAt so each deadline can be checked to the
// millisecond. An exchange is a socket from the port: its request, answer length and header are
// set, Start queues it, and the engine writes it once the link is free, collects the reply by its
// header and then holds the line for an answer pause or a time-out pause. The worked numbers
// assume 9600 Bd, which the byte-rate test shows as 1200 bytes per second. Subclasses of the port
// count steps, throw from reads or stall writes to reach the engine's failure paths.
const Bytes kLiveData = Filled(68, 0x10);

// Every test of this fixture has each live-data request answered with kLiveData, which comes back
// as a 73-byte reply frame as soon as the simulator serves the request.
class EngineTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        sim_.On(0xF0, 0x01, 3, [](const Bytes&) { return std::optional<Bytes>(kLiveData); });
    }

    // Puts `port` on the simulator's line in place of the fixture's own.
    void OpenInstead(TCommPort_RS232& port)
    {
        port.SetPortName(sim_.PortName());
        port.SetBaud(9600);
        // The fixture's port is dropped first, because a second opener of the same terminal is
        // refused as busy.
        port_.reset();
        ASSERT_TRUE(port.Open());
    }
};

// A live-data exchange on `port`, left at the port's own timing.
std::shared_ptr<TVirtualZefoCommPortSocket> LiveExchangeOn(TVirtualZefoCommPort& port)
{
    auto socket = port.CreateSocket();
    socket->SetRequest(kLiveRequest);
    socket->SetAnswerLength(73);
    socket->SetAnswerHeader(kLiveHeader);
    return socket;
}

TEST_F(EngineTest, WrittenRequestReachesTheControllerAndItsReplyIsCollected)
{
    auto socket = Exchange(kLiveRequest, 73, kLiveHeader);
    socket->Start();
    EXPECT_TRUE(socket->IsBusy());

    Tick();
    // ServeRequests reads what the engine wrote and replies through the handler set in SetUp; the
    // reply is taken in only on the next tick.
    ASSERT_TRUE(sim_.ServeRequests(1));
    EXPECT_EQ(sim_.Requests().at(0), kLiveRequest);
    EXPECT_TRUE(socket->IsBusy());

    Tick();
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_FALSE(socket->IsFailed());
    EXPECT_EQ(socket->GetAnswer(), zefo::ControllerSimulator::ReplyFrame(0xF0, 0x01, kLiveData));
    EXPECT_EQ(port_->GetReceivedBacklog(), 0u);
}

TEST_F(EngineTest, WorkedTimingExampleAt9600Baud)
{
    // The test writes the reply itself, at the moments it needs.
    sim_.On(0xF0, 0x07, 5, [](const Bytes&) { return std::nullopt; });
    // A 6-byte request expecting a 68-byte reply with 200 ms extra answer time.
    const Bytes request = WithChecksum({0xF0, 0x07, 0x01, 0x02, 0x03});
    // The frame wraps 63 data bytes into the 68 bytes the socket expects.
    const Bytes reply = zefo::ControllerSimulator::ReplyFrame(0xF0, 0x07, Filled(63, 0x40));
    auto socket = Exchange(request, 68, {0xF0, 0x00, 0x44, 0x07}, 200);
    socket->Start();

    const std::uint32_t T = kStart;
    TickAt(T);
    ASSERT_TRUE(sim_.ServeRequests(1));
    // First-byte deadline: 200 + 500 + 1.1 × 6 bytes / 1.2 bytes per ms = 705.5, kept as 705.
    EXPECT_EQ(socket->GetFirstByteDeadline(), T + 705);
    EXPECT_EQ(socket->GetAnswerDeadline(), T + 10789);
    // The link stays taken until 50 ms past the answer deadline: 10789 + 50.
    EXPECT_EQ(port_->GetLinkFreeTime(), T + 10839);

    // The first byte may come as late as T + 705.
    TickAt(T + 705);
    EXPECT_TRUE(socket->IsBusy());

    const std::uint32_t M = T + 705;
    sim_.SendRaw(Bytes(reply.begin(), reply.begin() + 10));
    TickAt(M);
    // Matching the header moves the deadline to 200 + 2 × 68 / 1.2 = 313.33 ms past the match,
    // kept as 313.
    EXPECT_EQ(socket->GetAnswerDeadline(), M + 313);
    EXPECT_EQ(socket->GetAnswer().size(), 10u);

    // Still receiving at the deadline set at the match.
    TickAt(M + 313);
    EXPECT_TRUE(socket->IsBusy());

    const std::uint32_t C = M + 313;
    sim_.SendRaw(Bytes(reply.begin() + 10, reply.end()));
    TickAt(C);
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_FALSE(socket->IsFailed());
    EXPECT_EQ(socket->GetAnswer(), reply);
    // A completed exchange holds the link for a 20 ms answer pause.
    EXPECT_EQ(port_->GetLinkFreeTime(), C + 20);

    // The next request waits out the answer pause.
    auto next = Exchange(kLiveRequest, 73, kLiveHeader);
    next->Start();
    TickAt(C + 20);
    // At C + 20 the link is not yet free, so nothing is written; the request goes out on the next
    // millisecond.
    EXPECT_FALSE(sim_.ServeRequests(1, std::chrono::milliseconds(20)));
    TickAt(C + 21);
    EXPECT_TRUE(sim_.ServeRequests(1));
}

TEST_F(EngineTest, MissingFirstByteTimesOutAfterItsDeadline)
{
    auto socket = Exchange(kLiveRequest, 73, kLiveHeader, 200);
    socket->Start();
    const std::uint32_t T = kStart;
    TickAt(T);
    // 200 + 500 + 1.1 * 4 bytes at 1200 bytes/s = 703.67 ms.
    TickAt(T + 703);
    EXPECT_TRUE(socket->IsBusy());
    TickAt(T + 704);
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_TRUE(socket->IsFailed());
    // A time-out holds the line for a further 100 ms pause before the next write may start.
    EXPECT_EQ(port_->GetLinkFreeTime(), T + 704 + 100);
}

TEST_F(EngineTest, TimeOutKeepsThePartialAnswer)
{
    // The simulator sends only the first 10 bytes of its reply.
    sim_.InjectFault(Fault::Truncate, 10);
    auto socket = Exchange(kLiveRequest, 73, kLiveHeader);
    socket->Start();
    TickAt(kStart);
    ASSERT_TRUE(sim_.ServeRequests(1));
    TickAt(kStart + 1);
    EXPECT_EQ(socket->GetAnswer().size(), 10u);
    // Deadline at the header match: 200 + 2 * 73 / 1.2 = 321.67 ms later.
    TickAt(kStart + 1 + 321);
    EXPECT_TRUE(socket->IsBusy());
    TickAt(kStart + 1 + 322);
    EXPECT_TRUE(socket->IsFailed());
    EXPECT_FALSE(socket->IsBusy());
    // The failed socket keeps the 10 bytes that did arrive.
    EXPECT_EQ(socket->GetAnswer().size(), 10u);
}

TEST_F(EngineTest, NoiseInFrontOfAReplyIsDroppedAtOnce)
{
    auto socket = Exchange(kLiveRequest, 73, kLiveHeader);
    socket->Start();
    Tick();
    // 600 bytes of 0x01 arrive before any request is served; none of them can begin the awaited
    // header.
    sim_.SendRaw(Filled(600, 0x01));
    Tick();
    // Fewer than a header's worth may still begin a reply.
    EXPECT_LT(port_->GetReceivedBacklog(), 4u);

    ASSERT_TRUE(sim_.ServeRequests(1));
    Tick();
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_FALSE(socket->IsFailed());
    EXPECT_EQ(socket->GetAnswer(), zefo::ControllerSimulator::ReplyFrame(0xF0, 0x01, kLiveData));
}

TEST_F(EngineTest, NoiseWhileNobodyWaitsIsBoundedAndTheNextExchangeSucceeds)
{
    // More noise than the terminal holds at once, taken in as it comes.
    for (int i = 0; i < 100; ++i) {
        // 100 × 2000 = 200000 bytes in all, yet the backlog must stay within 12000.
        sim_.SendRaw(Bytes(2000, 0x55));
        Tick();
    }
    EXPECT_LE(port_->GetReceivedBacklog(), 12000u);

    auto socket = Exchange(kLiveRequest, 73, kLiveHeader);
    socket->Start();
    Tick();
    ASSERT_TRUE(sim_.ServeRequests(1));
    Tick();
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_FALSE(socket->IsFailed());
}

TEST_F(EngineTest, DiscardedBytesNoLongerStandInFrontOfAReply)
{
    // Unclaimed bytes stay while no socket waits: some already taken in,
    // some still in the device.
    sim_.SendRaw(Filled(40, 0x80));
    Tick();
    EXPECT_EQ(port_->GetReceivedBacklog(), 40u);
    sim_.SendRaw(Filled(20, 0xA0));
    // Both the 40 bytes already taken in and the 20 still in the device are dropped; the later
    // exchange succeeding shows the 20 did not end up in front of its reply.
    port_->DiscardReceived();
    EXPECT_EQ(port_->GetReceivedBacklog(), 0u);

    auto socket = Exchange(kLiveRequest, 73, kLiveHeader);
    socket->Start();
    Tick();
    ASSERT_TRUE(sim_.ServeRequests(1));
    Tick();
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_FALSE(socket->IsFailed());
}

TEST_F(EngineTest, OneRequestIsOnTheLineAtATime)
{
    // The second command answers one data byte, which makes a 6-byte frame.
    sim_.On(0xF0, 0x02, 3, [](const Bytes&) { return std::optional<Bytes>(Bytes {0xAA}); });
    auto live = Exchange(kLiveRequest, 73, kLiveHeader);
    auto other = Exchange(WithChecksum({0xF0, 0x02, 0x00}), 6, {0xF0, 0x00, 0x06, 0x02});
    live->Start();
    other->Start();

    TickAt(kStart);
    ASSERT_TRUE(sim_.ServeRequests(1));
    EXPECT_EQ(sim_.Requests(), std::vector<Bytes> {kLiveRequest});

    // The second request waits for the first reply and its answer pause.
    TickAt(kStart + 1);
    EXPECT_FALSE(live->IsBusy());
    EXPECT_EQ(live->GetAnswer().size(), 73u);
    // The live exchange completed at kStart + 1, so the line is free after kStart + 21 and the
    // other request is first written at kStart + 22.
    TickAt(kStart + 21);
    EXPECT_EQ(sim_.Requests().size(), 1u);
    TickAt(kStart + 22);
    ASSERT_TRUE(sim_.ServeRequests(1));
    Tick();
    EXPECT_FALSE(other->IsBusy());
    EXPECT_FALSE(other->IsFailed());
    EXPECT_EQ(other->GetAnswer(), zefo::ControllerSimulator::ReplyFrame(0xF0, 0x02, {0xAA}));
}

TEST_F(EngineTest, VariableLengthReplyTakesItsLengthFromTheReply)
{
    auto socket = Exchange(WithChecksum({0xF0, 0x05}), 5, {0xF0, 0x00, 0x05, 0x05});
    socket->SetVariableLength(true);
    socket->Start();
    Tick();
    // The length field 0x0007 covers all 7 bytes of this frame and overrides the answer length of
    // 5 set above.
    const Bytes reply = {0xF0, 0x00, 0x07, 0x05, 0xAA, 0xBB, 0x61};
    sim_.SendRaw(reply);
    Tick();
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_FALSE(socket->IsFailed());
    EXPECT_EQ(socket->GetAnswer(), reply);
}

struct LengthCase {
    std::uint8_t high, low;
    bool claimed;
};

// Each case sends only a 4-byte header whose length field is high:low.
class VariableLengthLimitTest : public EngineTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(VariableLengthLimitTest, RepliesUpTo3000BytesAreClaimed)
{
    const LengthCase c = GetParam();
    auto socket = Exchange(WithChecksum({0xF0, 0x05}), 5, {0xF0, 0x00, 0x05, 0x05});
    socket->SetVariableLength(true);
    socket->Start();
    Tick();
    sim_.SendRaw({0xF0, c.high, c.low, 0x05});
    Tick();
    EXPECT_EQ(socket->GetAnswer().empty(), !c.claimed);
    // An unclaimed header loses its first byte as noise, which leaves the three bytes that could
    // still begin a header.
    EXPECT_EQ(port_->GetReceivedBacklog(), c.claimed ? 0u : 3u);
    if (c.claimed) {
        EXPECT_EQ(socket->GetAnswerLength(), 3000);
    }
}

// 0x0BB8 is 3000, the largest length claimed; 0x0BB9 is 3001 and is refused.
INSTANTIATE_TEST_SUITE_P(Limit, VariableLengthLimitTest,
                         ::testing::Values(LengthCase {0x0B, 0xB8, true}, LengthCase {0x0B, 0xB9, false}));

TEST_F(EngineTest, VariableLengthWaitsForTheLengthBytes)
{
    auto socket = Exchange(WithChecksum({0xF0, 0x05}), 5, {});
    socket->SetVariableLength(true);
    socket->Start();
    Tick();
    sim_.SendRaw({0xF0, 0x00});
    Tick();
    EXPECT_TRUE(socket->GetAnswer().empty());
    // With only two bytes of the header in, the engine neither claims them nor drops them.
    EXPECT_EQ(port_->GetReceivedBacklog(), 2u);
    sim_.SendRaw({0x06, 0x05, 0xAA, 0xA5});
    Tick();
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_EQ(socket->GetAnswer(), (Bytes {0xF0, 0x00, 0x06, 0x05, 0xAA, 0xA5}));
}

TEST_F(EngineTest, RequestWithoutReplySucceedsAndFreesTheLink)
{
    // An answer length of 0 awaits no reply: the socket finishes on writing, and the link is free
    // at once with no pause.
    auto socket = Exchange(WithChecksum({0xF0, 0x09}), 0, {});
    socket->Start();
    TickAt(kStart);
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_FALSE(socket->IsFailed());
    EXPECT_EQ(port_->GetLinkFreeTime(), kStart);
}

TEST_F(EngineTest, EmptyRequestWaitsForAReplyWithoutWriting)
{
    auto socket = Exchange({}, 73, kLiveHeader);
    socket->Start();
    TickAt(kStart);
    EXPECT_TRUE(socket->IsBusy());
    // Nothing to write leaves the first-byte deadline at 200 + 500 + 0 = 700 ms.
    EXPECT_EQ(socket->GetFirstByteDeadline(), kStart + 700);
    EXPECT_FALSE(sim_.ServeRequests(1, std::chrono::milliseconds(20)));
}

TEST_F(EngineTest, StartIsIgnoredWhileBusyAndFailsAtOnceOnAClosedPort)
{
    auto socket = Exchange(kLiveRequest, 73, kLiveHeader);
    socket->Start();
    Tick();
    // A new request and a new Start while the socket is busy change nothing: only the first
    // request reaches the simulator.
    socket->SetRequest(WithChecksum({0xF0, 0x01, 0x02}));
    socket->Start();
    Tick();
    ASSERT_TRUE(sim_.ServeRequests(1));
    EXPECT_EQ(sim_.Requests().size(), 1u);
    Tick();
    EXPECT_FALSE(socket->IsFailed());

    // On a closed port Start fails the socket at once, without waiting for a tick.
    port_->Close();
    socket->Start();
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_TRUE(socket->IsFailed());
}

TEST_F(EngineTest, PollReportsTheBusyStateBeforeItsTick)
{
    auto socket = Exchange(kLiveRequest, 73, kLiveHeader);
    socket->Start();
    // Poll runs a tick and returns whether the socket was busy before that tick, so it still
    // answers true on the tick that completes the exchange.
    EXPECT_TRUE(socket->Poll());
    ASSERT_TRUE(sim_.ServeRequests(1));
    EXPECT_TRUE(socket->Poll());  // completes during this tick
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_FALSE(socket->Poll());
}

TEST_F(EngineTest, AReleasedExchangeKeepsTheLineUntilItsReplyIsIn)
{
    auto first = Exchange(kLiveRequest, 73, kLiveHeader);
    first->Start();
    TickAt(kStart);
    // Release detaches the socket, which then reports idle although its request is already on the
    // line.
    first->Release();
    EXPECT_FALSE(first->IsBusy());

    auto second = Exchange(kLiveRequest, 73, kLiveHeader);
    second->Start();
    TickAt(kStart + 1);
    ASSERT_TRUE(sim_.ServeRequests(1));
    EXPECT_EQ(sim_.Requests().size(), 1u);

    // The reply to the abandoned request goes to nobody, then the line is
    // free after its answer pause.
    TickAt(kStart + 2);
    EXPECT_TRUE(first->GetAnswer().empty());
    EXPECT_TRUE(second->GetAnswer().empty());
    EXPECT_EQ(port_->GetReceivedBacklog(), 0u);
    // The first reply arrived at kStart + 2, so the answer pause runs through kStart + 22 and the
    // second request goes out at kStart + 23.
    TickAt(kStart + 23);
    ASSERT_TRUE(sim_.ServeRequests(1));
    Tick();
    EXPECT_FALSE(second->IsBusy());
    EXPECT_FALSE(second->IsFailed());
}

TEST_F(EngineTest, AReleasedExchangeWithoutReplyKeepsTheLineUntilItsDeadline)
{
    // The simulator reads the request but never replies.
    sim_.InjectFault(Fault::Drop);
    auto first = Exchange(kLiveRequest, 73, kLiveHeader, 200);
    first->Start();
    TickAt(kStart);
    ASSERT_TRUE(sim_.ServeRequests(1));
    first->Release();

    auto second = Exchange(kLiveRequest, 73, kLiveHeader);
    second->Start();
    const std::uint32_t deadline = first->GetFirstByteDeadline();
    TickAt(deadline);
    // Past the deadline the time-out pause of the abandoned exchange follows.
    TickAt(deadline + 1);
    TickAt(deadline + 101);
    EXPECT_EQ(sim_.Requests().size(), 1u);
    TickAt(deadline + 102);
    ASSERT_TRUE(sim_.ServeRequests(1));
    Tick();
    EXPECT_FALSE(second->IsFailed());
}

TEST_F(EngineTest, ReleaseOfAListenerThatWroteNothingFreesTheLinkAtOnce)
{
    // Listeners written together in one pass: the last one holds the line
    // until far beyond its answer deadline.
    auto first = Exchange({}, 0, {0xF0, 0x00, 0x00, 0x08});
    // Empty requests with variable length make listeners that write nothing and only wait for a
    // header.
    auto last = Exchange({}, 0, {0xF0, 0x00, 0x00, 0x0C});
    first->SetVariableLength(true);
    last->SetVariableLength(true);
    first->Start();
    last->Start();
    TickAt(kStart);
    ASSERT_TRUE(last->IsBusy());
    EXPECT_EQ(port_->GetLinkFreeTime(), last->GetAnswerDeadline() + 50);

    clock_->Set(kStart + 10);
    // Releasing listeners that wrote nothing sets the link free time to the current clock reading,
    // kStart + 10.
    first->Release();
    last->Release();
    EXPECT_EQ(port_->GetLinkFreeTime(), kStart + 10);

    // The next exchange goes out on the very next tick.
    auto next = Exchange(kLiveRequest, 73, kLiveHeader);
    next->Start();
    TickAt(kStart + 11);
    ASSERT_TRUE(sim_.ServeRequests(1));
    Tick();
    EXPECT_FALSE(next->IsBusy());
    EXPECT_FALSE(next->IsFailed());
}

TEST_F(EngineTest, DeadlinesHoldAcrossTheWrapOfTheTickCounter)
{
    // T + 703 passes 2^32 and wraps to 0x1BF, so the checks below pass only if deadlines are
    // compared across the wrap.
    const std::uint32_t T = 0xFFFFFF00u;
    port_.reset();
    clock_->Set(T - 10);
    // The port is built again after the clock is set, so it starts just before T.
    port_ = std::make_unique<TCommPort_RS232>();
    port_->SetPortName(sim_.PortName());
    port_->SetBaud(9600);
    ASSERT_TRUE(port_->Open());
    auto socket = Exchange(kLiveRequest, 73, kLiveHeader, 200);
    socket->Start();
    TickAt(T);
    EXPECT_EQ(socket->GetFirstByteDeadline(), T + 703);
    TickAt(T + 703);
    EXPECT_TRUE(socket->IsBusy());
    TickAt(T + 704);
    EXPECT_TRUE(socket->IsFailed());
}

TEST_F(EngineTest, OwnTimerWakesForAStartAfterSleepingWhileIdle)
{
    // Run the event loop with the engine's own timer only.
    auto runUntil = [](const std::function<bool()>& done) {
        // Waits up to 5 s while Qt events run; nothing here ticks the engine, so any progress
        // comes from the port's own timer.
        QElapsedTimer guard;
        guard.start();
        for (;;) {
            if (done())
                return true;
            if (guard.elapsed() > 5000)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
    };
    auto socket = Exchange(kLiveRequest, 73, kLiveHeader);
    // Staying idle for 20 ms first lets the engine's timer go to sleep before Start is called.
    QEventLoop idle;
    QTimer::singleShot(20, &idle, &QEventLoop::quit);
    idle.exec();

    socket->Start();
    EXPECT_TRUE(runUntil([&] { return sim_.ServeRequests(1, std::chrono::milliseconds(1)); }));
    EXPECT_TRUE(runUntil([&] { return !socket->IsBusy(); }));
    EXPECT_FALSE(socket->IsFailed());
}

// Counts the engine's steps.
class CountingPort : public TCommPort_RS232 {
public:
    void Process() override
    {
        // Each Process call is one engine step.
        ++steps;
        TCommPort_RS232::Process();
    }
    int steps = 0;
};

TEST_F(EngineTest, AwaitingAReplyTheEngineSleepsUntilBytesOrADeadline)
{
    CountingPort port;
    ASSERT_NO_FATAL_FAILURE(OpenInstead(port));
    auto socket = LiveExchangeOn(port);
    socket->Start();

    // 200 ms of the event loop with the request written and no reply: a
    // 1 ms tick would have stepped some 200 times.
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(sim_.ServeRequests(1));
    // At most 20 steps in 200 ms shows the engine waits for a deadline or for incoming bytes
    // instead of a fixed 1 ms tick.
    EXPECT_LE(port.steps, 20);

    // The reply's bytes wake the engine.
    const int before = port.steps;
    QElapsedTimer guard;
    guard.start();
    while (socket->IsBusy() && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_FALSE(socket->IsFailed());
    EXPECT_GT(port.steps, before);
}

TEST(SetBaudTest, ByteRateFollowsTheRequestedRate)
{
    TCommPort_RS232 port;
    // Byte rate is baud / 8: 9600 → 1200, 57600 → 7200, 4800 → 600; a rate such as 7 gives 1200.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{9600, 1200}, {57600, 7200}, {4800, 600}, {7, 1200}};
    for (const auto& [baud, bytesPerSecond] : cases) {
        port.SetBaud(baud);
        EXPECT_EQ(port.GetBytesPerSecond(), bytesPerSecond) << baud;
    }
}

TEST_F(EngineTest, SocketsOutlivingTheirPortFailToStart)
{
    auto socket = port_->CreateSocket();
    // Destroying the port before Start leaves the socket failed, and Poll then reports it idle.
    port_.reset();
    socket->SetRequest(kLiveRequest);
    socket->Start();
    EXPECT_TRUE(socket->IsFailed());
    EXPECT_FALSE(socket->Poll());
}

// A port whose device read throws, for the driver-problem report.
class ThrowingPort : public TCommPort_RS232 {
public:
    std::int32_t BytesAvailable() override
    {
        // One flag throws a standard exception and the other a bare int, so both report paths are
        // reached.
        if (throwStd)
            throw std::runtime_error("bus fault");
        if (throwOther)
            throw 42;
        return TCommPort_RS232::BytesAvailable();
    }
    bool throwStd = false;
    bool throwOther = false;
};

TEST_F(EngineTest, DriverProblemsAreReportedOnceAndTheEngineGoesOn)
{
    ThrowingPort port;
    ASSERT_NO_FATAL_FAILURE(OpenInstead(port));
    auto socket = LiveExchangeOn(port);

    QStringList reports;
    // The presenter clears both flags and ticks again while it is being shown, to check that a
    // nested tick does no work.
    zefo::SetDriverErrorPresenter([&](const QString& text) {
        reports << text;
        // A tick from inside the box (its message loop) does nothing.
        port.throwStd = port.throwOther = false;
        port.OnTimer();
    });

    socket->Start();
    port.throwStd = true;
    port.OnTimer();  // fails reading the device before the write
    port.OnTimer();  // the request is still due and goes out now
    ASSERT_TRUE(sim_.ServeRequests(1));
    port.throwOther = true;
    port.OnTimer();
    EXPECT_TRUE(socket->IsBusy()) << "the nested tick must not have read the reply";
    zefo::SetDriverErrorPresenter({});

    // Each throw is reported once; an exception not derived from std::exception is reported as
    // Unknown problem.
    EXPECT_EQ(reports, (QStringList {"Hardware communication port driver problem: bus fault",
                                     "Hardware communication port driver problem: Unknown problem"}));
    // The engine goes on with the next tick.
    port.OnTimer();
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_FALSE(socket->IsFailed());
}

// A device that never takes a byte, counting how often it is asked.
class StalledPort : public TVirtualZefoCommPort {
public:
    std::int32_t Read(std::uint8_t*, std::int32_t) override { return 0; }
    std::int32_t BytesAvailable() override { return 0; }
    // Every write takes no bytes, so each attempt stalls.
    std::int32_t Write(const std::uint8_t*, std::int32_t) override
    {
        ++writes;
        return 0;
    }
    bool IsOpen() override { return GetOpenFlag(); }
    int writes = 0;
};

TEST(StalledWriteTest, WaitsATickBetweenAttemptsUntilTheWriteGivesUp)
{
    // The clock goes back to its default, since no fixture clock is set up here.
    zefo::ResetClock();
    StalledPort port;
    port.SetBaud(9600);
    ASSERT_TRUE(port.Open());
    auto socket = LiveExchangeOn(port);
    socket->Start();
    // One OnTimer call runs until the write gives up, so the count of attempts shows whether the
    // write waits between them.
    port.OnTimer();
    EXPECT_TRUE(socket->IsFailed());
    // 300 ms and 4 byte times of attempts; a loop that spins tries millions
    // of times.
    EXPECT_LE(port.writes, 305);
}

} // namespace
