#pragma once

#include "ImprovedVCLTimer.h"
#include "KontrolerZefo_v6.h"

#include <array>
#include <cstdint>
#include <vector>

class TVZPar_template3DMap;

// The application-side controller of generation 7: generation 6's rules and
// the generation-7 parameters offered by the firmware version, the hardware
// type and the brand's features.
class TKontrolerZefo_v7 : public TKontrolerZefo_v6 {
public:
    TKontrolerZefo_v7();

    void Attach(TZefo_v2* definition, zefo::DefinitionFactory* recogniser) override;
    void Process() override;
    bool IsChangedByProcess(unsigned number) const override;
    void UpdateVersionDependentParameters() override;
    // The generation-4 adaptation or the 3D adaptation.
    bool IsAdaptationEnabled() override;
    bool HasAdaptationStateChanged() override;
    // A user's change of the turbo setting empties both 3D maps on the
    // controller.
    void OnTurboSettingChanged();
    void OnInjectorTypeChanged() override;
    void SetDefaults() override;
    // The RPM correction map and the lock map of the 3D adaptation.
    void ClearRpmCorrectionMap() override;
    virtual void ResetEmergencyStartCount();

    // The petrol 3D map's cell the engine runs in now.
    virtual void GetWorkingPoint(std::int32_t& column, std::int32_t& row);
    virtual bool HasWorkingPointChanged();
    // Then the deviation of the petrol injection time from the petrol 3D
    // map's learnt time, valid only on gas in a filled cell.
    void OnParametersChangedRecalculate() override;

    // Every five seconds while the link is up and no update or settings write
    // runs: the RPM correction map (with the 3D adaptation on) and the
    // adaptation limits, in turn.
    virtual void PollAdaptationData();
    // True when the request was sent.
    virtual bool RequestRpmCorrectionMap();
    virtual bool RequestAdaptationLimits();
    // The start count, both 3D maps and the adaptation limits.
    virtual void RequestGeneration7Blocks();
    virtual void OnAdaptation3DSwitched();
    // Behind the settings write, both 3D maps; the settings count as written
    // once the petrol map is.
    void AfterParametersLoaded() override;
    void OnSettingsWritten() override;
    // The program's own copy of a map is emptied as its clear goes out.
    void OnPetrolMapClearSent();
    void OnGasMapClearSent();

    // Fired when the 3D adaptation is switched on.
    TVirtualZefoEvent Adaptation3DSwitchedEvent;

    // The generation-7 block of the settings file, behind generation 4's.
    void WriteParameterBlocks(TSerializacjaDanych& stream) override;
    void ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                             const TInfoOFirmware& fileFirmware) override;
    bool PassOverParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation) override;

    // The collected 2D maps from the 3D maps (map 1 petrol, map 2 gas):
    // points X are injection times, points Y mean manifold pressures.
    void UpdateCollectedMaps() override;
    bool IsMap1Collected() const override { return mapCollected_[0]; }
    bool IsMap2Collected() const override { return mapCollected_[1]; }
    // Entry j of both lists belongs to injection time j x 0.1 ms: the time and
    // the mean pressure of the filled cells holding it, or 0.0 and 0.0.
    // True when five or more injection times have cells.
    static bool CollectMapPoints(const TVZPar_template3DMap& map, std::vector<double>& times,
                                 std::vector<double>& pressures);

protected:
    // Sends the definition's packet of these request bytes; false when it has none.
    bool SendIfPresent(const std::vector<std::uint8_t>& request) const;
    bool IsAdaptation3DOn() const;
    // The step of the adaptation poll that runs next.
    int& AdaptationPollStep() { return adaptationPollStep_; }
    // Limits of a one-byte or per-cell parameter, when it has them.
    void SetLimitsOf(unsigned number, double minimum, double maximum) const;
    // A one-bit parameter held at 0, or left free.
    void HoldAtZero(unsigned number, bool hold) const;

private:
    void FollowTurboSetting(TZefo_v2& definition);
    // On a change of the lowest speed on gas: the OBD adaptation threshold's
    // minimum follows it, rounded up to hundreds, and holds the threshold.
    static void KeepObdAdaptationAboveGasRpm(TZefo_v2& definition);
    // The 3D adaptation yields to the generation-4 adaptation.
    static void KeepOneAdaptationOn(TZefo_v2& definition);

    void ReadGeneration7Block(TSerializacjaDanych& stream);
    void HookGeneration7Requests(TZefo_v2& definition);
    void ReadRpmCorrectionsWhenAdaptation3DSwitchedOn(TZefo_v2& definition);
    void ClearMap(unsigned number) const;

    std::array<bool, 2> mapCollected_{};
    TImprovedVCLTimer adaptationPollTimer_;
    int adaptationPollStep_ = 0;
    // The turbo setting the maps' pressure axis was last set for.
    double turboValue_ = 0.0;
};
