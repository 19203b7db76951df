#pragma once

#include "ControllerSimulator.h"

namespace linktest {

// The frame with the controller's checksum byte appended.
inline zefo::Bytes WithChecksum(zefo::Bytes frame)
{
    frame.push_back(zefo::ControllerSimulator::Checksum(frame, frame.size()));
    return frame;
}

} // namespace linktest
