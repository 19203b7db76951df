// Adapter firmware segments sent through the simulated controller over a
// real RS-232 port on a pseudo-terminal, two channels, no retry.

#include "AdapterSegmentTransfer.h"
#include "GenerationsTestSupport.h"

#include <numeric>

using namespace gentest;
using Fault = zefo::ControllerSimulator::Fault;

namespace {

// The port, counting the bytes it writes, so the test knows when the
// simulator has a frame to answer.
class CountingPort : public TCommPort_RS232 {
public:
    // Adds only what the base port reports as written; the max keeps a negative (failed) result
    // from lowering the count.
    std::int32_t Write(const std::uint8_t* buffer, std::int32_t count) override
    {
        const std::int32_t written = TCommPort_RS232::Write(buffer, count);
        bytesWritten += std::max(0, written);
        return written;
    }
    // Read before and after each tick in RunToEnd; a change means a new frame is on the line for
    // the simulator to answer.
    std::int64_t bytesWritten = 0;
};

// The i / 256 term keeps the pattern from repeating every 256 bytes, so the two 272-byte segments
// differ; e.g. byte 300 is (2100 + 1) mod 256 = 53.
Bytes FirmwareImage(std::size_t size)
{
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return image;
}

class SegmentTransfer : public ClockHolder<zefo::ManualClock>, public ::testing::Test {
protected:
    SegmentTransfer() : ClockHolder(100000u)
    {
        port_.SetPortName(sim_.PortName());
        port_.SetBaud(9600);
        // The adapter takes every segment unless the test says otherwise.
        sim_.On(0xF0, 0x52, RelayFrameLength, [this](const Bytes&) {
            frameTimes_.push_back(clock_->NowMs());
            return TakeAnswer();
        });
    }
    void SetUp() override { ASSERT_TRUE(port_.Open()) << port_.GetLastError().toStdString(); }

    // Ticks the transfer and the port a millisecond apart until the transfer
    // is over; the simulator answers whatever was written.
    bool RunToEnd()
    {
        // At most 60000 one-millisecond ticks, one simulated minute; false means the transfer
        // never reported itself over.
        for (int i = 0; i < 60000; ++i) {
            const std::int64_t before = port_.bytesWritten;
            const bool over = transfer_.Step();
            port_.OnTimer();
            // The count is compared only after both Step and the port's OnTimer, so one tick
            // serves at most one request.
            if (port_.bytesWritten != before)
                sim_.ServeRequests(1);
            if (over)
                return true;
            // The clock moves only while the transfer runs, so the tick that ends it is not
            // followed by an extra millisecond.
            clock_->Advance(1);
        }
        return false;
    }

    void Arm(const Bytes& image) { transfer_.Arm(port_, AdapterFirmwareSegmentDescription(0xF0), SplitAdapterImage(image)); }

    // Reply data of the next requests; none: no reply at all.
    std::deque<std::optional<Bytes>> nextAnswers_;
    std::vector<std::uint32_t> frameTimes_;
    zefo::ControllerSimulator sim_;
    CountingPort port_;
    TAdapterSegmentTransfer transfer_;

private:
    // Bytes 2 and 3 hold the length, low byte first, plus 5 framing bytes; 0x16, 0x01 gives 278 +
    // 5 = 283, a 10-byte prefix, 272 data bytes and a checksum. Until four bytes have arrived the
    // length is unknown.
    static std::optional<std::size_t> RelayFrameLength(const Bytes& head)
    {
        if (head.size() < 4)
            return std::nullopt;
        return std::size_t(head[2] | head[3] << 8) + 5;
    }
    // An empty queue means every later segment is taken; a queued nullopt means that request gets
    // no reply at all.
    std::optional<Bytes> TakeAnswer()
    {
        if (nextAnswers_.empty())
            return kTaken;
        std::optional<Bytes> answer = nextAnswers_.front();
        nextAnswers_.pop_front();
        return answer;
    }
    inline static const Bytes kTaken{0x00, 0xFF, 0x80};
};

TEST(AdapterSegmentDescription, HeaderAndTheOnlyAnswerThatCounts)
{
    const TOpisSposobuTransmisji1Wire description = AdapterFirmwareSegmentDescription(0xF0);
    EXPECT_EQ(description.framePrefix, (Bytes{0xF0, 0x52, 0x16, 0x01, 0x11, 0x01, 0x20, 0x03, 0x00, 0x7F}));
    EXPECT_EQ(description.expectedAnswer, (Bytes{0xF0, 0x00, 0x08, 0x52, 0x00, 0xFF, 0x80, 0xC9}));
    EXPECT_TRUE(description.frameSuffix.empty());
    EXPECT_EQ(description.sendInterval, 1100);
    EXPECT_EQ(description.extraAnswerTime, 700);
}

TEST(AdapterSegmentDescription, AnImageSplitsIntoItsWholeSegments)
{
    const Bytes image = FirmwareImage(544);
    const auto segments = SplitAdapterImage(image);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0], Bytes(image.begin(), image.begin() + 272));
    EXPECT_EQ(segments[1], Bytes(image.begin() + 272, image.end()));
}

TEST_F(SegmentTransfer, TwoSegmentsLeaveAtLeastTheIntervalApartAndAreBothTaken)
{
    const Bytes image = FirmwareImage(544);
    Arm(image);
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(transfer_.HasSucceeded());
    EXPECT_EQ(transfer_.GetSegmentsSent(), 2);

    const std::vector<Bytes> frames = sim_.Requests();
    ASSERT_EQ(frames.size(), 2u);
    Bytes first{0xF0, 0x52, 0x16, 0x01, 0x11, 0x01, 0x20, 0x03, 0x00, 0x7F};
    first.insert(first.end(), image.begin(), image.begin() + 272);
    // The checksum is the low byte of the sum of prefix and segment, appended as the frame's last
    // byte.
    const auto sum = static_cast<std::uint8_t>(std::accumulate(first.begin(), first.end(), 0u));
    first.resize(first.size() + 1, sum);
    EXPECT_EQ(frames[0], first);
    EXPECT_EQ(frames[1].size(), 283u);
    EXPECT_EQ(Bytes(frames[1].begin() + 10, frames[1].end() - 1), Bytes(image.begin() + 272, image.end()));
    ASSERT_EQ(frameTimes_.size(), 2u);
    // The gap is at least the description's send interval of 1100 ms.
    EXPECT_GE(frameTimes_[1] - frameTimes_[0], 1100u);
}

TEST_F(SegmentTransfer, TheFirstWrongOrMissingAnswerEndsTheTransfer)
{
    struct Case {
        const char* name;
        std::optional<Bytes> secondAnswer; // the reply data to the second segment
    };
    // Three reply-data bytes make the eight-byte expected answer; two or four make seven or nine.
    const Case cases[] = {
        {"status changed", Bytes{0x00, 0xFF, 0x81}},
        {"seven bytes", Bytes{0x00, 0xFF}},
        {"nine bytes", Bytes{0x00, 0xFF, 0x80, 0x00}},
        {"no answer", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = sim_.Requests().size();
        // The first segment is taken; the three-segment image means a third frame would follow if
        // the transfer went on.
        nextAnswers_ = {Bytes{0x00, 0xFF, 0x80}, c.secondAnswer};
        Arm(FirmwareImage(272 * 3));
        ASSERT_TRUE(RunToEnd());
        EXPECT_FALSE(transfer_.HasSucceeded());
        EXPECT_EQ(transfer_.GetSegmentsSent(), 1);
        EXPECT_EQ(sim_.Requests().size() - before, 2u) << "nothing is sent again";
        // Received bytes are dropped between cases, so no reply from one case is read in the next.
        port_.DiscardReceived();
    }
}

} // namespace
