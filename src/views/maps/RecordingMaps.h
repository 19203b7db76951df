#pragma once

#include <vector>

class TStrukturaPlikuOscyloskopu;

namespace zefo::maps {

class TCollectedMapCurve;

// The four map lists a recording carries in its header (petrol times, petrol
// pressures, gas times, gas pressures), or all null for a recording without
// map tables (older "Z417Osc" versions, data-logger recordings).
struct TRecordingMapLists {
    std::vector<double>* petrolTimes = nullptr;
    std::vector<double>* petrolPressures = nullptr;
    std::vector<double>* gasTimes = nullptr;
    std::vector<double>* gasPressures = nullptr;

    bool Present() const { return petrolTimes != nullptr; }
};

TRecordingMapLists MapListsOf(TStrukturaPlikuOscyloskopu& recording);

// The chart's collected maps into a recording about to be saved; false, with
// nothing copied, when the recording holds no map tables.
bool CopyMapsToRecording(const TCollectedMapCurve& petrol, const TCollectedMapCurve& gas,
                         TStrukturaPlikuOscyloskopu& recording);
// The maps of an opened recording into the chart's lists; false, leaving the
// lists as they were, when the recording holds no map tables.
bool CopyMapsFromRecording(TStrukturaPlikuOscyloskopu& recording, TCollectedMapCurve& petrol,
                           TCollectedMapCurve& gas);

} // namespace zefo::maps
