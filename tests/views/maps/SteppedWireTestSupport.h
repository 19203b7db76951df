#pragma once

#include "Clock.h"
#include "VirtualZefoTransmissionQueue.h"
#include "Zefo_v2.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace maptest {

// Refreshes until the link has nothing left to send or await. Meanwhile
// program time moves no faster than real time, so a reply that is slow under
// load is never late on the program clock, and an exchange that waits for a
// time-out of the program clock still gets it. False when the line stayed
// busy for longer than `patience`.
inline bool SettleOnSteppedClock(zefo::ManualClock& clock, TZefo_v2& zefo, const std::function<void()>& refresh,
                                 std::chrono::seconds patience = std::chrono::seconds(30))
{
    const auto busy = [&zefo] { return zefo.GetQueue().IsBusy() || zefo.GetSecondQueue().IsBusy(); };
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    auto last = std::chrono::steady_clock::now();
    while (busy()) {
        const auto now = std::chrono::steady_clock::now();
        if (now > giveUp)
            return false;
        const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(now - last);
        if (passed.count() > 0) {
            clock.Advance(static_cast<std::uint32_t>(passed.count()));
            last = now;
        }
        refresh();
    }
    return true;
}

// Runs `ms` of program time in refreshes of 10 ms, letting every exchange on
// the line settle first (see SettleOnSteppedClock). An exchange the last
// refresh started is settled too, so the simulator has seen every request
// the program sent by the time this returns.
inline bool RunOnSteppedClock(zefo::ManualClock& clock, TZefo_v2& zefo, std::uint32_t ms,
                              const std::function<void()>& refresh,
                              std::chrono::seconds patience = std::chrono::seconds(30))
{
    for (std::uint32_t t = 0; t < ms; t += 10) {
        if (!SettleOnSteppedClock(clock, zefo, refresh, patience))
            return false;
        clock.Advance(10);
        refresh();
    }
    return SettleOnSteppedClock(clock, zefo, refresh, patience);
}

} // namespace maptest
