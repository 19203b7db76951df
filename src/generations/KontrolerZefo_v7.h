#pragma once

#include "KontrolerZefo_v6.h"

// The application-side controller of generation 7: generation 6's rules and
// the generation-7 parameters offered by the firmware version, the hardware
// type and the brand's features.
class TKontrolerZefo_v7 : public TKontrolerZefo_v6 {
public:
    void UpdateVersionDependentParameters() override;

    // The generation-7 block of the settings file, behind generation 4's.
    void WriteParameterBlocks(TSerializacjaDanych& stream) override;
    void ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                             const TInfoOFirmware& fileFirmware) override;
    bool PassOverParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation) override;

private:
    // Limits of a one-byte or per-cell parameter, when it has them.
    void SetLimitsOf(unsigned number, double minimum, double maximum) const;
    // A one-bit parameter held at 0, or left free.
    void HoldAtZero(unsigned number, bool hold) const;
};
