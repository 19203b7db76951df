#include "Baud57600Device.h"

namespace zefo {

namespace {

// The probe is eight bytes: lead, command, five payload bytes, checksum.
constexpr RawAnswerDevice::Request kProbe{Baud57600Device::kProbeLead, Baud57600Device::kProbeCommand, 7};

} // namespace

Baud57600Device::Baud57600Device() : RawAnswerDevice(nullptr, kProbe, DefaultAnswer()) {}

Baud57600Device::Baud57600Device(ControllerSimulator& simulator) : RawAnswerDevice(&simulator, kProbe, DefaultAnswer())
{
}

} // namespace zefo
