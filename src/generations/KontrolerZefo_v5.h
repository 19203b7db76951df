#pragma once

#include "KontrolerZefo_v4.h"

#include <span>
#include <vector>

// The application-side controller of generation 5: generation 4's rules, the
// adaptation threshold 730 (or its stand-in 731 on firmware 5.4 and later)
// and the open-loop flag 686 offered on OBD-capable hardware, the presets of
// the injector types and gas-level sensor kinds generation 5 adds, the
// threshold's default and its item of the settings file.
class TKontrolerZefo_v5 : public TKontrolerZefo_v4 {
public:
    // The four LED thresholds 150 to 153 of a gas-level sensor kind.
    struct TLedPreset {
        double kind;
        double thresholds[4];
    };
    // One byte of the settings file: raw byte 0 of a parameter, or its raw
    // bit 0 as 0 or 1 (read back from bit 0 of the byte).
    struct TFileItem {
        unsigned number;
        bool bit = false;
    };
    // The items a generation adds, behind the earlier generations' blocks; a
    // file carries them when its generation number is at least `generation`.
    struct TFileItemGroup {
        std::uint8_t generation;
        std::span<const TFileItem> items;
    };

    void OnGasLevelSensorKindChanged() override;
    void UpdateVersionDependentParameters() override;
    void OnInjectorTypeChanged() override;
    void SetDefaults() override;

    void WriteParameterBlocks(TSerializacjaDanych& stream) override;
    void ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                             const TInfoOFirmware& fileFirmware) override;
    bool PassOverParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation) override;

protected:
    // The LED thresholds of the gas-level sensor kind now set.
    void ApplyLedPreset(std::span<const TLedPreset> presets);

    // The item groups of generation 5 and later, in file order; a later
    // generation appends its own to its parent's.
    virtual std::vector<TFileItemGroup> FileItemGroups() const;

    // The top of the adaptation threshold on OBD-capable hardware.
    virtual double AdaptationThresholdMaximum() const { return 15.0; }
};
