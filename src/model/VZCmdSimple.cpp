/*
 * Ties a command to one packet: the constructor subscribes to the packet's success and failure
 * events, and Execute raises the busy flag and sends. Each packet event clears the flag and fires
 * DoneEvent or FailedEvent. The destructor removes both subscriptions only while the packet's
 * lifetime token is still alive.
 */
#include "VZCmdSimple.h"

#include "VirtualZefoTransmissionPacket.h"

#include <stdexcept>

TVZCmd_templateSimple::TVZCmd_templateSimple(TVirtualZefoTransmissionPacket* packet) : packet_(packet)
{
    if (!packet_)
        throw std::invalid_argument("TVZCmd_templateSimple: no packet");
    // The weak reference lets the destructor see whether the packet has already been destroyed.
    packetAlive_ = packet_->LifetimeToken();
    packet_->FailureEvent.Add(this, &TVZCmd_templateSimple::OnPacketFailed);
    packet_->SuccessEvent.Add(this, &TVZCmd_templateSimple::OnPacketSucceeded);
}

TVZCmd_templateSimple::~TVZCmd_templateSimple()
{
    // A packet that outlives the command must not call into it; a packet
    // already gone must not be touched.
    if (packetAlive_.expired())
        return;
    packet_->FailureEvent.Remove(this, &TVZCmd_templateSimple::OnPacketFailed);
    packet_->SuccessEvent.Remove(this, &TVZCmd_templateSimple::OnPacketSucceeded);
}

void TVZCmd_templateSimple::Execute()
{
    busy_ = 1;
    packet_->Send();
}

void TVZCmd_templateSimple::OnPacketSucceeded()
{
    busy_ = 0;
    DoneEvent.Fire();
}

void TVZCmd_templateSimple::OnPacketFailed()
{
    busy_ = 0;
    FailedEvent.Fire();
}
