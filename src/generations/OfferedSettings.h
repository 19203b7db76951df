#pragma once

// Which settings a controller lets the fitter set, told from its identity
// alone. A settings file records the identity of the controller that saved
// it. Loaded into a connected controller, the file changes a setting only
// where both controllers let the fitter set it; a setting either of them
// holds at a forced value, switches off, hides or lacks by its generation
// holds no choice of the fitter's, and keeps the connected controller's own
// value.

#include <bitset>
#include <cstddef>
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

// Each group of settings that some controller kinds do not offer. A
// feature belongs to the generation that brought it: no controller of an
// earlier generation offers it.
enum class EFeature : std::uint8_t {
    // From generation 11 on, on a board that emulates the lambda probe.
    LambdaEmulation,
    // The RPM correction map's first row holding corrections: where the map
    // is offered and the board does not keep the emulation's settings there.
    RpmCorrectionFirstRow,
    // The correction maps, each shown only on the hardware the brand gives
    // it to; from generation 4 on the RPM map has its address tables.
    RpmCorrectionMap,
    RpmCorrectionAxes,
    TemperatureCorrectionMap,
    PressureCorrectionMap,
    // The OBD adapter's adaptation and the settings later generations add
    // to it.
    ObdAdaptation,
    AdaptationThreshold,
    DemandedObdCorrections,
    ObdAdaptationConditions,
    ObdCorrectionReduction,
    // The VLM2 adaptation, and the settings generation 8 adds to it.
    Vlm2Adaptation,
    Vlm2Settings,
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
    // Held or hidden on every controller.
    OfferedNowhere,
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
// them: those the file's controller and the connected one do not both offer.
class KeptFeatures {
public:
    // Keeps nothing: without a controller a load follows the file.
    KeptFeatures() = default;
    KeptFeatures(const OfferedSettings& files, const OfferedSettings& connected);

    bool Keeps(EFeature feature) const { return kept_.test(static_cast<std::size_t>(feature)); }

private:
    std::bitset<kFeatureCount> kept_;
};

// The raw data of every setting of the kept features, as the definition
// holds them when taken; put back over what a load brought. A setting that
// also belongs to a feature both controllers offer (the RPM correction map's
// first row, corrections on one board and the emulation's settings on
// another) is the file's.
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
