// The simulated controllers of every generation, as bytes on the line.

#include "ControllerFactory.h"
#include "RawLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace simtest;

TEST(ControllerFactory, BuildsEveryKnownGenerationAndNothingElse)
{
    const std::vector<int> known = zefo::KnownGenerations();
    ASSERT_FALSE(known.empty());
    EXPECT_EQ(known.front(), 2);
    EXPECT_TRUE(std::is_sorted(known.begin(), known.end()));
    for (const int generation : {0, 1, known.back() + 1, 99, -2})
        EXPECT_EQ(zefo::MakeController(generation), nullptr) << generation;
}

// Each device, served on its own thread, names its generation in the first
// byte of its settings image.
TEST(ControllerFactory, EachDeviceReportsItsGenerationOnTheLine)
{
    for (const int generation : zefo::KnownGenerations()) {
        SCOPED_TRACE(generation);
        const std::unique_ptr<zefo::SimulatedController> controller = zefo::MakeController(generation);
        ASSERT_NE(controller, nullptr);
        RawLine line(controller->PortName());
        ASSERT_TRUE(line.IsOpen());
        controller->StartThread();
        line.Send({0xF0, 0x0C, 0x00});
        const Bytes reply = line.ReadReply(2000);
        controller->StopThread();
        ASSERT_GE(reply.size(), 6u);
        EXPECT_TRUE(ChecksumHolds(reply));
        EXPECT_EQ(reply[3], 0x0C);
        EXPECT_EQ(reply[4], generation);
    }
}

} // namespace
