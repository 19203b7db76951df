// The simulator's misbehaviour as the port engine sees it.

#include "LinkFixture.h"
#include "RawLine.h"

#include <gtest/gtest-spi.h>

using namespace linktest;
using Fault = zefo::ControllerSimulator::Fault;

namespace {

// The live-data request F0 01 01 with its checksum byte appended; the simulator's reports show it
// as F0 01 01 F2.
const Bytes kRequest = WithChecksum({0xF0, 0x01, 0x01});
// The answer header the socket waits for: 0x0A is the whole reply length of 10, which is four
// header bytes, the five data bytes and one closing byte.
const Bytes kHeader = {0xF0, 0x00, 0x0A, 0x01};
const Bytes kData = {1, 2, 3, 4, 5};
// The exact bytes the simulator should put on the line for kData, the reference every clean
// exchange is compared with.
const Bytes kReply = zefo::ControllerSimulator::ReplyFrame(0xF0, 0x01, kData);

class SimulatorTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // Every F0 01 request is answered with kData, so the one handler serves every exchange in
        // these tests.
        sim_.On(0xF0, 0x01, 3, [](const Bytes&) { return std::optional<Bytes>(kData); });
        // One socket is built per test with answer length 10 and kHeader, and each Exchange1 call
        // restarts it.
        socket_ = Exchange(kRequest, 10, kHeader);
    }

    // One exchange a second after the last; the answer as it stands after
    // one more tick.
    Bytes Exchange1()
    {
        // A full second later keeps the exchange clear of the previous one's 20 ms answer pause
        // and 100 ms timeout pause.
        const std::uint32_t start = clock_->NowMs() + 1000;
        socket_->Start();
        // Ticking at the start time writes the request.
        TickAt(start);
        // The simulator must take exactly one request and answer it.
        EXPECT_TRUE(sim_.ServeRequests(1));
        // The tick one millisecond later reads whatever has arrived, so a dropped or held-back
        // reply leaves the answer empty.
        TickAt(start + 1);
        return socket_->GetAnswer();
    }

    std::shared_ptr<TVirtualZefoCommPortSocket> socket_;
};

TEST_F(SimulatorTest, RepliesFromItsTableAndIgnoresBadChecksums)
{
    EXPECT_EQ(Exchange1(), kReply);
    EXPECT_FALSE(socket_->IsFailed());

    // This is the live request with a 00 in place of its checksum, so the simulator must reject
    // it.
    socket_->SetRequest({0xF0, 0x01, 0x01, 0x00});
    socket_->Start();
    // The tick falls just past the time the link becomes free, so the port writes at once.
    TickAt(port_->GetLinkFreeTime() + 1);
    // The call returns false because no request is answered within 50 ms.
    EXPECT_FALSE(sim_.ServeRequests(1, std::chrono::milliseconds(50)));
    EXPECT_EQ(sim_.BadFrames(), 1);
    // Taking the report empties the list, so TearDown's check for an empty list passes.
    EXPECT_EQ(sim_.TakeReports(), std::vector<std::string> {"malformed frame F0 01 01 00"});
}

TEST_F(SimulatorTest, ReportsWhatAHalfDuplexControllerCannotTake)
{
    struct Case {
        const char* name;
        std::optional<Fault> fault;
        Bytes first;
        // Program time between the first write and the second; none: one write.
        std::optional<std::uint32_t> gapMs;
        std::vector<std::string> reports;
    };
    // Two requests in one write let the controller see the second before it has answered the
    // first.
    const Bytes twice = [] {
        Bytes bytes = kRequest;
        bytes.insert(bytes.end(), kRequest.begin(), kRequest.end());
        return bytes;
    }();
    const Case cases[] = {
        {"malformed", {}, {0xF0, 0x01, 0x01, 0x00}, {}, {"malformed frame F0 01 01 00"}},
        {"no handler", {}, WithChecksum({0xF0, 0x09, 0x00}), {}, {"unexpected request F0 09 00 F9"}},
        {"two in one write", {}, twice, {}, {"request F0 01 01 F2 while the reply to F0 01 01 F2 was still owed"}},
        {"held back", Fault::Delay, kRequest, 1000, {"request F0 01 01 F2 while a held-back reply was still owed"}},
        {"soon after a drop", Fault::Drop, kRequest, 100,
         {"request F0 01 01 F2 before the time-out of a dropped reply could have passed"}},
        {"after a drop's time-out", Fault::Drop, kRequest, 700, {}},
    };
    // Writes go straight to the port, bypassing sockets, so the second request is not held back by
    // any answer wait.
    const auto put = [this](const Bytes& bytes) {
        ASSERT_EQ(port_->Write(bytes.data(), static_cast<std::int32_t>(bytes.size())),
                  static_cast<std::int32_t>(bytes.size()));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault)
            sim_.InjectFault(*c.fault, 60000);
        put(c.first);
        // The simulator may take up to two requests, so the second frame of the "twice" case is
        // also seen and reported.
        sim_.ServeRequests(2, std::chrono::milliseconds(20));
        // A held-back reply is still owed after 1000 ms. After a drop, 100 ms is too soon but 700
        // ms is not, so the controller's assumed time-out lies between them.
        if (c.gapMs) {
            clock_->Advance(*c.gapMs);
            put(kRequest);
            sim_.ServeRequests(1, std::chrono::milliseconds(20));
        }
        EXPECT_EQ(sim_.TakeReports(), c.reports);
        // Flushing the held-back reply and discarding the received bytes keeps a late reply from
        // reaching the next case.
        sim_.FlushDelayed();
        port_->DiscardReceived();
        clock_->Advance(1000);
        // A pumped controller looks at the line only when pumped: let it see
        // the line empty before the next case writes.
        sim_.ServeRequests(0);
    }
}

// The program's identification probe: one write addresses this family's
// controllers and the other family's at once, and goes out three times, 50 ms
// apart, before any answer is read.
TEST_F(SimulatorTest, TakesTheIdentificationProbeAndStillReportsARealOverlap)
{
    // Two four-byte frames in one write: F0 0C 00 FC for this family, then AA 0C 00 B6.
    const Bytes probe = {0xF0, 0x0C, 0x00, 0xFC, 0xAA, 0x0C, 0x00, 0xB6};
    const Bytes imageRequest = {0xF0, 0x0C, 0x00, 0xFC};
    // Registering this handler lets the image request be answered rather than reported as
    // unexpected.
    sim_.On(0xF0, 0x0C, 3, [](const Bytes&) { return std::optional<Bytes>(kData); });
    const auto repeated = [](const Bytes& bytes, int times) {
        Bytes all;
        for (int i = 0; i < times; ++i)
            all.insert(all.end(), bytes.begin(), bytes.end());
        return all;
    };
    Bytes probeThenRequest = probe;
    probeThenRequest.insert(probeThenRequest.end(), kRequest.begin(), kRequest.end());

    struct Case {
        const char* name;
        std::optional<Fault> fault;
        // Each write 50 ms of program time after the one before.
        std::vector<Bytes> writes;
        std::size_t taken;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"three writes", {}, {probe, probe, probe}, 3, {}},
        {"three writes read at once", {}, {repeated(probe, 3)}, 3, {}},
        {"the first reply dropped", Fault::Drop, {probe, probe, probe}, 3, {}},
        {"held back meanwhile", Fault::Delay, {probe, probe, probe}, 3, {}},
        {"high-speed probe for another device", {}, {{0xAC, 0x00, 0x00, 0x04, 0x00, 0x00, 0xAB, 0x5B}}, 0, {}},
        {"a request right behind it", {}, {probeThenRequest}, 2,
         {"request F0 01 01 F2 while the reply to F0 0C 00 FC was still owed"}},
        {"a fourth write read at once", {}, {repeated(probe, 4)}, 4,
         {"request F0 0C 00 FC while the reply to F0 0C 00 FC was still owed"}},
        {"the image request twice", {}, {repeated(imageRequest, 2)}, 2,
         {"request F0 0C 00 FC while the reply to F0 0C 00 FC was still owed"}},
        {"the other family's frame on its own", {}, {{0xAA, 0x0C, 0x00, 0xB6}}, 0, {"unexpected request AA 0C 00 B6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests() keeps growing across cases, so only the difference from this count is
        // checked.
        const std::size_t before = sim_.Requests().size();
        if (c.fault)
            sim_.InjectFault(*c.fault, 60000);
        for (const Bytes& bytes : c.writes) {
            ASSERT_EQ(port_->Write(bytes.data(), static_cast<std::int32_t>(bytes.size())),
                      static_cast<std::int32_t>(bytes.size()));
            // The simulator may take as many requests as the case expects in all, each waiting at
            // most 20 ms.
            sim_.ServeRequests(static_cast<int>(c.taken), std::chrono::milliseconds(20));
            clock_->Advance(50);
        }
        // Three probes are taken with no report, a fourth is reported as an overlap, and the 0xAC
        // probe and a lone AA frame are not taken at all.
        EXPECT_EQ(sim_.Requests().size() - before, c.taken);
        EXPECT_EQ(sim_.TakeReports(), c.reports);
        // An ordinary exchange after a pause closes the case.
        sim_.FlushDelayed();
        clock_->Advance(1000);
        sim_.ServeRequests(0);
        // The exchange must succeed, which shows the faults and overlaps of the case left nothing
        // behind.
        ASSERT_EQ(port_->Write(kRequest.data(), static_cast<std::int32_t>(kRequest.size())),
                  static_cast<std::int32_t>(kRequest.size()));
        ASSERT_TRUE(sim_.ServeRequests(1));
        port_->DiscardReceived();
        clock_->Advance(1000);
        sim_.ServeRequests(0);
    }
}

TEST(SimulatorReports, LeftUntakenTheyFailTheTestThatOwnedTheSimulator)
{
    // Each call owns its own simulator and raw line, so any report left untaken is judged when
    // this simulator goes away inside the call.
    const auto unexpectedRequest = [](bool take) {
        zefo::ControllerSimulator sim;
        simtest::RawLine line(sim.PortName());
        // The report's trailing F9 shows that Send appends the checksum.
        line.Send({0xF0, 0x09, 0x00});
        sim.ServeRequests(1, std::chrono::milliseconds(20));
        if (take) {
            EXPECT_EQ(sim.TakeReports(), std::vector<std::string> {"unexpected request F0 09 00 F9"});
        }
    };
    // Leaving the report untaken must raise exactly one non-fatal failure naming it.
    EXPECT_NONFATAL_FAILURE(unexpectedRequest(false), "unexpected request F0 09 00 F9");
    // A test that provokes a report and takes it has judged it itself.
    unexpectedRequest(true);
}

TEST_F(SimulatorTest, FaultsSpoilTheNextReplyOnly)
{
    Bytes garbled = kReply;
    // Flipping every bit of the last byte stands for the garbled reply.
    garbled.back() ^= 0xFF;
    struct Case {
        Fault fault;
        int value;
        Bytes answer;
    };
    // Drop yields no bytes, Garble yields the reply with its last byte flipped, and Truncate with
    // 6 yields the first six of the ten bytes.
    const Case cases[] = {{Fault::Drop, 0, {}}, {Fault::Garble, -1, garbled},
                          {Fault::Truncate, 6, Bytes(kReply.begin(), kReply.begin() + 6)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        sim_.InjectFault(c.fault, c.value);
        EXPECT_EQ(Exchange1(), c.answer);
        // The socket is released and the port reopened, so each case starts from an opened port.
        socket_->Release();
        port_->Open();
    }
    // After three faults in a row a clean reply returns, which shows each fault spoiled one reply
    // only.
    EXPECT_EQ(Exchange1(), kReply);
}

TEST_F(SimulatorTest, DelayedReplyComesAfterTheDeadline)
{
    // The 60000 given here is far beyond the socket's first-byte deadline.
    sim_.InjectFault(Fault::Delay, 60000);
    EXPECT_TRUE(Exchange1().empty());
    // Passing the first-byte deadline with nothing received fails the socket.
    TickAt(socket_->GetFirstByteDeadline() + 1);
    EXPECT_TRUE(socket_->IsFailed());

    // Late bytes wait while no socket expects a reply.
    sim_.FlushDelayed();
    Tick();
    EXPECT_EQ(port_->GetReceivedBacklog(), kReply.size());
}

TEST_F(SimulatorTest, SilentControllerTakesRequestsWithoutAnswering)
{
    sim_.SetSilent(true);
    // A silent controller still records the request but sends nothing, so the answer is empty.
    EXPECT_TRUE(Exchange1().empty());
    EXPECT_EQ(sim_.Requests().size(), 1u);
}

} // namespace
