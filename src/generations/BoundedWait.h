#pragma once

#include "Clock.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace zefo {

// Runs `step` while `busy` answers true; false when the wait was cut off
// after `limitMs`. The limit holds on the process clock and in real time
// alike, so that neither a clock that stands still nor a line that never
// frees itself can hang the thread that waits.
//
// The link engine moves on a 1 ms tick, so stepping more often than that only
// burns the processor: the thread sleeps a tick between steps.
template <typename Busy, typename Step>
bool WaitWhile(Busy busy, Step step, std::uint32_t limitMs)
{
    constexpr auto kStepInterval = std::chrono::milliseconds(1);
    const std::uint32_t deadline = TickCount() + limitMs;
    const auto realDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (busy()) {
        if (TickReached(TickCount(), deadline) || std::chrono::steady_clock::now() > realDeadline)
            return false;
        step();
        if (busy())
            std::this_thread::sleep_for(kStepInterval);
    }
    return true;
}

} // namespace zefo
