#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

// A periodic timer with one callback. Poll fires the callback once the
// interval has passed even while no timer message has arrived, so a view that
// runs a long loop keeps its steps going.
//
// The callback is guarded: an exception it throws is reported through the
// program's exception report and does not reach the event loop, and a tick
// that arrives while the callback still runs (a poll from inside it, a modal
// box pumping messages) is dropped.
class TImprovedVCLTimer {
public:
    TImprovedVCLTimer();
    virtual ~TImprovedVCLTimer();
    TImprovedVCLTimer(const TImprovedVCLTimer&) = delete;
    TImprovedVCLTimer& operator=(const TImprovedVCLTimer&) = delete;

    virtual void SetEnabled(bool enabled);
    virtual bool GetEnabled() const;
    virtual void SetInterval(std::int32_t milliseconds);
    virtual std::int32_t GetInterval() const;

    void Fire();
    void Poll();
    bool IsBusy() const { return busy; }

    // Called with no sender on every firing.
    std::function<void()> OnTimer;

private:
    std::unique_ptr<QTimer> timer;
    std::uint32_t lastTick;
    bool busy = false;
};
