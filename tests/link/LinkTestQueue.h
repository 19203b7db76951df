/*
 * Test doubles for the generation-2 transmission queue. RecordingQueue logs each packet and
 * priority passed to CanSend before deferring to the base decision. CountingPacket builds a
 * finished frame from a fixed payload and tallies its failure, success and resend events.
 * EventCounter tallies the firings of any one event. Tests drive the queue and then read the
 * public counters and the dispatched list.
 */
#pragma once

#include "VZTransmissionCombinedPacket_v2.h"
#include "VirtualZefoTransmissionQueue_v2.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A generation-2 queue that records every packet it is about to dispatch
// and the priority it was chosen with.
class RecordingQueue : public TVirtualZefoTransmissionQueue_v2 {
public:
    explicit RecordingQueue(TAZefo_v2* owner = nullptr) : TVirtualZefoTransmissionQueue_v2(owner) {}
    // The packet is logged before the base class decides, so refused packets are recorded too, and
    // a packet asked about on several rounds appears once for each ask.
    bool CanSend(TVirtualZefoTransmissionPacket* packet, unsigned priority) override
    {
        dispatched.emplace_back(packet, priority);
        return TVirtualZefoTransmissionQueue_v2::CanSend(packet, priority);
    }
    // Priorities come back in ask order with repeats kept, for comparing against an expected
    // dispatch sequence.
    std::vector<unsigned> Priorities() const
    {
        std::vector<unsigned> out;
        for (const auto& d : dispatched)
            out.push_back(d.second);
        return out;
    }
    std::vector<std::pair<TVirtualZefoTransmissionPacket*, unsigned>> dispatched;
};

// A frame packet with a fixed payload that counts its outcomes.
class CountingPacket : public TVZTransmissionCombinedPacket_v2 {
public:
    // By default the packet expects no reply and has priority 10.
    CountingPacket(TVirtualZefoTransmissionQueue* queue, std::vector<std::uint8_t> payload,
                   std::int32_t replyLength = 0, unsigned priority = 10)
        : TVZTransmissionCombinedPacket_v2(queue, priority)
    {
        for (std::uint8_t byte : payload)
            AddByte(byte);
        SetReplyLength(replyLength);
        Finish();
        // The three handlers only raise counters, so the base packet's outcome logic runs
        // unchanged.
        FailureEvent.Add(this, &CountingPacket::CountFailure);
        SuccessEvent.Add(this, &CountingPacket::CountSuccess);
        ResendEvent.Add(this, &CountingPacket::CountResend);
    }
    int failures = 0;
    int successes = 0;
    int resends = 0;

private:
    void CountFailure() { ++failures; }
    void CountSuccess() { ++successes; }
    void CountResend() { ++resends; }
};

// Counts the firings of one event.
class EventCounter {
public:
    // The counter registers itself with the event when built, so it counts only firings after its
    // construction.
    explicit EventCounter(TVirtualZefoEvent& event) { event.Add(this, &EventCounter::Count); }
    int count = 0;

private:
    void Count() { ++count; }
};
