#pragma once

#include "VZTransmissionCombinedPacket_v2.h"

#include <cstdint>
#include <memory>

class TZefo_v2;
class TVirtualZefoTransmissionQueue;

// The packet that writes the controller's information area (0xF0 0x3B). It
// goes out only right behind a fresh live-data exchange on the main queue:
// a send first sends its owner's main-queue live-data packet; when that one
// succeeds, the connection code is checked and this packet is queued ahead of
// everything else. A transfer later than kWindowMs after that live-data reply
// does not happen; like a write whose reply is missing or bad, it waits for
// the next live-data window, and every window used or missed counts against
// the send limit. Only when that is spent does the send fail.
class TVZInstrukcjaIOS : public TVZTransmissionCombinedPacket_v2 {
public:
    static constexpr unsigned kPriority = 15;
    static constexpr std::uint32_t kWindowMs = 200;

    explicit TVZInstrukcjaIOS(TVirtualZefoTransmissionQueue* queue);
    ~TVZInstrukcjaIOS() override;

    // The definition whose main-queue live-data packet this one chains to;
    // set once its packets exist.
    void SetOwner(TZefo_v2* owner);
    TZefo_v2* GetOwner() const { return owner_; }

    void Send() override;
    void Transmit(TVirtualZefoCommPortSocket* socket) override;
    void OnSocketDone(TVirtualZefoCommPortSocket* socket) override;
    void Cancel() override;

private:
    bool Resend() override;

    void OnChainedSuccess();
    void OnChainedFailure();
    void Unsubscribe();
    bool HasSendsLeft() const;
    // Asks for a fresh live-data exchange to go out behind.
    void WaitForNextWindow();

    TZefo_v2* owner_ = nullptr;
    TVZTransmissionCombinedPacket_v2* chained_ = nullptr;
    std::weak_ptr<const void> chainedAlive_;
    // A send waits for the chained packet's outcome.
    bool awaitingChained_ = false;
    std::uint32_t stamp_ = 0;
    // The last dispatch came too late and left the socket untouched.
    bool skipped_ = false;
    // Windows missed since the last send asked for by a caller.
    std::int32_t missedWindows_ = 0;
};
