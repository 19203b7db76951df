#pragma once

#include "VirtualZefoTransmissionQueue.h"

class TAZefo_v2;

// The queue of the generation-2 definition and its successors: while the
// controller's firmware is being updated, frame packets with command byte 1
// are held back and fail at dispatch.
class TVirtualZefoTransmissionQueue_v2 : public TVirtualZefoTransmissionQueue {
public:
    explicit TVirtualZefoTransmissionQueue_v2(TAZefo_v2* owner) : owner_(owner) {}

    bool CanSend(TVirtualZefoTransmissionPacket* packet, unsigned priority) override;

private:
    TAZefo_v2* owner_;
};
