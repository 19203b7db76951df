#pragma once

#include "VirtualZefoEvent.h"

#include <cstdint>
#include <memory>

class QTimer;

// A one-shot countdown in seconds. Besides the timer's own tick, every query
// polls the clock, so a long loop that pumps no messages still sees the expiry.
class TVirtualZefoTimeCounter {
public:
    TVirtualZefoTimeCounter();
    virtual ~TVirtualZefoTimeCounter();
    TVirtualZefoTimeCounter(const TVirtualZefoTimeCounter&) = delete;
    TVirtualZefoTimeCounter& operator=(const TVirtualZefoTimeCounter&) = delete;

    void SetInterval(double seconds);
    double GetInterval() const;
    double GetElapsed() const;

    void Start();
    void Restart();
    void Stop();
    void Expire();
    void Poll();

    bool IsExpired();
    bool IsRunning();
    bool IsStarted();

    TVirtualZefoEvent OnExpired;

private:
    void Begin();

    std::unique_ptr<QTimer> timer;
    bool expired = false;
    bool running = false;
    bool started = false;
    std::uint32_t startTick;
};

// The same countdown under the name the procedure views use.
class TTimeCounter : public TVirtualZefoTimeCounter {
};
