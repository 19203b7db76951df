/*
 * Sends an OBD adapter firmware image to the adapter in fixed 272-byte segments over the
 * controller's port. AdapterFirmwareSegmentDescription builds the frame header and the only reply
 * that counts. SplitAdapterImage cuts the image. Arm loads both into a TAdapterSegmentTransfer,
 * which the caller then drives with Step until it returns true. The two channels share one segment
 * queue and one send timer, so a second frame may leave while the first is still awaited.
 */
#include "AdapterSegmentTransfer.h"

#include "CommPort.h"
#include "VZAdapterOBDPacket.h"

#include <numeric>

namespace {

// In seconds, since the time counter takes its interval in seconds: the first frame may leave 1 ms
// after Arm, and later frames only after the description's send interval.
constexpr double kFirstFrameDelaySeconds = 0.001;

constexpr std::uint8_t kSegmentCommand = 0x11;
constexpr std::uint8_t kSegmentSubCommand = 0x7F;
constexpr std::int32_t kSegmentReplyTimeoutMs = 1000;
// The controller's reply to a relayed segment, checksum apart: length 8,
// command 'R', the ignored byte, the echo of sub-command 0x7F and the
// adapter's status "taken".
const std::vector<std::uint8_t> kSegmentTaken{0x00, 0x08, 0x52, 0x00, 0xFF, 0x80};

} // namespace

TOpisSposobuTransmisji1Wire AdapterFirmwareSegmentDescription(std::uint8_t leadByte)
{
    TVZAdapterOBDPacket header;
    header.SetReplyTimeout(kSegmentReplyTimeoutMs);
    header.command = kSegmentCommand;
    header.subCommand = kSegmentSubCommand;
    // The zero bytes give the packet a whole segment's length before Finish; only its header is
    // kept, in framePrefix, and each real segment is put after it in Frame.
    for (std::size_t i = 0; i < kAdapterSegmentSize; ++i)
        header.AddByte(0);
    header.Finish();

    TOpisSposobuTransmisji1Wire description;
    header.BuildHeader(description.framePrefix);
    description.expectedAnswer = {leadByte};
    description.expectedAnswer.insert(description.expectedAnswer.end(), kSegmentTaken.begin(), kSegmentTaken.end());
    // The reply is the lead byte, the six fixed bytes and a checksum the packet computes over
    // those seven, 8 bytes in all; TrySend also asks the socket for that length.
    description.expectedAnswer.push_back(header.ComputeChecksum(description.expectedAnswer));
    return description;
}

std::deque<std::vector<std::uint8_t>> SplitAdapterImage(const std::vector<std::uint8_t>& image)
{
    std::deque<std::vector<std::uint8_t>> segments;
    // Only whole segments are taken: a 600-byte image gives two segments covering bytes 0 to 543,
    // and the last 56 bytes are left out; an image under 272 bytes gives none.
    for (std::size_t first = 0; first + kAdapterSegmentSize <= image.size(); first += kAdapterSegmentSize) {
        const auto begin = image.begin() + static_cast<std::ptrdiff_t>(first);
        segments.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(kAdapterSegmentSize));
    }
    return segments;
}

TAdapterSegmentTransfer::TAdapterSegmentTransfer() = default;

TAdapterSegmentTransfer::~TAdapterSegmentTransfer() = default;

void TAdapterSegmentTransfer::Arm(TVirtualZefoCommPort& port, TOpisSposobuTransmisji1Wire description,
                                  std::deque<std::vector<std::uint8_t>> segments)
{
    description_ = std::move(description);
    segments_ = std::move(segments);
    segmentCount_ = static_cast<std::int32_t>(segments_.size());
    segmentsSent_ = 0;
    errorCount_ = 0;
    succeeded_ = false;
    for (TChannel& channel : channels_) {
        if (channel.socket)
            channel.socket->Release();
        channel.socket = port.CreateSocket();
        channel.state = Ready;
        channel.inFlight.clear();
    }
    sendCounter_.SetInterval(kFirstFrameDelaySeconds);
    sendCounter_.Restart();
}

bool TAdapterSegmentTransfer::Step()
{
    // Sending comes first, then answers, then the count; any step that acted returns false, so the
    // end is reported only on a step with nothing else to do.
    if (TrySend())
        return false;
    for (TChannel& channel : channels_) {
        if (TryTakeAnswer(channel))
            return false;
    }
    return Bookkeeping();
}

void TAdapterSegmentTransfer::Abandon()
{
    CloseChannels();
    succeeded_ = false;
}

void TAdapterSegmentTransfer::CloseChannels()
{
    for (TChannel& channel : channels_)
        channel.state = Finished;
}

std::vector<std::uint8_t> TAdapterSegmentTransfer::Frame(const std::vector<std::uint8_t>& segment) const
{
    std::vector<std::uint8_t> frame = description_.framePrefix;
    frame.insert(frame.end(), segment.begin(), segment.end());
    frame.insert(frame.end(), description_.frameSuffix.begin(), description_.frameSuffix.end());
    // The sum is kept in unsigned and cut to its low byte: bytes 0xF0 and 0x20 sum to 0x110 and
    // give 0x10.
    frame.push_back(static_cast<std::uint8_t>(std::accumulate(frame.begin(), frame.end(), 0u)));
    return frame;
}

bool TAdapterSegmentTransfer::TrySend()
{
    if (segments_.empty() || !sendCounter_.IsExpired())
        return false;
    TChannel* const channel = channels_[0].state == Ready   ? &channels_[0]
                              : channels_[1].state == Ready ? &channels_[1]
                                                            : nullptr;
    if (!channel)
        return false;
    // The interval is given in ms and the counter takes seconds: the default 1100 becomes 1.1 s,
    // counted from this send.
    sendCounter_.SetInterval(description_.sendInterval * 0.001);
    sendCounter_.Restart();
    channel->inFlight = segments_.front();
    segments_.pop_front();
    TVirtualZefoCommPortSocket& socket = *channel->socket;
    socket.SetRequest(Frame(channel->inFlight));
    socket.SetAnswerHeader({});
    socket.SetVariableLength(false);
    socket.SetAnswerLength(static_cast<std::int32_t>(description_.expectedAnswer.size()));
    socket.SetExtraAnswerTime(description_.extraAnswerTime);
    socket.Start();
    channel->state = Awaiting;
    return true;
}

bool TAdapterSegmentTransfer::TryTakeAnswer(TChannel& channel)
{
    if (channel.state != Awaiting || channel.socket->Poll())
        return false;
    if (channel.socket->IsFailed() || channel.socket->GetAnswer() != description_.expectedAnswer) {
        // The segment goes back to the queue and Abandon marks both channels Finished, so the next
        // Bookkeeping reports the transfer as over with HasSucceeded false.
        segments_.push_back(std::move(channel.inFlight));
        ++errorCount_;
        channel.state = Ready;
        // No retry: the first wrong answer ends the transfer.
        Abandon();
    } else {
        channel.state = Answered;
    }
    channel.inFlight.clear();
    return true;
}

bool TAdapterSegmentTransfer::Bookkeeping()
{
    for (TChannel& channel : channels_) {
        if (channel.state == Answered) {
            errorCount_ = 0;
            ++segmentsSent_;
            channel.state = Ready;
        }
    }
    // The end needs both channels idle and the queue empty, so a frame still awaited holds it
    // back. With 3 segments all answered, 3 equals 3 and the transfer succeeds; an empty queue
    // from Arm gives 0 equal to 0 and also succeeds.
    if (channels_[0].state == Ready && channels_[1].state == Ready && segments_.empty()) {
        CloseChannels();
        succeeded_ = segmentsSent_ == segmentCount_;
    }
    return IsOver();
}
