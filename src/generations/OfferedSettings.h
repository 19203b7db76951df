#pragma once

// Which settings a controller lets the fitter set, told from its identity
// alone. A settings file records the identity of the controller that saved
// it; a setting that controller did not offer (held at a forced value,
// switched off or hidden by its generation, hardware, board or brand) holds
// only what that controller held, no choice of the fitter's. Loaded into a
// controller that does offer it, the setting keeps the connected
// controller's own value.

#include <bitset>
#include <cstdint>
#include <vector>

class TKontrolerMarkiZefo_v2;
class TZefo_v2;

namespace zefo::offer {

// What decides a controller's offer, as its identity records it.
struct TControllerKind {
    int generation = 0;
    // As TKontrolerZefo_v2::ClassifyFirmware tells it.
    std::uint8_t hardwareType = 0;
    // The boot loader's controller type and board version.
    double controllerType = 0.0;
    double board = 0.0;
    double firmwareMajor = 0.0;
    double firmwareMinor = 0.0;
};

// Each group of settings that some controller kinds do not offer.
enum class EFeature : std::uint8_t {
    LambdaEmulation,
    // The RPM correction map's first row, where an emulating board keeps the
    // emulation's settings instead.
    RpmCorrectionFirstRow,
    // The correction maps, each shown only on the hardware the brand gives
    // it to.
    RpmCorrectionMap,
    TemperatureCorrectionMap,
    PressureCorrectionMap,
    ObdAdaptation,
    AdaptationThreshold,
    Vlm2Adaptation,
    GasOnlyMode,
    EngineLoadLimit,
    AdditionalInjectionCutOff,
    HalfSequenceEnleanment,
    InjectorControlMode,
    InjectorHeater,
    PositiveLineInjectors,
    RpmSignalDetectionThreshold,
    StrongRpmSignal,
    LambdaProbeType,
    InjectorLimitationDuty,
    RenixInjectors,
    CamshaftPulses,
    WankelEngine,
    EmergencyStartAndPressureRelease,
    GasInjectionLimit,
    GasInjectionLimitThirdValue,
    ValveOffWhenPetrolQuiet,
    Count
};
inline constexpr std::size_t kFeatureCount = static_cast<std::size_t>(EFeature::Count);

class OfferedSettings {
public:
    // The offer of a controller of `kind`, with the brand's features that
    // `hooks` (the program's brand, any generation) give its hardware type.
    OfferedSettings(const TControllerKind& kind, const TKontrolerMarkiZefo_v2* hooks);

    bool Offers(EFeature feature) const { return offered_.test(static_cast<std::size_t>(feature)); }

private:
    std::bitset<kFeatureCount> offered_;
};

// The features a settings file leaves as the connected controller holds
// them: offered by the connected controller, not by the file's.
class KeptFeatures {
public:
    KeptFeatures() = default;
    KeptFeatures(const OfferedSettings& files, const OfferedSettings& connected);

    bool Keeps(EFeature feature) const { return kept_.test(static_cast<std::size_t>(feature)); }

private:
    std::bitset<kFeatureCount> kept_;
};

// The raw data of every setting of the kept features, as the definition
// holds them when taken; put back over what a load brought.
class ControllersOwnSettings {
public:
    ControllersOwnSettings(const TZefo_v2& definition, const KeptFeatures& kept);
    void PutBack(TZefo_v2& definition) const;

private:
    struct TSaved {
        unsigned number;
        unsigned firstByte;
        std::vector<std::uint8_t> bits;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<TSaved> saved_;
};

} // namespace zefo::offer
