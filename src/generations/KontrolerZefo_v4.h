#pragma once

#include "KontrolerZefo_v3.h"

#include <vector>

class TZefo_v4;

// The application-side controller of generation 4: generation 3's rules and
// the controller's OBD functions: the OBD and adaptation parameters offered
// by the brand's features, the address tables of the correction map behind
// the axes the views edit, the generation-4 defaults and presets, the rules
// run on every tick, the generation-4 blocks of the settings file, and the
// OBD adapter's update mode and firmware upload.
class TKontrolerZefo_v4 : public TKontrolerZefo_v3 {
public:
    TKontrolerZefo_v4();
    ~TKontrolerZefo_v4() override;

    void Attach(TZefo_v2* definition, zefo::DefinitionFactory* recogniser) override;
    void Process() override;

    void OnGasLevelSensorKindChanged() override;
    void UpdateVersionDependentParameters() override;
    // A failed OBD-adapter request never ends the link.
    void OnTransmissionFailed() override;
    void OnInjectorTypeChanged() override;
    void SetDefaults() override;
    bool IsHardwareType6Or7() override;
    bool IsAdaptationEnabled() override;
    bool HasAdaptationStateChanged() override;

    void WriteParameterBlocks(TSerializacjaDanych& stream) override;
    void ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                             const TInfoOFirmware& fileFirmware) override;
    bool PassOverParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation) override;

    virtual void UpdateHalfSequenceEnleanment();
    // The correction map's axes: 26 injection times in ms, 13 engine speeds
    // in rpm. Setting an axis of fewer points throws std::out_of_range
    // ("vector") and leaves the table as it was.
    virtual void SetInjectionTimeAxisTable(std::vector<double> axis);
    virtual std::vector<double> GetInjectionTimeAxis();
    virtual void SetRpmAxisTable(std::vector<double> axis);
    virtual std::vector<double> GetRpmAxis();

protected:
    TZefo_v4* GetDefinitionV4() const { return definitionV4_; }

private:
    // The rules Process runs on every tick, in order.
    void KeepFirstInjectionTimeEntryZero();
    void KeepAdaptationOffUncalibrated();
    // Run when a trim is written locally.
    void CombineLocallySetTrims();

    TZefo_v4* definitionV4_ = nullptr;
};
