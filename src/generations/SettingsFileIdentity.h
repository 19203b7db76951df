#pragma once

#include "InfoOFirmware.h"

#include <QByteArray>

#include <cstdint>

namespace zefo::file {

// What a controller settings file says of the controller that saved it, read
// before anything of the file is applied (TKontrolerZefo_v2::ReadFileIdentity).
struct SettingsFileIdentity {
    // The file's generation byte; 2 for the old 700-byte format.
    std::uint8_t generation = 0;
    // The record a load fills from the file.
    TInfoOFirmware firmware;
    // The identification records as the file holds them; none in the old
    // format.
    QByteArray records;

    // The generation whose definition shows the file and writes it back as
    // it is: generation 3 writes its files as generation 2 and is told by
    // its firmware's version.
    std::uint32_t DefinitionGeneration() const
    {
        constexpr std::uint8_t kWrittenAsGeneration2 = 3;
        return generation == 2 && firmware.generation == kWrittenAsGeneration2 ? kWrittenAsGeneration2 : generation;
    }
};

} // namespace zefo::file
