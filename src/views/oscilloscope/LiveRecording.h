#pragma once

#include "OscilloscopeChannels.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"

#include <cstdint>
#include <variant>
#include <vector>

// Where a channel's raw value goes in the live recording: a vector of doubles, one of bytes, or
// nowhere (the time axis).
using RecordingVector = std::variant<std::monostate, std::vector<double>*, std::vector<std::uint8_t>*>;

RecordingVector RecordingVectorOf(TStrukturaPlikuOscyloskopu_ZefoOscV2_v14& recording, EKanal channel);
// Appends one raw value: unchanged to a double vector, as the channel byte to a byte vector.
void AppendRaw(const RecordingVector& target, double raw);
