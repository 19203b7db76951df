#pragma once

#include "Zefo_v8.h"

class TKontrolerZefo_v9;

// The definition of controller generation 9: generation 8 with four more
// injector types (codes 31 to 34), the availability bits of injector
// characteristics 40 to 63 (the reply of 0xF0 0x76 0x00 grows to 8 bytes)
// and the request of the highest injector-type code the controller knows
// (0xF0 0x7D 0x00). Image, live data and settings write stay generation 8's.
class TZefo_v9 : public TZefo_v8 {
public:
    static constexpr int kGeneration = 9;

    TZefo_v9(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile);

    void CreateParameters() override;
    void Initialize(zefo::DefinitionFactory* recogniser) override;

    // Then the bits of injector-type codes 40 to 63; a reply of fewer than 8
    // bytes is not decoded at all.
    void OnAvailableCurvesReply() override;
    virtual void OnMaxInjectorIndexReply();

    TKontrolerZefo_v9* GetKontrolerV9() const;

protected:
    std::unique_ptr<TKontrolerZefo_v2> MakeKontroler() override;

    zefo::PacketRows PacketRows() const override;
    void ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const override;
};
