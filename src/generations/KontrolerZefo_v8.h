#pragma once

#include "HardwareFeatures.h"
#include "KontrolerZefo_v7.h"

#include <cstdint>

class TZefo_v8;

// The application-side controller of generation 8: generation 7's rules, the
// request of the gas injection-time limit laid out by firmware version, the
// generation-8 parameters offered by firmware and brand, the presets of the
// new injector types and gas-level sensor kind, the LED thresholds read on
// ignition, the limits of the reducer release pressure following the working
// pressure, the generation-8 reads after each settings image, the check of
// the petrol map before the 3D adaptation starts, which injector
// characteristics the controller holds, and the generation-8 block of the
// settings file.
class TKontrolerZefo_v8 : public TKontrolerZefo_v7 {
public:
    void Attach(TZefo_v2* definition, zefo::DefinitionFactory* recogniser) override;
    void Process() override;
    // Lays the request of the gas injection-time limit out for the firmware.
    void OnControllerIdentified() override;
    void UpdateVersionDependentParameters() override;
    void OnInjectorTypeChanged() override;
    void OnGasLevelSensorKindChanged() override;
    void SetDefaults() override;
    bool HasPressureCorrection() override;

    // In turn: the RPM correction map (with the 3D adaptation on), the
    // adaptation limits, the lock map (with the 3D adaptation on).
    void PollAdaptationData() override;
    void OnAdaptation3DSwitched() override;
    // Then the characteristics held, the lock map, the open-loop correction
    // map (with VLM2) and 0xF0 0x79 0x01.
    void RequestGeneration7Blocks() override;
    // Behind the 3D maps, the adaptation clear and (with VLM2) the open-loop
    // correction map; the settings count as written after the last of them.
    void AfterParametersLoaded() override;
    void OnSettingsWritten() override;

    // The generation-8 block of the settings file, behind generation 7's.
    void WriteParameterBlocks(TSerializacjaDanych& stream) override;
    void ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                             const TInfoOFirmware& fileFirmware) override;
    bool PassOverParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation) override;

    // From firmware 8.5 the option flags are read first: a petrol map marked
    // invalid is cleared on the user's consent, else the 3D adaptation is
    // switched off again.
    virtual void CheckAdaptationSupport();
    virtual void OnPetrolMapInvalidChecked();
    // Injector codes the list no longer holds are shown as their successors,
    // however they arrive (settings image, calibration reply, settings file).
    virtual void OnInjectorTypeSelected();
    virtual void RequestLedThresholds();
    // Whether the controller holds the characteristic of injector-type code `index`.
    virtual bool IsInjectorCurveAvailable(int index) const;

    // The LED-threshold read went out / ended (either way).
    TVirtualZefoEvent LedThresholdsRequestSentEvent;
    TVirtualZefoEvent LedThresholdsRequestDoneEvent;

protected:
    TZefo_v8* GetDefinitionV8() const;
    // The running firmware's version from its raw data, decoded now.
    int FirmwareMajor() const;
    int FirmwareMinor() const;
    bool IsFirmwareAtLeast(int major, int minor) const;
    bool IsFirmwareAtLeast(zefo::hw::FirmwareVersion wanted) const
    {
        return IsFirmwareAtLeast(wanted.major, wanted.minor);
    }
    // Raw bit `bit` of a bitmap parameter; false when it is missing.
    bool RawBitOf(unsigned number, int bit) const;

private:
    void OnLedThresholdsSent();
    void OnLedThresholdsDone();
    // On a change of the working pressure, from the controller or the user:
    // the release pressure's limits become 1.25 x the working pressure (at
    // least 1.6 and at most 2.5 bar) to 2.5 bar, and the release pressure is
    // written within them.
    void FollowWorkingPressure();
    void LayOutGasInjectionLimit();
    void ReadGeneration8Block(TSerializacjaDanych& stream);
    bool HasVlm2() const;
};
