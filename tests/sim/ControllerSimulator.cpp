/*
 * Plays a controller on the master end of a pseudo-terminal whose slave end the program opens as
 * its serial port. Received bytes collect in inbox_, and ParseFrames cuts them into frames: first
 * through the raw receiver, then the probe watcher, then handlers keyed by lead and command byte.
 * Answer calls the handler, applies the next injected fault, and writes the reply or holds it
 * back. The pumped ServeRequests and the thread's ThreadLoop both run ReadLine, ParseFrames and
 * WriteDue, in that order, under the recursive mutex. The same state that paces replies (held_,
 * droppedAt_, answered_, batchMs_) is what flags requests that meet a reply still owed.
 */
#include "ControllerSimulator.h"

#include "UntakenReports.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace zefo {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The thread looks at the line at least this often, so lookedAt_ is never more than about 20 ms
// old and batchMs_ stays short.
constexpr int kLookIntervalMs = 20;

// Reads errno, so it must be called straight after the call that failed.
[[noreturn]] void ThrowErrno(const char* what)
{
    throw std::runtime_error(std::string("controller simulator: ") + what + ": " + std::strerror(errno));
}

// Unread bytes on the descriptor; 0 for a closed descriptor (-1) or a failed ioctl.
int BytesWaiting(int fd)
{
    int waiting = 0;
    return fd >= 0 && ::ioctl(fd, FIONREAD, &waiting) == 0 ? waiting : 0;
}

// Truncated to 32 bits, so it wraps; callers take differences modulo 2^32, which stay right across
// the wrap.
std::uint32_t SteadyMs()
{
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count());
}

// At most `count` bytes as upper-case pairs separated by spaces, e.g. {0x0A, 0xF3} with count 4
// gives "0A F3".
std::string Hex(const Bytes& bytes, std::size_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size() && i < count; ++i) {
        if (i > 0)
            text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

// A deadline already past gives 0, which callers treat as expired.
int MsUntil(SteadyClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

} // namespace

// lookedAt_ starts at construction, so the first batch is measured from here.
ControllerSimulator::ControllerSimulator() : clock_(SteadyMs)
{
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
        ThrowErrno("openpty");
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0)
        ThrowErrno("ptsname");
    portName_ = QString::fromLocal8Bit(name);

    // Raw mode on the slave end stops the terminal from echoing or translating bytes, which would
    // corrupt binary frames.
    termios settings {};
    if (::tcgetattr(slave_, &settings) != 0)
        ThrowErrno("tcgetattr");
    ::cfmakeraw(&settings);
    if (::tcsetattr(slave_, TCSANOW, &settings) != 0)
        ThrowErrno("tcsetattr");
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);

    // Written to by StopThread and Unplug to wake the thread's poll.
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0)
        ThrowErrno("eventfd");
    lookedAt_ = clock_();
}

ControllerSimulator::~ControllerSimulator()
{
    // The thread stops before the descriptors close, so it never polls a closed one.
    StopThread();
    CloseLine();
    ::close(wake_);
    HandOverUntakenReports(reports_);
}

QString ControllerSimulator::PortName() const { return portName_; }

void ControllerSimulator::On(std::uint8_t lead, std::uint8_t command, std::size_t payloadLength,
                             Handler handler)
{
    // Fixed-length frames: the payload length plus the checksum byte, e.g. payloadLength 5 gives a
    // 6-byte frame.
    On(lead, command, [payloadLength](const Bytes&) -> std::optional<std::size_t> { return payloadLength + 1; },
       std::move(handler));
}

void ControllerSimulator::On(std::uint8_t lead, std::uint8_t command, FrameLength length, Handler handler)
{
    std::lock_guard lock(mutex_);
    // Registering a lead and command again replaces the earlier entry.
    handlers_[{lead, command}] = Entry {std::move(length), std::move(handler)};
}

// Sum of the first `count` bytes modulo 256, e.g. 0xF0 + 0x20 = 0x110 gives 0x10; it stops at the
// end of the vector.
std::uint8_t ControllerSimulator::Checksum(const Bytes& bytes, std::size_t count)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < count && i < bytes.size(); ++i)
        sum += bytes[i];
    return static_cast<std::uint8_t>(sum);
}

Bytes ControllerSimulator::ReplyFrame(std::uint8_t lead, std::uint8_t command, const Bytes& data)
{
    // Lead, two length bytes, command and checksum add 5, e.g. 2 data bytes give length 7, bytes 1
    // and 2 are 00 07, and the checksum covers the first 6 bytes.
    const std::size_t length = data.size() + 5;
    Bytes frame(length);
    frame[0] = lead;
    frame[1] = static_cast<std::uint8_t>(length >> 8);
    frame[2] = static_cast<std::uint8_t>(length & 0xFF);
    frame[3] = command;
    std::copy(data.begin(), data.end(), frame.begin() + 4);
    frame[length - 1] = Checksum(frame, length - 1);
    return frame;
}

void ControllerSimulator::SetRawReceiver(RawReceiver receiver)
{
    std::lock_guard lock(mutex_);
    rawReceiver_ = std::move(receiver);
}

bool ControllerSimulator::ServeRequests(int count, std::chrono::milliseconds timeout)
{
    std::lock_guard lock(mutex_);
    // Refuses while the thread serves, so the two never parse the same inbox.
    if (threaded_)
        return false;
    // Counts from the requests already taken; a negative count counts as 0, so one pass returns
    // true.
    const std::size_t target = requests_.size() + static_cast<std::size_t>(std::max(0, count));
    const auto deadline = SteadyClock::now() + timeout;
    for (;;) {
        ReadLine();
        ParseFrames();
        WriteDue(false);
        if (requests_.size() >= target)
            return true;
        if (master_ < 0)
            return false;
        const int left = MsUntil(deadline);
        if (left == 0)
            return false;
        // Waits only for incoming bytes; held replies are written on the next pass.
        pollfd line {master_, POLLIN, 0};
        ::poll(&line, 1, left);
    }
}

void ControllerSimulator::FlushDelayed()
{
    std::lock_guard lock(mutex_);
    WriteDue(true);
}

void ControllerSimulator::SendRaw(const Bytes& bytes)
{
    std::lock_guard lock(mutex_);
    WriteLine(bytes);
}

void ControllerSimulator::StartThread()
{
    std::lock_guard lock(mutex_);
    if (threaded_)
        return;
    // Flags are set before the thread starts, so ThreadLoop never sees a stale stop request.
    threaded_ = true;
    stopRequested_ = false;
    thread_ = std::thread([this] { ThreadLoop(); });
}

void ControllerSimulator::StopThread()
{
    {
        std::lock_guard lock(mutex_);
        if (!threaded_)
            return;
        stopRequested_ = true;
    }
    // Only the thread's poll is woken here; join runs outside the lock because the thread needs
    // the mutex to see stopRequested_.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto ignored = ::write(wake_, &one, sizeof one);
    thread_.join();
    std::lock_guard lock(mutex_);
    threaded_ = false;
}

void ControllerSimulator::InjectFault(Fault fault, int value)
{
    std::lock_guard lock(mutex_);
    faults_.emplace_back(fault, value);
}

void ControllerSimulator::SetSilent(bool silent)
{
    std::lock_guard lock(mutex_);
    silent_ = silent;
}

void ControllerSimulator::Unplug()
{
    std::unique_lock lock(mutex_);
    if (!threaded_) {
        CloseLine();
        return;
    }
    // The serving thread may be polling the descriptor: let it close it.
    unplugRequested_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto ignored = ::write(wake_, &one, sizeof one);
    // The thread closes the line and notifies, both when asked here and when the master closes by
    // other means.
    unplugged_.wait(lock, [this] { return master_ < 0; });
}

bool ControllerSimulator::IsPlugged() const
{
    std::lock_guard lock(mutex_);
    return master_ >= 0;
}

std::vector<Bytes> ControllerSimulator::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

int ControllerSimulator::BadFrames() const
{
    std::lock_guard lock(mutex_);
    return badFrames_;
}

void ControllerSimulator::SetClock(MsClock clock)
{
    std::lock_guard lock(mutex_);
    // An empty clock restores the steady clock; lookedAt_ restarts so no span is measured across
    // two clocks.
    clock_ = clock ? std::move(clock) : MsClock(SteadyMs);
    lookedAt_ = clock_();
}

std::vector<std::string> ControllerSimulator::Reports() const
{
    std::lock_guard lock(mutex_);
    return reports_;
}

std::vector<std::string> ControllerSimulator::TakeReports()
{
    std::lock_guard lock(mutex_);
    return std::exchange(reports_, {});
}

void ControllerSimulator::Report(std::string what)
{
    std::lock_guard lock(mutex_);
    reports_.push_back(std::move(what));
}

void ControllerSimulator::CheckNothingOwed(const Bytes& request)
{
    if (!held_.empty())
        Report("request " + Hex(request, 4) + " while a held-back reply was still owed");
    // The difference is taken as signed, so a clock set back also counts as too soon; e.g. dropped
    // at 1000, next request at 1300: 300 < 500, reported. Only the first request after a drop is
    // judged.
    if (droppedAt_ && static_cast<std::int32_t>(clock_() - *droppedAt_) < static_cast<std::int32_t>(kShortestAnswerWaitMs))
        Report("request " + Hex(request, 4) + " before the time-out of a dropped reply could have passed");
    droppedAt_.reset();
}

void ControllerSimulator::ReadLine()
{
    std::uint8_t buffer[512];
    bool got = false;
    // The master is non-blocking, so the loop ends when read returns -1 with EAGAIN, or 0.
    while (master_ >= 0) {
        const ssize_t count = ::read(master_, buffer, sizeof buffer);
        if (count <= 0)
            break;
        got = true;
        inbox_.insert(inbox_.end(), buffer, buffer + count);
    }
    // Everything read now came after the line was last seen empty.
    const std::uint32_t now = clock_();
    if (got)
        batchMs_ = now - lookedAt_;
    lookedAt_ = now;
}

void ControllerSimulator::ParseFrames()
{
    // Only bytes read together with a request were on the line before its
    // reply was.
    answered_.reset();
    while (!inbox_.empty() && master_ >= 0) {
        if (rawReceiver_) {
            // The count is clamped, so a receiver that overstates it cannot erase past the end.
            const std::size_t taken = std::min(rawReceiver_(inbox_), inbox_.size());
            if (taken > 0) {
                inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(taken));
                continue;
            }
        }
        // Lead and command are needed before any handler lookup.
        if (inbox_.size() < 2)
            return;
        const std::optional<std::size_t> probe = probes_.FrameAtFront(
            inbox_, [this](std::uint8_t lead, std::uint8_t command) { return handlers_.count({lead, command}) > 0; });
        // nullopt: the probe watcher needs more bytes; a positive value is a probe frame's length;
        // 0 means no probe frame.
        if (!probe)
            return;
        if (*probe > 0) {
            TakeProbeFrame(TakeFront(*probe));
            continue;
        }
        const auto found = handlers_.find({inbox_[0], inbox_[1]});
        if (found == handlers_.end()) {
            // Not the start of a request we know: resynchronise byte by byte.
            if (!skipping_)
                Report("unexpected request " + Hex(inbox_, 8));
            skipping_ = true;
            inbox_.erase(inbox_.begin());
            continue;
        }
        skipping_ = false;
        // Copied, so length and handler stay valid even if a handler registers the same pair again
        // during its call (the recursive mutex allows that).
        const Entry entry = found->second;
        const std::optional<std::size_t> length = entry.length(inbox_);
        // An incomplete frame stays in the inbox for the next read.
        if (!length || inbox_.size() < *length)
            return;
        const Bytes frame = TakeFront(*length);
        probes_.TookOther();
        // A bad checksum is counted and reported but not judged against an owed reply, and it is
        // never answered.
        if (frame.size() < 3 || Checksum(frame, frame.size() - 1) != frame.back()) {
            answered_.reset();
            ++badFrames_;
            Report("malformed frame " + Hex(frame, 8));
            continue;
        }
        CheckNothingOwed(frame);
        TakeRequest(frame, entry);
    }
}

Bytes ControllerSimulator::TakeFront(std::size_t length)
{
    // The caller has checked that the inbox holds `length` bytes.
    const Bytes frame(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(length));
    inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(length));
    return frame;
}

void ControllerSimulator::TakeProbeFrame(const Bytes& frame)
{
    skipping_ = false;
    probes_.Took(frame);
    // The writes of a probe follow each other without waiting for answers.
    if (!probes_.Continues())
        CheckNothingOwed(frame);
    // A probe frame with a handler is answered like any request.
    const auto found = handlers_.find({frame[0], frame[1]});
    if (found != handlers_.end()) {
        TakeRequest(frame, found->second);
        return;
    }
    // A frame for devices of another kind passes this one by; a reply it
    // owes for the frame before is owed still.
    CheckWhatFollows();
}

void ControllerSimulator::TakeRequest(const Bytes& request, const Entry& entry)
{
    // Set again only when this request is owed a reply.
    answered_.reset();
    if (Answer(request, entry))
        answered_ = request;
    CheckWhatFollows();
}

void ControllerSimulator::CheckWhatFollows()
{
    // Reports only when a reply is owed, bytes follow it in the same read, that read spanned under
    // 500 ms and no probe write may follow; e.g. two requests read within 15 ms mean the second
    // was sent before the reply could be waited for.
    if (!answered_ || inbox_.empty() || batchMs_ >= kShortestAnswerWaitMs || probes_.MayFollowUnanswered(inbox_))
        return;
    // These bytes were on the line before the reply was, and came
    // too soon after the request to follow a time-out of its own.
    Report("request " + Hex(inbox_, 4) + " while the reply to " + Hex(*answered_, 4) + " was still owed");
    // Reset so one owed reply is reported once.
    answered_.reset();
}

bool ControllerSimulator::Answer(const Bytes& request, const Entry& entry)
{
    // Recorded even when it ends up unanswered.
    requests_.push_back(request);
    std::optional<std::pair<Fault, int>> fault;
    if (!faults_.empty()) {
        // One fault per request, consumed whether or not the handler replies.
        fault = faults_.front();
        faults_.pop_front();
    }
    // Unplug closes the line before the handler runs, so the handler never sees this request.
    if (fault && fault->first == Fault::Unplug) {
        CloseLine();
        return false;
    }
    const std::optional<Bytes> data = entry.handler(request);
    // A silent controller, or a handler returning nullopt, owes nothing.
    if (!data || silent_)
        return false;
    Bytes reply = ReplyFrame(request[0], request[1], *data);
    if (fault) {
        const int value = fault->second;
        switch (fault->first) {
        case Fault::Drop:
            // Timed on the program's clock, which CheckNothingOwed compares against.
            droppedAt_ = clock_();
            return true;
        case Fault::Delay:
            // Timed on the steady clock, since WriteDue and the thread's poll use it.
            held_.push_back({SteadyClock::now() + std::chrono::milliseconds(value), reply});
            return true;
        case Fault::Garble: {
            // A negative value picks the last byte, the checksum; an index past the end leaves the
            // reply intact.
            const std::size_t at = value < 0 ? reply.size() - 1 : static_cast<std::size_t>(value);
            if (at < reply.size())
                reply[at] ^= 0xFF;
            break;
        }
        case Fault::Truncate:
            // e.g. value 3 keeps 3 bytes; 0 or less leaves it empty, and WriteLine then writes
            // nothing.
            reply.resize(std::min(reply.size(), static_cast<std::size_t>(std::max(0, value))));
            break;
        case Fault::Unplug:
            break;
        }
    }
    WriteLine(reply);
    return true;
}

void ControllerSimulator::WriteLine(const Bytes& bytes)
{
    if (master_ < 0 || bytes.empty())
        return;
    // Counted before writing, so the wait below adds this write to what was already unread.
    const int before = BytesWaiting(slave_);
    std::size_t done = 0;
    const auto deadline = SteadyClock::now() + std::chrono::seconds(1);
    while (done < bytes.size()) {
        const ssize_t put = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
            continue;
        }
        // Any error other than EAGAIN or EINTR gives up silently; all retries share a one-second
        // deadline.
        if (put < 0 && errno != EAGAIN && errno != EINTR)
            return;
        if (MsUntil(deadline) == 0)
            return;
        pollfd line {master_, POLLOUT, 0};
        ::poll(&line, 1, MsUntil(deadline));
    }
    if (threaded_)
        return;
    // The terminal hands written bytes over to the reading side a moment
    // later; a pumped test expects them readable once we return.
    const auto expected = before + static_cast<int>(bytes.size());
    while (BytesWaiting(slave_) < expected && MsUntil(deadline) > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

void ControllerSimulator::WriteDue(bool all)
{
    const auto now = SteadyClock::now();
    // FlushDelayed passes `all`, which ignores due times.
    auto due = [&](const Held& held) { return all || held.due <= now; };
    std::vector<Held> ready;
    for (auto it = held_.begin(); it != held_.end();) {
        if (due(*it)) {
            ready.push_back(std::move(*it));
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
    // Written in the order they were held, not by due time.
    for (const Held& held : ready)
        WriteLine(held.bytes);
}

void ControllerSimulator::CloseLine()
{
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    // -1 marks the line unplugged for IsPlugged, ServeRequests, ParseFrames and the thread.
    master_ = -1;
    slave_ = -1;
    // Pending bytes and owed replies go with the cable, so nothing stays owed afterwards.
    inbox_.clear();
    held_.clear();
    droppedAt_.reset();
}

int ControllerSimulator::PollTimeoutMs() const
{
    if (held_.empty())
        return std::numeric_limits<int>::max();
    // Milliseconds to the earliest held reply, 0 when it is overdue.
    const auto earliest = std::min_element(held_.begin(), held_.end(),
                                           [](const Held& a, const Held& b) { return a.due < b.due; });
    return MsUntil(earliest->due);
}

void ControllerSimulator::ThreadLoop()
{
    for (;;) {
        // After an unplug the second descriptor is -1, which poll ignores.
        pollfd fds[2] = {{wake_, POLLIN, 0}, {-1, POLLIN, 0}};
        int timeout = -1;
        {
            std::lock_guard lock(mutex_);
            fds[1].fd = master_;
            // Looking at the line now and then keeps the time since it was
            // last seen empty short, which is what tells a burst of requests
            // from requests the program sent after time-outs of its own.
            timeout = std::min(PollTimeoutMs(), kLookIntervalMs);
        }
        ::poll(fds, 2, timeout);
        std::uint64_t wakes = 0;
        // Empties the eventfd counter so the next poll blocks again; being non-blocking, it
        // returns at once when nothing was written.
        [[maybe_unused]] const auto ignored = ::read(wake_, &wakes, sizeof wakes);

        std::lock_guard lock(mutex_);
        // Checked before any work, so the thread returns without touching the line again.
        if (stopRequested_)
            return;
        if (unplugRequested_) {
            unplugRequested_ = false;
            CloseLine();
            unplugged_.notify_all();
        }
        ReadLine();
        ParseFrames();
        WriteDue(false);
        // Also wakes an Unplug waiter when an Unplug fault closed the line.
        if (master_ < 0)
            unplugged_.notify_all();
    }
}

} // namespace zefo
