// The OBD-adapter request carried inside a controller request: its frame,
// and its replies taken from the simulated controller over a pseudo-terminal.

#include "LinkFixture.h"
#include "LinkTestQueue.h"
#include "VZAdapterOBDPacket.h"

#include <memory>

using namespace linktest;
using Fault = zefo::ControllerSimulator::Fault;

namespace {

// The command byte of every adapter request, the second byte of each frame below.
constexpr std::uint8_t kRelay = 0x52;

// One packet's inputs with the request and reply header it must build; a timeoutMs of zero leaves
// the default timeout in place.
struct FrameCase {
    const char* name;
    std::uint8_t subCommand;
    std::int32_t replyLength;
    std::int32_t timeoutMs;
    Bytes payload;
    bool headerFlag;
    Bytes request;
    Bytes replyHeader;
};

class AdapterFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(AdapterFrame, HeaderPayloadAndChecksum)
{
    const FrameCase& c = GetParam();
    TVZAdapterOBDPacket packet;
    packet.subCommand = c.subCommand;
    packet.SetReplyLength(c.replyLength);
    if (c.timeoutMs > 0)
        packet.SetReplyTimeout(c.timeoutMs);
    packet.SetHeaderFlag(c.headerFlag);
    for (const std::uint8_t byte : c.payload)
        packet.AddByte(byte);
    // Finish builds the frame from the fields set before it; a later change needs another build,
    // as a test below shows.
    packet.Finish();

    EXPECT_EQ(packet.GetRequest(), c.request);
    EXPECT_EQ(packet.GetReplyHeader(), c.replyHeader);
    EXPECT_EQ(packet.GetReplyLength(), c.replyLength);
    // The byte count leaves out the trailing checksum.
    EXPECT_EQ(packet.GetByteCount(), static_cast<std::int32_t>(c.request.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdapterFrame,
    ::testing::Values(
        FrameCase{"Default", 0, 0, 0, {}, false, {0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0x20, 0x03, 0x00, 0x00, 0x6C},
                  {0xF0, 0x00, 0x07, 0x52}},
        FrameCase{"SubCommandWithThreeDataBytes", 0x7D, 3, 0, {}, false,
                  {0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0x20, 0x03, 0x00, 0x7D, 0xE9}, {0xF0, 0x00, 0x0A, 0x52}},
        FrameCase{"QuarterSecond", 0, 0, 250, {}, false,
                  WithChecksum({0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0xC8, 0x00, 0x00, 0x00}), {0xF0, 0x00, 0x07, 0x52}},
        FrameCase{"HalfAMinute", 0, 0, 30000, {}, false,
                  WithChecksum({0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0xC0, 0x5D, 0x00, 0x00}), {0xF0, 0x00, 0x07, 0x52}},
        FrameCase{"FivePayloadBytes", 0x31, 2, 0, {1, 2, 3, 4, 5}, false,
                  WithChecksum({0xF0, 0x52, 0x0B, 0x00, 0x00, 0x01, 0x20, 0x03, 0x00, 0x31, 1, 2, 3, 4, 5}),
                  {0xF0, 0x00, 0x09, 0x52}},
        FrameCase{"HeaderFlag", 0x40, 0, 0, {}, true,
                  WithChecksum({0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0x20, 0x03, 0x01, 0x40}), {0xF0, 0x00, 0x07, 0x52}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST(AdapterHeader, IsExactlyTenBytesWhateverTheVectorHeld)
{
    TVZAdapterOBDPacket packet;
    packet.command = 0x11;
    packet.subCommand = 0x7F;
    // BuildHeader replaces whatever the vector held, so an empty and a fourteen-byte vector both
    // end as the same ten bytes, with command in byte 4.
    for (Bytes header : {Bytes{}, Bytes(14, 0xEE)}) {
        packet.BuildHeader(header);
        EXPECT_EQ(header, (Bytes{0xF0, 0x52, 0x06, 0x00, 0x11, 0x01, 0x20, 0x03, 0x00, 0x7F}));
    }
}

TEST(AdapterHeader, AFieldChangedAfterFinishTakesEffectAtTheNextBuild)
{
    TVZAdapterOBDPacket packet;
    packet.Finish();
    packet.SetHeaderFlag(true);
    // BuildFrame rebuilds from the current fields, so it picks up the header flag set after
    // Finish.
    packet.BuildFrame();
    EXPECT_EQ(packet.GetRequest(), WithChecksum({0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0x20, 0x03, 0x01, 0x00}));
}

// An adapter packet that counts its outcomes and keeps what it was asked
// after each one.
class CountingAdapterPacket : public TVZAdapterOBDPacket {
public:
    // Both handlers only count, so Finished turns true after either outcome.
    CountingAdapterPacket(TVirtualZefoTransmissionQueue* queue, std::uint8_t sub, std::int32_t replyLength)
        : TVZAdapterOBDPacket(queue)
    {
        subCommand = sub;
        SetReplyLength(replyLength);
        Finish();
        SuccessEvent.Add(this, &CountingAdapterPacket::CountSuccess);
        FailureEvent.Add(this, &CountingAdapterPacket::CountFailure);
    }
    bool Finished() const { return successes + failures > 0; }
    int successes = 0;
    int failures = 0;

private:
    void CountSuccess() { ++successes; }
    void CountFailure() { ++failures; }
};

class AdapterExchange : public QueueLinkTest {
protected:
    // The controller relays to an adapter that answers with `data` after an
    // ignored byte and the given echo of the sub-command.
    void AdapterAnswers(std::uint8_t echo, const Bytes& data)
    {
        // Answers only command 0x52 requests, whose length RelayFrameLength works out; the reply
        // is 0x5A, the echo, then the data.
        sim_.On(0xF0, kRelay, RelayFrameLength, [echo, data](const Bytes&) {
            Bytes reply{0x5A, echo};
            reply.insert(reply.end(), data.begin(), data.end());
            return std::optional<Bytes>(reply);
        });
    }
    // A relayed frame counts its length little-endian from byte 4, checksum apart.
    static std::optional<std::size_t> RelayFrameLength(const Bytes& head)
    {
        if (head.size() < 4)
            return std::nullopt;
        // Bytes 2 and 3 hold the length little-endian; adding five gives the whole frame, e.g. the
        // default request's 6 + 5 = 11 bytes.
        return std::size_t(head[2] | head[3] << 8) + 5;
    }
};

TEST_F(AdapterExchange, TheAdapterDataFollowTheSubCommandEcho)
{
    CountingAdapterPacket packet(&queue_, 0x7D, 3);
    // 0xFD is the sub-command 0x7D with bit 7 set, the echo the packet accepts.
    AdapterAnswers(0xFD, {0x11, 0x22, 0x33});
    packet.Send();
    ASSERT_TRUE(RunUntil([&] { return packet.Finished(); }));
    EXPECT_EQ(packet.successes, 1);
    EXPECT_TRUE(packet.WasSuccessful());
    // The whole reply is ten bytes, the 0x0A in its header (7 + 3), of which only the three data
    // bytes count as reply data.
    EXPECT_EQ(packet.GetReply().size(), 10u);
    EXPECT_EQ(packet.GetReplyData(), (Bytes{0x11, 0x22, 0x33}));
    // Exactly one request reached the simulator, so a good answer is not asked again.
    EXPECT_EQ(sim_.Requests(), std::vector<Bytes>{packet.GetRequest()});
}

TEST_F(AdapterExchange, AnEchoWithoutBitSevenIsSentAgainUpToTheLimitThenFails)
{
    CountingAdapterPacket packet(&queue_, 0x7D, 3);
    // 0x7D lacks bit 7; the first send and three repeats make four requests before the single
    // failure.
    AdapterAnswers(0x7D, {0x11, 0x22, 0x33});
    packet.Send();
    ASSERT_TRUE(RunUntil([&] { return packet.Finished(); }));
    EXPECT_EQ(packet.failures, 1);
    EXPECT_EQ(packet.successes, 0);
    EXPECT_FALSE(packet.WasSuccessful());
    EXPECT_EQ(sim_.Requests().size(), 4u);
}

TEST_F(AdapterExchange, AnErrorAnswerIsAWellFormedFrameThatReportsFailure)
{
    struct Case {
        std::uint8_t answer;
        bool successful;
    };
    // Echo 0x83 is 0x03 with bit 7; the one answer byte decides WasSuccessful (0x82 true, 0x81 and
    // 0x83 false) while the success event still fires once.
    for (const Case c : {Case{0x81, false}, Case{0x83, false}, Case{0x82, true}}) {
        SCOPED_TRACE(int(c.answer));
        const std::size_t before = sim_.Requests().size();
        CountingAdapterPacket packet(&queue_, 0x03, 1);
        AdapterAnswers(0x83, {c.answer});
        packet.Send();
        ASSERT_TRUE(RunUntil([&] { return packet.Finished(); }));
        EXPECT_EQ(packet.successes, 1);
        EXPECT_EQ(packet.failures, 0);
        EXPECT_EQ(packet.WasSuccessful(), c.successful);
        EXPECT_EQ(sim_.Requests().size(), before + 1) << "an error answer is not asked again";
    }
}

TEST_F(AdapterExchange, ShortVariableRepliesPassWithoutTheEchoCheck)
{
    // Five bytes: no ignored byte and no echo; six: the ignored byte only.
    for (const Bytes& data : {Bytes{}, Bytes{0x00}}) {
        SCOPED_TRACE(data.size());
        // The simulator answers with the data alone, so the ignored byte and the echo are missing
        // or only partly there.
        sim_.On(0xF0, kRelay, RelayFrameLength, [data](const Bytes&) { return std::optional<Bytes>(data); });
        CountingAdapterPacket packet(&queue_, 0x40, 0);
        packet.SetVariableLength(true);
        packet.Send();
        ASSERT_TRUE(RunUntil([&] { return packet.Finished(); }));
        EXPECT_EQ(packet.successes, 1);
        EXPECT_TRUE(packet.WasSuccessful());
        EXPECT_TRUE(packet.GetReplyData().empty());
        // The reply length is the answer's size less two for the ignored byte and echo, so it
        // reads -2 and -1 here.
        EXPECT_EQ(packet.GetReplyLength(), static_cast<std::int32_t>(data.size()) - 2);
    }
}

TEST_F(AdapterExchange, AVariableReplyTakesItsLengthFromTheFrame)
{
    CountingAdapterPacket packet(&queue_, 0x31, 0);
    packet.SetVariableLength(true);
    // 0xB1 is 0x31 with bit 7; six answered bytes less the ignored byte and echo leave a length of
    // 4.
    AdapterAnswers(0xB1, {1, 2, 3, 4});
    packet.Send();
    ASSERT_TRUE(RunUntil([&] { return packet.Finished(); }));
    EXPECT_TRUE(packet.WasSuccessful());
    EXPECT_EQ(packet.GetReplyLength(), 4);
    EXPECT_EQ(packet.GetReplyData(), (Bytes{1, 2, 3, 4}));
}

TEST(AdapterSend, PreAndPostPacketsGoAroundIt)
{
    RecordingQueue queue;
    queue.SetSocket(nullptr);
    auto pre = std::make_shared<TVZAdapterOBDPacket>(&queue);
    auto post = std::make_shared<TVZAdapterOBDPacket>(&queue);
    TVZAdapterOBDPacket packet(&queue);
    packet.SetPrePacket(pre);
    packet.SetPostPacket(post);
    packet.Send();
    // One Process call per packet; the recorded dispatch order must be pre, the packet, then post.
    for (int i = 0; i < 3; ++i)
        queue.Process();
    ASSERT_EQ(queue.dispatched.size(), 3u);
    EXPECT_EQ(queue.dispatched[0].first, pre.get());
    EXPECT_EQ(queue.dispatched[1].first, &packet);
    EXPECT_EQ(queue.dispatched[2].first, post.get());
}

} // namespace
