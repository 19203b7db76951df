#pragma once

#include "ControllerIdentity.h"
#include "SimulatedController.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zefo {

// The generations MakeController builds, oldest first.
std::vector<int> KnownGenerations();

// A simulated controller of the generation on a pseudo-terminal of its own;
// nullptr for a generation this simulator does not know.
std::unique_ptr<SimulatedController> MakeController(int generation, std::uint32_t seed = 1);
// The same with the identity and engine the options ask for.
std::unique_ptr<SimulatedController> MakeController(int generation, std::uint32_t seed,
                                                    const ControllerOptions& options);

} // namespace zefo
