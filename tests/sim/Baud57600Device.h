#pragma once

#include "ControllerSimulator.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>

namespace zefo {

// A device that talks only at 57600 Bd, at the far end of a
// pseudo-terminal. It answers the high-speed probe
// (0xAC 0x00 0x00 0x04 0x00 0x00 0xAB 0x5B) with 0xAB 0x00 0x00 and
// ignores everything else.
//
// A pseudo-terminal has no line speed: bytes pass whatever rate either end
// sets. The device tells the rate by what it hears instead: the high-speed
// probe frame is only ever written at 57600 Bd, and the 9600 Bd probes are
// noise to it. The rate the program's port was left at is the program's own
// (its port reports bytes per second).
class Baud57600Device {
public:
    static constexpr std::uint8_t kProbeLead = 0xAC;
    static constexpr std::uint8_t kProbeCommand = 0x00;

    // On a pseudo-terminal of its own.
    Baud57600Device();
    // On the given simulator, which must outlive this object.
    explicit Baud57600Device(ControllerSimulator& simulator);
    ~Baud57600Device();
    Baud57600Device(const Baud57600Device&) = delete;
    Baud57600Device& operator=(const Baud57600Device&) = delete;

    QString PortName() const { return simulator_->PortName(); }
    ControllerSimulator& Simulator() { return *simulator_; }

    // What it answers the probe with (default 0xAB 0x00 0x00).
    void SetAnswer(Bytes answer);
    static Bytes DefaultAnswer() { return {0xAB, 0x00, 0x00}; }

private:
    void Register();

    std::unique_ptr<ControllerSimulator> owned_;
    ControllerSimulator* simulator_;
    mutable std::mutex mutex_;
    Bytes answer_ = DefaultAnswer();
};

} // namespace zefo
