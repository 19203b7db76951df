/*
 * Tests the subscriber lists of TVirtualZefoEvent and TNotifyEventList. A subscriber is an object
 * paired with a method, or an object with a number and a callable. A pair is added once, and
 * subscribers are called in the order they were added. Each Recorder appends its tag to a shared
 * log on every call, so the log shows who was called and in what order. Some Recorder methods
 * fire, add or remove subscribers while a firing is running, which lets the cases check nested
 * firing, list changes during firing, disabling and throwing subscribers.
 */
#include "NotifyEventList.h"
#include "VirtualZefoEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct Recorder {
    std::string* log;
    char tag;
    TVirtualZefoEvent* event = nullptr;
    TVirtualZefoClosure* toRemove = nullptr;
    Recorder* toAdd = nullptr;

    void Plain() { *log += tag; }
    void FireAgain()
    {
        *log += tag;
        event->Fire();
    }
    void RemoveOther()
    {
        *log += tag;
        event->Remove(*toRemove);
    }
    void AddOther()
    {
        *log += tag;
        event->Add(toAdd, &Recorder::Plain);
    }
    // Subtracting 32 from a lower-case tag gives its capital, so 'B' means b was passed itself as
    // sender.
    void WithSender(TObject* sender) { *log += (sender == this) ? char(tag - 32) : '?'; }
};

} // namespace

TEST(VirtualZefoEvent, EachPairOnceInOrderOfAdding)
{
    std::string log;
    Recorder a{&log, 'a'}, b{&log, 'b'};
    TVirtualZefoEvent event;
    event.Fire(); // nobody subscribed: nothing happens
    event.Add(&a, &Recorder::Plain);
    event.Add(&b, &Recorder::Plain);
    event.Add(&a, &Recorder::Plain);     // same pair: ignored
    event.Add(&a, &Recorder::FireAgain); // same object, other method: a new subscriber
    a.event = &event;
    // Three, not four, because the repeated (a, Plain) pair was not added.
    EXPECT_EQ(event.GetCount(), 3);
    event.Fire();
    EXPECT_EQ(log, "aba"); // the nested firing from FireAgain calls nobody

    event.Remove(&b, &Recorder::Plain);
    EXPECT_EQ(event.GetCount(), 2);
    log.clear();
    event.Notify();
    EXPECT_EQ(log, "aa");
}

TEST(VirtualZefoEvent, DisabledEventCallsNobodyUntilEnabled)
{
    std::string log;
    Recorder a{&log, 'a'};
    TVirtualZefoEvent event;
    event.Add(&a, &Recorder::Plain);
    event.Disable();
    event.Fire();
    EXPECT_EQ(log, "");
    event.Enable();
    event.Fire();
    EXPECT_EQ(log, "a");
}

// Subscribers a, b, c, d are added in that order; the one named by `actor`
// changes the list when called. Removed before its turn: not called; added
// during the firing: called from the next firing on; nobody else is skipped
// or called twice.
struct ListChangeCase {
    const char* name;
    char actor;
    char removed; // 0: none
    char added;   // 0: none
    const char* firstFiring;
    const char* secondFiring;
};

class ListChangeDuringFiring : public testing::TestWithParam<ListChangeCase> {};

TEST_P(ListChangeDuringFiring, NobodyIsSkippedOrCalledTwice)
{
    const ListChangeCase& c = GetParam();
    std::string log;
    TVirtualZefoEvent event;
    Recorder a{&log, 'a', &event}, b{&log, 'b', &event}, cc{&log, 'c', &event}, d{&log, 'd', &event},
        late{&log, 'l', &event};
    Recorder* const byTag[] = {&a, &b, &cc, &d};
    const auto recorder = [&](char tag) { return tag == 'l' ? &late : byTag[tag - 'a']; };

    std::vector<TVirtualZefoClosure> plain;
    for (Recorder* r : byTag)
        plain.emplace_back(r, &Recorder::Plain);
    Recorder& actor = *recorder(c.actor);
    // The actor subscribes with its acting method instead of Plain, so it still logs its tag once
    // per firing like the others.
    TVirtualZefoClosure actorClosure =
        c.removed ? TVirtualZefoClosure(&actor, &Recorder::RemoveOther) : TVirtualZefoClosure(&actor, &Recorder::AddOther);
    // For self-removal the actor removes its own closure; otherwise it removes the target's Plain
    // closure.
    if (c.removed)
        actor.toRemove = c.removed == c.actor ? &actorClosure : &plain[static_cast<std::size_t>(c.removed - 'a')];
    if (c.added)
        actor.toAdd = recorder(c.added);
    for (std::size_t i = 0; i < plain.size(); ++i)
        event.Add(byTag[i] == &actor ? actorClosure : plain[i]);

    const int countBefore = event.GetCount();
    event.Fire();
    EXPECT_EQ(log, c.firstFiring);
    EXPECT_EQ(event.GetCount(), countBefore + (c.added ? 1 : 0) - (c.removed ? 1 : 0));
    log.clear();
    // In the adding case, this firing makes the actor add the same (late, Plain) pair again, which
    // is ignored, so late is logged once.
    event.Fire();
    EXPECT_EQ(log, c.secondFiring);
}

// For example, in RemovalOfALaterOne b removes c before c's turn, so both firings log abd. In
// RemovalOfAnEarlierOne c removes a after a has run, so only the second firing lacks a.
INSTANTIATE_TEST_SUITE_P(VirtualZefoEvent, ListChangeDuringFiring,
                         testing::Values(ListChangeCase{"SelfRemoval", 'b', 'b', 0, "abcd", "acd"},
                                         ListChangeCase{"FirstRemovesItself", 'a', 'a', 0, "abcd", "bcd"},
                                         ListChangeCase{"LastRemovesItself", 'd', 'd', 0, "abcd", "abc"},
                                         ListChangeCase{"RemovalOfALaterOne", 'b', 'c', 0, "abd", "abd"},
                                         ListChangeCase{"RemovalOfTheNextButOne", 'a', 'd', 0, "abc", "abc"},
                                         ListChangeCase{"RemovalOfAnEarlierOne", 'c', 'a', 0, "abcd", "bcd"},
                                         ListChangeCase{"AddingDuringFiring", 'b', 0, 'l', "abcd", "abcdl"}),
                         [](const testing::TestParamInfo<ListChangeCase>& info) { return info.param.name; });

TEST(VirtualZefoEvent, RemovedAndAddedAgainDuringFiringIsCalledFromTheNextFiring)
{
    std::string log;
    TVirtualZefoEvent event;
    Recorder a{&log, 'a'}, b{&log, 'b'};
    const TVirtualZefoClosure bClosure(&b, &Recorder::Plain);
    bool resubscribed = false;
    event.Add(TVirtualZefoClosure(&a, 1, [&] {
        log += 'a';
        // std::exchange returns the old false and stores true, so the re-subscription happens on
        // the first firing only.
        if (!std::exchange(resubscribed, true)) {
            event.Remove(bClosure);
            event.Add(bClosure);
        }
    }));
    event.Add(bClosure);
    // Removed and re-added before its turn, b counts as newly added: this firing skips it, and the
    // count stays 2.
    event.Fire();
    EXPECT_EQ(log, "a");
    EXPECT_EQ(event.GetCount(), 2);
    log.clear();
    event.Fire();
    EXPECT_EQ(log, "ab");
}

TEST(NotifyEventList, PlainHandlerRemovingItselfDoesNotSkipTheNext)
{
    std::string log;
    Recorder a{&log, 'a'}, b{&log, 'b'};
    TNotifyEventList list;
    const TPlainClosure self(&log, 1, [&] {
        log += 's';
        list.Remove(self);
    });
    list.Add(self);
    list.Add(&a, &Recorder::Plain);
    list.Add(&b, &Recorder::Plain);
    list.Fire(nullptr);
    EXPECT_EQ(log, "sab");
    log.clear();
    list.Fire(nullptr);
    EXPECT_EQ(log, "ab");
}

TEST(VirtualZefoEvent, ThrowingSubscriberDoesNotSilenceTheEvent)
{
    TVirtualZefoEvent event;
    int calls = 0;
    event.Add(TVirtualZefoClosure(&calls, 1, [&calls] {
        ++calls;
        throw std::runtime_error("subscriber failed");
    }));
    // The second Fire still reaches the subscriber, so a throw does not leave the event stuck in
    // its firing state.
    EXPECT_THROW(event.Fire(), std::runtime_error);
    EXPECT_THROW(event.Fire(), std::runtime_error);
    EXPECT_EQ(calls, 2);
}

TEST(NotifyEventList, SenderHandlersRunFirstAndNestedFiringIsSilent)
{
    std::string log;
    Recorder a{&log, 'a'}, b{&log, 'b'};
    TNotifyEventList list;
    list.Add(&a, &Recorder::Plain);
    list.AddNotifyEvent(&b, &Recorder::WithSender);
    // The repeated pair is added once, so b logs a single B.
    list.AddNotifyEvent(&b, &Recorder::WithSender);
    int nested = 0;
    list.Add(TPlainClosure(&nested, 1, [&] { ++nested; list.Fire(&b); }));
    list.Fire(&b);
    // The sender handler runs before a, although a was added first. The lambda runs once, and its
    // nested Fire calls nobody.
    EXPECT_EQ(log, "Ba");
    EXPECT_EQ(nested, 1);

    list.Remove(&a, &Recorder::Plain);
    log.clear();
    list.Notify(&b);
    // Notify(&b) reaches the remaining sender handler with b as sender.
    EXPECT_EQ(log, "B");
}
