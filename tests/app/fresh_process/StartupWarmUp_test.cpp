// The start-up warm-up only moves work to helper threads; what it must get
// right is where the heap pages it touched end up. It runs first thing in a
// process of its own, as in the program, on a heap that has grown only by the
// test framework's few allocations, with malloc's thresholds as at a start.

#include "StartupWarmUp.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <thread>

namespace {

// In the program Qt's font database takes over the font configuration the
// warm-up reads and releases it at the end. No Qt runs here: each test
// releases it itself, or the leak checker finds it.
class StartupWarmUp : public ::testing::Test {
protected:
    ~StartupWarmUp() override { FcFini(); }
};

} // namespace

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>

// The touched pages are only worth something if the program's later
// allocations can land on them: the blocks come back into the heap as free
// memory, neither mapped on their own nor handed back to the system (which
// malloc does at once with memory freed at the top of the heap).
TEST_F(StartupWarmUp, GivesItsTouchedBlocksBackToTheHeapAsFreeMemory)
{
    constexpr std::size_t kWarmed = 4 * 1024 * 1024;
    const auto freeHeapBytes = [] { return mallinfo2().fordblks; };
    const struct mallinfo2 before = mallinfo2();
    const zefo::StartupWarmUp warmUp;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (freeHeapBytes() < before.fordblks + kWarmed * 9 / 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(freeHeapBytes(), before.fordblks + kWarmed * 9 / 10);
    EXPECT_EQ(mallinfo2().hblkhd, before.hblkhd) << "no block was mapped on its own";
}
#endif

// Dropped at once, before its threads are done: they end first.
TEST_F(StartupWarmUp, CanBeDroppedTheMomentItIsMade)
{
    for (int i = 0; i < 3; ++i)
        zefo::StartupWarmUp {};
}
