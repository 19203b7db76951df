#pragma once

#include "VirtualZefoTransmissionPacket.h"

#include <cstdint>
#include <vector>

class TVirtualZefoHardParameter;
class TVirtualZefoTransmissionQueue;

// A packet whose request payload is a map of fixed bytes and bits and of raw
// bytes and bits of hard parameters, read at the moment of sending.
class TVZTransmissionCombinedPacket : public TVirtualZefoTransmissionPacket {
public:
    enum EEntryKind : std::int32_t {
        ConstantByte = 1,
        ConstantBit = 2,
        ParameterByte = 3,
        ParameterBit = 4,
        EndOfMap = 5,
    };

    TVZTransmissionCombinedPacket(TVirtualZefoTransmissionQueue* queue, unsigned priority);
    ~TVZTransmissionCombinedPacket() override = default;

    void Send() override;
    void Transmit(TVirtualZefoCommPortSocket* socket) override;
    void OnSocketDone(TVirtualZefoCommPortSocket*) override {}
    bool WasSuccessful() override { return succeeded_; }

    virtual void AssignAllBytes(TVirtualZefoHardParameter* parameter);
    virtual void AssignByteAt(int position, TVirtualZefoHardParameter* parameter, int index);
    virtual void AssignByte(TVirtualZefoHardParameter* parameter, int index);
    virtual void AddByte(std::uint8_t value);
    virtual void AssignBit(TVirtualZefoHardParameter* parameter, int index);
    virtual void AddBit(std::uint8_t value);
    virtual void Finish();
    virtual void RemoveLast();
    virtual void ClearPayload();
    virtual std::vector<TVirtualZefoHardParameter*> GetParameters() { return parameters_; }
    virtual std::int32_t GetByteCount() const { return byteCount_ + (bitCount_ > 0 ? 1 : 0); }
    virtual void BuildPayload(std::vector<std::uint8_t>& out) const;
    virtual void SetQueue(TVirtualZefoTransmissionQueue* queue) { queue_ = queue; }

    TVirtualZefoTransmissionQueue* GetQueue() const { return queue_; }
    unsigned GetPriority() const { return priority_; }

protected:
    enum class EEnqueueResult { Accepted, Refused, RefusedAndReported };
    // Puts the packet into its queue. A locked queue reports its refusal to
    // the packet itself, so callers fire FailureEvent only for `Refused`.
    EEnqueueResult EnqueueAt(unsigned priority);

private:
    // One per byte of a map or an image, so kept to 16 bytes.
    struct TEntry {
        TVirtualZefoHardParameter* parameter;
        std::int32_t index;
        std::uint8_t kind; // an EEntryKind
        std::uint8_t constant;
    };

    void CountByte();
    void CountBit();
    void ListParameter(TVirtualZefoHardParameter* parameter);
    void OnFailed() { succeeded_ = false; }
    void OnSucceeded() { succeeded_ = true; }

    unsigned priority_;
    TVirtualZefoTransmissionQueue* queue_;
    std::vector<TEntry> entries_;
    std::vector<TVirtualZefoHardParameter*> parameters_;
    std::int32_t byteCount_ = 0;
    std::int32_t bitCount_ = 0;
    bool succeeded_ = false;
};
