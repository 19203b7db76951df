/*
 * Builds the program's table from generation number to definition constructor, for generations 2
 * to 11, once per process.
 */
#include "GenerationRegistry.h"
#include "Zefo_v2.h"
#include "Zefo_v3.h"
#include "Zefo_v4.h"
#include "Zefo_v5.h"
#include "Zefo_v6.h"
#include "Zefo_v7.h"
#include "Zefo_v8.h"
#include "Zefo_v9.h"
#include "Zefo_v10.h"
#include "Zefo_v11.h"

namespace zefo {

const GenerationRegistry& GenerationRegistry::BuiltIn()
{
    // A function-local static is built on the first call only, and C++ makes that first
    // initialisation thread-safe, so every caller shares one table.
    static const GenerationRegistry registry = [] {
        GenerationRegistry table;
        // One line per generation this program serves.
        table.Add(2, ConstructDefinition<TZefo_v2>);
        table.Add(3, ConstructDefinition<TZefo_v3>);
        table.Add(4, ConstructDefinition<TZefo_v4>);
        table.Add(5, ConstructDefinition<TZefo_v5>);
        table.Add(6, ConstructDefinition<TZefo_v6>);
        table.Add(7, ConstructDefinition<TZefo_v7>);
        table.Add(8, ConstructDefinition<TZefo_v8>);
        table.Add(9, ConstructDefinition<TZefo_v9>);
        table.Add(10, ConstructDefinition<TZefo_v10>);
        // Generation 11 cannot use ConstructDefinition, because its definition takes the variant
        // flag from the arguments right after construction.
        table.Add(11, [](const DefinitionArguments& a) {
            auto zefo = std::make_unique<TZefo_v11>(a.port, a.languageFile);
            zefo->SetVariantFlag(a.variantFlag); // decides the image and the settings write
            return zefo;
        });
        return table;
    }();
    return registry;
}

} // namespace zefo
