#include "NotifyEventList.h"
#include "VirtualZefoEvent.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(VirtualZefoEvent, SubscribersChangingTheListDuringFiring)
{
    std::string log;
    TVirtualZefoEvent event;
    Recorder late{&log, 'l'};
    Recorder adder{&log, 'x', &event};
    adder.toAdd = &late;
    event.Add(&adder, &Recorder::AddOther);
    event.Fire();
    EXPECT_EQ(log, "x"); // added during the firing: called from the next one on
    event.Fire();
    EXPECT_EQ(log, "xxl");

    // A subscriber that removes itself and the one after it: the walk stops at
    // the list's current end instead of running past it.
    std::string log2;
    TVirtualZefoEvent event2;
    Recorder b{&log2, 'b'}, c{&log2, 'c'};
    TVirtualZefoClosure selfClosure(&b, &Recorder::RemoveOther);
    TVirtualZefoClosure cClosure(&c, &Recorder::Plain);
    b.event = &event2;
    b.toRemove = &selfClosure;
    event2.Add(selfClosure);
    event2.Add(cClosure);
    Recorder d{&log2, 'd', &event2, &cClosure};
    event2.Add(&d, &Recorder::RemoveOther);
    EXPECT_NO_THROW(event2.Fire());
    EXPECT_EQ(event2.GetCount(), 1);
}

TEST(VirtualZefoEvent, ThrowingSubscriberDoesNotSilenceTheEvent)
{
    TVirtualZefoEvent event;
    int calls = 0;
    event.Add(TVirtualZefoClosure(&calls, 1, [&calls] {
        ++calls;
        throw std::runtime_error("subscriber failed");
    }));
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
    list.AddNotifyEvent(&b, &Recorder::WithSender);
    int nested = 0;
    list.Add(TPlainClosure(&nested, 1, [&] { ++nested; list.Fire(&b); }));
    list.Fire(&b);
    EXPECT_EQ(log, "Ba");
    EXPECT_EQ(nested, 1);

    list.Remove(&a, &Recorder::Plain);
    log.clear();
    list.Notify(&b);
    EXPECT_EQ(log, "B");
}
