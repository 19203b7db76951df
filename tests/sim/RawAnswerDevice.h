#pragma once

#include "ControllerSimulator.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace zefo {

// A device at the far end of a pseudo-terminal that answers one kind of
// request frame with bytes of its own. The answer goes out raw: it need not
// be a reply frame of the controller kind. The device runs on a simulator of
// its own or on a given one, which must outlive it; leaving, it stops
// answering.
class RawAnswerDevice {
public:
    // The request frame it answers: lead, command and payload length as
    // ControllerSimulator::On takes them.
    struct Request {
        std::uint8_t lead;
        std::uint8_t command;
        std::size_t payload;
    };

    RawAnswerDevice(const RawAnswerDevice&) = delete;
    RawAnswerDevice& operator=(const RawAnswerDevice&) = delete;

    QString PortName() const { return simulator_->PortName(); }
    ControllerSimulator& Simulator() { return *simulator_; }

protected:
    // Without a simulator the device makes one of its own.
    RawAnswerDevice(ControllerSimulator* simulator, Request request, Bytes answer);
    ~RawAnswerDevice();

    void SetAnswer(Bytes answer);
    Bytes Answer() const;

private:
    std::unique_ptr<ControllerSimulator> owned_;
    ControllerSimulator* simulator_;
    const Request request_;
    mutable std::mutex mutex_;
    Bytes answer_;
};

} // namespace zefo
