#pragma once

#include "NotifyEventList.h"

#include <cstdint>
#include <memory>

// Merges a burst of change notifications into one redraw: OnRefresh fires
// once the triggers have paused for the debounce interval, and at the latest
// the longest delay after the first trigger of the burst. Both countdowns run
// on GUI-thread timers and on the program clock, so an owner whose loop
// pumps no messages can Poll.
class TGfxRefreshTimer {
public:
    TGfxRefreshTimer();
    ~TGfxRefreshTimer();
    TGfxRefreshTimer(const TGfxRefreshTimer&) = delete;
    TGfxRefreshTimer& operator=(const TGfxRefreshTimer&) = delete;

    void SetDebounceInterval(std::int32_t milliseconds);
    void SetMaxDelay(std::int32_t milliseconds);

    // Asks for one refresh.
    void Trigger();
    // Fires a refresh that has come due by the program clock.
    void Poll();

    // The senders OnRefresh hands to its handlers.
    const TObject* GetDebounceTimer() const;
    const TObject* GetMaxDelayTimer() const;

    // Called with the countdown that ran out as sender.
    TNotifyEventList OnRefresh;

private:
    class TCountdown;

    void OnTimer(TCountdown& fired);

    std::unique_ptr<TCountdown> debounceTimer;
    std::unique_ptr<TCountdown> maxDelayTimer;
};
