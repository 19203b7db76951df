#pragma once

#include "VirtualZefoEvent.h"

#include <cstdint>
#include <memory>
#include <vector>

class TVirtualZefoCommPortSocket;
class TVirtualZefoTransmissionPacket;

// Priority queue between the packets and the port sockets. Process hands the
// best waiting packet to every idle socket and delivers finished exchanges
// back to their packets; the queue repeats the outcome events of every packet
// it has dispatched on events of its own.
class TVirtualZefoTransmissionQueue {
public:
    static constexpr std::size_t MaxPending = 250;

    TVirtualZefoTransmissionQueue();
    // Virtual: definitions own their generation's queue through the base.
    virtual ~TVirtualZefoTransmissionQueue();
    TVirtualZefoTransmissionQueue(const TVirtualZefoTransmissionQueue&) = delete;
    TVirtualZefoTransmissionQueue& operator=(const TVirtualZefoTransmissionQueue&) = delete;

    virtual bool CanSend(TVirtualZefoTransmissionPacket* packet, unsigned priority);
    virtual void Clear();
    virtual void Lock();
    virtual void LockAsSuccess();
    virtual void Unlock();
    virtual void Process();
    virtual bool IsBusy();
    virtual bool IsEmpty();
    virtual bool Poll();
    virtual TVirtualZefoTransmissionPacket* GetCurrentPacket();
    virtual bool Contains(TVirtualZefoTransmissionPacket* packet);
    // True while the packet's exchange is on one of the queue's sockets.
    bool IsInFlight(const TVirtualZefoTransmissionPacket* packet) const;

    // True when the packet was refused. A locked queue reports the outcome
    // to the packet itself; a full queue leaves that to the caller.
    bool Enqueue(TVirtualZefoTransmissionPacket* packet, unsigned priority);
    void SetSocket(TVirtualZefoCommPortSocket* socket);
    void SetSockets(std::vector<TVirtualZefoCommPortSocket*> sockets);

    bool IsLocked() const { return locked_; }
    std::size_t GetPendingCount() const { return pending_.size(); }

    TVirtualZefoEvent FailureEvent;
    TVirtualZefoEvent SuccessEvent;
    TVirtualZefoEvent ResendEvent;

private:
    struct TPendingEntry {
        TVirtualZefoTransmissionPacket* packet;
        std::uint32_t priority;
    };

    void Dispatch(std::size_t index);
    // Fails each packet once, the queue's own outcome events kept quiet.
    void CancelAll(const std::vector<TVirtualZefoTransmissionPacket*>& packets);
    void RepeatOutcomes(TVirtualZefoTransmissionPacket* packet);

    bool locked_ = false;
    bool lockAsSuccess_ = false;
    std::vector<TPendingEntry> pending_;
    std::vector<TVirtualZefoCommPortSocket*> sockets_;
    std::vector<bool> busy_;
    std::vector<TVirtualZefoTransmissionPacket*> current_;
    bool inProcess_ = false;
    // The packets keep the queue's repeaters for their whole life; the
    // repeaters reach the queue through this, which dies with the queue.
    std::shared_ptr<TVirtualZefoTransmissionQueue*> self_;
};
