#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace zefo {

class LoggerSimulator;

// One drive the simulated logger recorded: a simulated controller's live data
// from the ignition on, one record every 100 ms, and the records at which the
// driver set a marker.
struct SampleRecording {
    std::string fileName;
    int generation = 0;
    std::chrono::sys_seconds started;
    int records = 0;
    std::vector<int> markers;
};

// The recordings of two days, the last one long enough to scroll through.
const std::vector<SampleRecording>& SampleRecordings();

// Writes every sample recording into the logger's data folder and the
// INFO.LOG that names them: per recording its start, its markers and its
// stop, as the logger's clock stamped them.
void LayOutSampleRecordings(LoggerSimulator& logger);

} // namespace zefo
