/*
 * Finds a recording's four map lists by testing which of the two recording types that carry map
 * tables it is. It copies the chart's collected petrol and gas curves into those lists or out of
 * them. Each direction checks for the lists first and leaves both sides untouched when they are
 * absent.
 */
#include "RecordingMaps.h"

#include "MapApproximation.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"
#include "StrukturaPlikuOscyloskopu_v1.h"

namespace zefo::maps {

namespace {

// Works on any recording type with the four named members; the pointers come back in the struct's
// field order.
template <class Recording>
TRecordingMapLists ListsOf(Recording& recording)
{
    return {&recording.PetrolMapX, &recording.PetrolMapY, &recording.GasMapX, &recording.GasMapY};
}

} // namespace

TRecordingMapLists MapListsOf(TStrukturaPlikuOscyloskopu& recording)
{
    // The newer type is tried first; a recording of neither type gets all-null lists.
    if (auto* current = dynamic_cast<TStrukturaPlikuOscyloskopu_ZefoOscV2_v2*>(&recording))
        return ListsOf(*current);
    if (auto* older = dynamic_cast<TStrukturaPlikuOscyloskopu_v1_13*>(&recording))
        return ListsOf(*older);
    return {};
}

bool CopyMapsToRecording(const TCollectedMapCurve& petrol, const TCollectedMapCurve& gas,
                         TStrukturaPlikuOscyloskopu& recording)
{
    const TRecordingMapLists lists = MapListsOf(recording);
    // Testing one pointer is enough, since ListsOf fills all four together.
    if (!lists.Present())
        return false;
    *lists.petrolTimes = petrol.times;
    *lists.petrolPressures = petrol.pressures;
    *lists.gasTimes = gas.times;
    *lists.gasPressures = gas.pressures;
    return true;
}

bool CopyMapsFromRecording(TStrukturaPlikuOscyloskopu& recording, TCollectedMapCurve& petrol,
                           TCollectedMapCurve& gas)
{
    const TRecordingMapLists lists = MapListsOf(recording);
    if (!lists.Present())
        return false;
    petrol.times = *lists.petrolTimes;
    petrol.pressures = *lists.petrolPressures;
    gas.times = *lists.gasTimes;
    gas.pressures = *lists.gasPressures;
    return true;
}

} // namespace zefo::maps
