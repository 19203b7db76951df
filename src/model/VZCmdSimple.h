#pragma once

#include "VirtualZefoCommandHandler.h"

#include <cstdint>
#include <memory>

class TVirtualZefoTransmissionPacket;

// A command that sends one packet and reports its outcome through DoneEvent
// and FailedEvent. It reports every outcome of the packet, also of sends it
// did not start itself.
class TVZCmd_templateSimple : public TVirtualZefoCommandHandler {
public:
    // Throws std::invalid_argument for a null packet.
    explicit TVZCmd_templateSimple(TVirtualZefoTransmissionPacket* packet);
    ~TVZCmd_templateSimple() override;
    TVZCmd_templateSimple(const TVZCmd_templateSimple&) = delete;
    TVZCmd_templateSimple& operator=(const TVZCmd_templateSimple&) = delete;

    // A command has no data: nothing to latch, decode or encode, and an empty
    // block in a saved parameter set.
    void LatchChangeFlags() override {}
    void AttachToOwner(TAVirtualZefo*) override {}
    void DecodeRawData() override {}
    void EncodeRawData() override {}
    void SaveToStream(TSerializacjaDanych&) override {}
    void LoadFromStream(TSerializacjaDanych&) override {}

    void Execute() override;
    bool IsExecuting() const override { return busy_ != 0; }

private:
    void OnPacketFailed();
    void OnPacketSucceeded();

    std::uint8_t busy_ = 0;
    TVirtualZefoTransmissionPacket* packet_;
    std::weak_ptr<const void> packetAlive_;
};
