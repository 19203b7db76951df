/*
 * Tests a command that drives a single packet. Execute asks the packet to send, and each success
 * or failure the packet reports becomes one DoneEvent or FailedEvent, whoever started the send.
 * The tests also cover finding the command in a parameter bucket, its empty saved block, and how
 * its subscriptions behave when either object is destroyed first. RecordingPacket counts sends and
 * exposes the events the tests fire by hand.
 */
#include "ModelTestSupport.h"
#include "SerializacjaDanych.h"
#include "VZCmdSimple.h"
#include "VirtZefoParamBucket.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Counts the command's outcomes by subscribing one closure to each of its two events.
struct Outcomes {
    int done = 0, failed = 0;
    explicit Outcomes(TAVirtualZefoCommandHandler& command)
    {
        command.DoneEvent.Add(TVirtualZefoClosure(this, 1, [this] { ++done; }));
        command.FailedEvent.Add(TVirtualZefoClosure(this, 2, [this] { ++failed; }));
    }
};

} // namespace

TEST(SimpleCommand, ReportsEachOutcomeOfItsPacketOnce)
{
    struct Case {
        const char* what;
        bool succeeds;
    };
    // Both outcomes go through the same steps, differing only in which packet event fires.
    for (const Case c : {Case{"valid reply", true}, Case{"final failure", false}}) {
        SCOPED_TRACE(c.what);
        RecordingPacket packet;
        TVZCmd_templateSimple command(&packet);
        Outcomes seen(command);
        EXPECT_FALSE(command.IsExecuting());

        command.Execute();
        EXPECT_TRUE(command.IsExecuting());
        EXPECT_EQ(packet.sends, 1);
        // Sending alone reports nothing; an outcome waits for the packet's answer.
        EXPECT_EQ(seen.done + seen.failed, 0);

        (c.succeeds ? packet.SuccessEvent : packet.FailureEvent).Fire();
        EXPECT_FALSE(command.IsExecuting());
        EXPECT_EQ(seen.done, c.succeeds ? 1 : 0);
        EXPECT_EQ(seen.failed, c.succeeds ? 0 : 1);
    }
}

TEST(SimpleCommand, ReportsOutcomesOfSendsItDidNotStart)
{
    RecordingPacket packet;
    TVZCmd_templateSimple command(&packet);
    Outcomes seen(command);
    // The command reports the outcome of a send it never asked for.
    packet.Send(); // e.g. a procedure that set a value locally and sends the command's packet itself
    packet.SuccessEvent.Fire();
    EXPECT_EQ(seen.done, 1);
    command.Execute();
    command.Execute(); // asks the packet again; still one outcome
    // One outside send plus two Execute calls. A single failure event still yields one
    // FailedEvent.
    EXPECT_EQ(packet.sends, 3);
    packet.FailureEvent.Fire();
    EXPECT_EQ(seen.failed, 1);
    EXPECT_FALSE(command.IsExecuting());
}

TEST(SimpleCommand, IsFoundOnlyAsACommandAndSavesAnEmptyBlock)
{
    RecordingPacket packet;
    TVZCmd_templateSimple command(&packet);
    TVirtZefoParamBucket bucket(10000);
    bucket.RegisterParameter(&command, 185, "Par_Kalibracja_CmdStartKalibracji");
    TAVirtualZefoCommandHandler* asCommand = nullptr;
    TAVirtualZefoParamHandler* asHandler = nullptr;
    EXPECT_TRUE(bucket.FindAs(185, asCommand));
    EXPECT_EQ(asCommand, &command);
    // The command is found only through the command lookup. The parameter-handler lookup fails and
    // leaves its pointer null.
    EXPECT_FALSE(bucket.FindAs(185, asHandler));
    EXPECT_EQ(asHandler, nullptr);

    bucket.LatchChangeFlags();
    bucket.DecodeAll();
    TSerializacjaDanych stream;
    command.SaveToStream(stream);
    // Nothing is written and nothing is sent even after the bucket latches and decodes.
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_EQ(packet.sends, 0);
}

TEST(SimpleCommand, NeedsAPacketAndLeavesItCleanly)
{
    EXPECT_THROW(TVZCmd_templateSimple(nullptr), std::invalid_argument);
    RecordingPacket packet;
    {
        TVZCmd_templateSimple command(&packet);
        command.Execute();
    }
    // Destroying the command removes both of its subscriptions from the packet.
    EXPECT_EQ(packet.SuccessEvent.GetCount(), 0);
    EXPECT_EQ(packet.FailureEvent.GetCount(), 0);
    packet.FailureEvent.Fire(); // must not reach the destroyed command

    // A packet destroyed first is not touched by the command's destructor.
    auto early = std::make_unique<RecordingPacket>();
    auto survivor = std::make_unique<TVZCmd_templateSimple>(early.get());
    early.reset();
    // The destructor must not touch a packet that is already gone.
    EXPECT_NO_THROW(survivor.reset());
}
