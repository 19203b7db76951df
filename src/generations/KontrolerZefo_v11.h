#pragma once

#include "KontrolerZefo_v10.h"
#include "TimeCounter.h"

#include <cstdint>

class TZefo_v11;

// The application-side controller of generation 11: the error list kept in
// step with the controller (a read of errors and freeze frame whenever the
// controller asks, at most one a second), the lambda-probe emulation offered
// by brand, hardware and board, its settings carried in the settings write
// once known, the gas-only mode and the half-sequence enleanment by hardware
// and brand, the petrol time of the Mazda-type signal, the generation-11
// reads after each settings image, the LED presets of one more gas-level
// sensor and the generation-11 block of the settings file.
class TKontrolerZefo_v11 : public TKontrolerZefo_v10 {
public:
    static constexpr double kErrorSyncHoldOffSeconds = 1.0;

    TKontrolerZefo_v11();

    void Attach(TZefo_v2* definition, zefo::DefinitionFactory* recogniser) override;
    void Process() override;
    void OnControllerIdentified() override;
    void OnGasLevelSensorKindChanged() override;
    void UpdateVersionDependentParameters() override;
    void UpdateGeneralPetrolInjectionTime() override;
    bool IsLambdaEmulationAvailable() override;
    void UpdateHalfSequenceEnleanment() override;
    void RequestGeneration7Blocks() override;
    void AfterParametersLoaded() override;
    void SetDefaults() override;

    // The generation-11 block of the settings file (191 bytes), behind
    // generation 8's.
    void WriteParameterBlocks(TSerializacjaDanych& stream) override;
    void ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                             const TInfoOFirmware& fileFirmware) override;
    bool PassOverParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation) override;

    // A read of errors and freeze frame ended; the next waits a second.
    virtual void AcknowledgeErrorSync();
    bool IsErrorSyncPending() const { return errorSyncPending_; }
    // Whether the lambda emulation's settings are known to the program
    // (from a settings file that holds them, or set by the user), so that
    // writes may carry them.
    bool AreLambdaSettingsKnown() const { return lambdaSettingsKnown_; }

protected:
    TZefo_v11* GetDefinitionV11() const { return definitionV11_; }
    unsigned HalfSequenceEnleanmentNumber() const override;

private:
    void RequestErrorSyncIfDue();
    void OnLambdaSettingSet();
    // The settings write and the RPM correction map's own write carry the
    // lambda emulation's settings in the first row of the map while they are
    // offered and known, else that row.
    void LayOutLambdaSettingsInWrites();
    // Where the board emulates the probe, the first row of the RPM
    // correction map's place belongs to the emulation: no set of the map
    // changes it.
    void HoldLambdaSettingsRow();
    // Each answers whether the file carried the lambda emulation's settings.
    bool ReadGeneration11Block(TSerializacjaDanych& stream);
    bool ReadLambdaSettings(TSerializacjaDanych& stream);

    TZefo_v11* definitionV11_ = nullptr;
    TVirtualZefoTimeCounter errorSyncHoldOff_;
    bool errorSyncPending_ = false;
    bool lambdaSettingsKnown_ = false;
};
