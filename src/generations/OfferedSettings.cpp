#include "OfferedSettings.h"

#include "GenerationNumbers.h"
#include "HardwareFeatures.h"
#include "KontrolerMarkiZefo.h"
#include "LambdaEmulationRow.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v2.h"

#include <algorithm>
#include <span>

namespace zefo::offer {

namespace {

// A setting a kept feature leaves alone: all its raw data, or its raw bytes
// from `firstByte` on, `byteCount` of them or (0) all the rest.
struct TKeptSetting {
    unsigned number;
    unsigned firstByte = 0;
    unsigned byteCount = 0;
    bool Whole() const { return firstByte == 0 && byteCount == 0; }
    bool operator==(const TKeptSetting&) const = default;
};

// The RPM correction map's first row, where an emulating board keeps the
// emulation's settings, and the rows above it.
constexpr auto kRowBytes = static_cast<unsigned>(lambda::kSettingsRowCells);
constexpr TKeptSetting kRpmCorrectionFirstRow{gen::kRpmCorrectionMap, 0, kRowBytes};
constexpr TKeptSetting kRpmCorrectionUpperRows{gen::kRpmCorrectionMap, kRowBytes};

// The emulation's own 26 settings (2400 on) are never taken from a file that
// does not offer the emulation; its reader asks KeptFeatures.
constexpr TKeptSetting kLambdaEmulation[] = {
    {gen::kLambdaEmulationOn}, {gen::kLambdaEmulationThreshold}, {gen::kLambdaEmulationMap}, kRpmCorrectionFirstRow};
constexpr TKeptSetting kFirstRow[] = {kRpmCorrectionFirstRow};
constexpr TKeptSetting kRpmCorrectionMap[] = {kRpmCorrectionUpperRows};
constexpr TKeptSetting kRpmCorrectionAxes[] = {{705}, {706}};
constexpr TKeptSetting kTemperatureCorrectionMap[] = {{1211}, {1215}};
constexpr TKeptSetting kPressureCorrectionMap[] = {{1216}, {1217}};
// The adaptation switch and the banks of the gas injectors are held without
// the adapter; the rest is hidden.
constexpr TKeptSetting kObdAdaptation[] = {{gen::kAdaptationOn}, {2011}, {2012}, {2013}, {2014},
                                           {2015},               {2016}, {2017}, {2018}};
constexpr TKeptSetting kAdaptationThreshold[] = {{gen::kAdaptationThreshold}};
// The demanded corrections of both banks and the accepted ranges the
// program works out from them.
constexpr TKeptSetting kDemandedObdCorrections[] = {{910}, {911}, {914}, {915}, {916}, {917}};
constexpr TKeptSetting kObdAdaptationConditions[] = {{1324}, {1336}, {1357}};
constexpr TKeptSetting kObdCorrectionReduction[] = {{2120}};
// The lock map, the 3D switch (held off without VLM2), the deviation that
// starts the adaptation, the adaptation assistant and the petrol and gas 3D
// maps the adaptation collects on this car. A file whose controller had no
// VLM2 carries maps that were never collected as such.
constexpr TKeptSetting kVlm2Adaptation[] = {{1230},          {gen::kAdaptation3D}, {1328}, {gen::kAdaptationAssistant},
                                            {gen::kPetrolMap3D}, {gen::kGasMap3D}};
// The probe's voltage threshold, the auto stop and the open-loop correction
// map the controller learns.
constexpr TKeptSetting kVlm2Settings[] = {{823}, {825}, {828}};
constexpr TKeptSetting kGasOnlyMode[] = {{gen::kGasOnly}};
constexpr TKeptSetting kEngineLoadLimit[] = {{710}};
constexpr TKeptSetting kAdditionalInjectionCutOff[] = {{700}};
// Generation 11 gives the setting a number of its own.
constexpr TKeptSetting kHalfSequenceEnleanment[] = {{gen::kHalfSequenceEnleanmentOfGeneration4},
                                                    {gen::kHalfSequenceEnleanment}};
constexpr TKeptSetting kInjectorControlMode[] = {{223}};
constexpr TKeptSetting kInjectorHeater[] = {{224}};
constexpr TKeptSetting kPositiveLineInjectors[] = {{177}};
constexpr TKeptSetting kRpmSignalDetectionThreshold[] = {{121}};
constexpr TKeptSetting kStrongRpmSignal[] = {{171}};
constexpr TKeptSetting kLambdaProbeType[] = {{gen::kLambdaProbeKind}};
constexpr TKeptSetting kInjectorLimitationDuty[] = {{119}};
constexpr TKeptSetting kRenixInjectors[] = {{170}};
constexpr TKeptSetting kCamshaftPulses[] = {{1333}, {1334}};
constexpr TKeptSetting kWankelEngine[] = {{1326}};
constexpr TKeptSetting kEmergencyStartAndPressureRelease[] = {{1355}, {gen::kPressureRelease}, {1330}};
constexpr TKeptSetting kGasInjectionLimit[] = {{2200}, {2201}};
constexpr TKeptSetting kGasInjectionLimitThirdValue[] = {{2202}};
constexpr TKeptSetting kValveOffWhenPetrolQuiet[] = {{2205}};
// The pressure sensors' kinds (hidden), the map lock and the adaptation
// assistant's LED switch (held off).
constexpr TKeptSetting kOfferedNowhere[] = {{163}, {164}, {176}, {815}};

// A feature, the generation that brought it and its settings.
struct TFeatureRow {
    EFeature feature;
    int generation;
    std::span<const TKeptSetting> settings;
};

constexpr TFeatureRow kFeatureRows[] = {
    {EFeature::LambdaEmulation, lambda::kFirstEmulatingGeneration, kLambdaEmulation},
    {EFeature::RpmCorrectionFirstRow, 2, kFirstRow},
    {EFeature::RpmCorrectionMap, 2, kRpmCorrectionMap},
    {EFeature::RpmCorrectionAxes, 4, kRpmCorrectionAxes},
    {EFeature::TemperatureCorrectionMap, 2, kTemperatureCorrectionMap},
    {EFeature::PressureCorrectionMap, 8, kPressureCorrectionMap},
    {EFeature::ObdAdaptation, 4, kObdAdaptation},
    {EFeature::AdaptationThreshold, 5, kAdaptationThreshold},
    {EFeature::DemandedObdCorrections, 6, kDemandedObdCorrections},
    {EFeature::ObdAdaptationConditions, 7, kObdAdaptationConditions},
    {EFeature::ObdCorrectionReduction, 8, kObdCorrectionReduction},
    {EFeature::Vlm2Adaptation, 7, kVlm2Adaptation},
    {EFeature::Vlm2Settings, 8, kVlm2Settings},
    {EFeature::GasOnlyMode, 11, kGasOnlyMode},
    {EFeature::EngineLoadLimit, 4, kEngineLoadLimit},
    {EFeature::AdditionalInjectionCutOff, 4, kAdditionalInjectionCutOff},
    {EFeature::HalfSequenceEnleanment, 4, kHalfSequenceEnleanment},
    {EFeature::InjectorControlMode, 2, kInjectorControlMode},
    {EFeature::InjectorHeater, 2, kInjectorHeater},
    {EFeature::PositiveLineInjectors, 2, kPositiveLineInjectors},
    {EFeature::RpmSignalDetectionThreshold, 2, kRpmSignalDetectionThreshold},
    {EFeature::StrongRpmSignal, 2, kStrongRpmSignal},
    {EFeature::LambdaProbeType, 2, kLambdaProbeType},
    {EFeature::InjectorLimitationDuty, 2, kInjectorLimitationDuty},
    {EFeature::RenixInjectors, 2, kRenixInjectors},
    {EFeature::CamshaftPulses, 7, kCamshaftPulses},
    {EFeature::WankelEngine, 7, kWankelEngine},
    {EFeature::EmergencyStartAndPressureRelease, 7, kEmergencyStartAndPressureRelease},
    {EFeature::GasInjectionLimit, 8, kGasInjectionLimit},
    {EFeature::GasInjectionLimitThirdValue, 8, kGasInjectionLimitThirdValue},
    {EFeature::ValveOffWhenPetrolQuiet, 8, kValveOffWhenPetrolQuiet},
    {EFeature::OfferedNowhere, 2, kOfferedNowhere},
};

constexpr bool InFeatureOrder()
{
    for (std::size_t i = 0; i < std::size(kFeatureRows); ++i) {
        if (static_cast<std::size_t>(kFeatureRows[i].feature) != i)
            return false;
    }
    return std::size(kFeatureRows) == kFeatureCount;
}
static_assert(InFeatureOrder(), "one row per feature, in the order of EFeature");

const TFeatureRow& RowOf(EFeature feature) { return kFeatureRows[static_cast<std::size_t>(feature)]; }

// The brand's features for one hardware type; a generation's hooks lack the
// features of later generations.
struct TBrandFeatures {
    bool rpmCorrection = false;
    bool temperatureCorrection = false;
    bool pressureCorrection = false;
    bool obdAdapter = false;
    bool vlm2 = false;
    bool engineLoadLimit = false;
    bool additionalInjectionCutOff = false;
    bool halfSequenceEnleanment = false;
    bool injectorControlMode = false;
    bool injectorHeater = false;
    bool lambdaEmulationAllowed = false;
};

TBrandFeatures BrandFeaturesFor(const TKontrolerMarkiZefo_v2* hooks, std::uint8_t hardwareType)
{
    TBrandFeatures features;
    if (!hooks)
        return features;
    const TKontrolerMarkiZefo_v2::AnsweringFor answering(*hooks, hardwareType);
    features.rpmCorrection = hooks->HasRpmCorrection();
    features.temperatureCorrection = hooks->HasTemperatureCorrection();
    features.injectorControlMode = hooks->HasInjectorControlMode();
    features.injectorHeater = hooks->HasInjectorHeater();
    if (const auto* const v4 = dynamic_cast<const TKontrolerMarkiZefo_v4*>(hooks)) {
        features.obdAdapter = v4->HasObdAdapter();
        features.engineLoadLimit = v4->HasEngineLoadLimit();
        features.additionalInjectionCutOff = v4->HasAdditionalInjectionCutOff();
        features.halfSequenceEnleanment = v4->HasHalfSequenceEnleanment();
    }
    // Hooks from before the emulation know no brand that forbids it.
    const auto* const v6 = dynamic_cast<const TKontrolerMarkiZefo_v6*>(hooks);
    features.lambdaEmulationAllowed = !v6 || v6->IsLambdaEmulationAllowed();
    if (const auto* const v7 = dynamic_cast<const TKontrolerMarkiZefo_v7*>(hooks))
        features.vlm2 = v7->HasVlm2();
    if (const auto* const v8 = dynamic_cast<const TKontrolerMarkiZefo_v8*>(hooks))
        features.pressureCorrection = v8->HasPressureCorrection();
    return features;
}

// Whether `setting` is taken from the file after all: it belongs to a
// feature both controllers offer.
bool TakenFromTheFile(const TKeptSetting& setting, const KeptFeatures& kept)
{
    return std::any_of(std::begin(kFeatureRows), std::end(kFeatureRows), [&](const TFeatureRow& row) {
        return !kept.Keeps(row.feature)
            && std::find(row.settings.begin(), row.settings.end(), setting) != row.settings.end();
    });
}

} // namespace

OfferedSettings::OfferedSettings(const TControllerKind& kind, const TKontrolerMarkiZefo_v2* hooks)
{
    const TBrandFeatures brand = BrandFeaturesFor(hooks, kind.hardwareType);
    const bool emulates = kind.generation >= lambda::kFirstEmulatingGeneration && brand.lambdaEmulationAllowed
        && lambda::IsEmulatingBoard(kind.hardwareType, kind.board);
    const auto set = [this, &kind](EFeature feature, bool offered) {
        offered_.set(static_cast<std::size_t>(feature), kind.generation >= RowOf(feature).generation && offered);
    };
    set(EFeature::LambdaEmulation, emulates);
    set(EFeature::RpmCorrectionFirstRow, brand.rpmCorrection && !emulates);
    set(EFeature::RpmCorrectionMap, brand.rpmCorrection);
    set(EFeature::RpmCorrectionAxes, brand.rpmCorrection);
    set(EFeature::TemperatureCorrectionMap, brand.temperatureCorrection);
    set(EFeature::PressureCorrectionMap, brand.pressureCorrection);
    set(EFeature::ObdAdaptation, brand.obdAdapter);
    set(EFeature::AdaptationThreshold,
        brand.obdAdapter && !hw::KeepsAdaptationThreshold(kind.firmwareMajor, kind.firmwareMinor));
    for (const EFeature feature :
         {EFeature::DemandedObdCorrections, EFeature::ObdAdaptationConditions, EFeature::ObdCorrectionReduction})
        set(feature, brand.obdAdapter);
    set(EFeature::Vlm2Adaptation, brand.vlm2);
    set(EFeature::Vlm2Settings, brand.vlm2);
    set(EFeature::GasOnlyMode, hw::HasGasOnlyMode(kind.controllerType));
    set(EFeature::EngineLoadLimit, brand.engineLoadLimit);
    set(EFeature::AdditionalInjectionCutOff, brand.additionalInjectionCutOff);
    set(EFeature::HalfSequenceEnleanment, brand.halfSequenceEnleanment);
    set(EFeature::InjectorControlMode, brand.injectorControlMode);
    set(EFeature::InjectorHeater, brand.injectorHeater);
    set(EFeature::PositiveLineInjectors, hw::kPositiveLineTypes.Contains(kind.hardwareType));
    // Each shown by its activity rule.
    const auto shown = [&kind](EFeature feature) {
        return hw::ShownOn(RowOf(feature).settings.front().number).Contains(kind.hardwareType);
    };
    for (const EFeature feature : {EFeature::RpmSignalDetectionThreshold, EFeature::StrongRpmSignal,
                                   EFeature::InjectorLimitationDuty, EFeature::RenixInjectors})
        set(feature, shown(feature));
    // Shown with the narrow-band probe alone, the probe is no choice; nor on
    // a board that emulates the probe, where the kind goes with the
    // emulation rather than with the car's probe.
    set(EFeature::LambdaProbeType,
        shown(EFeature::LambdaProbeType) && hw::kFullLambdaProbeListTypes.Contains(kind.hardwareType) && !emulates);
    set(EFeature::CamshaftPulses, hw::kCamshaftPulseTypes.Contains(kind.hardwareType));
    set(EFeature::WankelEngine, hw::kWankelEngineTypes.Contains(kind.hardwareType));
    set(EFeature::EmergencyStartAndPressureRelease,
        hw::kEmergencyStartAndPressureReleaseTypes.Contains(kind.hardwareType));
    const auto firmwareAtLeast = [&kind](hw::FirmwareVersion wanted) {
        return hw::FirmwareAtLeast(kind.firmwareMajor, kind.firmwareMinor, wanted);
    };
    set(EFeature::GasInjectionLimit, firmwareAtLeast(hw::kGasInjectionLimitFirmware));
    set(EFeature::GasInjectionLimitThirdValue, firmwareAtLeast(hw::kGasInjectionLimitThirdValueFirmware));
    set(EFeature::ValveOffWhenPetrolQuiet, firmwareAtLeast(hw::kValveOffWhenPetrolQuietFirmware) && brand.vlm2);
    set(EFeature::OfferedNowhere, false);
}

KeptFeatures::KeptFeatures(const OfferedSettings& files, const OfferedSettings& connected)
{
    for (std::size_t i = 0; i < kFeatureCount; ++i) {
        const auto feature = static_cast<EFeature>(i);
        kept_.set(i, !(files.Offers(feature) && connected.Offers(feature)));
    }
}

ControllersOwnSettings::ControllersOwnSettings(const TZefo_v2& definition, const KeptFeatures& kept)
{
    for (const TFeatureRow& row : kFeatureRows) {
        if (!kept.Keeps(row.feature))
            continue;
        for (const TKeptSetting& setting : row.settings) {
            const auto* const parameter = definition.FindParameter<TVirtualZefoHardParameter>(setting.number);
            if (!parameter || TakenFromTheFile(setting, kept))
                continue;
            TSaved saved{setting.number, setting.firstByte, {}, {}};
            if (setting.Whole()) {
                for (int bit = 0; bit < parameter->GetRawBitCount(); ++bit)
                    saved.bits.push_back(parameter->GetRawBit(static_cast<unsigned>(bit)));
            }
            const unsigned end = setting.byteCount == 0 ? static_cast<unsigned>(parameter->GetRawByteCount())
                                                        : setting.firstByte + setting.byteCount;
            for (unsigned byte = setting.firstByte; byte < end; ++byte)
                saved.bytes.push_back(parameter->GetRawByte(byte));
            saved_.push_back(std::move(saved));
        }
    }
}

void ControllersOwnSettings::PutBack(TZefo_v2& definition) const
{
    for (const TSaved& saved : saved_) {
        auto* const parameter = definition.FindParameter<TVirtualZefoHardParameter>(saved.number);
        if (!parameter)
            continue;
        for (std::size_t bit = 0; bit < saved.bits.size(); ++bit)
            parameter->SetRawBitValue(static_cast<unsigned>(bit), saved.bits[bit]);
        for (std::size_t byte = 0; byte < saved.bytes.size(); ++byte)
            parameter->SetRawByte(saved.firstByte + static_cast<unsigned>(byte), saved.bytes[byte]);
    }
}

} // namespace zefo::offer
