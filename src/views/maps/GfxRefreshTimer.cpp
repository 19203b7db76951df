/*
 * Coalesces refresh requests. Trigger restarts the debounce countdown on every call but starts the
 * max-delay countdown only when it is not running, so a steady stream of triggers still ends in a
 * refresh. Whichever countdown runs out first, seen by its Qt timer or by Poll reading the clock,
 * stops both and fires OnRefresh with itself as sender. Example: with debounce 200 ms and max
 * delay 1000 ms, triggers every 100 ms keep restarting the debounce, and the max delay fires at
 * 1000 ms.
 */
#include "GfxRefreshTimer.h"

#include "Clock.h"
#include "ExceptionReport.h"

#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

constexpr std::int32_t DefaultIntervalMs = 1000;

} // namespace

// A countdown on a GUI-thread timer that also knows, by the program clock,
// when it has run out.
class TGfxRefreshTimer::TCountdown {
public:
    explicit TCountdown(const std::function<void()>& onTimeout)
    {
        timer.setInterval(DefaultIntervalMs);
        QObject::connect(&timer, &QTimer::timeout, onTimeout);
    }

    void SetInterval(std::int32_t milliseconds) { timer.setInterval(std::max(milliseconds, 0)); }

    void Restart()
    {
        started = zefo::TickCount();
        timer.start();
    }

    void StartUnlessRunning()
    {
        if (!IsEnabled())
            Restart();
    }

    void Stop() { timer.stop(); }
    bool IsEnabled() const { return timer.isActive(); }

    // Milliseconds since the countdown ran out; negative while it runs or is stopped.
    std::int64_t OverdueMs() const
    {
        if (!IsEnabled())
            return -1;
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
        const std::uint32_t elapsed = zefo::TickCount() - started;
        return static_cast<std::int64_t>(elapsed) - timer.interval();
    }

private:
    QTimer timer;
    std::uint32_t started = 0;
};

TGfxRefreshTimer::TGfxRefreshTimer()
    : debounceTimer(std::make_unique<TCountdown>([this] { OnTimer(*debounceTimer); })),
      maxDelayTimer(std::make_unique<TCountdown>([this] { OnTimer(*maxDelayTimer); }))
{
}

TGfxRefreshTimer::~TGfxRefreshTimer() = default;

void TGfxRefreshTimer::SetDebounceInterval(std::int32_t milliseconds) { debounceTimer->SetInterval(milliseconds); }

void TGfxRefreshTimer::SetMaxDelay(std::int32_t milliseconds) { maxDelayTimer->SetInterval(milliseconds); }

void TGfxRefreshTimer::Trigger()
{
    debounceTimer->Restart();
    maxDelayTimer->StartUnlessRunning();
}

void TGfxRefreshTimer::Poll()
{
    // When both have run out, the one that ran out first is the sender.
    TCountdown& earlier = debounceTimer->OverdueMs() >= maxDelayTimer->OverdueMs() ? *debounceTimer : *maxDelayTimer;
    // A stopped countdown reports -1, so with both stopped nothing fires.
    if (earlier.OverdueMs() >= 0)
        OnTimer(earlier);
}

const TObject* TGfxRefreshTimer::GetDebounceTimer() const { return debounceTimer.get(); }

const TObject* TGfxRefreshTimer::GetMaxDelayTimer() const { return maxDelayTimer.get(); }

void TGfxRefreshTimer::OnTimer(TCountdown& fired)
{
    debounceTimer->Stop();
    maxDelayTimer->Stop();
    // Exceptions from the handlers are reported here and go no further.
    try {
        OnRefresh.Fire(&fired);
    } catch (const std::exception& error) {
        zefo::ReportException(error);
    } catch (...) {
        zefo::ReportException(QStringLiteral("unknown error"));
    }
}
