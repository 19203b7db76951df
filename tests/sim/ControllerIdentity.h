#pragma once

#include <cstdint>
#include <optional>

namespace zefo {

// Who a simulated controller says it is: the model, controller type, board
// version and cylinder variant that its running firmware and its boot loader
// report alike. The boot loader also reports the running firmware's version.
struct ControllerIdentity {
    std::uint8_t model = 0;
    std::uint8_t type = 0;
    std::uint8_t board = 0;
    std::uint8_t cylinderVariant = 0;
};

// Which of the brand's controllers a simulated generation plays.
enum class SimulatedHardware {
    // The brand's "Nolar Velmor" with four cylinders: every correction map,
    // the injector control mode and heater, the calibration option and, from
    // generation 7 on, the VLM2 adaptation.
    Velmor,
    // The model with the OBD adapter behind the controller (the brand has no
    // name for it): the OBD adaptation instead of the VLM2 one.
    ObdAdapter,
};

// The identity of a controller of the generation (2 to 11) as the hardware.
ControllerIdentity IdentityOf(int generation, SimulatedHardware hardware);

// How the tools start a simulated controller.
struct ControllerOptions {
    // nullopt: the identity of the generation's tables, which the brand
    // serves under no model name.
    std::optional<SimulatedHardware> hardware;
    // The cylinder variant the hardware reports instead of its own (four);
    // only with `hardware`.
    std::optional<std::uint8_t> cylinderVariant = std::nullopt;
    // The engine stands with the ignition on, as a firmware update needs.
    bool engineStopped = false;
};

} // namespace zefo
