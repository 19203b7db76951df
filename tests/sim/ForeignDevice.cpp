/*
 * Sets up the canned traffic of a device from another family: the request it answers, and a reply
 * frame with lead 0xAA whose data bytes count up from 0x30. RawAnswerDevice sends that reply.
 */
#include "ForeignDevice.h"

namespace zefo {

namespace {

// Its request frames: lead, command, one payload byte, checksum.
constexpr RawAnswerDevice::Request kRequest{ForeignDevice::kLead, ForeignDevice::kSettingsImageCommand, 3};

Bytes Frame(std::uint8_t command, std::size_t dataLength)
{
    Bytes data(dataLength);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(0x30 + i);
    return ControllerSimulator::ReplyFrame(ForeignDevice::kLead, command, data);
}

} // namespace

ForeignDevice::ForeignDevice() : RawAnswerDevice(nullptr, kRequest, Frame(kSettingsImageCommand, kDefaultDataLength)) {}

ForeignDevice::ForeignDevice(ControllerSimulator& simulator)
    : RawAnswerDevice(&simulator, kRequest, Frame(kSettingsImageCommand, kDefaultDataLength))
{
}

// Changes the answer for later requests; a different command or length gives a reply the
// recogniser must not take.
void ForeignDevice::SetReply(std::uint8_t command, std::size_t dataLength) { SetAnswer(Frame(command, dataLength)); }

} // namespace zefo
