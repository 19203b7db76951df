#pragma once

#include <QString>

#include <cstdint>

namespace zefo {

// A simulated controller of any generation at the far end of a
// pseudo-terminal, as the tools and the generation-neutral tests drive it.
class SimulatedController {
public:
    SimulatedController() = default;
    SimulatedController(const SimulatedController&) = delete;
    SimulatedController& operator=(const SimulatedController&) = delete;
    virtual ~SimulatedController() = default;

    // The port the program opens.
    virtual QString PortName() const = 0;
    // Serve requests on a thread of its own until StopThread.
    virtual void StartThread() = 0;
    virtual void StopThread() = 0;
    // Moves the controller's time on: the engine runs, counters count.
    virtual void Advance(std::uint32_t ms) = 0;
};

} // namespace zefo
