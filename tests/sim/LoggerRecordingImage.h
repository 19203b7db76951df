#pragma once

#include "ControllerSimulator.h"

#include <functional>

namespace zefo {

class Gen2Controller;

// A data-logger recording as the logger writes it while a controller drives: its magic, version 1.0,
// six header bytes, the controller's identification and one live-data reply per record.
// `beforeRecord(i)` sets the engine up for record i; 100 ms of engine time pass between records.
Bytes LoggerRecordingImage(Gen2Controller& controller, int records, const std::function<void(int)>& beforeRecord);

} // namespace zefo
