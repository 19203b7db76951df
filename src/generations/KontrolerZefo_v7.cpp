/*
 * Decides on each version change which generation-7 parameters are active, from the firmware
 * version, the hardware type and the features the generation-7 brand object reports. A feature
 * that is missing deactivates its parameters and, where they exist, narrows their limits to 0..0
 * or holds a one-bit parameter at 0. SetLimitsOf and HoldAtZero do these two adjustments for
 * whichever parameter kind a number has.
 */
#include "KontrolerZefo_v7.h"

#include "HardwareFeatures.h"
#include "KontrolerMarkiZefo.h"
#include "ParameterNumbers.h"
#include "ParameterRules.h"
#include "VZParBits.h"
#include "VZParByte.h"
#include "VZParVector.h"
#include "WireRequests.h"
#include "Zefo_v2.h"

#include <cmath>

// What of generation 7 the connected controller offers.

namespace {

using zefo::rules::SetParameterActive;

constexpr unsigned kAdaptationLedOff = 815;

using zefo::hw::kCamshaftPulseTypes;
using zefo::hw::kEmergencyStartAndPressureReleaseTypes;
using zefo::hw::kWankelEngineTypes;

// The lowest firmware version that gets the switch for the adaptation LED.
constexpr zefo::hw::FirmwareVersion kAdaptationLedSwitchFirmware{7, 5};

} // namespace

void TKontrolerZefo_v7::UpdateVersionDependentParameters()
{
    TKontrolerZefo_v6::UpdateVersionDependentParameters();
    TZefo_v2* const definition = GetDefinition();
    const auto* const hooks = definition ? dynamic_cast<const TKontrolerMarkiZefo_v7*>(definition->GetMarki()) : nullptr;
    // All rules below need a generation-7 brand object; without one the generation-6 rules alone
    // apply.
    if (!hooks)
        return;
    // A missing parameter reads as 0.0, so an unknown firmware version never counts as new enough.
    const auto value = [definition](unsigned number) {
        const auto* const param = definition->FindParameter<TVirtualZefoScalarParam>(number);
        return param ? param->GetValue() : 0.0;
    };

    const bool ledSwitch = zefo::hw::FirmwareAtLeast(value(zefo::par::InfoOFirmware_MajorFirmwareVersion),
                                                     value(zefo::par::InfoOFirmware_MinorFirmwareVersion),
                                                     kAdaptationLedSwitchFirmware);
    SetParameterActive(*definition, kAdaptationLedOff, ledSwitch);
    if (auto* const led = definition->FindParameter<TVZPar_template1BitParam>(kAdaptationLedOff)) {
        // The switch gets its send packet only when offered; otherwise it has none.
        led->SetPacket(ledSwitch ? definition->FindPacket(zefo::request::AdaptationLedSwitch) : nullptr);
        // A switched-off LED that the controller reports on is written back off.
        led->SetForcedValue(1, 0);
    }

    const std::uint8_t type = GetHardwareType();
    const bool camshaft = kCamshaftPulseTypes.Contains(type);
    for (const unsigned number : {1333u, 1334u})
        SetParameterActive(*definition, number, camshaft);
    // Only 1333 is held at 0 when the camshaft type is absent; 1334 is only deactivated.
    HoldAtZero(1333, !camshaft);

    const bool wankel = kWankelEngineTypes.Contains(type);
    SetParameterActive(*definition, 1326, wankel);
    HoldAtZero(1326, !wankel);

    const bool emergencyAndRelease = kEmergencyStartAndPressureReleaseTypes.Contains(type);
    for (const unsigned number : {1355u, 1356u, 1320u, 1330u})
        SetParameterActive(*definition, number, emergencyAndRelease);
    // Without the feature both limits collapse to 0, leaving no values to choose.
    SetLimitsOf(1355, emergencyAndRelease ? 1 : 0, emergencyAndRelease ? 255 : 0);
    SetLimitsOf(1320, emergencyAndRelease ? 1.6 : 0, emergencyAndRelease ? 2.5 : 0);

    for (const unsigned number : {1220u, 1221u})
        SetParameterActive(*definition, number, true);

    const bool obd = hooks->HasObdAdapter();
    for (const unsigned number : {1324u, 1336u, 1357u})
        SetParameterActive(*definition, number, obd);

    const bool vlm2 = hooks->HasVlm2();
    for (const unsigned number : {806u, 1230u, 1232u, 1328u})
        SetParameterActive(*definition, number, vlm2);
    // The upper limit drops to 0 without the feature, so only 0 remains allowed.
    SetLimitsOf(1230, 0, vlm2 ? 1 : 0);
    HoldAtZero(1232, !vlm2);
    SetLimitsOf(1328, 0, vlm2 ? 15 : 0);
}

void TKontrolerZefo_v7::SetLimitsOf(unsigned number, double minimum, double maximum) const
{
    TZefo_v2* const definition = GetDefinition();
    // Tried as a one-byte parameter first, then as a per-cell one; a number of neither kind is
    // left unchanged.
    if (auto* const byte = definition->FindParameter<zefo::ByteCodedParam>(number))
        byte->SetLimits(minimum, maximum);
    else if (auto* const cells = definition->FindParameter<zefo::CellVectorParam>(number))
        cells->SetLimits(minimum, maximum);
}

void TKontrolerZefo_v7::HoldAtZero(unsigned number, bool hold) const
{
    // Only one-bit parameters are affected; any other kind is ignored.
    if (auto* const bit = GetDefinition()->FindParameter<TVZPar_template1BitParam>(number)) {
        if (hold)
            bit->SetForcedValue(1, 0);
        else
            bit->EnableForcedValue(0);
    }
}
