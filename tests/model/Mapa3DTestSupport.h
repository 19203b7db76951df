#pragma once

#include "ModelTestSupport.h"
#include "VZParMapa3D.h"

#include <cstdint>
#include <memory>
#include <vector>

// The maps as the generation-7 definition builds them: 19 x 12 cells in blocks
// of 4, value step 0.1 in 0..25.5, x from 10 by 5, y from 500 by 500.
inline std::unique_ptr<TVZPar_template3DMap> MakeCollectedMap()
{
    auto map = std::make_unique<TVZPar_template3DMap>(4, 19, 12);
    map->SetValueOffset(0.0);
    map->SetValueStep(0.1);
    map->SetXStart(10.0);
    map->SetXStep(5.0);
    map->SetYStart(500.0);
    map->SetYStep(500.0);
    map->SetValueRange(0.0, 25.5);
    return map;
}

// A 257-byte raw image: 29 flag bytes (cell k in bit k mod 8 of byte k div 8),
// then one byte per cell.
struct MapImage {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(257, 0);

    void Set(int cell, std::uint8_t raw, bool collected = true)
    {
        bytes.at(29 + cell) = raw;
        const auto bit = static_cast<std::uint8_t>(1u << (cell % 8));
        bytes.at(cell / 8) = collected ? (bytes[cell / 8] | bit) : (bytes[cell / 8] & ~bit);
    }
    void SetAt(int column, int row, std::uint8_t raw, bool collected = true) { Set(column + row * 19, raw, collected); }
    void SendTo(TVZPar_template3DMap& map) const
    {
        for (unsigned i = 0; i < bytes.size(); ++i)
            map.SetRawByte(i, bytes[i]);
    }
};

// The controller allows approximation and has announced block 0 twice, so the
// next decode while block 0 is current fills the gaps.
inline void AllowApproximation(TVZPar_template3DMap& map)
{
    map.SetApproximationFlag(0x40, 0x40);
    map.SetBlockNumber(0);
    map.SetBlockNumber(0);
}
