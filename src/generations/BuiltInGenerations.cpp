#include "GenerationRegistry.h"
#include "Zefo_v2.h"
#include "Zefo_v3.h"
#include "Zefo_v4.h"

namespace zefo {

const GenerationRegistry& GenerationRegistry::BuiltIn()
{
    static const GenerationRegistry registry = [] {
        GenerationRegistry table;
        // One line per generation this program serves.
        table.Add(2, ConstructDefinition<TZefo_v2>);
        table.Add(3, ConstructDefinition<TZefo_v3>);
        table.Add(4, ConstructDefinition<TZefo_v4>);
        return table;
    }();
    return registry;
}

} // namespace zefo
