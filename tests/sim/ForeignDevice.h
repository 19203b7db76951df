#pragma once

#include "RawAnswerDevice.h"

#include <cstddef>
#include <cstdint>

namespace zefo {

// A controller of another family at the far end of a pseudo-terminal. Its
// frames begin with 0xAA. Asked for its settings image (0xAA 0x0C 0x00,
// checksum) it answers in its own frame: 0xAA, big-endian frame length,
// command byte, data, additive checksum. Frames of this family (lead 0xF0)
// and the 57600 Bd probe are not its own and pass unanswered.
//
// By default the reply carries command 0x0C and 15 data bytes (20 bytes in
// all); SetReply changes both, for replies the recogniser must not take.
class ForeignDevice : public RawAnswerDevice {
public:
    static constexpr std::uint8_t kLead = 0xAA;
    static constexpr std::uint8_t kSettingsImageCommand = 0x0C;
    static constexpr std::size_t kDefaultDataLength = 15;

    // On a pseudo-terminal of its own.
    ForeignDevice();
    // On the given simulator, which must outlive this object.
    explicit ForeignDevice(ControllerSimulator& simulator);

    void SetReply(std::uint8_t command, std::size_t dataLength);
    // The whole frame it sends for the next request.
    Bytes Reply() const { return Answer(); }
};

} // namespace zefo
