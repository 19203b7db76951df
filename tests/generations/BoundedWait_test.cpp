// The bounded wait behind the blocking reads and the firmware start.

#include "BoundedWait.h"

#include <gtest/gtest.h>

namespace {

TEST(BoundedWaitTest, StepsAtMostOncePerTickUntilCutOff)
{
    constexpr std::uint32_t kLimitMs = 40;
    int steps = 0;
    EXPECT_FALSE(zefo::WaitWhile([] { return true; }, [&steps] { ++steps; }, kLimitMs));
    // A wait that spins would have stepped many thousand times.
    EXPECT_GE(steps, 1);
    EXPECT_LE(steps, static_cast<int>(kLimitMs) + 1);
}

TEST(BoundedWaitTest, EndsAsSoonAsTheWorkIsDone)
{
    int steps = 0;
    EXPECT_TRUE(zefo::WaitWhile([&steps] { return steps < 3; }, [&steps] { ++steps; }, 10000));
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(zefo::WaitWhile([] { return false; }, [] { FAIL() << "nothing to wait for"; }, 10000));
}

} // namespace
