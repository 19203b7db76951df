#pragma once

#include "RawAnswerDevice.h"

#include <cstdint>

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
class Baud57600Device : public RawAnswerDevice {
public:
    static constexpr std::uint8_t kProbeLead = 0xAC;
    static constexpr std::uint8_t kProbeCommand = 0x00;

    // On a pseudo-terminal of its own.
    Baud57600Device();
    // On the given simulator, which must outlive this object.
    explicit Baud57600Device(ControllerSimulator& simulator);

    // What it answers the probe with (default 0xAB 0x00 0x00).
    using RawAnswerDevice::SetAnswer;
    static Bytes DefaultAnswer() { return {0xAB, 0x00, 0x00}; }
};

} // namespace zefo
