/*
 * Decides for the generation-2 queue whether a packet may go: a combined frame with command 1
 * waits while the owner's controller runs a firmware update.
 */
#include "VirtualZefoTransmissionQueue_v2.h"

#include "AZefo_v2.h"
#include "VZTransmissionCombinedPacket_v2.h"

bool TVirtualZefoTransmissionQueue_v2::CanSend(TVirtualZefoTransmissionPacket* packet, unsigned)
{
    const auto* frame = dynamic_cast<const TVZTransmissionCombinedPacket_v2*>(packet);
    if (!frame)
        return true;
    TAKontrolerZefo_v2* const kontroler = owner_ ? owner_->GetKontroler() : nullptr;
    return !(kontroler && kontroler->IsFirmwareUpdateRunning() && frame->GetCommand() == 1);
}
