/*
 * Keeps the petrol and gas maps that Learn fills from engine working points, one cell per clamped
 * pressure, and hands out five cells for each live-data frame: Points reads them from the sweep
 * position, and MoveSweepOn moves that position on once the frame is sent.
 */
#include "Gen2CollectedMaps.h"

#include <algorithm>

namespace zefo {

std::uint8_t LearnedTenths(int time) { return static_cast<std::uint8_t>(std::clamp(time, 1, 255)); }

void Gen2CollectedMaps::Learn(const EngineModel& engine, const WorkingPoint& point)
{
    const int pressure = std::clamp(point.manifoldPressure, 0, static_cast<int>(kCells) - 1);
    Cells& cells = point.onGas ? gas_ : petrol_;
    cells[static_cast<std::size_t>(pressure)] = LearnedTenths(engine.TimeAt(pressure, point.onGas));
}

bool Gen2CollectedMaps::CanApproximate(const Cells& cells)
{
    return static_cast<std::size_t>(std::count_if(cells.begin(), cells.end(), [](std::uint8_t time) {
               return time != 0;
           })) >= kCellsToApproximate;
}

Gen2MapPoints Gen2CollectedMaps::Points() const
{
    Gen2MapPoints points;
    const std::size_t start = nextStart_;
    points.start = static_cast<std::uint8_t>(start);
    std::copy_n(petrol_.begin() + static_cast<std::ptrdiff_t>(start), kPoints, points.petrol.begin());
    std::copy_n(gas_.begin() + static_cast<std::ptrdiff_t>(start), kPoints, points.gas.begin());
    points.petrolReady = CanApproximate(petrol_);
    points.gasReady = CanApproximate(gas_);
    return points;
}

void Gen2CollectedMaps::MoveSweepOn()
{
    // From 246, 246 + 5 = 251 passes 250, so the next frame starts at cell 1 again; the starts run
    // 1, 6, …, 246, and each sweep ends with cells 246 to 250.
    nextStart_ = nextStart_ + kPoints > kLastCell ? kFirstCell : nextStart_ + kPoints;
}

} // namespace zefo
