#include "VirtualZefoTransmissionQueue.h"

#include "CommPort.h"
#include "VirtualZefoTransmissionPacket.h"

#include <algorithm>
#include <utility>

namespace {

// Sets a flag for the length of a scope, however the scope ends.
class TScopedFlag {
public:
    explicit TScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~TScopedFlag() { flag_ = false; }
    TScopedFlag(const TScopedFlag&) = delete;
    TScopedFlag& operator=(const TScopedFlag&) = delete;

private:
    bool& flag_;
};

// Keeps the queue's own outcome events quiet while it clears itself.
class TQuietOutcomes {
public:
    TQuietOutcomes(TVirtualZefoEvent& failure, TVirtualZefoEvent& success) : failure_(failure), success_(success)
    {
        failure_.Disable();
        success_.Disable();
    }
    ~TQuietOutcomes()
    {
        failure_.Enable();
        success_.Enable();
    }
    TQuietOutcomes(const TQuietOutcomes&) = delete;
    TQuietOutcomes& operator=(const TQuietOutcomes&) = delete;

private:
    TVirtualZefoEvent& failure_;
    TVirtualZefoEvent& success_;
};

enum ERepeater : std::size_t { RepeatFailure, RepeatSuccess, RepeatResend };

} // namespace

TVirtualZefoTransmissionQueue::TVirtualZefoTransmissionQueue()
    : self_(std::make_shared<TVirtualZefoTransmissionQueue*>(this))
{
}

TVirtualZefoTransmissionQueue::~TVirtualZefoTransmissionQueue() { *self_ = nullptr; }

void TVirtualZefoTransmissionQueue::SetSocket(TVirtualZefoCommPortSocket* socket)
{
    SetSockets({socket});
}

void TVirtualZefoTransmissionQueue::SetSockets(std::vector<TVirtualZefoCommPortSocket*> sockets)
{
    // An exchange keeps its place on a socket the queue goes on using; one
    // on a socket taken away can no longer end, so it fails now.
    std::vector<bool> busy(sockets.size(), false);
    std::vector<TVirtualZefoTransmissionPacket*> current(sockets.size(), nullptr);
    std::vector<TVirtualZefoTransmissionPacket*> orphaned;
    for (std::size_t i = 0; i < sockets_.size(); ++i) {
        if (!busy_[i])
            continue;
        const auto kept = std::find(sockets.begin(), sockets.end(), sockets_[i]);
        if (sockets_[i] && kept != sockets.end()) {
            const auto at = static_cast<std::size_t>(kept - sockets.begin());
            busy[at] = true;
            current[at] = current_[i];
            continue;
        }
        if (sockets_[i])
            sockets_[i]->Release();
        orphaned.push_back(current_[i]);
    }
    sockets_ = std::move(sockets);
    busy_ = std::move(busy);
    current_ = std::move(current);
    CancelAll(orphaned);
}

void TVirtualZefoTransmissionQueue::CancelAll(const std::vector<TVirtualZefoTransmissionPacket*>& packets)
{
    TQuietOutcomes quiet(FailureEvent, SuccessEvent);
    for (TVirtualZefoTransmissionPacket* packet : packets)
        packet->Cancel();
}

bool TVirtualZefoTransmissionQueue::Enqueue(TVirtualZefoTransmissionPacket* packet, unsigned priority)
{
    if (!packet)
        return true;
    if (locked_) {
        if (lockAsSuccess_) {
            packet->SuccessEvent.Fire();
            return false;
        }
        packet->FailureEvent.Fire();
        return true;
    }
    if (pending_.size() >= MaxPending)
        return true;
    if (packet->alwaysAppend == 0 && !pending_.empty() && pending_.back().packet == packet) {
        pending_.back().priority = std::max(pending_.back().priority, std::uint32_t(priority));
        return false;
    }
    pending_.push_back({packet, priority});
    return false;
}

bool TVirtualZefoTransmissionQueue::CanSend(TVirtualZefoTransmissionPacket*, unsigned) { return true; }

void TVirtualZefoTransmissionQueue::Lock()
{
    locked_ = true;
    lockAsSuccess_ = false;
}

void TVirtualZefoTransmissionQueue::LockAsSuccess()
{
    locked_ = true;
    lockAsSuccess_ = true;
}

void TVirtualZefoTransmissionQueue::Unlock() { locked_ = false; }

bool TVirtualZefoTransmissionQueue::IsEmpty() { return pending_.empty(); }

bool TVirtualZefoTransmissionQueue::IsBusy()
{
    return !pending_.empty() || std::find(busy_.begin(), busy_.end(), true) != busy_.end();
}

TVirtualZefoTransmissionPacket* TVirtualZefoTransmissionQueue::GetCurrentPacket()
{
    return current_.size() == 1 ? current_.front() : nullptr;
}

bool TVirtualZefoTransmissionQueue::Contains(TVirtualZefoTransmissionPacket* packet)
{
    return std::any_of(pending_.begin(), pending_.end(),
                       [packet](const TPendingEntry& entry) { return entry.packet == packet; });
}

bool TVirtualZefoTransmissionQueue::IsInFlight(const TVirtualZefoTransmissionPacket* packet) const
{
    for (std::size_t i = 0; i < current_.size(); ++i) {
        if (busy_[i] && current_[i] == packet)
            return true;
    }
    return false;
}

void TVirtualZefoTransmissionQueue::Process()
{
    if (inProcess_)
        return;
    // Outcome handlers may re-socket the queue, so the tables are measured
    // again after every call out.
    for (std::size_t i = 0; i < sockets_.size(); ++i) {
        if (!busy_[i] && !pending_.empty())
            Dispatch(i);
        if (i >= sockets_.size())
            break;
        if (!busy_[i] || !sockets_[i])
            continue;
        // Each exchange in flight gets an engine step, so that a caller that
        // waits in a loop of Process calls, away from the port's own timer,
        // still sees it end.
        sockets_[i]->Poll();
        if (!sockets_[i]->IsBusy()) {
            busy_[i] = false;
            current_[i]->OnSocketDone(sockets_[i]);
            return;
        }
    }
}

void TVirtualZefoTransmissionQueue::Dispatch(std::size_t index)
{
    // The highest priority wins; among equals the earliest. An entry of
    // priority 0 is still sent when nothing better waits.
    std::size_t chosen = 0;
    for (std::size_t j = 1; j < pending_.size(); ++j) {
        if (pending_[j].priority > pending_[chosen].priority)
            chosen = j;
    }
    const TPendingEntry entry = pending_[chosen];
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(chosen));
    TVirtualZefoTransmissionPacket* const packet = entry.packet;

    bool allowed;
    {
        TScopedFlag guard(inProcess_);
        allowed = CanSend(packet, entry.priority);
    }
    if (!allowed) {
        current_[index] = packet;
        packet->FailureEvent.Fire();
        return;
    }
    TVirtualZefoCommPortSocket* const socket = sockets_[index];
    if (!socket || locked_) {
        current_[index] = packet;
        packet->SuccessEvent.Fire();
        return;
    }
    if (socket->Poll()) {
        // Someone else's exchange holds the socket: the packet waits in its
        // old place for the next round.
        chosen = std::min(chosen, pending_.size());
        pending_.insert(pending_.begin() + static_cast<std::ptrdiff_t>(chosen), entry);
        return;
    }
    busy_[index] = true;
    current_[index] = packet;
    RepeatOutcomes(packet);
    packet->Transmit(socket);
}

void TVirtualZefoTransmissionQueue::RepeatOutcomes(TVirtualZefoTransmissionPacket* packet)
{
    // Each repeater is one closure per queue, so adding it again is a no-op.
    const std::shared_ptr<TVirtualZefoTransmissionQueue*> self = self_;
    const void* const owner = self.get();
    packet->FailureEvent.Add(TVirtualZefoClosure(owner, RepeatFailure, [self] {
        if (*self)
            (*self)->FailureEvent.Fire();
    }));
    packet->SuccessEvent.Add(TVirtualZefoClosure(owner, RepeatSuccess, [self] {
        if (*self)
            (*self)->SuccessEvent.Fire();
    }));
    packet->ResendEvent.Add(TVirtualZefoClosure(owner, RepeatResend, [self] {
        if (*self)
            (*self)->ResendEvent.Fire();
    }));
}

bool TVirtualZefoTransmissionQueue::Poll()
{
    bool everySocketBusy = true;
    for (std::size_t i = 0; i < sockets_.size(); ++i) {
        if (!sockets_[i]) {
            everySocketBusy = false;
            break;
        }
        if (sockets_[i]->Poll())
            continue;
        if (!busy_[i]) {
            everySocketBusy = false;
            break;
        }
    }
    return !pending_.empty() || everySocketBusy;
}

void TVirtualZefoTransmissionQueue::Clear()
{
    TQuietOutcomes quiet(FailureEvent, SuccessEvent);
    // Taken out first: a failure handler that sends again queues a new entry.
    const std::vector<TPendingEntry> dropped = std::exchange(pending_, {});
    for (const TPendingEntry& entry : dropped)
        entry.packet->FailureEvent.Fire();
    std::vector<TVirtualZefoTransmissionPacket*> inFlight;
    for (std::size_t i = 0; i < sockets_.size(); ++i) {
        if (sockets_[i])
            sockets_[i]->Release();
        if (busy_[i])
            inFlight.push_back(current_[i]);
        current_[i] = nullptr;
        busy_[i] = false;
    }
    for (TVirtualZefoTransmissionPacket* packet : inFlight)
        packet->Cancel();
}
