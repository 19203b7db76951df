/*
 * A one-shot countdown: Start or Restart records the start tick and arms a QTimer. Expiry comes
 * either from the timer's timeout or from Poll, which the state queries run, so an overdue counter
 * expires when asked even if the timer has not fired. Expire stops the timer, clears running, sets
 * expired and fires OnExpired. Exceptions from a timeout-driven expiry are reported, not
 * propagated.
 */
#include "TimeCounter.h"

#include "Clock.h"
#include "ExceptionReport.h"
#include "RawRounding.h"

#include <QTimer>

#include <cmath>
#include <limits>

namespace {

constexpr int kCountingIntervalMs = 1000;

} // namespace

TVirtualZefoTimeCounter::TVirtualZefoTimeCounter()
    : timer(std::make_unique<QTimer>()), startTick(zefo::TickCount())
{
    timer->setInterval(kCountingIntervalMs);
    QObject::connect(timer.get(), &QTimer::timeout, [this] {
        try {
            Expire();
        } catch (const std::exception& error) {
            zefo::ReportException(error);
        }
    });
}

TVirtualZefoTimeCounter::~TVirtualZefoTimeCounter() { timer->stop(); }

void TVirtualZefoTimeCounter::SetInterval(double seconds)
{
    // Whole milliseconds held to what the timer takes: a negative interval or
    // one that is not a number is none at all, a huge one the longest there is.
    const double milliseconds = std::trunc(seconds * 1000);
    // Examples: 1.5 s gives 1500 ms, 0.0009 s gives 0, -2 s or NaN gives 0, and 1e10 s gives the
    // int maximum.
    timer->setInterval(static_cast<int>(zefo::raw::Saturate(milliseconds, 0, std::numeric_limits<int>::max())));
}

double TVirtualZefoTimeCounter::GetInterval() const { return timer->interval() * 0.001; }

double TVirtualZefoTimeCounter::GetElapsed() const
{
    const std::uint32_t elapsedMs = zefo::TickCount() - startTick;
    return elapsedMs * 0.001;
}

void TVirtualZefoTimeCounter::Start()
{
    // Start on an active timer does nothing and keeps the original start tick; Restart always
    // begins again.
    if (timer->isActive())
        return;
    timer->start();
    Begin();
}

void TVirtualZefoTimeCounter::Restart()
{
    timer->stop();
    timer->start();
    Begin();
}

void TVirtualZefoTimeCounter::Begin()
{
    startTick = zefo::TickCount();
    expired = false;
    running = true;
    started = true;
    // A zero interval expires at once, inside the Start or Restart call.
    if (timer->interval() == 0)
        Expire();
}

void TVirtualZefoTimeCounter::Stop()
{
    timer->stop();
    expired = false;
    running = false;
    started = false;
}

void TVirtualZefoTimeCounter::Expire()
{
    timer->stop();
    expired = true;
    running = false;
    OnExpired.Fire();
}

void TVirtualZefoTimeCounter::Poll()
{
    if (running && GetElapsed() > GetInterval())
        Expire();
}

bool TVirtualZefoTimeCounter::IsExpired()
{
    Poll();
    return expired;
}

bool TVirtualZefoTimeCounter::IsRunning()
{
    Poll();
    return running;
}

bool TVirtualZefoTimeCounter::IsStarted()
{
    Poll();
    return started;
}
