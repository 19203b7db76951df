/*
 * Turns the payload into a controller frame and carries one exchange through a socket to its
 * outcome. BuildFrame appends an additive checksum and derives the expected reply header. Transmit
 * rebuilds the frame from fresh parameter data, configures the socket and starts it. OnSocketDone
 * checks the reply by its length, its echoed lead and command bytes and its checksum, then either
 * requeues the packet at a raised priority or fires at most one outcome event. Cancel leaves a
 * flag that turns the pending completion into a failure.
 */
#include "VZTransmissionCombinedPacket_v2.h"

#include "CommPort.h"
#include "VirtualZefoTransmissionQueue.h"

#include <cstring>
#include <numeric>
#include <stdexcept>

std::int32_t additionalHardwareResponseTime = 0;

namespace {

// Seeds extraAnswerTime_, so no packet can be constructed while the global is nonzero.
std::int32_t CheckedResponseTime()
{
    if (additionalHardwareResponseTime != 0)
        throw std::runtime_error("additionalHardwareResponseTime != 0");
    return additionalHardwareResponseTime;
}

// The sum of `count` bytes, modulo 256, eight bytes at a time: the bytes at even and at odd places
// are added in four 16-bit lanes, which are added up before they could overflow.
std::uint8_t ByteSum(const std::uint8_t* bytes, std::size_t count)
{
    // Masking keeps the even bytes of each word in four 16-bit lanes, and the shift brings the odd
    // bytes into the same lanes. Every lane is summed, so host byte order does not change the
    // result.
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
    constexpr std::size_t kWordsPerFold = 128; // 128 x 2 x 255 < 65536
    std::uint32_t sum = 0;
    std::size_t at = 0;
    while (count - at >= 8) {
        std::uint64_t lanes = 0;
        for (std::size_t words = 0; words < kWordsPerFold && count - at >= 8; ++words, at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + at, sizeof word);
            lanes += (word & kEvenBytes) + ((word >> 8) & kEvenBytes);
        }
        for (int lane = 0; lane < 4; ++lane)
            sum += static_cast<std::uint32_t>((lanes >> (16 * lane)) & 0xFFFFu);
    }
    for (; at < count; ++at)
        sum += bytes[at];
    return static_cast<std::uint8_t>(sum);
}

std::uint8_t ByteAt(const std::vector<std::uint8_t>& bytes, std::size_t index)
{
    // An index past the end reads as 0, for frames too short to hold a lead or command byte.
    return index < bytes.size() ? bytes[index] : 0;
}

} // namespace

TVZTransmissionCombinedPacket_v2::TVZTransmissionCombinedPacket_v2(TVirtualZefoTransmissionQueue* queue,
                                                                   unsigned priority)
    : TVZTransmissionCombinedPacket(queue, priority), extraAnswerTime_(50 + CheckedResponseTime())
{
}

std::uint8_t TVZTransmissionCombinedPacket_v2::ComputeChecksum(const std::vector<std::uint8_t>& bytes) const
{
    // The unsigned sum is cut to its low byte: F0 52 20 sums to 0x162, giving checksum 0x62.
    return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

void TVZTransmissionCombinedPacket_v2::Finish()
{
    TVZTransmissionCombinedPacket::Finish();
    BuildFrame();
}

void TVZTransmissionCombinedPacket_v2::BuildFrame()
{
    request_.clear();
    request_.reserve(static_cast<std::size_t>(GetByteCount()) + 1);
    BuildPayload(request_);
    request_.push_back(ComputeChecksum(request_));

    // Example: a reply length of 3 gives frame length 8 and the header {lead, 0x00, 0x08,
    // command}.
    const std::int32_t frameLength = GetReplyFrameLength();
    replyHeader_.assign(4, 0);
    replyHeader_[0] = ByteAt(request_, 0);
    replyHeader_[1] = static_cast<std::uint8_t>(frameLength >> 8);
    replyHeader_[2] = static_cast<std::uint8_t>(frameLength);
    replyHeader_[3] = ByteAt(request_, 1);
}

std::uint8_t TVZTransmissionCombinedPacket_v2::GetCommand() const { return ByteAt(request_, 1); }

std::vector<std::uint8_t> TVZTransmissionCombinedPacket_v2::GetReplyData() const
{
    // Drops the four header bytes and the checksum. Five bytes or fewer, such as the zero bytes
    // held before any answer, yield no data.
    if (reply_.size() <= 5)
        return {};
    return std::vector<std::uint8_t>(reply_.begin() + 4, reply_.end() - 1);
}

void TVZTransmissionCombinedPacket_v2::Send()
{
    // Cleared so that a cancel from an earlier exchange does not turn this one's completion into a
    // failure.
    cancelled_ = false;
    TVZTransmissionCombinedPacket::Send();
}

void TVZTransmissionCombinedPacket_v2::SendIfNotQueued()
{
    if (GetQueue() && GetQueue()->Contains(this))
        return;
    Send();
}

bool TVZTransmissionCombinedPacket_v2::Resend()
{
    refusalReported_ = false;
    // The raised priority puts a retry ahead of packets at the packet's own level: 10 becomes 20.
    switch (EnqueueAt(GetPriority() + 10)) {
    case EEnqueueResult::Accepted:
        ResendEvent.Fire();
        return true;
    case EEnqueueResult::RefusedAndReported:
        refusalReported_ = true;
        return false;
    case EEnqueueResult::Refused:
        break;
    }
    return false;
}

void TVZTransmissionCombinedPacket_v2::Cancel()
{
    cancelled_ = true;
    // The count restarts for the next Send. cancelled_ stays set, so a later socket completion
    // reports failure without examining the answer.
    sendCount_ = 0;
    FailureEvent.Fire();
}

void TVZTransmissionCombinedPacket_v2::CompleteWithReply(const std::vector<std::uint8_t>& reply)
{
    reply_ = reply;
    SuccessEvent.Fire();
}

void TVZTransmissionCombinedPacket_v2::Transmit(TVirtualZefoCommPortSocket* socket)
{
    TVZTransmissionCombinedPacket::Transmit(socket);
    BuildFrame();
    if (socket) {
        socket->SetRequest(request_);
        socket->SetAnswerLength(GetReplyFrameLength());
        socket->SetAnswerHeader(replyHeader_);
        socket->SetExtraAnswerTime(extraAnswerTime_);
        socket->SetTimeoutPause(static_cast<std::int32_t>(timeoutPause_));
        socket->SetAnswerPause(static_cast<std::int32_t>(answerPause_));
        if (variableLength_)
            socket->SetVariableLength(true);
        socket->Start();
    }
    SentEvent.Fire();
    ++sendCount_;
}

void TVZTransmissionCombinedPacket_v2::OnSocketDone(TVirtualZefoCommPortSocket* socket)
{
    if (cancelled_) {
        cancelled_ = false;
        FailureEvent.Fire();
        return;
    }
    reply_ = socket ? socket->GetAnswer() : std::vector<std::uint8_t>{};
    // A socket that failed to start keeps the answer of its previous
    // exchange; that answer must not pass for this one's.
    const bool valid = socket && !socket->IsFailed() && IsReplyValid(reply_);
    // With the default limit of 4, a bad reply after the first, second or third transmission is
    // retried, and one after the fourth is reported. A retry refused by a locked queue was already
    // reported, so nothing fires again.
    if (!valid && sendCount_ < maxSends_ && Resend())
        return;
    const bool reported = !valid && refusalReported_;
    refusalReported_ = false;
    sendCount_ = 0;
    if (valid)
        SuccessEvent.Fire();
    else if (!reported)
        FailureEvent.Fire();
}

bool TVZTransmissionCombinedPacket_v2::IsReplyHeaderValid(const std::vector<std::uint8_t>& reply) const
{
    if (reply.size() < 4 || request_.size() < 2)
        return false;
    return reply[0] == request_[0] && reply[3] == request_[1];
}

bool TVZTransmissionCombinedPacket_v2::IsReplyValid(std::vector<std::uint8_t> reply)
{
    if (reply.size() < 5)
        return false;
    if (!variableLength_)
        return IsFixedLengthReplyValid(reply.data(), reply.size());
    // Bytes 1 and 2 announce the total length, big-endian: nine bytes announcing 0x00 0x09 set
    // replyLength_ to 4, before the header and checksum are checked.
    const std::int32_t announced = reply[1] * 256 + reply[2];
    if (static_cast<std::int32_t>(reply.size()) != announced)
        return false;
    replyLength_ = announced - 5;
    const std::uint8_t checksum = reply.back();
    reply.pop_back();
    return IsReplyHeaderValid(reply) && ComputeChecksum(reply) == checksum;
}

bool TVZTransmissionCombinedPacket_v2::IsFixedLengthReplyValid(const std::uint8_t* reply, std::size_t size) const
{
    // Compared in 64 bits so that adding 5 to a large replyLength_ cannot overflow.
    if (size < 5 || static_cast<std::int64_t>(size) != static_cast<std::int64_t>(replyLength_) + 5)
        return false;
    if (request_.size() < 2 || reply[0] != request_[0] || reply[3] != request_[1])
        return false;
    return ByteSum(reply, size - 1) == reply[size - 1];
}
