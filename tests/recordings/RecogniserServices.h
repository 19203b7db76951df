/*
 * Adapts a TInicjalizatorWersji to the LoggerRecordingServices interface. Recording tests
 * therefore decode firmware replies and build controller objects through the program's own
 * recogniser, while the program version texts stay fixed.
 */
#pragma once

#include "GenerationRegistry.h"
#include "InicjalizatorWersji.h"
#include "LoggerRecordingServices.h"
#include "Zefo_v2.h"

#include <QString>

#include <memory>
#include <utility>

namespace rectest {

// The program's own generation recogniser behind the services a data-logger
// recording asks for, with fixed version texts.
class RecogniserServices : public zefo::recordings::LoggerRecordingServices {
public:
    // Defaults to the built-in generation registry, which is moved into the recogniser.
    explicit RecogniserServices(zefo::GenerationRegistry generations = zefo::GenerationRegistry::BuiltIn())
        : recogniser(std::move(generations))
    {
    }

    bool DecodeInfoOFirmware(const std::vector<std::uint8_t>& reply, TInfoOFirmware& record) override
    {
        return recogniser.DecodeInfoOFirmware(reply, record);
    }
    std::unique_ptr<TZefo_v2> CreateZefo(const TInfoOFirmware& record) override
    {
        // The last two arguments (nullptr, true) are passed through unchanged;
        // TInicjalizatorWersji::CreateZefo decides their effect.
        return recogniser.CreateZefo(record, nullptr, true);
    }
    QString GetProgramVersionText() override { return QStringLiteral("11.1"); }
    QString GetProgramVersionSuffix() override { return QStringLiteral(" beta"); }

    TInicjalizatorWersji recogniser;
};

} // namespace rectest
