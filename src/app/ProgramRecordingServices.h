#pragma once

#include "LoggerRecordingServices.h"

#include <memory>

class TInicjalizatorWersji;

namespace zefo {

// The application's side of a data-logger recording: the application
// controller's generation recogniser and the program's version texts. The
// application controller owns the one instance and hands it to whoever opens
// a recording, so views never reach into the application.
class ProgramRecordingServices : public recordings::LoggerRecordingServices {
public:
    explicit ProgramRecordingServices(std::shared_ptr<TInicjalizatorWersji> recogniser);

    bool DecodeInfoOFirmware(const std::vector<std::uint8_t>& reply, TInfoOFirmware& record) override;
    std::unique_ptr<TZefo_v2> CreateZefo(const TInfoOFirmware& record) override;
    QString GetProgramVersionText() override;
    QString GetProgramVersionSuffix() override;

private:
    std::shared_ptr<TInicjalizatorWersji> recogniser_;
};

} // namespace zefo
