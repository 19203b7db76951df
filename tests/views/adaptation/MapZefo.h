#pragma once

#include "StubZefo.h"
#include "VZParMapa3D.h"

#include <cstdint>

// The stub controller with both adaptation settings on, an open port and a
// petrol map of its own.
class MapZefo : public StubZefo {
public:
    static constexpr unsigned kPetrolMap = 1220;

    MapZefo()
    {
        Add(1232, 1.0);
        Add(813, 1.0);
        portOpen = true;
    }
    bool GetParamHandler(unsigned number, TAVirtualZefoParamHandler*& handler) override
    {
        if (number == kPetrolMap) {
            handler = &map;
            return true;
        }
        return StubZefo::GetParamHandler(number, handler);
    }
    void SetFlags(bool approximationAllowed, bool collected)
    {
        map.SetApproximationFlag(approximationAllowed ? 1 : 0, 1);
        map.SetStatusFlag(collected ? 1 : 0, 1);
    }
    void SendBlocks(int count)
    {
        for (int i = 0; i < count; ++i)
            map.SetBlockNumber(static_cast<std::uint8_t>(i));
    }

    TVZPar_template3DMap map{4, 8, 8};
};
