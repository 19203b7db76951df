#pragma once

#include "KontrolerZefo_v5.h"

#include <utility>

// The application-side controller of generation 6: generation 5's rules, the
// accepted OBD correction range of each bank (914 to 917) kept around the
// bank's demanded correction by the adaptation threshold, the scale of the
// second lambda-probe voltage (1041), the lambda-probe emulation (900, 901)
// offered only where IsLambdaEmulationAvailable says so and otherwise held
// off, a threshold of at most 3, the presets of the injector types
// generation 6 adds, its defaults and its items of the settings file.
class TKontrolerZefo_v6 : public TKontrolerZefo_v5 {
public:
    void Process() override;
    bool IsChangedByProcess(unsigned number) const override;
    void OnGasLevelSensorKindChanged() override;
    void UpdateVersionDependentParameters() override;
    void OnInjectorTypeChanged() override;
    void SetDefaults() override;
    bool IsLambdaEmulationAvailable() override { return false; }

    // The lower and upper end of an accepted correction range: the demanded
    // correction and the threshold, each rounded to a whole percent (an
    // exact half to the even neighbour), minus and plus.
    static std::pair<double, double> AcceptedRange(double demandedCorrection, double threshold);

protected:
    double AdaptationThresholdMaximum() const override { return 3.0; }
    std::vector<TFileItemGroup> FileItemGroups() const override;

private:
    // The rules Process runs on every tick, in order.
    void UpdateAcceptedRanges();
    void UpdateSecondProbeScale();
    void OfferLambdaEmulation();
    void HoldLambdaEmulationOff();
};
