/*
 * Builds simulated controllers by generation number from a fixed table of makers. MakeController
 * looks up the maker and, when hardware is requested, derives an identity from it and any cylinder
 * variant. That identity's board selects the generation-11 variant. The identity and the
 * engine-stopped option are then applied to the new controller. Unknown generations yield nullptr.
 */
#include "ControllerFactory.h"

#include "Gen2Controller.h"
#include "Gen3Controller.h"
#include "Gen4Controller.h"
#include "Gen56Controller.h"
#include "Gen7Controller.h"
#include "Gen8Controller.h"
#include "Gen9Controller.h"
#include "Gen11Controller.h"

#include <functional>
#include <map>
#include <optional>

namespace zefo {

namespace {

// `variantBoard`: the identity the controller plays has the board version
// that marks the generation-11 variant.
using Maker = std::function<std::unique_ptr<Gen2Controller>(std::uint32_t seed, bool variantBoard)>;

template <typename Device>
Maker MakerOf()
{
    // Ignores variantBoard; only the generation-11 maker uses it.
    return [](std::uint32_t seed, bool) { return std::make_unique<Device>(seed); };
}

// Board 2 marks the generation-11 variant: its image and settings write lack
// the petrol addition, and the program reads them one byte shorter.
Maker Gen11Maker()
{
    return [](std::uint32_t seed, bool variantBoard) { return std::make_unique<Gen11Controller>(seed, variantBoard); };
}

constexpr std::uint8_t kGeneration11VariantBoard = 2;

const std::map<int, Maker>& Makers()
{
    // Built once on first use. std::map keeps the keys sorted, so KnownGenerations lists 2 through
    // 11 in ascending order.
    static const std::map<int, Maker> makers = {
        {2, MakerOf<Gen2Controller>()},
        {3, MakerOf<Gen3Controller>()},
        {4, MakerOf<Gen4Controller>()},
        {5, MakerOf<Gen5Controller>()},
        {6, MakerOf<Gen6Controller>()},
        {7, MakerOf<Gen7Controller>()},
        {8, MakerOf<Gen8Controller>()},
        {9, MakerOf<Gen9Controller>()},
        {10, MakerOf<Gen10Controller>()},
        {11, Gen11Maker()},
    };
    return makers;
}

} // namespace

std::vector<int> KnownGenerations()
{
    std::vector<int> generations;
    for (const auto& entry : Makers())
        generations.push_back(entry.first);
    return generations;
}

std::unique_ptr<SimulatedController> MakeController(int generation, std::uint32_t seed)
{
    return MakeController(generation, seed, ControllerOptions {});
}

std::unique_ptr<SimulatedController> MakeController(int generation, std::uint32_t seed,
                                                    const ControllerOptions& options)
{
    const auto found = Makers().find(generation);
    if (found == Makers().end())
        return nullptr;
    // Without options.hardware there is no identity: SetIdentity is not called and cylinderVariant
    // is ignored.
    std::optional<ControllerIdentity> identity =
        options.hardware ? std::optional(IdentityOf(generation, *options.hardware)) : std::nullopt;
    if (identity && options.cylinderVariant)
        identity->cylinderVariant = *options.cylinderVariant;
    std::unique_ptr<Gen2Controller> controller =
        found->second(seed, identity && identity->board == kGeneration11VariantBoard);
    if (identity)
        controller->SetIdentity(*identity);
    // Applied after the identity, so a stopped engine reports 0 rpm.
    if (options.engineStopped)
        controller->SetRpm(0);
    return controller;
}

} // namespace zefo
