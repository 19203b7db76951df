/*
 * Keeps the generation table in a map ordered by number. It rejects empty or repeated entries when
 * they are added, and it answers lookups and the lowest and highest numbers.
 */
#include "GenerationRegistry.h"

#include "Zefo_v2.h"

#include <stdexcept>
#include <string>

namespace zefo {

void GenerationRegistry::Add(std::uint32_t generation, DefinitionConstructor construct)
{
    if (!construct)
        throw std::logic_error("generation registry: generation " + std::to_string(generation)
                               + " without a constructor");
    // emplace leaves an existing entry in place and reports false, which turns a second Add of one
    // number into an error instead of an overwrite.
    if (!constructors_.emplace(generation, std::move(construct)).second)
        throw std::logic_error("generation registry: generation " + std::to_string(generation)
                               + " registered twice");
}

std::unique_ptr<TZefo_v2> GenerationRegistry::Construct(std::uint32_t generation,
                                                        const DefinitionArguments& arguments) const
{
    const auto found = constructors_.find(generation);
    return found == constructors_.end() ? nullptr : found->second(arguments);
}

std::uint32_t GenerationRegistry::Oldest() const
{
    if (constructors_.empty())
        throw std::logic_error("generation registry: no generation registered");
    // The map is ordered by number, so its first key is the lowest: with 2 to 11 registered,
    // Oldest is 2 and Newest is 11.
    return constructors_.begin()->first;
}

std::uint32_t GenerationRegistry::Newest() const
{
    if (constructors_.empty())
        throw std::logic_error("generation registry: no generation registered");
    return constructors_.rbegin()->first;
}

} // namespace zefo
