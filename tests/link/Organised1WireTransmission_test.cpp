// Ordered runs of adapter requests against the simulated controller, whose
// adapter answers each sub-command from a script of good and error answers.

#include "LinkFixture.h"
#include "Organised1WireTransmission.h"

#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>

using namespace linktest;

namespace {

// Sub-commands the simulated adapter answers. 64 serves as both the opening request (header flag
// 1) and the closing request (flag 0), so requests are told apart by the "sub/flag" key that Entry
// builds.
constexpr std::uint8_t kOpen = 64;
constexpr std::uint8_t kSelect = 125;
constexpr std::uint8_t kSelectForUpdate = 126;
constexpr std::uint8_t kWork = 127;
// Given as replyLength to make a packet expect a variable-length reply instead of a fixed byte
// count.
constexpr std::int32_t kVariable = -1;

// Sets the sub-command, header flag, reply length, send limit and reply timeout, and only then
// calls Finish. `sends` is the send limit the run works to. The selection's 12 sends and the work
// entry's single send are why the expected sequences show 12 "125/0" on failure but only one
// "127/0".
std::shared_ptr<TVZAdapterOBDPacket> AdapterPacket(TVirtualZefoTransmissionQueue* queue, std::uint8_t sub,
                                                   bool flag, std::int32_t replyLength, std::int32_t sends = 4,
                                                   std::int32_t timeoutMs = 1000)
{
    auto packet = std::make_shared<TVZAdapterOBDPacket>(queue);
    packet->subCommand = sub;
    packet->SetHeaderFlag(flag);
    // kVariable switches the packet to a variable length; any other value is taken as the exact
    // reply length.
    if (replyLength == kVariable)
        packet->SetVariableLength(true);
    else
        packet->SetReplyLength(replyLength);
    packet->SetMaxRetries(sends);
    packet->SetReplyTimeout(timeoutMs);
    packet->Finish();
    return packet;
}

// The run's three set-up packets. The selection expects exactly 3 reply bytes and may go out 12
// times, 250 ms apart at most. Each getter returns the same stored object, so a test can attach
// listeners to `closing` and see the run's sends of it.
struct SetupPackets : TAAdapterSetupPackets {
    explicit SetupPackets(TVirtualZefoTransmissionQueue* queue)
        : opening(AdapterPacket(queue, kOpen, true, kVariable))
        , selection(AdapterPacket(queue, kSelect, false, 3, 12, 250))
        , closing(AdapterPacket(queue, kOpen, false, kVariable))
    {
    }
    std::shared_ptr<TVZAdapterOBDPacket> GetOpeningPacket() override { return opening; }
    std::shared_ptr<TVZAdapterOBDPacket> GetSelectionPacket() override { return selection; }
    std::shared_ptr<TVZAdapterOBDPacket> GetClosingPacket() override { return closing; }
    std::shared_ptr<TVZAdapterOBDPacket> opening, selection, closing;
};

// The order in which the run's three events fire.
struct EventLog {
    // Subscribes to all three run events. Each handler appends its word plus a space, which is why
    // every expected text ends in a space.
    explicit EventLog(TOrganised1WireTransmission& run)
    {
        run.OnFinished.Add(this, &EventLog::Finished);
        run.OnSucceeded.Add(this, &EventLog::Succeeded);
        run.OnFailed.Add(this, &EventLog::Failed);
    }
    void Finished() { text += "finished "; }
    void Succeeded() { text += "succeeded "; }
    void Failed() { text += "failed "; }
    std::string text;
};

// Sub-command and header flag of a request, as "64/1".
std::string Entry(const Bytes& request) { return std::to_string(request[9]) + "/" + std::to_string(request[8]); }

// Runs on the queue fixture with the simulator's 0x52 adapter frames answered by Answer. That
// makes the outcome of each request follow the script given to Script.
class OrganisedRun : public QueueLinkTest {
protected:
    void SetUp() override
    {
        QueueLinkTest::SetUp();
        // RelayFrameLength lets the simulator cut adapter frames out of the byte stream before
        // Answer sees them.
        sim_.On(0xF0, 0x52, RelayFrameLength, [this](const Bytes& request) { return Answer(request); });
    }

    // From now on the adapter answers the error 0x81 to the listed
    // occurrences (1 = the next one) of the request "sub/flag".
    void Script(std::map<std::string, std::set<int>> failing)
    {
        // Clearing the counts makes occurrence 1 the next request after this call, whatever
        // earlier runs in the same test sent.
        failing_ = std::move(failing);
        seen_.clear();
    }

    // Covers every request the simulator holds since the fixture started, so looping tests slice
    // it with SentSince.
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> out;
        for (const Bytes& request : sim_.Requests())
            out.push_back(Entry(request));
        return out;
    }

    std::vector<std::string> SentSince(std::size_t before) const
    {
        const std::vector<std::string> all = Sent();
        // `before` must not exceed the current count; the tests take it just before building each
        // run.
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

    // PollPause is called on every check, so a run's pauses (such as an empty entry's) only
    // advance while this loop is waiting.
    bool RunToEnd(TOrganised1WireTransmission& run)
    {
        return RunUntil([&] {
            run.PollPause();
            return !run.IsRunning();
        });
    }

    // One work entry (sub-command 127) behind the update-mode selection, as
    // the adapter update uses it.
    void OrganiseUpdateRun(TOrganised1WireTransmission& run)
    {
        // The update run has no closing packet on success. Expected sequences end at "127/0", and
        // the selection goes out twice before the work entry.
        run.SetAppendClosingPacket(false);
        run.SetSelectionOverride(AdapterPacket(&queue_, kSelectForUpdate, false, kVariable, 12, 250));
        run.AddPacket(work_);
        run.Organise();
    }

    SetupPackets setup_{&queue_};
    // One send and a 30 s timeout: a failed work entry is never resent, so "127/0" appears once
    // whether it fails or not.
    std::shared_ptr<TVZAdapterOBDPacket> work_ = AdapterPacket(&queue_, kWork, false, 1, 1, 30000);

private:
    // Returns nullopt until the two little-endian length bytes at offsets 2–3 have arrived. The
    // length counts from offset 4 and excludes the checksum, hence +5. Example: a request with no
    // payload has length 6, giving an 11-byte frame (10 header bytes plus checksum).
    static std::optional<std::size_t> RelayFrameLength(const Bytes& head)
    {
        if (head.size() < 4)
            return std::nullopt;
        return std::size_t(head[2] | head[3] << 8) + 5;
    }

    // Each reply starts with 0x00 and the sub-command with bit 7 set (125 gives 0xFD). The error
    // reply then carries only 0x81, which is one byte where the selection needs three.
    // failing_[key] adds an empty set for unscripted keys, so those always get the good data. A
    // sub-command missing from `good` makes at() throw.
    std::optional<Bytes> Answer(const Bytes& request)
    {
        const std::uint8_t sub = request[9];
        Bytes reply{0x00, std::uint8_t(sub | 0x80)};
        const std::string key = Entry(request);
        // seen_ is incremented before the lookup. Example: with {"127/0", {1}}, the first 127/0
        // request after Script gets {0x00, 0xFF, 0x81}.
        if (failing_[key].contains(++seen_[key])) {
            reply.push_back(0x81);
            return reply;
        }
        static const std::map<std::uint8_t, Bytes> good{
            {kOpen, {}}, {kSelect, {0x01, 0x02, 0x03}}, {kSelectForUpdate, {0x00}}, {kWork, {0x03}}};
        const Bytes& data = good.at(sub);
        reply.insert(reply.end(), data.begin(), data.end());
        return reply;
    }

    std::map<std::string, std::set<int>> failing_;
    std::map<std::string, int> seen_;
};

TEST_F(OrganisedRun, OneWorkEntryCompletesWhateverItsOwnOutcome)
{
    for (const bool workFails : {false, true}) {
        SCOPED_TRACE(workFails);
        const std::size_t before = sim_.Requests().size();
        TOrganised1WireTransmission run(&setup_);
        EventLog log(run);
        OrganiseUpdateRun(run);
        // Script is called after Organise and before Start, so both loop passes count from zero.
        Script(workFails ? std::map<std::string, std::set<int>>{{"127/0", {1}}} : std::map<std::string, std::set<int>>{});
        run.Start();
        ASSERT_TRUE(RunToEnd(run));
        // The condition never holds, so this only waits 500 ms to let any stray request reach the
        // simulator.
        RunUntil([] { return false; }, 500); // nothing else goes out
        EXPECT_EQ(SentSince(before),
                  (std::vector<std::string>{"64/1", "126/0", "126/0", "127/0"}));
        EXPECT_EQ(log.text, "finished succeeded ");
        EXPECT_TRUE(run.HasSucceeded());
        // work_ is shared by both passes; WasSuccessful reflects the latest pass.
        EXPECT_EQ(work_->WasSuccessful(), !workFails);
    }
}

TEST_F(OrganisedRun, AFailedSetUpEntryAbortsAndSendsTheClosingPacket)
{
    struct Case {
        const char* name;
        bool overrideSelection;
        std::map<std::string, std::set<int>> failing;
        std::vector<std::string> sent;
    };
    // Expected sequence: opening, then the selection at its 12-send limit, then the closing
    // packet.
    std::vector<std::string> selectionFails{"64/1"};
    selectionFails.insert(selectionFails.end(), 12, "125/0");
    selectionFails.push_back("64/0");
    const Case cases[] = {
        {"opening", true, {{"64/1", {1}}}, {"64/1", "64/0"}},
        {"second selection", true, {{"126/0", {2}}}, {"64/1", "126/0", "126/0", "64/0"}},
        // The error answer is shorter than the three bytes it expects: sent
        // again to its limit, then its failure event.
        {"selection to its send limit", false, {{"125/0", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}, selectionFails},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = sim_.Requests().size();
        TOrganised1WireTransmission run(&setup_);
        EventLog log(run);
        // The update selection (126) is used in two cases; the plain run keeps the set-up
        // selection (125).
        if (c.overrideSelection) {
            OrganiseUpdateRun(run);
        } else {
            run.AddPacket(work_);
            run.Organise();
        }
        Script(c.failing);
        run.Start();
        ASSERT_TRUE(RunToEnd(run));
        RunUntil([] { return false; }, 500);
        EXPECT_EQ(SentSince(before), c.sent);
        EXPECT_EQ(log.text, "finished failed ");
        EXPECT_FALSE(run.HasSucceeded());
    }
}

TEST_F(OrganisedRun, AFailedWorkEntryBeforeTheClosingPacketAbortsOnlyWhenAskedTo)
{
    struct Case {
        const char* name;
        bool abortOnAnyFailure;
        bool closingFails;
        const char* events;
    };
    const Case cases[] = {
        {"goes on", false, false, "finished succeeded "},
        {"aborts", true, false, "finished failed "},
        {"closing packet fails last", false, true, "finished succeeded "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = sim_.Requests().size();
        TOrganised1WireTransmission run(&setup_);
        EventLog log(run);
        // With abort off, the failed 127/0 does not stop the run; a failing closing packet, sent
        // last, leaves it succeeded too.
        run.SetAbortOnAnyFailure(c.abortOnAnyFailure);
        run.AddPacket(work_);
        run.Organise();
        std::map<std::string, std::set<int>> failing{{"127/0", {1}}};
        if (c.closingFails)
            failing["64/0"] = {1};
        Script(failing);
        run.Start();
        ASSERT_TRUE(RunToEnd(run));
        RunUntil([] { return false; }, 500);
        EXPECT_EQ(SentSince(before),
                  (std::vector<std::string>{"64/1", "125/0", "125/0", "127/0", "64/0"}))
            << "the closing packet goes out once";
        EXPECT_EQ(log.text, c.events);
    }
}

TEST_F(OrganisedRun, TheQueueHearsEveryEntrysOutcome)
{
    // The queue repeats each outcome to its own listeners (the link watchdog
    // among them); the run must not keep it from doing so.
    EventCounter queueSuccess(queue_.SuccessEvent);
    TOrganised1WireTransmission run(&setup_);
    OrganiseUpdateRun(run);
    run.Start();
    ASSERT_TRUE(RunToEnd(run));
    // Four successes: the opening, both selection sends and the work entry, each reported by the
    // queue.
    EXPECT_EQ(queueSuccess.count, 4);
}

TEST_F(OrganisedRun, AnEmptyEntryPausesOneSecondAndNeverFails)
{
    // Uses default limits (4 sends, 1000 ms) and the same sub-command as work_, so the sequence
    // shows two "127/0".
    auto first = AdapterPacket(&queue_, kWork, false, 1);
    std::uint32_t firstAnswered = 0;
    std::uint32_t secondSent = 0;
    first->SuccessEvent.Add(TVirtualZefoClosure(this, 3, [&] { firstAnswered = clock_->NowMs(); }));
    work_->SentEvent.Add(TVirtualZefoClosure(this, 4, [&] { secondSent = clock_->NowMs(); }));
    TOrganised1WireTransmission run(&setup_);
    EventLog log(run);
    run.SetAppendClosingPacket(false);
    run.SetAbortOnAnyFailure(true);
    run.AddPacket(first);
    // A null entry is the pause measured below. Abort is on, yet the run still reports success.
    run.AddPacket(nullptr);
    run.AddPacket(work_);
    run.Organise();
    run.Start();
    ASSERT_TRUE(RunToEnd(run));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"64/1", "125/0", "125/0", "127/0", "127/0"}));
    EXPECT_EQ(log.text, "finished succeeded ");
    // The gap between the first answer and the next send is 1000–1100 ms by the fixture clock.
    EXPECT_GE(secondSent - firstAnswered, 1000u);
    EXPECT_LE(secondSent - firstAnswered, 1100u);
}

TEST_F(OrganisedRun, StartWhileRunningChangesNothingAndAFinishedRunStartsAgain)
{
    TOrganised1WireTransmission run(&setup_);
    EventLog log(run);
    OrganiseUpdateRun(run);
    run.Start();
    // The second Start comes while the first run is going; the sequence shows it sends nothing
    // extra.
    run.Start();
    ASSERT_TRUE(RunToEnd(run));
    // Started again after finishing, the run repeats the full sequence and fires both events
    // again.
    run.Start();
    ASSERT_TRUE(RunToEnd(run));
    const std::vector<std::string> once{"64/1", "126/0", "126/0", "127/0"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(Sent(), twice);
    EXPECT_EQ(log.text, "finished succeeded finished succeeded ");
}

TEST_F(OrganisedRun, OutcomesReportedFromInsideSendStillFollowTheOrder)
{
    // A locked queue answers every packet at once, from inside its Send.
    struct Case {
        const char* name;
        bool asSuccess;
        const char* events;
    };
    // Case is taken by value from the braced list.
    for (const Case c : {Case{"refused", false, "finished failed "}, Case{"locked as success", true, "finished succeeded "}}) {
        SCOPED_TRACE(c.name);
        if (c.asSuccess)
            queue_.LockAsSuccess();
        else
            queue_.Lock();
        TOrganised1WireTransmission run(&setup_);
        EventLog log(run);
        int closingSends = 0;
        // Counts how often the closing packet is reported failed: once when refused, never when
        // the lock reports success.
        setup_.closing->FailureEvent.Add(TVirtualZefoClosure(this, 5, [&] { ++closingSends; }));
        OrganiseUpdateRun(run);
        run.Start();
        // With the queue answering inside Send, the run has already finished when Start returns,
        // and nothing reaches the simulator.
        EXPECT_FALSE(run.IsRunning());
        EXPECT_EQ(log.text, c.events);
        EXPECT_EQ(closingSends, c.asSuccess ? 0 : 1);
        EXPECT_TRUE(sim_.Requests().empty());
        // The closure captures this pass's closingSends, which ends with the pass while setup_
        // lives on, so it is taken off here.
        setup_.closing->FailureEvent.Remove(TVirtualZefoClosure(this, 5, [] {}));
    }
}

} // namespace
