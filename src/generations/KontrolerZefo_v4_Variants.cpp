/*
 * Keeps generation-4 parameters consistent with the brand's features and the user's edits.
 * UpdateVersionDependentParameters asks the brand's generation-4 hooks which features exist, shows
 * or hides the OBD group, sets the feature limits, and adds or removes the gas-level sensor kinds
 * that depend on the board. Without those hooks it stops after the generation-3 rules. The change
 * handlers likewise run the generation-3 rules first and then apply the generation-4 presets.
 * SetDefaults resets both map axes before the parameter defaults.
 */
#include "KontrolerZefo_v4.h"

#include "GenerationNumbers.h"
#include "KontrolerMarkiZefo.h"
#include "ParameterRules.h"
#include "VZParBits.h"
#include "VZParByte.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"
#include "Zefo_v4.h"

#include <cmath>
#include <iterator>
#include <numeric>

// The generation-4 rules between parameters: what the brand's features for
// the connected hardware offer, the presets that follow a user's edit and the
// generation-4 defaults.

namespace {

using zefo::rules::SetParameterActive;

// The OBD, adaptation and adapter parameters, in the order they are switched
// on; switched off in the order of kObdParametersOffOrder.
constexpr unsigned kObdParameters[] = {684, 650, 651, 653, 654, 655, 660, 661, 665, 666, 680, 681, 682, 683, 720,
                                       750, 751, 800, 801, 803, 804, 2011, 2012, 2013, 2014, 2015, 2016, 2017, 2018,
                                       2100, 2110, 2111, 2112};
// The same numbers as kObdParameters; only 684 moves, from first to just after 683.
constexpr unsigned kObdParametersOffOrder[] = {650, 651, 653, 654, 655, 660, 661, 665, 666, 680, 681, 682, 683, 684,
                                               720, 750, 751, 800, 801, 803, 804, 2011, 2012, 2013, 2014, 2015, 2016,
                                               2017, 2018, 2100, 2110, 2111, 2112};
using zefo::gen::kAdaptationOn;
// Banks run from 2011 to 2018 inclusive, eight parameters.
constexpr unsigned kFirstBank = 2011;
constexpr unsigned kLastBank = 2018;

// The bit a forced parameter is held at without OBD support: adaptation
// off, every gas injector in bank 1.
std::int8_t HeldBit(unsigned number) { return number == kAdaptationOn ? 0 : 1; }
// For example, 2014 is held at 1 and the adaptation switch at 0; any other number is not held.
bool IsHeldWithoutObd(unsigned number)
{
    return number == kAdaptationOn || (number >= kFirstBank && number <= kLastBank);
}

// A parameter switched by a brand feature, with its limits either way.
struct TFeatureLimits {
    // onMinimum and onMaximum apply while the feature is present, offMinimum and offMaximum while
    // it is absent.
    unsigned number;
    double onMinimum, onMaximum;
    double offMinimum, offMaximum;
};
// Without the feature the limit is pinned at 100, because its minimum equals its maximum.
constexpr TFeatureLimits kEngineLoadLimit{710, 0, 100, 100, 100};
constexpr unsigned kEngineLoadIndicator = 719;
// Without the feature both limits are 0, which pins the value at 0.
constexpr TFeatureLimits kInjectionCutOff{700, 0.0, 5.0, 0.0, 0.0};
constexpr TFeatureLimits kHalfSequenceEnleanmentLimits{702, 0, 50, 0, 0};

// The gas-level sensor kinds only hardware with a positive-line board reads.
struct TSensorKind {
    std::uint8_t code;
    double value;
    const char* name;
};
constexpr TSensorKind kBoardDependentKinds[] = {{11, 4.0, "WPG1"}, {16, 5.0, "WPG2"}, {51, 9.0, "WPG 20K"}};
using zefo::gen::kGasLevelKind;
using zefo::gen::kBoardVersion;

bool WithoutBoardDependentKinds(std::uint8_t hardwareType, double boardVersion)
{
    // Type 5 with board version 0 loses the three kinds; type 5 with board version 1, or type 3
    // with any board, keeps them.
    const bool plainType = hardwareType == 0 || hardwareType == 5 || hardwareType >= 9;
    return plainType && boardVersion == 0.0;
}

// LED thresholds (150 to 153) of the gas-level sensor kinds generation 4 adds.
using zefo::gen::kLedThresholdNumbers;
struct TLedPreset {
    double kind;
    double thresholds[std::size(kLedThresholdNumbers)];
};
// Keyed by the sensor kind's value; the four thresholds go to kLedThresholdNumbers in order.
constexpr TLedPreset kV4LedPresets[] = {
    {4, {4.0, 3.0, 2.0, 1.0}}, {5, {0.6, 1.2, 1.8, 2.4}}, {6, {4.0, 3.0, 2.0, 1.0}},
    {7, {1.0, 2.0, 3.0, 4.0}}, {8, {4.0, 3.0, 2.0, 1.0}}, {9, {4.0, 3.0, 2.0, 1.0}},
};

// The injector type generation 4 adds.
constexpr TKontrolerZefo_v3::TInjectorPreset kV4InjectorPresets[] = {{14, {0.9, 4.5, 50, 2.0}}};

// EvenAxis(26, 1.0) gives 0 to 25 ms; EvenAxis(13, 500) gives 0 to 6000 rpm in steps of 500.
constexpr unsigned kInjectionTimeAxisPoints = 26;
constexpr unsigned kRpmAxisPoints = 13;
constexpr double kRpmAxisStep = 500;

// In the order they are set (715 twice, as the controller's own tool does);
// the half-sequence enleanment under the number the generation gives it.
using zefo::gen::kHalfSequenceEnleanmentOfGeneration4;
constexpr zefo::rules::Default kV4Defaults[] = {
    {680, 0}, {681, 0}, {650, 0}, {651, 0}, {653, 0}, {654, 0}, {660, 0}, {661, 0}, {655, 0}, {665, 0},
    {666, 0}, {700, 0}, {701, 0}, {kHalfSequenceEnleanmentOfGeneration4, 0}, {710, 100}, {715, 0}, {719, 0},
    {740, 500}, {741, 6000}, {742, 500},
    {745, 5}, {746, 100}, {747, 5}, {750, 0, true}, {751, 0, true}, {800, 0}, {801, 0}, {803, 0}, {804, 0},
    {715, 0}, {723, 100}, {720, 0},
};

// Starts at 0, so point i is i times step.
std::vector<double> EvenAxis(unsigned points, double step)
{
    std::vector<double> axis(points);
    for (unsigned i = 0; i < points; ++i)
        axis[i] = i * step;
    return axis;
}

// Shows or hides the feature's parameter and gives it the limits that go with it.
void ApplyFeature(TZefo_v2& definition, const TFeatureLimits& feature, bool on)
{
    // Visibility is set for any parameter; the limits are set only when the parameter is
    // byte-coded.
    SetParameterActive(definition, feature.number, on);
    if (auto* const param = definition.FindParameter<zefo::ByteCodedParam>(feature.number)) {
        if (on)
            param->SetLimits(feature.onMinimum, feature.onMaximum);
        else
            param->SetLimits(feature.offMinimum, feature.offMaximum);
    }
}

} // namespace

void TKontrolerZefo_v4::UpdateVersionDependentParameters()
{
    TKontrolerZefo_v3::UpdateVersionDependentParameters();
    TZefo_v2* const definition = GetDefinition();
    // A brand without generation-4 hooks leaves every generation-4 parameter as the generation-3
    // rules set it.
    const auto* const hooks = definition ? dynamic_cast<const TKontrolerMarkiZefo_v4*>(definition->GetMarki()) : nullptr;
    if (!hooks)
        return;

    const bool obd = hooks->HasObdAdapter();
    // Switched on in one order and off in the other; while there is no adapter, the adaptation
    // switch and banks are held at HeldBit.
    for (const unsigned number : obd ? std::span<const unsigned>(kObdParameters) : kObdParametersOffOrder) {
        SetParameterActive(*definition, number, obd);
        if (IsHeldWithoutObd(number))
            zefo::rules::HoldBit(*definition, number, HeldBit(number), !obd);
    }

    ApplyFeature(*definition, kEngineLoadLimit, hooks->HasEngineLoadLimit());
    // The indicator is shown only together with the load limit.
    SetParameterActive(*definition, kEngineLoadIndicator, hooks->HasEngineLoadLimit());
    ApplyFeature(*definition, kInjectionCutOff, hooks->HasAdditionalInjectionCutOff());
    UpdateHalfSequenceEnleanment();

    auto* const kinds = definition->FindParameter<TVZPar_CzujnikPoziomuGazu_Rodzaj>(kGasLevelKind);
    const auto* const board = definition->FindParameter<TVirtualZefoScalarParam>(kBoardVersion);
    // Without the sensor-kind parameter the board-dependent kinds are left untouched.
    if (!kinds)
        return;
    if (WithoutBoardDependentKinds(GetHardwareType(), board ? board->GetValue() : 0.0)) {
        // Values are removed before their names and added before them.
        for (const TSensorKind& kind : kBoardDependentKinds)
            kinds->RemoveValue(kind.value);
        for (const TSensorKind& kind : kBoardDependentKinds)
            kinds->RemoveValueName(kind.value);
    } else {
        for (const TSensorKind& kind : kBoardDependentKinds)
            kinds->AddValue(kind.code, kind.value);
        for (const TSensorKind& kind : kBoardDependentKinds)
            kinds->AddValueName(kind.value, QString::fromUtf8(kind.name));
    }
}

void TKontrolerZefo_v4::UpdateHalfSequenceEnleanment()
{
    TZefo_v2* const definition = GetDefinition();
    const auto* const hooks = definition ? dynamic_cast<const TKontrolerMarkiZefo_v4*>(definition->GetMarki()) : nullptr;
    if (!hooks)
        return;
    ApplyFeature(*definition, kHalfSequenceEnleanmentLimits, hooks->HasHalfSequenceEnleanment());
}

void TKontrolerZefo_v4::OnGasLevelSensorKindChanged()
{
    TKontrolerZefo_v3::OnGasLevelSensorKindChanged();
    TZefo_v2* const definition = GetDefinition();
    auto* const kindParam = definition ? definition->FindParameter<TVirtualZefoScalarParam>(kGasLevelKind) : nullptr;
    if (!kindParam)
        return;
    // The value is truncated before matching, so 5.7 picks kind 5 and sets thresholds 0.6, 1.2,
    // 1.8 and 2.4; a kind with no preset changes nothing.
    const double kind = std::trunc(kindParam->GetValue());
    for (const TLedPreset& preset : kV4LedPresets) {
        if (preset.kind == kind)
            zefo::rules::SetValues(*definition, kLedThresholdNumbers, preset.thresholds);
    }
}

void TKontrolerZefo_v4::OnInjectorTypeChanged()
{
    TKontrolerZefo_v3::OnInjectorTypeChanged();
    // Runs after the base, so the generation-4 preset applies on top of the generation-3 ones.
    ApplyInjectorPreset(kV4InjectorPresets);
}

void TKontrolerZefo_v4::SetDefaults()
{
    TKontrolerZefo_v3::SetDefaults();
    TZefo_v2* const definition = GetDefinition();
    if (!definition)
        return;
    // accepting lives until SetDefaults returns, so it covers the axis writes and every default.
    const zefo::rules::QueueAcceptingAsSuccess accepting(definition->GetQueue());
    SetInjectionTimeAxisTable(EvenAxis(kInjectionTimeAxisPoints, 1.0));
    SetRpmAxisTable(EvenAxis(kRpmAxisPoints, kRpmAxisStep));
    std::vector<zefo::rules::Default> defaults(std::begin(kV4Defaults), std::end(kV4Defaults));
    // The defaults are renumbered on a copy, which leaves the constant table as it is for later
    // calls.
    for (zefo::rules::Default& entry : defaults)
        entry.number = NumberInThisGeneration(entry.number);
    zefo::rules::ApplyDefaults(*definition, defaults);
}
