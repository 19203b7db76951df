#pragma once

// Port-less definitions of every generation the program serves, each built
// once per fuzzing process and picked by one input byte.

#include "FuzzDefinition.h"
#include "GenerationRegistry.h"
#include "Zefo_v2.h"

#include <cstdint>
#include <map>
#include <memory>

namespace fuzz {

inline std::uint32_t GenerationFrom(std::uint8_t byte)
{
    const zefo::GenerationRegistry& registry = zefo::GenerationRegistry::BuiltIn();
    return registry.Oldest() + byte % (registry.Newest() - registry.Oldest() + 1);
}

inline TZefo_v2& DefinitionOf(std::uint32_t generation)
{
    static std::map<std::uint32_t, std::unique_ptr<TZefo_v2>> definitions;
    std::unique_ptr<TZefo_v2>& definition = definitions[generation];
    if (!definition) {
        RequireApplication();
        definition = zefo::GenerationRegistry::BuiltIn().Construct(generation, {});
        Check(definition != nullptr);
        definition->Setup(nullptr);
    }
    return *definition;
}

// Builds every definition up front: building one takes longer than an
// input's time limit may allow.
inline void BuildAllDefinitions()
{
    const zefo::GenerationRegistry& registry = zefo::GenerationRegistry::BuiltIn();
    for (std::uint32_t generation = registry.Oldest(); generation <= registry.Newest(); ++generation)
        DefinitionOf(generation);
}

} // namespace fuzz
