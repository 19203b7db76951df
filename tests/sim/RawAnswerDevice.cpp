/*
 * Registers one handler for the configured request and answers it with raw bytes; the destructor
 * puts a silent handler in its place.
 */
#include "RawAnswerDevice.h"

#include <optional>
#include <utility>

namespace zefo {

RawAnswerDevice::RawAnswerDevice(ControllerSimulator* simulator, Request request, Bytes answer)
    : owned_(simulator ? nullptr : std::make_unique<ControllerSimulator>()),
      simulator_(simulator ? simulator : owned_.get()),
      request_(request),
      answer_(std::move(answer))
{
    simulator_->On(request_.lead, request_.command, request_.payload, [this](const Bytes&) {
        simulator_->SendRaw(Answer());
        return std::optional<Bytes>();
    });
}

RawAnswerDevice::~RawAnswerDevice()
{
    // The old handler captures this, so it must be replaced before the device goes away.
    simulator_->On(request_.lead, request_.command, request_.payload, [](const Bytes&) { return std::optional<Bytes>(); });
}

void RawAnswerDevice::SetAnswer(Bytes answer)
{
    // The mutex keeps SetAnswer and the handler from using answer_ at the same time.
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
}

Bytes RawAnswerDevice::Answer() const
{
    std::lock_guard lock(mutex_);
    return answer_;
}

} // namespace zefo
