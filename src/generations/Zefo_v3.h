#pragma once

#include "Zefo_v2.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

// The definition of controller generation 3: generation 2 with its own
// version number and two more gas-injector types.
class TZefo_v3 : public TZefo_v2 {
public:
    static constexpr int kGeneration = 3;

    TZefo_v3(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile);

    void CreateParameters() override;
    void Initialize(zefo::DefinitionFactory* recogniser) override;

protected:
    // Puts the generation number into the version parameter.
    void SetGenerationNumber(int generation);
    // Adds codes to the code table of an enumeration parameter, then the
    // names of their values, shown as they are.
    template <typename Enumeration>
    void AddLiteralCodes(unsigned number, std::initializer_list<zefo::CodedName> entries);
};

template <typename Enumeration>
void TZefo_v3::AddLiteralCodes(unsigned number, std::initializer_list<zefo::CodedName> entries)
{
    Enumeration* const enumeration = FindParameter<Enumeration>(number);
    if (!enumeration)
        throw std::logic_error("TZefo_v3: no enumeration " + std::to_string(number));
    for (const zefo::CodedName& entry : entries)
        enumeration->AddValue(entry.code, entry.value);
    for (const zefo::CodedName& entry : entries)
        enumeration->AddValueName(entry.value, QString::fromUtf8(entry.name));
}
