#pragma once

#include "Zefo_v5.h"

#include <memory>

// The definition of controller generation 6: generation 5 with the
// lambda-probe emulation (switch 900 and threshold 901, written by
// 0xF0 0x58), the demanded resulting OBD correction of each bank (910, 911,
// written by 0xF0 0x59 and returned by the calibration-values request
// 0xF0 0x02), the accepted correction range of each bank (914 to 917, kept
// by the application side), the OBD flag of a missing open-loop state (687)
// and four more injector types. The settings image (1350 bytes) and the
// settings write carry 900 in bit 7 of the flags byte and 901, 910, 911
// after the threshold of generation 5.
class TZefo_v6 : public TZefo_v5 {
public:
    static constexpr int kGeneration = 6;

    TZefo_v6(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile);

    void CreateParameters() override;
    void Initialize(zefo::DefinitionFactory* recogniser) override;

    // Success of the calibration-values request: its two data bytes are the
    // raw bytes of 910 and 911.
    void OnDemandedCorrectionsReply();

protected:
    std::unique_ptr<TKontrolerZefo_v2> MakeKontroler() override;
    // The generation-6 tables on top of generation 5's.
    zefo::layout::Items SettingsBlock() const override;
    zefo::PacketRows PacketRows() const override;
    zefo::layout::DecodeRows LiveDataRows() const override;
    void ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const override;
};
