#pragma once

#include "Lifetime.h"
#include "VirtualZefoEvent.h"

#include <cstdint>
#include <memory>

class TVirtualZefoCommPortSocket;

// One request/reply exchange with the controller, as the parameters, commands
// and queues see it. The outcome is reported through the events only.
class TVirtualZefoTransmissionPacket {
public:
    TVirtualZefoTransmissionPacket() = default;
    virtual ~TVirtualZefoTransmissionPacket() = default;
    TVirtualZefoTransmissionPacket(const TVirtualZefoTransmissionPacket&) = delete;
    TVirtualZefoTransmissionPacket& operator=(const TVirtualZefoTransmissionPacket&) = delete;

    virtual void Send() = 0;
    virtual void Transmit(TVirtualZefoCommPortSocket* socket) = 0;
    virtual void Cancel() = 0;
    virtual void OnSocketDone(TVirtualZefoCommPortSocket* socket) = 0;
    virtual bool WasSuccessful() = 0;

    // Expires when the packet is destroyed (see zefo::Lifetime).
    std::weak_ptr<const void> LifetimeToken() const { return lifetime_.Token(); }

    // Set: every send becomes a pending entry of its own in the queue.
    std::uint8_t alwaysAppend = 0;

    TVirtualZefoEvent FailureEvent;
    TVirtualZefoEvent SuccessEvent;
    TVirtualZefoEvent SentEvent;
    TVirtualZefoEvent ResendEvent;

private:
    zefo::Lifetime lifetime_;
};
