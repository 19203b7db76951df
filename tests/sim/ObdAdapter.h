#pragma once

#include "ControllerSimulator.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zefo {

// The OBD adapter on a generation-4 controller's 1-Wire link, as the
// program reaches it: through controller requests 0xF0 0x52 whose payload
// is an adapter request.
//
// Request: F0 52, L (16 bits little-endian: the bytes from offset 4 to the
// end of the payload), command (0x00; 0x11 for a firmware segment), second
// command byte 0x01, time-out T (16 bits little-endian, ms the controller
// waits for the adapter), flag (0 or 1), sub-command, payload, checksum.
// Reply data: one byte the program ignores (0x00), the sub-command with bit 7
// set, then the adapter's answer. A header that breaks these rules is
// counted (BadHeaders), reported and not answered.
//
// Sub-commands: 64 opens (flag 1) or closes (flag 0) a session; 125 answers
// the version (major, minor, board); 126 asks for the update mode and is
// accepted with no data; 127 with command 0x00 starts an update (one byte,
// 3 by default: send the segments); 127 with command 0x11 carries one
// 272-byte firmware segment, acknowledged with the status 0x80 (the reply
// F0 00 08 52 00 FF 80 C9); outside an update it gets the error answer 0x81
// and is not kept. Opening or closing a session ends the update mode and an
// update. 3 and 7 answer the stored and the pending fault
// codes, 4 nothing, 49 its answer bytes (SetAnswer changes any of them).
//
// Every member is safe to call from any thread.
class ObdAdapter {
public:
    static constexpr std::uint8_t kCommand = 0x52;
    static constexpr std::size_t kHeaderSize = 10;
    static constexpr std::size_t kSegmentSize = 272;
    static constexpr std::uint8_t kSegmentCommand = 0x11;
    static constexpr std::uint8_t kSession = 64;
    static constexpr std::uint8_t kVersion = 125;
    static constexpr std::uint8_t kUpdateMode = 126;
    static constexpr std::uint8_t kUpdate = 127;
    static constexpr std::uint8_t kSegmentAcknowledged = 0x80;
    static constexpr std::uint8_t kStartSegments = 3;

    // What the adapter does with the next requests of one kind.
    enum class Fault {
        Error81, // the adapter's error answer 0x81 (one data byte)
        Error83, // the adapter's error answer 0x83
        Refuse,  // an answer that does not echo the sub-command with bit 7
        Silent,  // no answer at all
    };
    static constexpr int kAlways = -1;

    // One adapter request as the adapter took it.
    struct Request {
        std::uint8_t command = 0;
        std::uint8_t subCommand = 0;
        bool flag = false;
        std::uint16_t timeoutMs = 0;
        Bytes payload;
    };

    // Told what is wrong with a request the adapter cannot take.
    using Reporter = std::function<void(const std::string& what)>;

    explicit ObdAdapter(Reporter report = {});

    // Total length of the request frame that `head` begins (checksum
    // included), once its length bytes have arrived.
    static std::optional<std::size_t> FrameLength(const Bytes& head);
    // The reply data for a whole request frame; nullopt: no answer.
    std::optional<Bytes> Answer(const Bytes& frame);

    // Faults for the next `times` requests with this sub-command (command
    // 0x00), or for the next firmware segments; kAlways until cleared.
    void InjectFault(std::uint8_t subCommand, Fault fault, int times = 1);
    void InjectSegmentFault(Fault fault, int times = 1);
    void ClearFaults();

    void SetVersion(std::uint8_t major, std::uint8_t minor, std::uint8_t board);
    // The answer bytes of a sub-command (after the echo); for 127 the
    // update start's answer.
    void SetAnswer(std::uint8_t subCommand, Bytes answer);
    // The answer bytes to a firmware segment taken during an update
    // (default kSegmentAcknowledged alone).
    void SetSegmentAnswer(Bytes answer);

    std::vector<Request> Requests() const;
    std::vector<std::uint8_t> SubCommands() const;
    int BadHeaders() const;
    bool IsSessionOpen() const;
    // Accepted the update mode (126) since the last session opened.
    bool IsInUpdateMode() const;
    // Answered an update start with 3; segments are expected.
    bool IsUpdating() const;
    // The segments taken, in order, and their bytes end to end.
    std::vector<Bytes> Segments() const;
    Bytes Firmware() const;

private:
    struct FaultKey {
        std::uint8_t command;
        std::uint8_t subCommand;
        bool operator<(const FaultKey& other) const
        {
            return command != other.command ? command < other.command : subCommand < other.subCommand;
        }
    };
    struct PendingFault {
        Fault fault;
        int times;
    };

    // Why the adapter cannot take the frame; null when it can.
    const char* HeaderFault(const Bytes& frame) const;
    static Request ParseHeader(const Bytes& frame);
    std::optional<Fault> TakeFault(const Request& request);
    Bytes Serve(const Request& request);
    static std::optional<Bytes> Spoil(const Request& request, Fault fault);

    mutable std::mutex mutex_;
    const Reporter report_;
    std::map<std::uint8_t, Bytes> answers_;
    Bytes segmentAnswer_ {kSegmentAcknowledged};
    std::map<FaultKey, PendingFault> faults_;
    std::vector<Request> requests_;
    std::vector<Bytes> segments_;
    int badHeaders_ = 0;
    bool sessionOpen_ = false;
    bool updateMode_ = false;
    bool updating_ = false;
};

} // namespace zefo
