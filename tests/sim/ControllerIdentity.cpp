#include "ControllerIdentity.h"

namespace zefo {

namespace {

// Model bytes: 3 is a "Nolar Velmor", 7 the model with the OBD adapter; the
// controller-type byte 0 marks the brand's own models.
constexpr std::uint8_t kVelmorModel = 3;
constexpr std::uint8_t kObdAdapterModel = 7;
constexpr std::uint8_t kBrandType = 0;
constexpr std::uint8_t kFourCylinders = 4;
constexpr std::uint8_t kBoard = 4;
// Generation 11 emulates a lambda probe only on board 2.
constexpr int kLambdaEmulationGeneration = 11;
constexpr std::uint8_t kLambdaEmulationBoard = 2;

} // namespace

ControllerIdentity IdentityOf(int generation, SimulatedHardware hardware)
{
    ControllerIdentity identity;
    identity.model = hardware == SimulatedHardware::ObdAdapter ? kObdAdapterModel : kVelmorModel;
    identity.type = kBrandType;
    identity.board = generation >= kLambdaEmulationGeneration ? kLambdaEmulationBoard : kBoard;
    identity.cylinderVariant = kFourCylinders;
    return identity;
}

} // namespace zefo
