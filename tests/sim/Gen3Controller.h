#pragma once

#include "Gen2Controller.h"

namespace zefo {

// A generation-3 controller: the generation-2 device (1021-byte settings
// image, 68-byte live data, the same packet set) with its own identification,
// firmware 3.1 (Gen3Tables).
class Gen3Controller : public Gen2Controller {
public:
    // On a pseudo-terminal of its own.
    explicit Gen3Controller(std::uint32_t seed = 1);
    // On the given simulator, which must outlive this object.
    explicit Gen3Controller(ControllerSimulator& simulator, std::uint32_t seed = 1);
};

} // namespace zefo
