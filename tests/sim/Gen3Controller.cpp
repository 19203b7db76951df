/*
 * Both constructors build the generation-2 device on the generation-3 tables; the null simulator
 * selects the controller's own pseudo-terminal.
 */
#include "Gen3Controller.h"

namespace zefo {

Gen3Controller::Gen3Controller(std::uint32_t seed)
    : Gen2Controller(Gen3Tables(), nullptr, seed)
{
}

Gen3Controller::Gen3Controller(ControllerSimulator& simulator, std::uint32_t seed)
    : Gen2Controller(Gen3Tables(), &simulator, seed)
{
}

} // namespace zefo
