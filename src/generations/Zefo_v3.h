#pragma once

#include "Zefo_v2.h"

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
};
