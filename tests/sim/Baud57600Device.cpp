#include "Baud57600Device.h"

namespace zefo {

namespace {

// The probe is eight bytes: lead, command, five payload bytes, checksum.
constexpr std::size_t kProbePayload = 7;

} // namespace

Baud57600Device::Baud57600Device() : owned_(std::make_unique<ControllerSimulator>()), simulator_(owned_.get())
{
    Register();
}

Baud57600Device::Baud57600Device(ControllerSimulator& simulator) : simulator_(&simulator) { Register(); }

Baud57600Device::~Baud57600Device()
{
    simulator_->On(kProbeLead, kProbeCommand, kProbePayload, [](const Bytes&) { return std::optional<Bytes>(); });
}

void Baud57600Device::Register()
{
    // Its answer is no reply frame of the controller kind: it goes out raw.
    simulator_->On(kProbeLead, kProbeCommand, kProbePayload, [this](const Bytes&) {
        Bytes answer;
        {
            std::lock_guard lock(mutex_);
            answer = answer_;
        }
        simulator_->SendRaw(answer);
        return std::optional<Bytes>();
    });
}

void Baud57600Device::SetAnswer(Bytes answer)
{
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
}

} // namespace zefo
