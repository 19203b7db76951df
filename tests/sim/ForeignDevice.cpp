#include "ForeignDevice.h"

namespace zefo {

namespace {

// Its request frames: lead, command, one payload byte, checksum.
constexpr std::size_t kRequestPayload = 3;

} // namespace

ForeignDevice::ForeignDevice() : owned_(std::make_unique<ControllerSimulator>()), simulator_(owned_.get())
{
    Register();
}

ForeignDevice::ForeignDevice(ControllerSimulator& simulator) : simulator_(&simulator) { Register(); }

ForeignDevice::~ForeignDevice()
{
    simulator_->On(kLead, kSettingsImageCommand, kRequestPayload, [](const Bytes&) { return std::optional<Bytes>(); });
}

void ForeignDevice::Register()
{
    // The reply goes out raw: its command byte need not be the request's.
    simulator_->On(kLead, kSettingsImageCommand, kRequestPayload, [this](const Bytes&) {
        simulator_->SendRaw(Reply());
        return std::optional<Bytes>();
    });
}

void ForeignDevice::SetReply(std::uint8_t command, std::size_t dataLength)
{
    std::lock_guard lock(mutex_);
    command_ = command;
    dataLength_ = dataLength;
}

Bytes ForeignDevice::Reply() const
{
    std::lock_guard lock(mutex_);
    Bytes data(dataLength_);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(0x30 + i);
    return ControllerSimulator::ReplyFrame(kLead, command_, data);
}

} // namespace zefo
