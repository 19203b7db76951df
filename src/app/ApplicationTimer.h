#pragma once

#include <QTimer>

#include <cstdint>
#include <functional>

namespace zefo {

// A periodic timer of the application controller. Its enabled state belongs
// to the controller's logic and is always kept; whether a timer message really
// arrives is chosen once at construction, so that a test can keep the timer
// still and call the handler itself while the logic sees the same states as
// in the running program.
class ApplicationTimer {
public:
    ApplicationTimer(std::int32_t intervalMs, std::function<void()> onTimer, bool ticking);
    ApplicationTimer(const ApplicationTimer&) = delete;
    ApplicationTimer& operator=(const ApplicationTimer&) = delete;

    void SetEnabled(bool enabled);
    bool GetEnabled() const { return enabled_; }
    std::int32_t GetInterval() const { return timer_.interval(); }

private:
    QTimer timer_;
    bool enabled_ = false;
    const bool ticking_;
};

} // namespace zefo
