#include "KontrolerZefo_v2.h"

#include "GenerationNumbers.h"
#include "HardwareFeatures.h"
#include "KontrolerMarkiZefo.h"
#include "ParameterRules.h"
#include "VZParBits.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"
#include "VirtualZefoTransmissionQueue.h"
#include "Zefo_v2.h"

#include <cmath>
#include <initializer_list>
#include <span>

// The rules between the generation-2 parameters: what the connected hardware
// allows, what follows a user's edit, and the defaults before any controller
// was read. A parameter the definition lacks is left out, so a smaller
// definition (a test's, a playback copy's) runs the rules it can.

namespace {

using zefo::HardwareTypeSet;

struct CodeValue {
    std::uint8_t code;
    double value;
};

// --- Activity and value lists by hardware type ---

using zefo::hw::ActivityRule;
using zefo::hw::kActivityRules;
using zefo::hw::kPositiveLineTypes;
using zefo::hw::kFullLambdaProbeListTypes;
constexpr HardwareTypeSet kAllGasLevelKindsTypes{1, 2, 3, 4, 6, 7, 8};
constexpr HardwareTypeSet kSecondProbeTypes{1, 2, 3, 4, 6, 7, 8};
constexpr double kSecondProbeVoltageStep = 0.0196;

// The gas-level sensor kinds only some hardware reads (the others keep 1 and 3).
constexpr CodeValue kExtraGasLevelKinds[] = {{0, 0}, {2, 2}};

// --- Cylinder lists by the boot loader's cylinder variant ---

// A cylinder count offered from a cylinder variant on.
struct CylinderOffer {
    double fromVariant;
    std::uint8_t code;
    int cylinders;
};

constexpr CylinderOffer kCylinderCounts[] = {
    {4, 0, 1}, {4, 1, 2}, {4, 2, 3}, {4, 3, 4}, {5, 4, 5}, {6, 5, 6}, {7, 6, 7}, {8, 7, 8},
};
// Per ignition coil there is no 7, and 8 has code 6.
constexpr CylinderOffer kCylindersPerCoil[] = {
    {4, 0, 1}, {4, 1, 2}, {4, 2, 3}, {4, 3, 4}, {5, 4, 5}, {6, 5, 6}, {8, 6, 8},
};

// --- Presets that follow a user's edit ---

// LED thresholds (sensor volts, 150 to 153) by gas-level sensor kind; kinds 2
// and 3 run the other way.
using zefo::gen::kLedThresholdNumbers;
constexpr double kLedThresholds[][4] = {
    {0.6, 1.2, 1.8, 2.4},
    {1, 2, 3, 4},
    {2.4, 1.8, 1.2, 0.6},
    {4, 3, 2, 1},
};

// Opening and closing time (111), start of the limitation (116), limitation
// duty in percent (119) and heating time (226) by gas-injector type code.
constexpr unsigned kInjectorPresetNumbers[] = {111, 116, 119, 226};
constexpr double kInjectorPresets[][4] = {
    {0, 0, 100, 0.1},   // > 15 Ohm
    {0.6, 3, 40, 1},    // MATRIX
    {1, 0, 100, 2},     // KOLTEC
    {0.9, 4.8, 50, 2},  // VALTEK type 30, 3 Ohm
    {0.6, 4.5, 50, 2},  // REG
    {0.6, 5, 50, 2},    // ZAVOLI
    {0.6, 3, 40, 1},    // BRC
    {0.6, 3, 40, 1},    // KEIHIN
    {0.6, 3, 35, 2},    // VALTEK type 30, 1 Ohm
    {0.6, 4.5, 40, 1},  // VALTEK type 30, 2 Ohm
    {0.9, 4.5, 50, 2},  // PlaniJet
    {0.9, 4.5, 50, 2},  // MagicJet
};

constexpr unsigned kPetrolInjectionTimes[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008};
constexpr unsigned kGeneralPetrolInjectionTime = 1010;
constexpr double kZeroInjectionTime = 0.00001;

// --- Defaults ---

// In the order they are set: later rows may overwrite what an earlier row's
// presets did (160 and 112 preset the LED thresholds and 111, 116, 119, 226).
// The maps take the value in every element.
constexpr zefo::rules::Default kV2Defaults[] = {
    // Current errors, then the stored error list.
    {1507, 0}, {1506, 0}, {1505, 0}, {1504, 0}, {1503, 0}, {1502, 0}, {1501, 0}, {1500, 0},
    {1511, 0}, {1510, 0}, {1509, 0}, {1508, 0},
    {1528, 0}, {1527, 0}, {1526, 0}, {1525, 0}, {1524, 0}, {1523, 0}, {1522, 0}, {1521, 0},
    {80, 0},
    // Engine and switching to gas.
    {101, 1}, {102, 4}, {103, 660}, {104, 6000},
    // LED thresholds and sensors.
    {150, 1}, {151, 2}, {152, 3}, {153, 4}, {160, 0}, {161, 1}, {162, 1}, {163, 4}, {164, 4},
    {222, 0}, {171, 1}, {172, 0}, {173, 0}, {174, 0}, {175, 0}, {176, 0}, {177, 0},
    {105, 30}, {106, 1}, {180, 0}, {181, 0}, {182, 30}, {107, 0.6}, {108, 300}, {110, 200},
    // Injectors and the multiplier map.
    {111, 0}, {112, 3},
    {450, 0}, {451, 0}, {452, 0}, {453, 0}, {454, 0}, {455, 0}, {456, 0}, {457, 0}, {458, 0}, {459, 0},
    {405, 1, true},
    {220, 1}, {221, 0}, {170, 0}, {224, 0}, {115, 20}, {116, 0}, {109, 3},
    {300, 0}, {301, 0}, {302, 0}, {303, 0}, {304, 0}, {305, 0}, {306, 0}, {307, 0},
    {117, 0}, {118, 0}, {119, 0}, {120, 0}, {121, 2.5},
    // Correction maps.
    {1210, 0, true}, {1211, 0, true}, {1215, -128, true},
    {223, 0}, {226, 2},
};

template <typename List>
void Refill(List& list, std::initializer_list<CodeValue> entries)
{
    list.ClearValues();
    for (const CodeValue& entry : entries)
        list.AddValue(entry.code, entry.value);
}

// Empties a cylinder list and offers what the variant allows; the last count
// offered, if any.
int OfferCylinders(TVZPar_template1ByteCustomStringParam& list, std::span<const CylinderOffer> offers, double variant,
                   unsigned number)
{
    list.ClearValues();
    list.ClearValueNames();
    int last = 0;
    for (const CylinderOffer& offer : offers) {
        if (variant < offer.fromVariant)
            continue;
        list.AddValue(offer.code, offer.cylinders);
        list.AddValueNameKey(offer.cylinders, QStringLiteral("Par%1_V%2").arg(number).arg(offer.cylinders));
        last = offer.cylinders;
    }
    return last;
}

bool IsZeroTime(double value) { return std::fabs(value) <= kZeroInjectionTime; }

// The hardware type as these rules read it: a type outside 0 to 8 counts as 0.
std::uint8_t VariantHardwareType(TKontrolerZefo_v2& kontroler)
{
    const std::uint8_t type = kontroler.GetHardwareType();
    return type <= 8 ? type : 0;
}

} // namespace

// --- Hardware type ---

void TKontrolerZefo_v2::UpdateVersionDependentParameters()
{
    if (!definition_)
        return;
    for (const ActivityRule& rule : kActivityRules)
        zefo::rules::SetParameterActive(*definition_, rule.number, rule.activeFor.Contains(VariantHardwareType(*this)));

    if (auto* positiveLine = definition_->FindParameter<TVZPar_template1BitParam>(177)) {
        const bool on = kPositiveLineTypes.Contains(VariantHardwareType(*this));
        zefo::rules::SetParameterActive(*definition_, 177, on);
        // Hardware that cannot switch petrol injectors by the positive line
        // always gets 0 written, whatever was asked.
        positiveLine->SetForcedValue(on ? 0 : 1, 0);
    }

    if (auto* lambda = definition_->FindParameter<TVZPar_template1ByteCustomStringParam>(120)) {
        if (kFullLambdaProbeListTypes.Contains(VariantHardwareType(*this))) {
            Refill(*lambda, {{0, 0}, {1, 1}, {2, 2}});
            lambda->ClearValueNames();
            lambda->AddValueNameKey(0, QStringLiteral("Par120_V1"));
            lambda->AddValueNameKey(1, QStringLiteral("Par120_V2"));
            lambda->AddValueNameKey(2, QStringLiteral("Par120_V3"));
        } else {
            // Only the narrow-band probe: any other code the controller
            // reports is replaced by it and written back.
            lambda->SetDefaultValue(0);
            lambda->SetWriteDefaultOnUnknown(1);
            Refill(*lambda, {{0, 0}});
            lambda->ClearValueNames();
            lambda->AddValueNameKey(0, QStringLiteral("Par120_V1"));
        }
    }

    if (auto* gasLevelKind = definition_->FindParameter<TVZPar_templateMultiBitStringParam>(160)) {
        const auto* boardVersion = definition_->FindParameter<TVirtualZefoScalarParam>(47);
        const bool allKinds = kAllGasLevelKindsTypes.Contains(VariantHardwareType(*this))
            || (boardVersion && boardVersion->GetValue() != 0);
        for (const CodeValue& kind : kExtraGasLevelKinds) {
            if (allKinds)
                gasLevelKind->AddValue(kind.code, kind.value);
            else
                gasLevelKind->RemoveValue(kind.value);
        }
        for (const CodeValue& kind : kExtraGasLevelKinds) {
            const QString key = QStringLiteral("Par160_V%1").arg(kind.code + 1);
            if (allKinds)
                gasLevelKind->AddValueNameKey(kind.value, key);
            else
                gasLevelKind->RemoveValueName(kind.value);
        }
    }

    if (auto* secondProbe = definition_->FindParameter<TVZPar_template1ByteParam>(1041)) {
        const bool on = kSecondProbeTypes.Contains(VariantHardwareType(*this));
        secondProbe->SetStep(on ? kSecondProbeVoltageStep : 0.0);
        zefo::rules::SetParameterActive(*definition_, 1041, on);
    }

    if (auto* controlMode = definition_->FindParameter<TVZPar_template1ByteCustomStringParam>(223)) {
        const TKontrolerMarkiZefo_v2* hooks = definition_->GetMarki();
        const bool on = hooks && hooks->HasInjectorControlMode();
        zefo::rules::SetParameterActive(*definition_, 223, on);
        if (on)
            Refill(*controlMode, {{0, 0}, {1, 1}, {2, 2}});
        else
            Refill(*controlMode, {{0, 0}});
    }

    if (auto* heater = definition_->FindParameter<TVZPar_templateMultiBitStringParam>(224)) {
        const bool on = HasInjectorHeater();
        zefo::rules::SetParameterActive(*definition_, 224, on);
        if (on)
            Refill(*heater, {{0, 0}, {1, 1}});
        else
            Refill(*heater, {{0, 0}});
    }
}

void TKontrolerZefo_v2::OnCylinderVariantChanged()
{
    if (!definition_)
        return;
    auto* const cylinders = definition_->FindParameter<TVZPar_template1ByteCustomStringParam>(102);
    auto* const perCoil = definition_->FindParameter<TVZPar_template1ByteCustomStringParam>(101);
    auto* const variantParam = definition_->FindParameter<TVirtualZefoScalarParam>(48);
    if (!cylinders || !perCoil || !variantParam)
        return;
    cylinders->ClearValues();
    cylinders->ClearValueNames();
    perCoil->ClearValues();
    perCoil->ClearValueNames();
    variantParam->DecodeRawData();
    const double variant = variantParam->GetValue();

    // Emptying the list forgot which default was chosen; without entries the
    // previous default stays. The write-back flag is left as it is: a code the
    // list does not know is shown as the default but never written back.
    if (const int most = OfferCylinders(*cylinders, kCylinderCounts, variant, 102))
        cylinders->SetDefaultValue(most);
    OfferCylinders(*perCoil, kCylindersPerCoil, variant, 101);
}

// --- Edits ---

void TKontrolerZefo_v2::OnWorkingPressureChanged()
{
    auto* const working = definition_ ? definition_->FindParameter<TVirtualZefoScalarParam>(106) : nullptr;
    auto* const minimum = definition_ ? definition_->FindParameter<TVirtualZefoScalarParam>(107) : nullptr;
    if (working && minimum && working->GetValue() < minimum->GetValue())
        working->SetValue(minimum->GetValue());
}

void TKontrolerZefo_v2::OnMinimumPressureChanged()
{
    auto* const working = definition_ ? definition_->FindParameter<TVirtualZefoScalarParam>(106) : nullptr;
    auto* const minimum = definition_ ? definition_->FindParameter<TVirtualZefoScalarParam>(107) : nullptr;
    if (working && minimum && minimum->GetValue() > working->GetValue())
        minimum->SetValue(working->GetValue());
}

void TKontrolerZefo_v2::OnGasLevelSensorKindChanged()
{
    auto* const kindParam = definition_ ? definition_->FindParameter<TVirtualZefoScalarParam>(160) : nullptr;
    if (!kindParam)
        return;
    kindParam->DecodeRawData();
    const double kind = std::trunc(kindParam->GetValue());
    if (!(kind >= 0 && kind < static_cast<double>(std::size(kLedThresholds))))
        return;
    zefo::rules::SetValues(*definition_, kLedThresholdNumbers, kLedThresholds[static_cast<std::size_t>(kind)]);
}

void TKontrolerZefo_v2::OnInjectorTypeChanged()
{
    auto* const typeParam = definition_ ? definition_->FindParameter<TVirtualZefoScalarParam>(112) : nullptr;
    // Only a local edit presets; a controller's reading does not.
    if (!typeParam || !typeParam->IsWriteRequested())
        return;
    const double code = std::trunc(typeParam->GetValue());
    if (!(code >= 0 && code < static_cast<double>(std::size(kInjectorPresets))))
        return;
    zefo::rules::SetValues(*definition_, kInjectorPresetNumbers, kInjectorPresets[static_cast<std::size_t>(code)]);
}

// --- Live values ---

void TKontrolerZefo_v2::UpdateGeneralPetrolInjectionTime()
{
    auto* const general
        = definition_ ? definition_->FindParameter<TVirtualZefoScalarParam>(kGeneralPetrolInjectionTime) : nullptr;
    if (!general)
        return;
    double time = 0.0;
    for (const unsigned number : kPetrolInjectionTimes) {
        const auto* const cylinder = definition_->FindParameter<TVirtualZefoScalarParam>(number);
        if (cylinder && !IsZeroTime(cylinder->GetValue())) {
            time = cylinder->GetValue();
            break;
        }
    }
    general->SetValue(time);
}

// --- Defaults ---

void TKontrolerZefo_v2::SetDefaults()
{
    if (!definition_)
        return;
    zefo::rules::ApplyDefaultsLocally(*definition_, kV2Defaults);
}
