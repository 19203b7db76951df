#include "CommPort.h"

#include "Clock.h"
#include "DriverErrorPresenter.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <thread>

namespace {

constexpr std::size_t kRequestReserve = 1000;
constexpr std::size_t kHeaderReserve = 10;
constexpr std::size_t kReadReserve = 1000;
constexpr std::size_t kFifoReserve = 10000;
constexpr std::uint32_t kWriteGrace = 300;
constexpr std::uint32_t kAnswerGrace = 9999;
constexpr std::uint32_t kLinkAfterAnswer = 50;
constexpr std::uint32_t kReceiveGrace = 200;
constexpr std::int32_t kLongestVariableReply = 3000;
constexpr std::size_t kUnclaimedKept = 4;
// Bytes nobody waits for are kept up to a few of the longest replies.
constexpr std::size_t kUnclaimedBound = 4 * 3000;
constexpr auto kStalledWriteWait = std::chrono::milliseconds(1);
// Longest sleep of the timer while bytes wake the engine: a bound on what a
// clock that jumps can cost.
constexpr std::uint32_t kLongestTimerSleep = 50;

} // namespace

// ---------------------------------------------------------------------------
// TVirtualZefoCommPortSocket

TVirtualZefoCommPortSocket::TVirtualZefoCommPortSocket(TVirtualZefoCommPort* port)
    : port_(port)
{
    request_.reserve(kRequestReserve);
    answer_.reserve(kRequestReserve);
    expectedHeader_.reserve(kHeaderReserve);
}

TVirtualZefoCommPortSocket::~TVirtualZefoCommPortSocket()
{
    if (port_)
        port_->RemoveSocket(this);
}

void TVirtualZefoCommPortSocket::SetRequest(const std::vector<std::uint8_t>& request)
{
    request_ = request;
    requestLength_ = static_cast<std::int32_t>(request_.size());
}

void TVirtualZefoCommPortSocket::SetTimeoutPause(std::int32_t ms) { timeoutPause_ = ms; }

void TVirtualZefoCommPortSocket::SetAnswerPause(std::int32_t ms) { answerPause_ = ms; }

void TVirtualZefoCommPortSocket::SetExtraAnswerTime(std::int32_t ms) { extraAnswerTime_ = ms; }

void TVirtualZefoCommPortSocket::SetAnswerLength(std::int32_t length)
{
    expectedAnswerLength_ = length;
    if (length > 0)
        answer_.reserve(static_cast<std::size_t>(length));
}

void TVirtualZefoCommPortSocket::SetVariableLength(bool variableLength)
{
    variableLength_ = variableLength;
}

void TVirtualZefoCommPortSocket::SetAnswerHeader(const std::vector<std::uint8_t>& header)
{
    expectedHeader_ = header;
}

void TVirtualZefoCommPortSocket::Start()
{
    if (!port_ || !port_->IsOpen()) {
        busy_ = false;
        failed_ = true;
        return;
    }
    if (busy_)
        return;
    pending_ = true;
    busy_ = true;
    answer_.clear();
    port_->WakeTimer();
}

void TVirtualZefoCommPortSocket::Release()
{
    if (busy_ && port_)
        port_->Abandon(*this);
    pending_ = false;
    busy_ = false;
}

bool TVirtualZefoCommPortSocket::Poll()
{
    const bool wasBusy = busy_;
    if (port_)
        port_->OnTimer();
    return wasBusy;
}

bool TVirtualZefoCommPortSocket::IsBusy() const { return busy_; }

std::vector<std::uint8_t> TVirtualZefoCommPortSocket::GetAnswer() const { return answer_; }

bool TVirtualZefoCommPortSocket::IsFailed() const { return failed_; }

void TVirtualZefoCommPortSocket::Finish(bool failed)
{
    busy_ = false;
    failed_ = failed;
    expectedHeader_.clear();
}

// ---------------------------------------------------------------------------
// TVirtualZefoCommPort

TVirtualZefoCommPort::TVirtualZefoCommPort()
    // A link that has never carried an exchange is free on the first tick.
    : linkFreeTime_(zefo::TickCount() - 1)
{
    readBuffer_.reserve(kReadReserve);
    fifo_.reserve(kFifoReserve);
    try {
        timer_ = std::make_unique<QTimer>();
        timer_->setTimerType(Qt::PreciseTimer);
        timer_->setInterval(1);
        QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { OnTimer(); });
        timer_->start();
    } catch (const std::exception& e) {
        caughtException = QString::fromLocal8Bit(e.what());
        TVirtualZefoCommPort::ReportDriverError();
    }
}

TVirtualZefoCommPort::~TVirtualZefoCommPort()
{
    if (timer_)
        timer_->stop();
    for (TVirtualZefoCommPortSocket* socket : sockets_)
        socket->port_ = nullptr;
    if (orphan_)
        orphan_->port_ = nullptr;
}

void TVirtualZefoCommPort::RemoveSocket(TVirtualZefoCommPortSocket* socket)
{
    const auto found = std::find(sockets_.begin(), sockets_.end(), socket);
    if (found == sockets_.end())
        return;
    sockets_.erase(found);
    RemoveWaiting(socket);
    if (activeSocket_ == socket)
        activeSocket_ = nullptr;
}

std::int32_t TVirtualZefoCommPort::GetAnswerTimeout() const { return answerTimeout_; }

bool TVirtualZefoCommPort::Open()
{
    DiscardOrphan();
    waiting_.clear();
    fifo_.clear();
    // Nothing of an earlier exchange is on a freshly opened line.
    linkFreeTime_ = zefo::TickCount() - 1;
    open_ = true;
    return true;
}

bool TVirtualZefoCommPort::IsOpen() { return false; }

bool TVirtualZefoCommPort::Close()
{
    WatchDescriptor(-1);
    open_ = false;
    return true;
}

void TVirtualZefoCommPort::WatchDescriptor(int fd)
{
    notifier_.reset();
    if (fd < 0 || !timer_)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        WakeTimer();
        OnTimer();
    });
}

void TVirtualZefoCommPort::SetBaud(std::uint32_t baud)
{
    bytesPerSecond_ = baud / 8;
    if (bytesPerSecond_ == 0)
        bytesPerSecond_ = 1200;
}

std::shared_ptr<TVirtualZefoCommPortSocket> TVirtualZefoCommPort::CreateSocket()
{
    std::shared_ptr<TVirtualZefoCommPortSocket> socket(new TVirtualZefoCommPortSocket(this));
    sockets_.push_back(socket.get());
    return socket;
}

void TVirtualZefoCommPort::ReportDriverError()
{
    zefo::PresentDriverError(QStringLiteral("Hardware communication port driver problem: ")
                             + caughtException.value_or(QStringLiteral("Unknown problem")));
}

void TVirtualZefoCommPort::OnTimer()
{
    if (inTimer_)
        return;
    inTimer_ = true;
    // A report's message loop must not be woken over and over by bytes that
    // only the next step reads.
    if (notifier_)
        notifier_->setEnabled(false);
    try {
        Process();
        ParkTimerIfIdle();
        ScheduleNextTick();
    } catch (const std::exception& e) {
        caughtException = QString::fromLocal8Bit(e.what());
        ReportCaught();
    } catch (...) {
        caughtException.reset();
        ReportCaught();
    }
    if (notifier_)
        notifier_->setEnabled(true);
    inTimer_ = false;
}

std::uint32_t TVirtualZefoCommPort::NextDueTick() const
{
    const std::uint32_t now = zefo::TickCount();
    const bool pending = std::any_of(sockets_.begin(), sockets_.end(),
                                     [](const auto* socket) { return socket->pending_; });
    if (pending && !IsReplyOwed())
        return zefo::TickPassed(now, linkFreeTime_) ? now + 1 : linkFreeTime_ + 1;
    // Deadlines are due once passed.
    std::uint32_t due = now + kLongestTimerSleep;
    for (const TVirtualZefoCommPortSocket* socket : waiting_) {
        const std::uint32_t deadline = socket->answer_.empty() ? socket->firstByteDeadline_ : socket->answerDeadline_;
        if (zefo::TickPassed(due, deadline + 1))
            due = deadline + 1;
    }
    return due;
}

void TVirtualZefoCommPort::ScheduleNextTick()
{
    if (!timer_ || timerParked_)
        return;
    std::uint32_t interval = 1;
    // Without a descriptor only the tick finds the bytes of a reply.
    if (notifier_ && !waiting_.empty()) {
        const std::uint32_t now = zefo::TickCount();
        const std::uint32_t due = NextDueTick();
        interval = zefo::TickPassed(due, now) ? std::min(due - now, kLongestTimerSleep) : 1;
    }
    if (static_cast<std::uint32_t>(timer_->interval()) != interval)
        timer_->setInterval(static_cast<int>(interval));
}

void TVirtualZefoCommPort::ParkTimerIfIdle()
{
    if (!timer_ || timerParked_ || !waiting_.empty() || !zefo::TickPassed(zefo::TickCount(), linkFreeTime_))
        return;
    const bool pending = std::any_of(sockets_.begin(), sockets_.end(),
                                     [](const auto* socket) { return socket->pending_; });
    if (pending)
        return;
    // Ticks with nothing to do would only wake the processor; bytes that
    // arrive meanwhile wait in the device until a socket expects a reply.
    timer_->stop();
    timerParked_ = true;
}

void TVirtualZefoCommPort::WakeTimer()
{
    if (!timer_)
        return;
    if (!timerParked_) {
        // From a long sleep back to the tick.
        if (timer_->interval() != 1) {
            timer_->setInterval(1);
            timer_->start();
        }
        return;
    }
    timerParked_ = false;
    timer_->setInterval(1);
    // The line has been free all along, however long the timer slept.
    linkFreeTime_ = zefo::TickCount() - 1;
    timer_->start();
}

void TVirtualZefoCommPort::ReportCaught()
{
    // The report runs a modal box; a failure inside it must not leave the
    // engine locked by its re-entry flag.
    try {
        ReportDriverError();
    } catch (...) {
    }
}

void TVirtualZefoCommPort::Process()
{
    WritePass();
    ReadDevice();
    if (!waiting_.empty()) {
        MatchReply();
        ExpireWaiting();
    }
}

std::uint32_t TVirtualZefoCommPort::After(std::uint32_t base, double ms)
{
    // Whole milliseconds toward the earlier tick, added in wrapping arithmetic.
    return base + static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(ms)));
}

double TVirtualZefoCommPort::LineTime(std::int32_t factorTenths, std::int32_t bytes) const
{
    // Integer numerator so that whole results come out whole.
    return static_cast<double>(factorTenths) * bytes * 100.0 / bytesPerSecond_;
}

void TVirtualZefoCommPort::Abandon(TVirtualZefoCommPortSocket& socket)
{
    const bool awaited = std::find(waiting_.begin(), waiting_.end(), &socket) != waiting_.end();
    if (awaited && socket.requestLength_ > 0) {
        // The controller answers a request it has taken whether or not anyone
        // still listens, and a half-duplex controller garbles a request that
        // meets its reply: the exchange keeps the line, on the port's own
        // account, until its reply is in or its deadline has passed.
        DiscardOrphan();
        orphan_.reset(new TVirtualZefoCommPortSocket(this));
        orphan_->TakeExchangeOf(socket);
        std::replace(waiting_.begin(), waiting_.end(), &socket, orphan_.get());
        if (activeSocket_ == &socket)
            activeSocket_ = orphan_.get();
        return;
    }
    // Nothing of this exchange is on the line: a request not yet written, or
    // a listener that wrote nothing.
    if (activeSocket_ == &socket) {
        linkFreeTime_ = zefo::TickCount();
        WakeTimer();
    }
}

void TVirtualZefoCommPortSocket::TakeExchangeOf(const TVirtualZefoCommPortSocket& socket)
{
    answer_ = socket.answer_;
    expectedHeader_ = socket.expectedHeader_;
    variableLength_ = socket.variableLength_;
    requestLength_ = socket.requestLength_;
    expectedAnswerLength_ = socket.expectedAnswerLength_;
    busy_ = true;
    firstByteDeadline_ = socket.firstByteDeadline_;
    answerDeadline_ = socket.answerDeadline_;
    timeoutPause_ = socket.timeoutPause_;
    answerPause_ = socket.answerPause_;
}

bool TVirtualZefoCommPort::IsReplyOwed() const
{
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [](const auto* socket) { return socket->requestLength_ > 0; });
}

void TVirtualZefoCommPort::WritePass()
{
    const std::uint32_t now = zefo::TickCount();
    if (!zefo::TickPassed(now, linkFreeTime_) || IsReplyOwed())
        return;
    // Keep a free link's mark near the present so that wrapping comparisons
    // still hold after a long idle spell.
    linkFreeTime_ = now - 1;
    // One request on the line at a time; listeners, which write nothing,
    // start together. The search starts behind the socket written last, so
    // that every client gets its turn.
    const std::size_t count = sockets_.size();
    for (std::size_t n = 0; n < count && n < sockets_.size(); ++n) {
        const std::size_t i = (nextWriter_ + n) % sockets_.size();
        TVirtualZefoCommPortSocket& socket = *sockets_[i];
        if (!socket.pending_)
            continue;
        const bool writes = !socket.request_.empty();
        // Nothing is awaited now, so whatever came before the request cannot
        // be its reply.
        if (writes && open_)
            DiscardReceived();
        WriteSocket(socket);
        if (writes) {
            nextWriter_ = i + 1;
            return;
        }
    }
}

void TVirtualZefoCommPort::WriteSocket(TVirtualZefoCommPortSocket& socket)
{
    socket.pending_ = false;
    std::uint32_t now = zefo::TickCount();
    const auto size = static_cast<std::int32_t>(socket.request_.size());
    const std::uint32_t byteTime = (1000 + bytesPerSecond_ - 1) / bytesPerSecond_;
    const std::uint32_t writeDeadline
        = now + kWriteGrace + static_cast<std::uint32_t>(size) * byteTime;

    std::int32_t written = 0;
    if (open_ && size > 0) {
        do {
            activeSocket_ = &socket;
            const std::int32_t moved = Write(socket.request_.data() + written, size - written);
            written += std::max(0, moved);
            // A driver that takes nothing now will not take more a moment
            // later: give the processor away for a tick instead of spinning.
            if (moved <= 0)
                std::this_thread::sleep_for(kStalledWriteWait);
            now = zefo::TickCount();
            // A device that vanished during the write takes nothing more.
        } while (written != size && !zefo::TickReached(now, writeDeadline) && open_);
    }

    if (written != size) {
        socket.Finish(true);
        linkFreeTime_ = now + static_cast<std::uint32_t>(socket.timeoutPause_);
        return;
    }
    if (socket.expectedAnswerLength_ == 0 && socket.expectedHeader_.empty()) {
        socket.Finish(false);
        linkFreeTime_ = now;
        return;
    }
    // A listener that writes nothing still holds the line from here on, so
    // its release has to be able to give the line back.
    activeSocket_ = &socket;
    waiting_.push_back(&socket);
    socket.firstByteDeadline_
        = After(now, socket.extraAnswerTime_ + answerTimeout_ + LineTime(11, socket.requestLength_));
    socket.answerDeadline_ = After(socket.firstByteDeadline_,
                                   kAnswerGrace + LineTime(15, socket.expectedAnswerLength_));
    linkFreeTime_ = socket.answerDeadline_ + kLinkAfterAnswer;
}

void TVirtualZefoCommPort::ReadDevice()
{
    if (!open_)
        return;
    const std::int32_t available = BytesAvailable();
    if (available <= 0)
        return;
    readBuffer_.resize(static_cast<std::size_t>(available));
    const std::int32_t got = Read(readBuffer_.data(), available);
    if (got > 0)
        fifo_.insert(fifo_.end(), readBuffer_.begin(), readBuffer_.begin() + std::min(got, available));
    if (waiting_.empty() && fifo_.size() > kUnclaimedBound)
        fifo_.erase(fifo_.begin(), fifo_.end() - static_cast<std::ptrdiff_t>(kUnclaimedBound));
}

void TVirtualZefoCommPort::DiscardReceived()
{
    ReadDevice();
    fifo_.clear();
}

TVirtualZefoCommPortSocket* TVirtualZefoCommPort::FindReplyOwner(std::uint32_t now)
{
    for (TVirtualZefoCommPortSocket* socket : waiting_) {
        const std::vector<std::uint8_t>& header = socket->expectedHeader_;
        if (header.size() > fifo_.size())
            continue;
        bool matches = true;
        for (std::size_t i = 0; i < header.size() && matches; ++i) {
            if (socket->variableLength_ && (i == 1 || i == 2))
                continue;
            matches = header[i] == fifo_[i];
        }
        if (!matches)
            continue;
        if (socket->variableLength_) {
            if (fifo_.size() < 3)
                return nullptr;
            const std::int32_t length = fifo_[1] * 256 + fifo_[2];
            if (length > kLongestVariableReply)
                return nullptr;
            socket->expectedAnswerLength_ = length;
        }
        socket->answerDeadline_
            = After(now, kReceiveGrace + LineTime(20, socket->expectedAnswerLength_));
        return socket;
    }
    return nullptr;
}

void TVirtualZefoCommPort::MatchReply()
{
    const auto receiving = std::find_if(waiting_.begin(), waiting_.end(),
                                        [](const auto* socket) { return !socket->answer_.empty(); });
    TVirtualZefoCommPortSocket* current = receiving != waiting_.end() ? *receiving : nullptr;
    // A byte that begins no awaited reply goes at once: noise in front of a
    // reply would otherwise delay it by a tick per byte.
    while (!current && !fifo_.empty()) {
        current = FindReplyOwner(zefo::TickCount());
        if (current || fifo_.size() < kUnclaimedKept)
            break;
        fifo_.erase(fifo_.begin());
    }
    if (!current)
        return;
    if (fifo_.empty())
        return;

    const std::uint32_t now = zefo::TickCount();
    const auto missing = static_cast<std::int64_t>(current->expectedAnswerLength_)
        - static_cast<std::int64_t>(current->answer_.size());
    const auto take = static_cast<std::size_t>(
        std::clamp<std::int64_t>(missing, 0, static_cast<std::int64_t>(fifo_.size())));
    current->answer_.insert(current->answer_.end(), fifo_.begin(), fifo_.begin() + take);
    fifo_.erase(fifo_.begin(), fifo_.begin() + take);
    if (static_cast<std::int64_t>(current->answer_.size()) == current->expectedAnswerLength_) {
        linkFreeTime_ = now + static_cast<std::uint32_t>(current->answerPause_);
        current->Finish(false);
        RemoveWaiting(current);
        DropOrphanIfDone();
    }
}

void TVirtualZefoCommPort::ExpireWaiting()
{
    const std::uint32_t now = zefo::TickCount();
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        TVirtualZefoCommPortSocket& socket = **it;
        const std::uint32_t deadline
            = socket.answer_.empty() ? socket.firstByteDeadline_ : socket.answerDeadline_;
        if (zefo::TickPassed(now, deadline)) {
            linkFreeTime_ = now + static_cast<std::uint32_t>(socket.timeoutPause_);
            socket.Finish(true);
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    DropOrphanIfDone();
}

void TVirtualZefoCommPort::DropOrphanIfDone()
{
    if (orphan_ && !orphan_->busy_)
        DiscardOrphan();
}

void TVirtualZefoCommPort::DiscardOrphan()
{
    if (!orphan_)
        return;
    RemoveWaiting(orphan_.get());
    if (activeSocket_ == orphan_.get())
        activeSocket_ = nullptr;
    orphan_.reset();
}

void TVirtualZefoCommPort::RemoveWaiting(const TVirtualZefoCommPortSocket* socket)
{
    waiting_.remove_if([socket](const auto* entry) { return entry == socket; });
}
