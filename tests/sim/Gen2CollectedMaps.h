#pragma once

#include "EngineModel.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zefo {

// What one live-data frame carries of the collected maps: the first cell of
// its points, five values of each map from there (0.1 ms), and whether each
// map can be approximated. A first cell above 250 carries no points.
struct Gen2MapPoints {
    std::uint8_t start = 255;
    std::array<std::uint8_t, 5> petrol {};
    std::array<std::uint8_t, 5> gas {};
    bool petrolReady = false;
    bool gasReady = false;
};

// A learned injection time (0.1 ms) as a map cell holds it: never 0, which
// stands for no time learned.
std::uint8_t LearnedTenths(int time);

// The petrol and gas maps that a controller of generations 2 to 6 collects
// while the car runs: one cell per manifold pressure in kPa (0 to 255), each
// holding the injection time learned there in 0.1 ms, 0 while it has none.
// The petrol map learns while the engine runs on petrol, the gas map while
// it runs on gas; a cell takes the time the engine needs at the cell's
// pressure. The live data carry both maps five cells a frame, sweeping from
// cell 1 to cell 250 and round again: a sweep begins with a first cell
// below 5, which is what tells the program that new points came.
class Gen2CollectedMaps {
public:
    static constexpr std::size_t kCells = 256;
    static constexpr std::size_t kPoints = 5;
    static constexpr std::uint8_t kFirstCell = 1;
    static constexpr std::uint8_t kLastCell = 250;
    // Frames in one sweep.
    static constexpr std::size_t kSweep = (kLastCell - kFirstCell + 1) / kPoints;
    // From this many cells on a map can be approximated.
    static constexpr std::size_t kCellsToApproximate = 5;

    using Cells = std::array<std::uint8_t, kCells>;

    // The engine ran at `point` for a moment.
    void Learn(const EngineModel& engine, const WorkingPoint& point);
    void ClearPetrol() { petrol_.fill(0); }
    void ClearGas() { gas_.fill(0); }

    const Cells& Petrol() const { return petrol_; }
    const Cells& Gas() const { return gas_; }

    // The points the next live-data frame carries, and the sweep's move on
    // once it was sent.
    Gen2MapPoints Points() const;
    void MoveSweepOn();

private:
    static bool CanApproximate(const Cells& cells);

    Cells petrol_ {};
    Cells gas_ {};
    std::size_t nextStart_ = kFirstCell;
};

} // namespace zefo
