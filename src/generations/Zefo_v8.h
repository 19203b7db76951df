#pragma once

#include "Zefo_v7.h"

#include <array>
#include <cstdint>
#include <memory>

class TKontrolerZefo_v8;

// The definition of controller generation 8: generation 7 with the VLM2
// open-loop state, lambda-probe voltage threshold, warm-up wait, auto stop
// and open-loop correction map, the pressure-correction map and its anchor
// points, the manifold pressure at calibration (also sent with the
// calibration write), the hot start, the OBD correction reduction, the
// gas-pressure sensor error, the bitmaps of the injector characteristics
// the controller holds, the gas injection-time limit and the LPG valve
// switched off while the petrol injectors are quiet. Requests 0x6F to 0x7C;
// the settings image is 1567 bytes and the settings write 1231; both
// settings-image reads send 0xF0 0x0C 0x01.
class TZefo_v8 : public TZefo_v7 {
public:
    static constexpr int kGeneration = 8;
    // The option flags, bit 7 first: the settings block's last byte and the
    // reply of 0xF0 0x7A 0x00.
    static constexpr std::array<unsigned, 8> kOptionFlags{0, 0, 0, 2205, 831, 2120, 1400, 825};

    TZefo_v8(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile);

    void CreateParameters() override;
    void Initialize(zefo::DefinitionFactory* recogniser) override;
    // Then the translated names of injector types 0 and 27.
    void SetLanguageFile(const QString& fileName) override;

    // Success handlers of the generation-8 reads; a reply shorter than the
    // packet's reply length is dropped.
    virtual void OnLambdaVoltageThresholdReply();
    virtual void OnAvailableCurvesReply();
    virtual void OnOpenLoopCorrectionMapReply();
    virtual void OnOptionFlagsReply();

    // The application-side controller as generation 8's; null before Initialize.
    TKontrolerZefo_v8* GetKontrolerV8() const;

protected:
    std::unique_ptr<TKontrolerZefo_v2> MakeKontroler() override;

    zefo::layout::Items SettingsBlock() const override;
    zefo::PacketRows PacketRows() const override;
    zefo::layout::DecodeRows LiveDataRows() const override;
    void ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const override;
    // In blocks 2, 6, 10, ... bit 7 is the adaptation assistant's switch and
    // the maps' flags are left as they are; blocks 3, 7, 11, ... carry no
    // flags; the others as generation 7.
    void DecodeMapBlockHeader(std::uint8_t header) override;

private:
    void ReworkInjectorTypes();
};
