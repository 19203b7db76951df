#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class TVirtualZefoCommPort;
class TZefo_v2;

namespace zefo {

// What every generation's definition is constructed with.
struct DefinitionArguments {
    // Empty for a definition without a link (placeholder, playback, decoder).
    std::shared_ptr<TVirtualZefoCommPort> port;
    QString languageFile;
    // The board-variant mark of the last identification; a generation with
    // such a variant hands it to its definition before the set-up.
    bool variantFlag = false;
};

using DefinitionConstructor = std::function<std::unique_ptr<TZefo_v2>(const DefinitionArguments&)>;

// The constructor of a definition class that needs nothing beyond the port
// and the language file.
template <typename Definition>
std::unique_ptr<TZefo_v2> ConstructDefinition(const DefinitionArguments& arguments)
{
    return std::make_unique<Definition>(arguments.port, arguments.languageFile);
}

// The table from generation number to the constructor of its definition.
// The program's own table is BuiltIn (one line per generation in
// BuiltInGenerations.cpp); nothing outside this folder names a generation
// number, it asks the table.
class GenerationRegistry {
public:
    static const GenerationRegistry& BuiltIn();

    // Throws std::logic_error for a number already in the table or an empty
    // constructor.
    void Add(std::uint32_t generation, DefinitionConstructor construct);

    // Takes the entry out (a test's table with a generation not served).
    void Remove(std::uint32_t generation) { constructors_.erase(generation); }
    bool Has(std::uint32_t generation) const { return constructors_.contains(generation); }
    // The new definition, not yet set up; null for a number without an entry.
    std::unique_ptr<TZefo_v2> Construct(std::uint32_t generation, const DefinitionArguments& arguments) const;
    // The lowest and the highest number in the table; both throw
    // std::logic_error for an empty table.
    std::uint32_t Oldest() const;
    std::uint32_t Newest() const;

private:
    std::map<std::uint32_t, DefinitionConstructor> constructors_;
};

} // namespace zefo
