/*
 * Plays the OBD adapter behind controller requests 0xF0 0x52. Answer takes one whole request frame
 * and refuses a malformed header through HeaderFault. Otherwise it records the parsed request,
 * then either spoils the reply with a pending injected fault or lets Serve answer it and change
 * the session and update state. Every public member locks the one mutex, so setters, fault
 * injectors and readers may run beside Answer on another thread. The answer table keyed by
 * sub-command also decides which plain sub-commands the header check accepts.
 */
#include "ObdAdapter.h"

#include <string>
#include <utility>

namespace zefo {

namespace {

constexpr std::uint8_t kPlainCommand = 0x00;
constexpr std::uint8_t kSecondCommand = 0x01;
constexpr std::uint8_t kEchoBit = 0x80;
constexpr std::uint8_t kStoredCodes = 3;
constexpr std::uint8_t kNoData = 4;
constexpr std::uint8_t kPendingCodes = 7;
constexpr std::uint8_t kRequest49 = 49;
// Answered when a segment arrives outside an update.
constexpr std::uint8_t kErrorAnswer = 0x81;

// Reads two bytes, low byte first: {0xE8, 0x03} at `at` gives 1000.
std::uint16_t LittleEndian(const Bytes& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

} // namespace

// The keys of this table are the plain sub-commands HeaderFault accepts, and SetAnswer can add or
// replace one. The update start answers 3 by default, so Serve opens an update unless a test
// changes that.
ObdAdapter::ObdAdapter(Reporter report)
    : report_(std::move(report))
    , answers_ {
          {kStoredCodes, {0x01, 0x71, 0x01, 0x72}}, // two stored codes: P0171, P0172
          {kNoData, {}},
          {kPendingCodes, {}},
          {kRequest49, {}},
          {kSession, {}},
          {kVersion, {2, 15, 3}},
          {kUpdateMode, {}},
          {kUpdate, {kStartSegments}},
      }
{
}

std::optional<std::size_t> ObdAdapter::FrameLength(const Bytes& head)
{
    if (head.size() < 4)
        return std::nullopt;
    // Bytes 2 and 3 count from offset 4 through the payload, so the total adds the four bytes
    // before them and the checksum: a segment frame has L = 278 and totals 4 + 278 + 1 = 283
    // bytes.
    return 4 + std::size_t {LittleEndian(head, 2)} + 1;
}

const char* ObdAdapter::HeaderFault(const Bytes& frame) const
{
    // The ten header bytes plus the checksum must be there before the checks below read bytes 4 to
    // 9.
    if (frame.size() < kHeaderSize + 1)
        return "shorter than its header";
    if (frame[5] != kSecondCommand)
        return "second command byte not 1";
    if (frame[8] > 1)
        return "flag neither 0 nor 1";
    if (LittleEndian(frame, 6) == 0)
        return "no time for the adapter";
    const std::uint8_t command = frame[4];
    const std::uint8_t subCommand = frame[9];
    // A segment is checked only by its exact size, 10 + 272 + 1 = 283 bytes, never against the
    // answer table.
    if (command == kSegmentCommand) {
        if (subCommand != kUpdate)
            return "firmware segment without sub-command 127";
        if (frame.size() != kHeaderSize + kSegmentSize + 1)
            return "firmware segment not 272 bytes";
        return nullptr;
    }
    if (command != kPlainCommand)
        return "unknown command";
    // Only sub-commands with an entry in answers_ pass, so the lookup at the end of Serve always
    // finds one.
    if (answers_.count(subCommand) == 0)
        return "unknown sub-command";
    return nullptr;
}

ObdAdapter::Request ObdAdapter::ParseHeader(const Bytes& frame)
{
    Request request;
    request.command = frame[4];
    request.timeoutMs = LittleEndian(frame, 6);
    // HeaderFault has already refused any flag above 1, so this is true exactly for 1.
    request.flag = frame[8] == 1;
    request.subCommand = frame[9];
    // The payload runs from offset 10 up to, but not including, the checksum byte.
    request.payload.assign(frame.begin() + kHeaderSize, frame.end() - 1);
    return request;
}

std::optional<Bytes> ObdAdapter::Answer(const Bytes& frame)
{
    std::lock_guard lock(mutex_);
    // A refused header is counted and reported but never recorded in requests_.
    if (const char* fault = HeaderFault(frame)) {
        ++badHeaders_;
        if (report_)
            report_(std::string("OBD-adapter request ") + fault);
        return std::nullopt;
    }
    const Request request = ParseHeader(frame);
    // The request is recorded before the fault check, so a spoiled or silent request still shows
    // in Requests and SubCommands.
    requests_.push_back(request);
    // An injected fault replaces the whole reply and skips Serve, so the request changes no
    // session, update mode or segment state.
    if (const std::optional<Fault> fault = TakeFault(request))
        return Spoil(request, *fault);
    Bytes reply = {0x00, static_cast<std::uint8_t>(request.subCommand | kEchoBit)};
    const Bytes answer = Serve(request);
    reply.insert(reply.end(), answer.begin(), answer.end());
    return reply;
}

Bytes ObdAdapter::Serve(const Request& request)
{
    if (request.command == kSegmentCommand) {
        // Outside an update, the segment is answered with the error byte and not kept.
        if (!updating_)
            return {kErrorAnswer};
        segments_.push_back(request.payload);
        return segmentAnswer_;
    }
    switch (request.subCommand) {
    case kSession:
        // Opening and closing a session both end the update mode and any update under way.
        sessionOpen_ = request.flag;
        updateMode_ = false;
        updating_ = false;
        break;
    case kUpdateMode:
        updateMode_ = true;
        break;
    case kUpdate:
        // An update starts only while the configured start answer is exactly {3}; any other answer
        // leaves the adapter not updating. Starting drops the segments of an earlier update.
        updating_ = answers_[kUpdate] == Bytes {kStartSegments};
        if (updating_)
            segments_.clear();
        break;
    default:
        break;
    }
    return answers_[request.subCommand];
}

std::optional<ObdAdapter::Fault> ObdAdapter::TakeFault(const Request& request)
{
    const auto found = faults_.find({request.command, request.subCommand});
    if (found == faults_.end())
        return std::nullopt;
    const Fault fault = found->second.fault;
    // kAlways is never counted down. Any other count drops by one per use and is erased at zero or
    // below: times 2 spoils two requests, and times 0 still spoils one.
    if (found->second.times != kAlways && --found->second.times <= 0)
        faults_.erase(found);
    return fault;
}

std::optional<Bytes> ObdAdapter::Spoil(const Request& request, Fault fault)
{
    const auto echo = static_cast<std::uint8_t>(request.subCommand | kEchoBit);
    switch (fault) {
    case Fault::Error81:
        return Bytes {0x00, echo, 0x81};
    case Fault::Error83:
        return Bytes {0x00, echo, 0x83};
    case Fault::Refuse:
        // Refuse answers with the bare sub-command, without bit 7.
        return Bytes {0x00, request.subCommand};
    case Fault::Silent:
        break;
    }
    return std::nullopt;
}

void ObdAdapter::InjectFault(std::uint8_t subCommand, Fault fault, int times)
{
    std::lock_guard lock(mutex_);
    // A new fault for the same command and sub-command replaces the old fault and its count.
    faults_[{kPlainCommand, subCommand}] = {fault, times};
}

void ObdAdapter::InjectSegmentFault(Fault fault, int times)
{
    std::lock_guard lock(mutex_);
    // Segments are keyed by command 0x11 with sub-command 127, the pair HeaderFault demands of
    // them.
    faults_[{kSegmentCommand, kUpdate}] = {fault, times};
}

void ObdAdapter::ClearFaults()
{
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void ObdAdapter::SetVersion(std::uint8_t major, std::uint8_t minor, std::uint8_t board)
{
    SetAnswer(kVersion, {major, minor, board});
}

void ObdAdapter::SetAnswer(std::uint8_t subCommand, Bytes answer)
{
    std::lock_guard lock(mutex_);
    answers_[subCommand] = std::move(answer);
}

void ObdAdapter::SetSegmentAnswer(Bytes answer)
{
    std::lock_guard lock(mutex_);
    segmentAnswer_ = std::move(answer);
}

std::vector<ObdAdapter::Request> ObdAdapter::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::uint8_t> ObdAdapter::SubCommands() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::uint8_t> subCommands;
    // Segment requests are listed here too, each as 127, in the order they arrived.
    for (const Request& request : requests_)
        subCommands.push_back(request.subCommand);
    return subCommands;
}

int ObdAdapter::BadHeaders() const
{
    std::lock_guard lock(mutex_);
    return badHeaders_;
}

bool ObdAdapter::IsSessionOpen() const
{
    std::lock_guard lock(mutex_);
    return sessionOpen_;
}

bool ObdAdapter::IsInUpdateMode() const
{
    std::lock_guard lock(mutex_);
    return updateMode_;
}

bool ObdAdapter::IsUpdating() const
{
    std::lock_guard lock(mutex_);
    return updating_;
}

std::vector<Bytes> ObdAdapter::Segments() const
{
    std::lock_guard lock(mutex_);
    return segments_;
}

Bytes ObdAdapter::Firmware() const
{
    std::lock_guard lock(mutex_);
    Bytes firmware;
    // Segments are joined in the order they were taken, with no gap or padding.
    for (const Bytes& segment : segments_)
        firmware.insert(firmware.end(), segment.begin(), segment.end());
    return firmware;
}

} // namespace zefo
