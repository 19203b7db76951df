#pragma once

#include "ProbeWatch.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zefo {

using Bytes = std::vector<std::uint8_t>;

// A controller at the far end of a pseudo-terminal. The program opens
// PortName() as its serial port; the simulator reads request frames
// (lead, command, payload, additive checksum) from the other end and answers
// them from handlers keyed by lead and command byte. Reply frames are
// lead, 16-bit big-endian length (data + 5), command, data, checksum.
//
// Either pump it from the test (ServeRequests, deterministic: a reply is
// readable at the port when the call returns) or let it serve on its own
// thread (StartThread) for real-time runs.
//
// It is strict, as a half-duplex controller needs the program to be: it
// reports a malformed frame, a request it has no handler for and a request
// that arrives while it still owes a reply (one not yet written, or held
// back; a dropped reply counts as owed until the program's shortest answer
// time-out could have passed). The identification probes (ProbeWatch) are
// the program's own way to ask whatever listens: their frames for other
// kinds of device pass unanswered, and their repeated writes need no answer
// in between. Reports nobody took go, when the simulator goes away, to the
// sink of UntakenReports.h, which fails the running test.
class ControllerSimulator {
public:
    // Total frame length (checksum included) once the leading bytes tell it;
    // nullopt while more bytes are needed.
    using FrameLength = std::function<std::optional<std::size_t>(const Bytes& head)>;
    // Reply data for a request frame; nullopt sends no reply.
    using Handler = std::function<std::optional<Bytes>(const Bytes& request)>;
    // Sees the received bytes before the frame parser does and answers how
    // many of them, from the front, it took for itself (0: none, the frame
    // parser goes on). For data that are not request frames, such as a boot
    // loader's blocks; it answers them with SendRaw.
    using RawReceiver = std::function<std::size_t(const Bytes& received)>;
    // Milliseconds on the clock the program's time-outs run on.
    using MsClock = std::function<std::uint32_t()>;

    // The shortest time the program waits for a reply to begin.
    static constexpr std::uint32_t kShortestAnswerWaitMs = 500;

    // What happens to the replies of the next requests, one fault per request.
    enum class Fault {
        Drop,      // no reply
        Delay,     // reply held back for `value` ms (or until FlushDelayed)
        Garble,    // reply with its byte `value` inverted (negative: the checksum)
        Truncate,  // only the first `value` bytes of the reply
        Unplug,    // the cable is pulled instead of replying
    };

    // Throws std::runtime_error when no pseudo-terminal can be made.
    ControllerSimulator();
    ~ControllerSimulator();
    ControllerSimulator(const ControllerSimulator&) = delete;
    ControllerSimulator& operator=(const ControllerSimulator&) = delete;

    QString PortName() const;

    // payloadLength counts lead and command byte, not the checksum.
    void On(std::uint8_t lead, std::uint8_t command, std::size_t payloadLength, Handler handler);
    void On(std::uint8_t lead, std::uint8_t command, FrameLength length, Handler handler);
    // An empty receiver leaves every byte to the frame parser again.
    void SetRawReceiver(RawReceiver receiver);

    static std::uint8_t Checksum(const Bytes& bytes, std::size_t count);
    static Bytes ReplyFrame(std::uint8_t lead, std::uint8_t command, const Bytes& data);

    // Pumped use: waits (up to timeout) until `count` more request frames
    // have been taken and answered. False on time-out or when unplugged.
    bool ServeRequests(int count = 1, std::chrono::milliseconds timeout = std::chrono::seconds(2));
    // Writes every held-back reply now.
    void FlushDelayed();
    // Puts bytes on the line as they are.
    void SendRaw(const Bytes& bytes);

    // Real-time use: serve on a thread of its own until StopThread.
    void StartThread();
    void StopThread();

    void InjectFault(Fault fault, int value = 0);
    // A silent controller takes requests and never answers.
    void SetSilent(bool silent);
    // Closes the simulator's end like a pulled cable.
    void Unplug();
    bool IsPlugged() const;

    std::vector<Bytes> Requests() const;
    int BadFrames() const;

    // The program's clock, for the time a dropped reply stays owed; the
    // steady clock until set.
    void SetClock(MsClock clock);
    // What the controller found wrong on the line, oldest first.
    std::vector<std::string> Reports() const;
    // The reports, which are then forgotten: for a test that provokes them.
    std::vector<std::string> TakeReports();
    // A device behind the simulator reports what it finds wrong in a
    // request it took (a malformed inner frame, say).
    void Report(std::string what);

private:
    struct Entry {
        FrameLength length;
        Handler handler;
    };
    struct Held {
        std::chrono::steady_clock::time_point due;
        Bytes bytes;
    };

    // A request has just come: does it meet a reply still owed?
    void CheckNothingOwed(const Bytes& request);
    void ReadLine();
    void ParseFrames();
    Bytes TakeFront(std::size_t length);
    void TakeProbeFrame(const Bytes& frame);
    // Answers a request taken off the line and judges what came after it.
    void TakeRequest(const Bytes& request, const Entry& entry);
    // Reports the bytes still to be parsed when they met a reply owed.
    void CheckWhatFollows();
    // True when the request was owed a reply (written, held or dropped).
    bool Answer(const Bytes& request, const Entry& entry);
    void WriteLine(const Bytes& bytes);
    void WriteDue(bool all);
    void CloseLine();
    void ThreadLoop();
    int PollTimeoutMs() const;

    mutable std::recursive_mutex mutex_;
    int master_ = -1;
    int slave_ = -1;
    int wake_ = -1;
    QString portName_;
    std::map<std::pair<std::uint8_t, std::uint8_t>, Entry> handlers_;
    RawReceiver rawReceiver_;
    Bytes inbox_;
    std::deque<std::pair<Fault, int>> faults_;
    std::vector<Held> held_;
    std::vector<Bytes> requests_;
    int badFrames_ = 0;
    std::vector<std::string> reports_;
    MsClock clock_;
    std::optional<std::uint32_t> droppedAt_;
    // Program time when the line was last seen empty, and how long before
    // the last read that was: the bytes of one read came within that span,
    // so two requests in it were sent less than that apart.
    std::uint32_t lookedAt_ = 0;
    std::uint32_t batchMs_ = 0;
    // Inside a run of bytes that begin no known request.
    bool skipping_ = false;
    // The request answered last in this look at the line: the bytes still
    // to be parsed were on it before the reply was.
    std::optional<Bytes> answered_;
    ProbeWatch probes_;
    bool silent_ = false;
    bool threaded_ = false;
    bool stopRequested_ = false;
    bool unplugRequested_ = false;
    std::condition_variable_any unplugged_;
    std::thread thread_;
};

} // namespace zefo
