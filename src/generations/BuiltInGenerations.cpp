#include "GenerationRegistry.h"
#include "Zefo_v2.h"

namespace zefo {

const GenerationRegistry& GenerationRegistry::BuiltIn()
{
    static const GenerationRegistry registry = [] {
        GenerationRegistry table;
        // One line per generation this program serves.
        table.Add(2, ConstructDefinition<TZefo_v2>);
        return table;
    }();
    return registry;
}

} // namespace zefo
