#pragma once

#include "InfoOFirmware.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TZefo_v2;

namespace zefo::recordings {

// What a data-logger recording needs of the application: the generation
// recogniser, to turn the identification stored in the file into a
// definition of the recorded controller, and the brand's version texts for
// its messages. The application implements it; this folder stays free of the
// application's units.
class LoggerRecordingServices {
public:
    virtual ~LoggerRecordingServices() = default;

    // False when `reply` (an identification reply as the controller sent it)
    // names no generation this program knows.
    virtual bool DecodeInfoOFirmware(const std::vector<std::uint8_t>& reply, TInfoOFirmware& record) = 0;
    // A set-up definition of the record's generation without a port, with
    // the record as its controller's identity; null when the program has no
    // definition of that generation.
    virtual std::unique_ptr<TZefo_v2> CreateZefo(const TInfoOFirmware& record) = 0;
    virtual QString GetProgramVersionText() = 0;
    virtual QString GetProgramVersionSuffix() = 0;
};

} // namespace zefo::recordings
