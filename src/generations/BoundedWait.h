#pragma once

#include "Clock.h"
#include "VirtualZefoTransmissionQueue.h"

#include <chrono>
#include <cstdint>
#include <thread>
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

// Blocks the thread for `ms` on the process clock: a real sleep on the
// machine's clock; a manual clock is moved on, as the sleep would have
// moved it; any other clock is read until it has moved on, and a clock that
// never moves ends the pause after as many reads.
inline void PauseBlocking(std::uint32_t ms)
{
    Clock& clock = GetClock();
    if (dynamic_cast<SteadyClock*>(&clock)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    if (auto* manual = dynamic_cast<ManualClock*>(&clock)) {
        manual->Advance(ms);
        return;
    }
    const std::uint32_t until = clock.NowMs() + ms;
    for (std::uint32_t reads = 0; reads < ms && !TickReached(clock.NowMs(), until); ++reads) {
    }
}

// Runs the queue's processing while it has work, for at most `limitMs`; a
// queue still busy then is emptied so that nothing of it lingers.
inline void DrainQueue(TVirtualZefoTransmissionQueue& queue, std::uint32_t limitMs)
{
    if (!WaitWhile([&queue] { return queue.Poll(); }, [&queue] { queue.Process(); }, limitMs))
        queue.Clear();
}

} // namespace zefo
