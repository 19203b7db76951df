/*
 * Checks the transmission queue's scheduling by running it without a socket, where each dispatched
 * packet completes as a success at once. A recording queue notes each dispatch with its priority.
 * The tests cover ordering by priority and then arrival, merging a repeated send of the packet
 * waiting last, the 250-entry limit, the locked modes, refused resends, Clear, Poll, and twenty
 * sockets. The _v2 queue consults its controller's firmware update state to hold back command 1
 * packets.
 */
#include "AZefo_v2.h"
#include "LinkTestQueue.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Dispatches until nothing waits; on a queue without a socket every
// dispatched packet completes at once.
void Drain(TVirtualZefoTransmissionQueue& queue)
{
    // The 1000-call cap keeps a queue that never empties from hanging the test.
    for (int i = 0; i < 1000 && !queue.IsEmpty(); ++i)
        queue.Process();
}

struct QueueOnNullSocket : ::testing::Test {
    // A null socket makes each Process call complete the packet it dispatches, with no line in
    // between.
    QueueOnNullSocket() { queue.SetSocket(nullptr); }
    RecordingQueue queue;
    CountingPacket a{&queue, {0xF0, 0x01}};
    CountingPacket b{&queue, {0xF0, 0x02}};
    CountingPacket c{&queue, {0xF0, 0x03}};
    CountingPacket d{&queue, {0xF0, 0x04}};
};

TEST_F(QueueOnNullSocket, HighestPriorityFirstThenOrderOfArrival)
{
    // Priority 20 goes first, then 15, then a and b at 10 in the order they arrived.
    queue.Enqueue(&a, 10);
    queue.Enqueue(&b, 10);
    queue.Enqueue(&c, 15);
    queue.Enqueue(&d, 20);
    Drain(queue);
    const std::vector<std::pair<TVirtualZefoTransmissionPacket*, unsigned>> expected{
        {&d, 20}, {&c, 15}, {&a, 10}, {&b, 10}};
    EXPECT_EQ(queue.dispatched, expected);
    EXPECT_EQ(a.successes + b.successes + c.successes + d.successes, 4) << "no socket completes as success";
}

TEST_F(QueueOnNullSocket, ZeroPriorityIsStillSent)
{
    queue.Enqueue(&a, 0);
    queue.Enqueue(&b, 0);
    Drain(queue);
    EXPECT_EQ(queue.dispatched.size(), 2u);
    EXPECT_EQ(queue.dispatched.front().first, &a);
}

TEST_F(QueueOnNullSocket, ASendWaitingLastIsMergedAtTheHigherPriority)
{
    struct Case {
        std::vector<std::pair<TVirtualZefoTransmissionPacket*, unsigned>> sends;
        std::uint8_t alwaysAppend;
        std::vector<unsigned> dispatched;
    };
    // A repeated send of the packet waiting last is merged into one dispatch at the higher of the
    // two priorities. With another packet between them, or with alwaysAppend set, each send stays
    // a separate dispatch.
    const Case cases[] = {
        {{{&a, 10}, {&a, 20}}, 0, {20}},
        {{{&a, 20}, {&a, 10}}, 0, {20}},
        {{{&a, 10}, {&b, 10}, {&a, 10}}, 0, {10, 10, 10}},
        {{{&a, 10}, {&a, 10}}, 1, {10, 10}},
    };
    for (const auto& c : cases) {
        queue.dispatched.clear();
        a.alwaysAppend = c.alwaysAppend;
        for (const auto& [packet, priority] : c.sends)
            EXPECT_FALSE(queue.Enqueue(packet, priority));
        Drain(queue);
        EXPECT_EQ(queue.Priorities(), c.dispatched);
    }
}

TEST_F(QueueOnNullSocket, TheEntryAfterTwoHundredFiftyIsRefusedAndTheSenderFailsOnce)
{
    a.alwaysAppend = 1;
    // alwaysAppend prevents merging, so all 250 sends occupy entries.
    for (int i = 0; i < 250; ++i)
        a.Send();
    EXPECT_EQ(queue.GetPendingCount(), 250u);
    EXPECT_EQ(a.failures, 0);
    // The 251st entry is refused and reported once as a failure, and the pending count stays at
    // 250.
    b.Send();
    EXPECT_EQ(b.failures, 1);
    EXPECT_EQ(queue.GetPendingCount(), 250u);
    EXPECT_FALSE(queue.Contains(&b));
}

TEST_F(QueueOnNullSocket, LockedQueueReportsEachSendOnce)
{
    // Lock fails each send at once, LockAsSuccess reports each send as a success at once, and
    // neither keeps the packet. Unlock lets sends wait again.
    queue.Lock();
    a.Send();
    EXPECT_EQ(a.failures, 1);
    EXPECT_EQ(a.successes, 0);
    queue.LockAsSuccess();
    b.Send();
    EXPECT_EQ(b.successes, 1);
    EXPECT_EQ(b.failures, 0);
    EXPECT_TRUE(queue.IsEmpty());
    queue.Unlock();
    c.Send();
    EXPECT_TRUE(queue.Contains(&c));
    EXPECT_EQ(c.successes + c.failures, 0);
}

TEST_F(QueueOnNullSocket, AResendRefusedByALockedQueueFailsOnce)
{
    a.Transmit(nullptr);
    queue.Lock();
    // Refused by the locked queue, the resend turns into exactly one failure, and the packet's
    // send count drops to 0.
    a.OnSocketDone(nullptr); // no answer: the packet wants to go again
    EXPECT_EQ(a.failures, 1);
    EXPECT_EQ(a.GetSendCount(), 0);
}

TEST_F(QueueOnNullSocket, ClearFailsEveryPendingPacketButNotTheQueueEvents)
{
    EventCounter queueFailures(queue.FailureEvent);
    a.Send();
    b.Send();
    c.Send();
    queue.Clear();
    EXPECT_EQ(a.failures + b.failures + c.failures, 3);
    // Clear fails each pending packet but does not fire the queue's own FailureEvent.
    EXPECT_EQ(queueFailures.count, 0);
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.IsBusy());
}

TEST_F(QueueOnNullSocket, PollReportsWorkWhileSomethingWaits)
{
    EXPECT_FALSE(queue.Poll());
    a.Send();
    EXPECT_TRUE(queue.Poll());
    queue.Process();
    // Poll is true only while a packet waits. After Process dispatches a, the current packet stays
    // a.
    EXPECT_FALSE(queue.Poll());
    EXPECT_EQ(queue.GetCurrentPacket(), &a);
}

TEST(TransmissionQueue, TwentySocketsHaveNoSingleCurrentPacket)
{
    TVirtualZefoTransmissionQueue queue;
    queue.SetSockets(std::vector<TVirtualZefoCommPortSocket*>(20, nullptr));
    CountingPacket a(&queue, {0xF0, 0x01});
    a.Send();
    queue.Process();
    EXPECT_EQ(a.successes, 1);
    // With several sockets, no single packet is reported as current, even after a completes.
    EXPECT_EQ(queue.GetCurrentPacket(), nullptr);
}

class FakeKontroler : public TAKontrolerZefo_v2 {
public:
    bool IsFirmwareUpdateRunning() override { return updating; }
    QString GetModelName() override { return {}; }
    bool updating = false;
};

class FakeZefo : public TAZefo_v2 {
public:
    TAKontrolerZefo_v2* GetKontroler() override { return kontroler.get(); }
    std::unique_ptr<FakeKontroler> kontroler;
};

// Not a frame packet: it has no command byte to hold back.
class PlainPacket : public TVirtualZefoTransmissionPacket {
public:
    void Send() override {}
    void Transmit(TVirtualZefoCommPortSocket*) override {}
    void Cancel() override {}
    void OnSocketDone(TVirtualZefoCommPortSocket*) override {}
    bool WasSuccessful() override { return false; }
};

TEST(TransmissionQueue_v2, FirmwareUpdateHoldsBackCommandOne)
{
    FakeZefo zefo;
    TVirtualZefoTransmissionQueue_v2 queue(&zefo);
    queue.SetSocket(nullptr);
    CountingPacket live(&queue, {0xF0, 0x01, 0x01});
    CountingPacket other(&queue, {0xF0, 0x03, 0xFF, 0x01});
    PlainPacket plain;
    EventCounter plainSuccess(plain.SuccessEvent);

    const struct {
        bool hasKontroler;
        bool updating;
        int liveFailures;
    } states[] = {{false, false, 0}, {true, false, 0}, {true, true, 1}};
    for (const auto& s : states) {
        zefo.kontroler = s.hasKontroler ? std::make_unique<FakeKontroler>() : nullptr;
        if (zefo.kontroler)
            zefo.kontroler->updating = s.updating;
        // Counters are reset for each state, so the expectations count that round only.
        live.failures = live.successes = other.failures = other.successes = plainSuccess.count = 0;
        live.Send();
        other.Send();
        queue.Enqueue(&plain, 10);
        Drain(queue);
        EXPECT_EQ(live.failures, s.liveFailures);
        EXPECT_EQ(live.successes, 1 - s.liveFailures);
        EXPECT_EQ(other.successes, 1);
        // Both the other command and the plain packet, which is not a frame packet, still go out
        // during the update.
        EXPECT_EQ(plainSuccess.count, 1);
    }
}

} // namespace
