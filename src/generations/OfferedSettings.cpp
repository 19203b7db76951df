#include "OfferedSettings.h"

#include "GenerationNumbers.h"
#include "HardwareFeatures.h"
#include "KontrolerMarkiZefo.h"
#include "LambdaEmulationRow.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v2.h"

#include <span>

namespace zefo::offer {

namespace {

// A setting a kept feature leaves alone: all its raw data, or `byteCount`
// raw bytes from `firstByte` on.
struct TKeptSetting {
    unsigned number;
    unsigned firstByte = 0;
    unsigned byteCount = 0;
    bool Whole() const { return byteCount == 0; }
};

const TKeptSetting kRpmCorrectionFirstRow{gen::kRpmCorrectionMap, 0,
                                         static_cast<unsigned>(lambda::kSettingsRowCells)};
// The emulation's own 26 settings (2400 on) are never taken from a file that
// does not offer the emulation; its reader asks KeptFeatures.
const TKeptSetting kLambdaEmulation[] = {
    {gen::kLambdaEmulationOn}, {gen::kLambdaEmulationThreshold}, {gen::kLambdaEmulationMap}, kRpmCorrectionFirstRow};
const TKeptSetting kFirstRow[] = {kRpmCorrectionFirstRow};
// With the map, from generation 4 on, its address and RPM tables.
const TKeptSetting kRpmCorrectionMap[] = {{gen::kRpmCorrectionMap}, {705}, {706}};
const TKeptSetting kTemperatureCorrectionMap[] = {{1211}, {1215}};
const TKeptSetting kPressureCorrectionMap[] = {{1216}, {1217}};
// The adaptation switch and the banks of the gas injectors are held; the
// rest is hidden.
const TKeptSetting kObdAdaptation[] = {{gen::kAdaptationOn}, {2011}, {2012}, {2013}, {2014}, {2015}, {2016},
                                       {2017}, {2018}, {1324}, {1336}, {1357}};
const TKeptSetting kAdaptationThreshold[] = {{gen::kAdaptationThreshold}};
const TKeptSetting kVlm2Adaptation[] = {{1230}, {gen::kAdaptation3D}, {1328}, {823}};
const TKeptSetting kGasOnlyMode[] = {{gen::kGasOnly}};
const TKeptSetting kEngineLoadLimit[] = {{710}};
const TKeptSetting kAdditionalInjectionCutOff[] = {{700}};
// Generation 11 gives the setting a number of its own.
const TKeptSetting kHalfSequenceEnleanment[] = {{gen::kHalfSequenceEnleanmentOfGeneration4},
                                                {gen::kHalfSequenceEnleanment}};
const TKeptSetting kInjectorControlMode[] = {{223}};
const TKeptSetting kInjectorHeater[] = {{224}};
const TKeptSetting kPositiveLineInjectors[] = {{177}};
const TKeptSetting kRpmSignalDetectionThreshold[] = {{121}};
const TKeptSetting kStrongRpmSignal[] = {{171}};
const TKeptSetting kLambdaProbeType[] = {{gen::kLambdaProbeKind}};
const TKeptSetting kInjectorLimitationDuty[] = {{119}};
const TKeptSetting kRenixInjectors[] = {{170}};
const TKeptSetting kCamshaftPulses[] = {{1333}, {1334}};
const TKeptSetting kWankelEngine[] = {{1326}};
const TKeptSetting kEmergencyStartAndPressureRelease[] = {{1355}, {gen::kPressureRelease}, {1330}};
const TKeptSetting kGasInjectionLimit[] = {{2200}, {2201}};
const TKeptSetting kGasInjectionLimitThirdValue[] = {{2202}};
const TKeptSetting kValveOffWhenPetrolQuiet[] = {{2205}};

std::span<const TKeptSetting> SettingsOf(EFeature feature)
{
    switch (feature) {
    case EFeature::LambdaEmulation: return kLambdaEmulation;
    case EFeature::RpmCorrectionFirstRow: return kFirstRow;
    case EFeature::RpmCorrectionMap: return kRpmCorrectionMap;
    case EFeature::TemperatureCorrectionMap: return kTemperatureCorrectionMap;
    case EFeature::PressureCorrectionMap: return kPressureCorrectionMap;
    case EFeature::ObdAdaptation: return kObdAdaptation;
    case EFeature::AdaptationThreshold: return kAdaptationThreshold;
    case EFeature::Vlm2Adaptation: return kVlm2Adaptation;
    case EFeature::GasOnlyMode: return kGasOnlyMode;
    case EFeature::EngineLoadLimit: return kEngineLoadLimit;
    case EFeature::AdditionalInjectionCutOff: return kAdditionalInjectionCutOff;
    case EFeature::HalfSequenceEnleanment: return kHalfSequenceEnleanment;
    case EFeature::InjectorControlMode: return kInjectorControlMode;
    case EFeature::InjectorHeater: return kInjectorHeater;
    case EFeature::PositiveLineInjectors: return kPositiveLineInjectors;
    case EFeature::RpmSignalDetectionThreshold: return kRpmSignalDetectionThreshold;
    case EFeature::StrongRpmSignal: return kStrongRpmSignal;
    case EFeature::LambdaProbeType: return kLambdaProbeType;
    case EFeature::InjectorLimitationDuty: return kInjectorLimitationDuty;
    case EFeature::RenixInjectors: return kRenixInjectors;
    case EFeature::CamshaftPulses: return kCamshaftPulses;
    case EFeature::WankelEngine: return kWankelEngine;
    case EFeature::EmergencyStartAndPressureRelease: return kEmergencyStartAndPressureRelease;
    case EFeature::GasInjectionLimit: return kGasInjectionLimit;
    case EFeature::GasInjectionLimitThirdValue: return kGasInjectionLimitThirdValue;
    case EFeature::ValveOffWhenPetrolQuiet: return kValveOffWhenPetrolQuiet;
    case EFeature::Count: break;
    }
    return {};
}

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

constexpr int kFirstGasOnlyGeneration = 11;

} // namespace

OfferedSettings::OfferedSettings(const TControllerKind& kind, const TKontrolerMarkiZefo_v2* hooks)
{
    const TBrandFeatures brand = BrandFeaturesFor(hooks, kind.hardwareType);
    const bool emulates = kind.generation >= lambda::kFirstEmulatingGeneration && brand.lambdaEmulationAllowed
        && lambda::IsEmulatingBoard(kind.hardwareType, kind.board);
    const auto set = [this](EFeature feature, bool offered) {
        offered_.set(static_cast<std::size_t>(feature), offered);
    };
    set(EFeature::LambdaEmulation, emulates);
    set(EFeature::RpmCorrectionFirstRow, !emulates);
    set(EFeature::RpmCorrectionMap, brand.rpmCorrection);
    set(EFeature::TemperatureCorrectionMap, brand.temperatureCorrection);
    set(EFeature::PressureCorrectionMap, brand.pressureCorrection);
    set(EFeature::ObdAdaptation, brand.obdAdapter);
    set(EFeature::AdaptationThreshold,
        brand.obdAdapter && !hw::KeepsAdaptationThreshold(kind.firmwareMajor, kind.firmwareMinor));
    set(EFeature::Vlm2Adaptation, brand.vlm2);
    set(EFeature::GasOnlyMode, kind.generation >= kFirstGasOnlyGeneration && hw::HasGasOnlyMode(kind.controllerType));
    set(EFeature::EngineLoadLimit, brand.engineLoadLimit);
    set(EFeature::AdditionalInjectionCutOff, brand.additionalInjectionCutOff);
    set(EFeature::HalfSequenceEnleanment, brand.halfSequenceEnleanment);
    set(EFeature::InjectorControlMode, brand.injectorControlMode);
    set(EFeature::InjectorHeater, brand.injectorHeater);
    set(EFeature::PositiveLineInjectors, hw::kPositiveLineTypes.Contains(kind.hardwareType));
    // Each shown by its activity rule.
    const auto shown = [&kind](EFeature feature) {
        return hw::ShownOn(SettingsOf(feature).front().number).Contains(kind.hardwareType);
    };
    for (const EFeature feature : {EFeature::RpmSignalDetectionThreshold, EFeature::StrongRpmSignal,
                                   EFeature::InjectorLimitationDuty, EFeature::RenixInjectors})
        set(feature, shown(feature));
    // Shown with the narrow-band probe alone, the probe is no choice.
    set(EFeature::LambdaProbeType,
        shown(EFeature::LambdaProbeType) && hw::kFullLambdaProbeListTypes.Contains(kind.hardwareType));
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
}

KeptFeatures::KeptFeatures(const OfferedSettings& files, const OfferedSettings& connected)
{
    for (std::size_t i = 0; i < kFeatureCount; ++i) {
        const auto feature = static_cast<EFeature>(i);
        kept_.set(i, connected.Offers(feature) && !files.Offers(feature));
    }
}

ControllersOwnSettings::ControllersOwnSettings(const TZefo_v2& definition, const KeptFeatures& kept)
{
    for (std::size_t i = 0; i < kFeatureCount; ++i) {
        const auto feature = static_cast<EFeature>(i);
        if (!kept.Keeps(feature))
            continue;
        for (const TKeptSetting& setting : SettingsOf(feature)) {
            const auto* const parameter = definition.FindParameter<TVirtualZefoHardParameter>(setting.number);
            if (!parameter)
                continue;
            TSaved saved{setting.number, setting.firstByte, {}, {}};
            if (setting.Whole()) {
                for (int bit = 0; bit < parameter->GetRawBitCount(); ++bit)
                    saved.bits.push_back(parameter->GetRawBit(static_cast<unsigned>(bit)));
            }
            const unsigned end = setting.Whole() ? static_cast<unsigned>(parameter->GetRawByteCount())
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
