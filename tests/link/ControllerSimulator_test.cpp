// The simulator's misbehaviour as the port engine sees it.

#include "LinkFixture.h"

using namespace linktest;
using Fault = zefo::ControllerSimulator::Fault;

namespace {

const Bytes kRequest = WithChecksum({0xF0, 0x01, 0x01});
const Bytes kHeader = {0xF0, 0x00, 0x0A, 0x01};
const Bytes kData = {1, 2, 3, 4, 5};
const Bytes kReply = zefo::ControllerSimulator::ReplyFrame(0xF0, 0x01, kData);

class SimulatorTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        sim_.On(0xF0, 0x01, 3, [](const Bytes&) { return std::optional<Bytes>(kData); });
        socket_ = Exchange(kRequest, 10, kHeader);
    }

    // One exchange a second after the last; the answer as it stands after
    // one more tick.
    Bytes Exchange1()
    {
        const std::uint32_t start = clock_->NowMs() + 1000;
        socket_->Start();
        TickAt(start);
        EXPECT_TRUE(sim_.ServeRequests(1));
        TickAt(start + 1);
        return socket_->GetAnswer();
    }

    std::shared_ptr<TVirtualZefoCommPortSocket> socket_;
};

TEST_F(SimulatorTest, RepliesFromItsTableAndIgnoresBadChecksums)
{
    EXPECT_EQ(Exchange1(), kReply);
    EXPECT_FALSE(socket_->IsFailed());

    socket_->SetRequest({0xF0, 0x01, 0x01, 0x00});
    socket_->Start();
    TickAt(port_->GetLinkFreeTime() + 1);
    EXPECT_FALSE(sim_.ServeRequests(1, std::chrono::milliseconds(50)));
    EXPECT_EQ(sim_.BadFrames(), 1);
}

TEST_F(SimulatorTest, FaultsSpoilTheNextReplyOnly)
{
    Bytes garbled = kReply;
    garbled.back() ^= 0xFF;
    struct Case {
        Fault fault;
        int value;
        Bytes answer;
    };
    const Case cases[] = {{Fault::Drop, 0, {}}, {Fault::Garble, -1, garbled},
                          {Fault::Truncate, 6, Bytes(kReply.begin(), kReply.begin() + 6)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        sim_.InjectFault(c.fault, c.value);
        EXPECT_EQ(Exchange1(), c.answer);
        socket_->Release();
        port_->Open();
    }
    EXPECT_EQ(Exchange1(), kReply);
}

TEST_F(SimulatorTest, DelayedReplyComesAfterTheDeadline)
{
    sim_.InjectFault(Fault::Delay, 60000);
    EXPECT_TRUE(Exchange1().empty());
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
    EXPECT_TRUE(Exchange1().empty());
    EXPECT_EQ(sim_.Requests().size(), 1u);
}

} // namespace
