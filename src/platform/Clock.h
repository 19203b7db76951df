#pragma once

#include <cstdint>
#include <memory>

namespace zefo {

// Millisecond tick source of the link engine and the countdowns.
// Ticks are unsigned 32-bit and wrap, so differences must be taken
// in unsigned arithmetic (later - earlier).
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t NowMs() const = 0;
};

// Monotonic clock of the machine.
class SteadyClock final : public Clock {
public:
    std::uint32_t NowMs() const override;
};

// A clock that only moves when told to; tests step it instead of sleeping.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint32_t start = 0) : now_(start) {}
    std::uint32_t NowMs() const override { return now_; }
    void Set(std::uint32_t now) { now_ = now; }
    void Advance(std::uint32_t ms) { now_ += ms; }

private:
    std::uint32_t now_;
};

// The process-wide clock. Tests install a ManualClock with SetClock and put
// the steady clock back with ResetClock.
Clock& GetClock();
void SetClock(std::shared_ptr<Clock> clock);
void ResetClock();

// Ticks of the process-wide clock.
inline std::uint32_t TickCount() { return GetClock().NowMs(); }

// True once `now` has reached `deadline`, in wrapping 32-bit tick arithmetic
// (valid while the two are less than 2^31 ms apart).
inline bool TickReached(std::uint32_t now, std::uint32_t deadline)
{
    return static_cast<std::int32_t>(now - deadline) >= 0;
}

// True once `now` lies strictly after `moment`, in the same wrapping arithmetic.
inline bool TickPassed(std::uint32_t now, std::uint32_t moment)
{
    return static_cast<std::int32_t>(now - moment) > 0;
}

} // namespace zefo
