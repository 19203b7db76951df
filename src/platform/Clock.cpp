/*
 * Provides the process-wide millisecond clock, which tests can replace.
 */
#include "Clock.h"

#include <chrono>

namespace zefo {

std::uint32_t SteadyClock::NowMs() const
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The count is cut to its low 32 bits, so ticks wrap about every 49.7 days.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

namespace {
std::shared_ptr<Clock>& CurrentClock()
{
    static std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>();
    return clock;
}
} // namespace

Clock& GetClock() { return *CurrentClock(); }

void SetClock(std::shared_ptr<Clock> clock)
{
    // A null argument installs a fresh steady clock, so GetClock always has a clock to return.
    CurrentClock() = clock ? std::move(clock) : std::make_shared<SteadyClock>();
}

void ResetClock() { SetClock(nullptr); }

} // namespace zefo
