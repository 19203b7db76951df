/*
 * Exercises TVirtZefoParamBucket, a numbered registry of TVirtualZefoInternalParam objects.
 * Numbers at or past the capacity are rejected on registration and read back as free. A registered
 * entry carries a name, a state and a used flag that only a successful FindByNumber sets.
 * Deactivation hides a parameter from lookups but not from decoding. DecodeAll walks parameters in
 * registration order and fires UpdatedEvent once per cycle. RawParameter objects given a log
 * record each latch as l and each decode as d, followed by their number.
 */
#include "ModelTestSupport.h"
#include "VirtZefoParamBucket.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(VirtZefoParamBucket, NumbersOutsideTheCapacity)
{
    // A capacity of 10000 makes 9999 the highest number accepted; 10000 is one past the end and
    // throws std::out_of_range on both registration and removal.
    TVirtZefoParamBucket bucket(10000);
    RawParameter p(1, 0);
    EXPECT_NO_THROW(bucket.RegisterParameter(&p, 9999, "Last"));
    EXPECT_THROW(bucket.RegisterParameter(&p, 10000, "Beyond"), std::out_of_range);
    EXPECT_THROW(bucket.UnregisterParameter(&p, 10000), std::out_of_range);

    // Each output is preset to a non-default value, so the checks prove that an out-of-range
    // lookup clears all of them instead of leaving them as they were.
    TVirtualZefoInternalParam* found = &p;
    EXPECT_FALSE(bucket.FindByNumber(10000, found));
    EXPECT_EQ(found, nullptr);
    bool used = true;
    QString name = "x";
    EParamBucketInfo state = EParamBucketInfo::Registered;
    bucket.GetEntry(10000, found, used, name, state);
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(used);
    EXPECT_EQ(name, "");
    EXPECT_EQ(state, EParamBucketInfo::Free);

    // A requested capacity of zero is raised to one slot.
    EXPECT_EQ(TVirtZefoParamBucket(0).GetCapacity(), 1u);
}

TEST(VirtZefoParamBucket, LookupNamesStatesAndUsedFlags)
{
    TVirtZefoParamBucket bucket(10000);
    RawParameter a(1, 0), b(1, 0), c(1, 0);
    bucket.RegisterParameter(&a, 5, "Par_A");
    bucket.RegisterParameter(&b, 1200, "Par_B");
    bucket.RegisterParameter(&c, 300, "Par_C");
    // The highest number follows the largest number registered, 1200, not the last one registered,
    // 300.
    EXPECT_EQ(bucket.GetHighestNumber(), 1200u);
    EXPECT_EQ(a.GetNumber(), 5);
    EXPECT_EQ(a.IsActive(), 1);

    TVirtualZefoInternalParam* found = nullptr;
    bool used = true;
    QString name;
    EParamBucketInfo state{};
    bucket.GetEntry(5, found, used, name, state);
    // The flag was preset to true and comes back false, so it is set by a successful FindByNumber
    // and not by registration.
    EXPECT_FALSE(used); // GetEntry itself marks nothing
    ASSERT_TRUE(bucket.FindByNumber(5, found));
    EXPECT_EQ(found, &a);
    bucket.GetEntry(5, found, used, name, state);
    EXPECT_TRUE(used);
    EXPECT_EQ(name, "Par_A");
    EXPECT_EQ(state, EParamBucketInfo::Registered);

    // Registering again under the number clears the used flag; the new object wins.
    bucket.RegisterParameter(&c, 5, "Par_C2");
    bucket.GetEntry(5, found, used, name, state);
    EXPECT_FALSE(used);
    EXPECT_EQ(found, &c);

    EXPECT_FALSE(bucket.FindByNumber(6, found));
    EXPECT_EQ(found, nullptr);

    // Free numbers below and above the highest one registered.
    for (const unsigned free : {6u, 1201u, 9999u}) {
        name = "x";
        bucket.GetEntry(free, found, used, name, state);
        EXPECT_EQ(found, nullptr) << free;
        EXPECT_EQ(name, "") << free;
        EXPECT_EQ(state, EParamBucketInfo::Free) << free;
    }
    // Number 9999 never held a, yet unregistering it still turns its entry from Free to Removed
    // with an empty name.
    bucket.UnregisterParameter(&a, 9999);
    bucket.GetEntry(9999, found, used, name, state);
    EXPECT_EQ(state, EParamBucketInfo::Removed);
    EXPECT_EQ(name, "");
}

TEST(VirtZefoParamBucket, ActivationAndRemoval)
{
    std::string log;
    TVirtZefoParamBucket bucket(100);
    RawParameter a(1, 0, nullptr, &log), b(1, 0, nullptr, &log);
    bucket.RegisterParameter(&a, 1, "A");
    bucket.RegisterParameter(&b, 2, "B");
    TVirtualZefoInternalParam* found = nullptr;

    bucket.DeactivateParameter(&a, 1);
    // Deactivation keeps the slot; activating under the same number makes it findable again.
    EXPECT_FALSE(bucket.FindByNumber(1, found));
    bucket.DecodeAll(); // still decoded while inactive
    EXPECT_EQ(log, "d1d2");
    bucket.ActivateParameter(&a, 1);
    EXPECT_TRUE(bucket.FindByNumber(1, found));

    bucket.UnregisterParameter(&b, 2);
    bool used = false;
    QString name;
    EParamBucketInfo state{};
    // A removed entry reports no object and no name, like a free one, but its state stays Removed.
    bucket.GetEntry(2, found, used, name, state);
    EXPECT_EQ(state, EParamBucketInfo::Removed);
    EXPECT_EQ(name, "");
    EXPECT_EQ(found, nullptr);
    log.clear();
    // Only a is latched and decoded, giving l1d1: removal takes b out of both passes, where
    // deactivation had kept a in the decode pass.
    bucket.LatchChangeFlags();
    bucket.DecodeAll();
    EXPECT_EQ(log, "l1d1");
}

TEST(VirtZefoParamBucket, CycleWalksRegistrationOrderAndFiresUpdatedOnce)
{
    std::string log;
    TVirtZefoParamBucket bucket(100);
    RawParameter first(1, 0, nullptr, &log), second(1, 0, nullptr, &log);
    bucket.RegisterParameter(&first, 7, "A");
    bucket.RegisterParameter(&second, 3, "B"); // replaces nothing, decoded after 7
    RawParameter replacement(1, 0, nullptr, &log);
    bucket.RegisterParameter(&replacement, 7, "C"); // both objects of number 7 keep decoding
    int updates = 0;
    // The callback appends U to the same log, so the expected string also checks that the event
    // fires after every decode.
    bucket.UpdatedEvent.Add(TVirtualZefoClosure(&updates, 0, [&] { log += "U"; ++updates; }));
    bucket.DecodeAll();
    // The first 7 and 3 follow registration order, the replacement for 7 comes last, then a single
    // U.
    EXPECT_EQ(log, "d7d3d7U");
    EXPECT_EQ(updates, 1);
    // The table has one slot per number up to the capacity, and slot 7 holds only the object
    // registered last.
    EXPECT_EQ(bucket.GetParameterTable().size(), 100u);
    EXPECT_EQ(bucket.GetParameterTable()[7], &replacement);
}
