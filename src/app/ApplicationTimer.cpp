/*
 * Wraps a QTimer whose timeout calls the stored handler; SetEnabled always records the requested
 * state but starts or stops the timer only when it was built ticking.
 */
#include "ApplicationTimer.h"

#include <utility>

namespace zefo {

ApplicationTimer::ApplicationTimer(std::int32_t intervalMs, std::function<void()> onTimer, bool ticking)
    : ticking_(ticking)
{
    timer_.setInterval(intervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [handler = std::move(onTimer)] { handler(); });
}

void ApplicationTimer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!ticking_)
        return;
    if (enabled && !timer_.isActive())
        timer_.start();
    else if (!enabled)
        timer_.stop();
}

} // namespace zefo
