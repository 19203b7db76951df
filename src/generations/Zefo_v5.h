#pragma once

#include "Zefo_v4.h"

#include <memory>

// The definition of controller generation 5: generation 4 with an adjustable
// threshold for switching on the adaptation (730, written by 0xF0 0x55, and
// its stand-in 731 that always reads 0), the OBD open-loop flag of the live
// data (686), two more injector types, one more reducer-temperature sensor
// kind and two more gas-level sensor kinds. The settings image (1347 bytes)
// and the settings write carry the threshold after the generation-4
// settings.
class TZefo_v5 : public TZefo_v4 {
public:
    static constexpr int kGeneration = 5;

    TZefo_v5(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile);

    void CreateParameters() override;
    void Initialize(zefo::DefinitionFactory* recogniser) override;

protected:
    std::unique_ptr<TKontrolerZefo_v2> MakeKontroler() override;
    // The generation-5 tables on top of generation 4's.
    zefo::layout::Items SettingsBlock() const override;
    zefo::PacketRows PacketRows() const override;
    zefo::layout::DecodeRows LiveDataRows() const override;
    void ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const override;
};
