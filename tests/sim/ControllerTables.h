#pragma once

#include "Gen2SettingsImage.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zefo {

// What a simulated controller does on a request, besides storing its payload.
enum class DeviceAction : int {
    None,
    GasKey,
    StartCalibration,
    CalibrationValues,
    FinishCalibration,
    AbortCalibration,
    ClearErrors,
    ClearMap,
    WriteInformationArea,
};

// What it answers to a request.
// Settings: raw byte 0 of each of the packet's replySettings, in order.
enum class DeviceReply { Ack, Image, Live, Bootloader, InformationArea, Settings };

// One request of a controller's packet set: lead byte, command, an optional
// constant third byte, the payload it stores, then bytes it takes as they
// are, and the checksum.
struct DevicePacket {
    std::uint8_t command = 0;
    std::vector<std::uint8_t> thirdBytes; // accepted constant third bytes; empty: none
    std::vector<Gen2PayloadItem> payload;
    DeviceReply reply = DeviceReply::Ack;
    DeviceAction action = DeviceAction::None;
    std::size_t verbatim = 0; // bytes that follow the payload items as they are
    std::vector<int> replySettings = {};

    // Lead and command byte included, the checksum not.
    std::size_t Length() const { return 2 + (thirdBytes.empty() ? 0 : 1) + Gen2PayloadSize(payload) + verbatim; }
};

// Payload helpers for the packet tables.
// One byte whose bit 0 is the one-bit parameter, the other bits 0.
Gen2PayloadItem LowBit(int number);
// Raw byte 0 of each parameter, in order.
std::vector<Gen2PayloadItem> Bytes1(std::initializer_list<int> numbers);
// A two-byte value sent high byte first.
std::vector<Gen2PayloadItem> HighFirst(int number);
// Raw byte 0 of the parameters first to last.
std::vector<Gen2PayloadItem> Range(int first, int last);

// Replaces the packet of the same command, or appends it.
void PutPacket(std::vector<DevicePacket>& packets, DevicePacket packet);
// The packet of the command; throws std::logic_error when there is none.
DevicePacket& PacketOf(std::vector<DevicePacket>& packets, std::uint8_t command);

// What tells one generation's controller from another's, as data. A later
// generation starts from its predecessor's tables and changes what differs.
struct ControllerTables {
    SettingsImageLayout image;
    std::vector<DevicePacket> packets;
};

const ControllerTables& Gen2Tables();
// Generation 2 with its own identification.
const ControllerTables& Gen3Tables();
// Generation 3 with the 1346-byte image, the settings writes 0x46 to 0x53
// and the settings write 0xF0 0x1A that carries the added settings.
const ControllerTables& Gen4Tables();
// Generation 4 with the adaptation threshold 730 after its settings
// (1347-byte image) and its write 0xF0 0x55.
const ControllerTables& Gen5Tables();
// Generation 5 with the lambda-probe emulation (900 in bit 7 of the flags
// byte, 901) and the demanded corrections 910, 911 after the threshold
// (1350-byte image), the writes 0xF0 0x58 and 0x59, and a calibration-values
// request 0xF0 0x02 answered with the raw bytes of 910 and 911.
const ControllerTables& Gen6Tables();
// Generation 6 with the generation-7 settings after generation 6's
// (1429-byte image) and their writes 0xF0 0x5F to 0x6D; the 3D maps and the
// generation-7 reads are Gen7Controller's.
const ControllerTables& Gen7Tables();
// Generation 7 with the generation-8 settings in its block (1567-byte
// image), the calibration write carrying 194 and the writes 0xF0 0x70 to
// 0x7C that take a payload of fixed length; the reads and the variable
// writes are Gen8Controller's.
const ControllerTables& Gen8Tables();
// Generation 8 with a generation-9 identity; the added reads are
// Gen9Controller's.
const ControllerTables& Gen9Tables();
// Generation 9 with a generation-10 identity, and the same with a settings
// write one byte longer (the controller's image is then one byte longer too).
const ControllerTables& Gen10Tables();
const ControllerTables& Gen10LongImageTables();
// Generation 10 without the stored error list in its image, with the
// half-sequence enleanment as 703, the gas-only mode in the option flags and
// the generation-11 settings at the end of its block (1534-byte image), and
// the writes 0xF0 0x4A, 0x7E, 0x7F, 0x81, 0x83, 0xB4 and 0xB6; the variant (board 2)
// lacks the last byte, the petrol addition 2999 (1533 bytes), and keeps the
// lambda emulation's settings that 0xB6 writes in the first row of the RPM
// correction map (raw bytes 0 to 25 of 1210). The reads are
// Gen11Controller's.
const ControllerTables& Gen11Tables(bool variant = false);

} // namespace zefo
