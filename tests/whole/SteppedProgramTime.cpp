#include "SteppedProgramTime.h"

#include "Clock.h"
#include "KontrolerAplikacji.h"
#include "SimulatedController.h"
#include "SteppedWireTestSupport.h"

#include <QCoreApplication>

namespace whole {

namespace {

// Real time shifted to go on from a moment of program time.
class ContinuedClock final : public zefo::Clock {
public:
    explicit ContinuedClock(std::uint32_t from) : shift_(from - steady_.NowMs()) {}
    std::uint32_t NowMs() const override { return steady_.NowMs() + shift_; }

private:
    zefo::SteadyClock steady_;
    std::uint32_t shift_;
};

// What the program's timers run: its refresh, then what that posted.
void RefreshProgram()
{
    KontrolerAplikacji->Process();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

} // namespace

SteppedProgramTime::SteppedProgramTime() : clock_(std::make_shared<zefo::ManualClock>(zefo::TickCount()))
{
    zefo::SetClock(clock_);
}

SteppedProgramTime::~SteppedProgramTime() { zefo::SetClock(std::make_shared<ContinuedClock>(clock_->NowMs())); }

bool SteppedProgramTime::Run(TZefo_v2& zefo, zefo::SimulatedController& engine, std::uint32_t ms)
{
    engine.Advance(ms);
    const bool settled = maptest::RunOnSteppedClock(*clock_, zefo, ms, RefreshProgram);
    QCoreApplication::processEvents();
    return settled;
}

} // namespace whole
