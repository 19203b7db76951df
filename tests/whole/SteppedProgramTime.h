#pragma once

#include <cstdint>
#include <memory>

class TZefo_v2;

namespace zefo {
class ManualClock;
class SimulatedController;
} // namespace zefo

namespace whole {

// For as long as it lives, the program's time moves only when stepped, from
// where the process's clock stood; afterwards it follows real time again
// from where the steps left it, so that no deadline set meanwhile lies far
// ahead or behind. A long procedure thus runs in a fraction of its time.
class SteppedProgramTime {
public:
    SteppedProgramTime();
    ~SteppedProgramTime();
    SteppedProgramTime(const SteppedProgramTime&) = delete;
    SteppedProgramTime& operator=(const SteppedProgramTime&) = delete;

    // Moves the simulated engine and the program's time on by `ms`, the
    // program refreshing as its timers would and every exchange on the line
    // settled; false when the line stayed busy.
    bool Run(TZefo_v2& zefo, zefo::SimulatedController& engine, std::uint32_t ms);

private:
    std::shared_ptr<zefo::ManualClock> clock_;
};

} // namespace whole
