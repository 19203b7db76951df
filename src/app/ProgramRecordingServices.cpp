/*
 * Hands a recording's firmware-info decoding and device creation to the shared recogniser, and
 * reports the program's file version with an empty suffix.
 */
#include "ProgramRecordingServices.h"

#include "ApplicationServices.h"
#include "InicjalizatorWersji.h"
#include "Zefo_v2.h"

#include <utility>

namespace zefo {

ProgramRecordingServices::ProgramRecordingServices(std::shared_ptr<TInicjalizatorWersji> recogniser)
    : recogniser_(std::move(recogniser))
{
}

bool ProgramRecordingServices::DecodeInfoOFirmware(const std::vector<std::uint8_t>& reply, TInfoOFirmware& record)
{
    return recogniser_->DecodeInfoOFirmware(reply, record);
}

std::unique_ptr<TZefo_v2> ProgramRecordingServices::CreateZefo(const TInfoOFirmware& record)
{
    // A recording has no port.
    return recogniser_->CreateZefo(record, nullptr, true);
}

// The same version text that ProgramName gives the toolkit as the application version.
QString ProgramRecordingServices::GetProgramVersionText() { return ApplicationServices::GetFileVersion(); }

// An empty suffix: nothing is added after the version text.
QString ProgramRecordingServices::GetProgramVersionSuffix() { return QString(); }

} // namespace zefo
