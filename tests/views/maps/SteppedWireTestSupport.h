#pragma once

#include "Clock.h"
#include "CommPort.h"
#include "KontrolerZefo_v2.h"
#include "VirtualZefoTransmissionQueue.h"
#include "VirtualZefoTransmissionQueue_v2.h"
#include "Zefo_v2.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace maptest {

// Real time a reply may take before the controller is taken to give none:
// far beyond what a loaded machine needs, and reached only by an exchange
// that ends in a time-out.
inline constexpr std::chrono::seconds kSilentControllerAfter{3};

// The link watchdog counts real time: a link that hears no reply for three
// seconds while nothing is on the line ends. A running program keeps it fed
// with the live data it asks for all the time; a test on the stepped clock
// asks for none, and its own steps (a repaint of a chart each, a dialog, a
// view turning) take seconds of real time on a loaded machine. Fed at each
// step, it leaves the end of the link to the exchanges and their time-outs,
// which follow program time.
inline void FeedLinkWatchdog(TZefo_v2& zefo)
{
    if (TKontrolerZefo_v2* const kontroler = zefo.GetKontrolerZefo())
        kontroler->RestartLinkWatchdog();
}

// Refreshes until the link has nothing left to send or await, moving program
// time only as far as the line needs, so that what the test times between
// its own steps does not depend on the machine's load:
// - while a reply is owed, program time stands still: a reply that is slow
//   under load is never late;
// - while the line waits for nothing but program time (the pause after an
//   exchange before the next request), it moves 1 ms per refresh;
// - a reply still missing after kSilentControllerAfter of real time is taken
//   as never coming: program time then moves 1 ms per millisecond of real
//   time until the exchange's time-out ends it.
// False when the line stayed busy for longer than `patience`.
inline bool SettleOnSteppedClock(zefo::ManualClock& clock, TZefo_v2& zefo, const std::function<void()>& refresh,
                                 std::chrono::seconds patience = std::chrono::seconds(30))
{
    using Steady = std::chrono::steady_clock;
    const auto busy = [&zefo] { return zefo.GetQueue().IsBusy() || zefo.GetSecondQueue().IsBusy(); };
    const auto replyOwed = [&zefo] { return zefo.GetPort() && zefo.GetPort()->IsReplyOwed(); };
    const auto giveUp = Steady::now() + patience;
    // The last moment no reply was owed, and the last step toward a time-out.
    auto lineFree = Steady::now();
    auto lastStep = lineFree;
    FeedLinkWatchdog(zefo);
    while (busy()) {
        const auto now = Steady::now();
        if (now > giveUp)
            return false;
        if (!replyOwed()) {
            lineFree = now;
            clock.Advance(1);
        } else if (now - lineFree > kSilentControllerAfter && now - lastStep >= std::chrono::milliseconds(1)) {
            clock.Advance(1);
            lastStep = now;
        } else {
            // The simulator's thread needs the processor to answer.
            std::this_thread::yield();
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
        FeedLinkWatchdog(zefo);
        refresh();
    }
    return SettleOnSteppedClock(clock, zefo, refresh, patience);
}

} // namespace maptest
