#include "KontrolerZefo_v7.h"

#include "GenerationNumbers.h"
#include "VZParMapa3D.h"
#include "Zefo_v2.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

// The two collected 2D maps the map views show, built from the 3D maps: for
// each injection time of 0.1 ms steps, the mean manifold pressure of the
// filled cells that hold it.

namespace {

using zefo::gen::kPetrolMap3D;
using zefo::gen::kGasMap3D;
constexpr double kTimeStep = 0.1;
// A map counts as collected with points at this many injection times.
constexpr int kEnoughTimes = 5;

} // namespace

bool TKontrolerZefo_v7::CollectMapPoints(const TVZPar_template3DMap& map, std::vector<double>& times,
                                         std::vector<double>& pressures)
{
    const std::size_t timeCount = std::min(times.size(), pressures.size());
    std::vector<std::vector<double>> buckets(timeCount);
    for (int cell = 0; cell < map.GetCellCount(); ++cell) {
        if (!map.IsCellFilled(cell) || timeCount == 0)
            continue;
        const long tenths = std::lround(map.GetCellValue(cell) / kTimeStep);
        buckets[static_cast<std::size_t>(std::clamp<long>(tenths, 0, static_cast<long>(timeCount) - 1))].push_back(
            map.GetX(static_cast<unsigned>(cell)));
    }
    std::fill(times.begin(), times.end(), 0.0);
    std::fill(pressures.begin(), pressures.end(), 0.0);
    int filled = 0;
    for (std::size_t tenths = 0; tenths < timeCount; ++tenths) {
        const std::vector<double>& bucket = buckets[tenths];
        if (bucket.empty())
            continue;
        times[tenths] = static_cast<double>(tenths) * kTimeStep;
        pressures[tenths] = std::accumulate(bucket.begin(), bucket.end(), 0.0) / static_cast<double>(bucket.size());
        ++filled;
    }
    return filled >= kEnoughTimes;
}

void TKontrolerZefo_v7::UpdateCollectedMaps()
{
    TZefo_v2* const definition = GetDefinition();
    if (!definition)
        return;
    const std::array<unsigned, 2> sources{kPetrolMap3D, kGasMap3D};
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const auto* const map = definition->FindParameter<TVZPar_template3DMap>(sources[i]);
        // Rebuilt once per pass over the map, when its first block comes.
        if (!map || !map->IsChanged() || map->GetBlockStart() != 0)
            continue;
        TCollectedMap& collected = GetCollectedMaps()[i];
        collected.newPoints = true;
        // The take operations hand out `values` as the first list, the
        // injection times, and `cells` as the second, the pressures.
        mapCollected_[i] = CollectMapPoints(*map, collected.values, collected.cells);
    }
}
