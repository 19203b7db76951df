#pragma once

#include "TimeCounter.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class TVirtualZefoCommPort;
class TVirtualZefoCommPortSocket;

// How the segments of one 1-Wire transfer travel: the pacing, the answer
// allowance, the bytes around each segment and the only answer that counts.
struct TOpisSposobuTransmisji1Wire {
    std::int32_t sendInterval = 1100;   // ms between two segment frames, at least
    std::int32_t extraAnswerTime = 700; // ms added to each frame's answer deadline
    std::vector<std::uint8_t> framePrefix;
    std::vector<std::uint8_t> frameSuffix;
    std::vector<std::uint8_t> expectedAnswer;
    std::vector<std::uint8_t> spareBytes;
};

// Bytes of adapter image in one segment.
inline constexpr std::size_t kAdapterSegmentSize = 272;

// The transfer of adapter firmware segments: each segment inside an adapter
// request (command 0x11, sub-command 0x7F) to the controller whose lead byte
// is given, 1.1 s apart, answered by the controller's fixed 8-byte reply.
TOpisSposobuTransmisji1Wire AdapterFirmwareSegmentDescription(std::uint8_t leadByte);
// The whole segments of an image, in order.
std::deque<std::vector<std::uint8_t>> SplitAdapterImage(const std::vector<std::uint8_t>& image);

// Sends image segments to the OBD adapter over two sockets of the
// controller's own port, so the next frame can leave while the previous
// answer is still awaited, never sooner than the send interval after it.
// Each answer must equal the expected answer; there is no retry: the first
// missing or wrong answer ends the transfer as failed.
class TAdapterSegmentTransfer {
public:
    enum EChannelState : std::uint8_t { Ready = 1, Awaiting = 2, Answered = 3, Finished = 4 };

    TAdapterSegmentTransfer();
    ~TAdapterSegmentTransfer();
    TAdapterSegmentTransfer(const TAdapterSegmentTransfer&) = delete;
    TAdapterSegmentTransfer& operator=(const TAdapterSegmentTransfer&) = delete;

    // Starts a transfer of `segments` on two new sockets of `port`; the
    // sockets of an earlier transfer are released.
    void Arm(TVirtualZefoCommPort& port, TOpisSposobuTransmisji1Wire description,
             std::deque<std::vector<std::uint8_t>> segments);
    // One step: sends a frame, takes an answer, or counts the answered
    // segments. True once both channels have finished, that is when the
    // transfer is over and its link may be released.
    bool Step();
    // Ends the transfer as failed at once.
    void Abandon();

    bool IsOver() const { return channels_[0].state == Finished && channels_[1].state == Finished; }
    bool HasSucceeded() const { return succeeded_; }
    std::int32_t GetSegmentCount() const { return segmentCount_; }
    std::int32_t GetSegmentsSent() const { return segmentsSent_; }
    // The frame that carries `segment`: prefix, segment, suffix and their
    // sum modulo 256.
    std::vector<std::uint8_t> Frame(const std::vector<std::uint8_t>& segment) const;

private:
    struct TChannel {
        std::shared_ptr<TVirtualZefoCommPortSocket> socket;
        EChannelState state = Finished;
        std::vector<std::uint8_t> inFlight;
    };

    bool TrySend();
    bool TryTakeAnswer(TChannel& channel);
    bool Bookkeeping();
    void CloseChannels();

    TOpisSposobuTransmisji1Wire description_;
    std::deque<std::vector<std::uint8_t>> segments_;
    TVirtualZefoTimeCounter sendCounter_;
    TChannel channels_[2];
    std::int32_t segmentCount_ = 0;
    std::int32_t segmentsSent_ = 0;
    std::int32_t errorCount_ = 0;
    bool succeeded_ = false;
};
