#include "ImprovedVCLTimer.h"

#include "Clock.h"
#include "ExceptionReport.h"

#include <QTimer>

namespace {

constexpr int kDefaultTimerIntervalMs = 1000;

class BusyGuard {
public:
    explicit BusyGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyGuard() { flag_ = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& flag_;
};

} // namespace

TImprovedVCLTimer::TImprovedVCLTimer() : timer(std::make_unique<QTimer>()), lastTick(zefo::TickCount())
{
    QObject::connect(timer.get(), &QTimer::timeout, [this] { Fire(); });
    timer->start(kDefaultTimerIntervalMs);
}

TImprovedVCLTimer::~TImprovedVCLTimer() = default;

void TImprovedVCLTimer::SetEnabled(bool enabled)
{
    // A timer that already runs keeps its interval going: starting the
    // QTimer again would put its next tick a full interval off.
    if (enabled == timer->isActive())
        return;
    if (enabled) {
        lastTick = zefo::TickCount();
        timer->start();
    } else {
        timer->stop();
    }
}

bool TImprovedVCLTimer::GetEnabled() const { return timer->isActive(); }

void TImprovedVCLTimer::SetInterval(std::int32_t milliseconds)
{
    // QTimer restarts an active timer when its interval changes; a disabled
    // one stays disabled.
    timer->setInterval(milliseconds);
}

std::int32_t TImprovedVCLTimer::GetInterval() const { return timer->interval(); }

void TImprovedVCLTimer::Fire()
{
    if (!timer->isActive() || busy)
        return;
    lastTick = zefo::TickCount();
    timer->start(); // the next tick comes a full interval from now
    if (!OnTimer)
        return;
    const BusyGuard guard(busy);
    zefo::RunReportingExceptions(OnTimer);
}

void TImprovedVCLTimer::Poll()
{
    if (!timer->isActive())
        return;
    const std::uint32_t sinceLast = zefo::TickCount() - lastTick;
    if (sinceLast > static_cast<std::uint32_t>(timer->interval()))
        Fire();
}
