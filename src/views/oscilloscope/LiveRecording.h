#pragma once

#include "OscilloscopeChannels.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"

#include <cstdint>
#include <variant>
#include <vector>

// A channel of the live recording that holds the channel byte of each raw value.
struct ByteChannel {
    zefo::recordings::ChannelSamples* samples;
};

// Where a channel's raw value goes in the live recording: a channel of values, a byte channel,
// or nowhere (the time axis).
using RecordingVector = std::variant<std::monostate, zefo::recordings::ChannelSamples*, ByteChannel>;

RecordingVector RecordingVectorOf(TStrukturaPlikuOscyloskopu_ZefoOscV2_v14& recording, EKanal channel);
// Appends one raw value: unchanged to a channel of values, as the channel byte to a byte channel.
void AppendRaw(const RecordingVector& target, double raw);
