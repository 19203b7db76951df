#pragma once

#include "VZTransmissionCombinedPacket.h"

#include <cstdint>
#include <vector>

// Milliseconds added to every packet's extra answer time. It stays 0: a
// packet refuses to be built while it is anything else.
extern std::int32_t additionalHardwareResponseTime;

// The controller frame packet: the payload (lead byte, command byte, data)
// closed by an additive checksum; the reply is the lead byte, a big-endian
// frame length, the command, the data and a checksum. A bad reply is sent
// again at a raised priority until the send limit is reached.
class TVZTransmissionCombinedPacket_v2 : public TVZTransmissionCombinedPacket {
public:
    TVZTransmissionCombinedPacket_v2(TVirtualZefoTransmissionQueue* queue, unsigned priority);
    ~TVZTransmissionCombinedPacket_v2() override = default;

    void Send() override;
    void Transmit(TVirtualZefoCommPortSocket* socket) override;
    void Cancel() override;
    void OnSocketDone(TVirtualZefoCommPortSocket* socket) override;
    void Finish() override;

    virtual void BuildFrame();
    virtual bool Resend();
    virtual void CompleteWithReply(const std::vector<std::uint8_t>& reply);
    virtual bool IsReplyValid(std::vector<std::uint8_t> reply);
    virtual bool IsReplyHeaderValid(const std::vector<std::uint8_t>& reply) const;
    // The check of IsReplyValid for a packet of fixed reply length, on `size`
    // bytes in place: the length, the header and the checksum.
    bool IsFixedLengthReplyValid(const std::uint8_t* reply, std::size_t size) const;
    virtual std::uint8_t GetOption() const { return option_; }
    virtual std::uint8_t GetCommand() const;
    virtual void SetReplyLength(std::int32_t length) { replyLength_ = length; }
    virtual std::int32_t GetReplyLength() const { return replyLength_; }
    virtual std::int32_t GetReplyFrameLength() const { return replyLength_ + 5; }
    virtual std::vector<std::uint8_t> GetReplyData() const;
    virtual std::vector<std::uint8_t> GetReply() const { return reply_; }
    virtual void SetReplyTimeout(std::int32_t ms) { extraAnswerTime_ = ms + additionalHardwareResponseTime; }
    virtual void SetMaxRetries(std::int32_t sends) { maxSends_ = sends; }
    virtual void SetOption(std::uint8_t option) { option_ = option; }
    virtual void SetVariableLength(bool variableLength) { variableLength_ = variableLength; }
    bool IsVariableLength() const { return variableLength_; }
    virtual std::uint8_t ComputeChecksum(const std::vector<std::uint8_t>& bytes) const;
    virtual void SetTimeoutPause(std::uint32_t ms) { timeoutPause_ = ms; }
    virtual void SetAnswerPause(std::uint32_t ms) { answerPause_ = ms; }
    virtual void SendIfNotQueued();

    std::vector<std::uint8_t> GetRequest() const { return request_; }
    std::vector<std::uint8_t> GetReplyHeader() const { return replyHeader_; }
    std::int32_t GetSendCount() const { return sendCount_; }
    // The settings as set, for callers that bound a wait by them.
    std::int32_t GetReplyTimeout() const { return extraAnswerTime_; }
    std::int32_t GetMaxRetries() const { return maxSends_; }
    std::uint32_t GetTimeoutPause() const { return timeoutPause_; }
    std::uint32_t GetAnswerPause() const { return answerPause_; }

private:
    std::vector<std::uint8_t> request_;
    std::vector<std::uint8_t> reply_ = std::vector<std::uint8_t>(5, 0);
    std::vector<std::uint8_t> replyHeader_;
    bool variableLength_ = false;
    std::uint8_t option_ = 0;
    bool cancelled_ = false;
    std::int32_t replyLength_ = 0;
    std::int32_t extraAnswerTime_;
    std::int32_t maxSends_ = 4;
    std::int32_t sendCount_ = 0;
    std::uint32_t timeoutPause_ = 100;
    std::uint32_t answerPause_ = 20;
    // Set when the last resend was refused by a locked queue, which has
    // already reported the failure to the packet.
    bool refusalReported_ = false;
};
