#pragma once

#include "VZTransmissionCombinedPacket_v2.h"

#include <cstdint>
#include <memory>
#include <vector>

// A controller request (command 0x52) that carries one request to the OBD
// adapter on the controller's 1-Wire link. The payload map follows a 10-byte
// adapter header; the controller relays the adapter's answer inside its own
// reply frame, whose byte 5 echoes the sub-command with bit 7 set and whose
// data start at byte 6.
//
// An 8-byte reply whose data byte is 0x81 or 0x83 is the adapter's error
// answer: a well-formed frame, so the success event fires and nothing is sent
// again, but WasSuccessful is false. Listeners subscribe to both outcome
// events and decide by WasSuccessful.
class TVZAdapterOBDPacket : public TVZTransmissionCombinedPacket_v2 {
public:
    static constexpr std::int32_t HeaderLength = 10;

    TVZAdapterOBDPacket(TVirtualZefoTransmissionQueue* queue, unsigned priority = 10);
    // A packet that only builds headers; it is never queued.
    TVZAdapterOBDPacket();
    ~TVZAdapterOBDPacket() override = default;

    void Send() override;
    bool WasSuccessful() override;
    std::int32_t GetByteCount() const override;
    void BuildPayload(std::vector<std::uint8_t>& out) const override;
    bool IsReplyValid(std::vector<std::uint8_t> reply) override;
    void SetReplyLength(std::int32_t length) override;
    std::int32_t GetReplyLength() const override;
    std::vector<std::uint8_t> GetReplyData() const override;

    virtual void SetHeaderFlag(bool flag) { headerFlag_ = flag; }
    virtual void SetPrePacket(std::shared_ptr<TVirtualZefoTransmissionPacket> packet) { prePacket_ = std::move(packet); }
    virtual void SetPostPacket(std::shared_ptr<TVirtualZefoTransmissionPacket> packet)
    {
        postPacket_ = std::move(packet);
    }
    // Makes `header` exactly HeaderLength bytes long and writes the header into it.
    virtual void BuildHeader(std::vector<std::uint8_t>& header) const;

    bool GetHeaderFlag() const { return headerFlag_; }

    std::uint8_t startByte = 0xF0;
    std::uint8_t command = 0;
    std::uint8_t secondCommand = 1;
    std::uint8_t subCommand = 0;

private:
    void InitDefaults();

    bool headerFlag_ = false;
    std::shared_ptr<TVirtualZefoTransmissionPacket> prePacket_;
    std::shared_ptr<TVirtualZefoTransmissionPacket> postPacket_;
};

// An adapter packet of its own type for the fault-code requests.
class TVZAdapterOBDPacketPobierzUsterki : public TVZAdapterOBDPacket {
public:
    using TVZAdapterOBDPacket::TVZAdapterOBDPacket;
};
