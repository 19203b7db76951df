#pragma once

// Which hardware offers a setting, where the controller rules decide it by the
// hardware type, the controller type or the firmware version rather than by a
// brand feature. The rules of the connected controller and the reading of a
// settings file ask the same answers.

#include "KontrolerMarkiZefo.h"

#include <cmath>

namespace zefo::hw {

struct ActivityRule {
    unsigned number;
    HardwareTypeSet activeFor;
};

// Generation-2 settings that exist only on some hardware, in the order they
// are switched.
inline constexpr ActivityRule kActivityRules[] = {
    {121, {2, 3, 4, 5, 6, 7, 8}}, // RPM signal detection threshold
    {171, {0, 1}},                // strong RPM signal
    {120, {2, 3, 4, 5, 6, 7, 8}}, // lambda probe type
    {119, {2, 3, 4, 5, 6, 7, 8}}, // injector limitation duty
    {170, {2, 3, 4, 6, 7, 8}},    // petrol injectors of the Renix kind
};
// The hardware an activity rule shows `number` on; none without a rule.
constexpr HardwareTypeSet ShownOn(unsigned number)
{
    for (const ActivityRule& rule : kActivityRules) {
        if (rule.number == number)
            return rule.activeFor;
    }
    return {};
}

// The lambda probe (120) is chosen from the full list, and from generation 8
// on also among the wide-band and the inverted probes; other hardware has the
// narrow-band probe alone.
inline constexpr HardwareTypeSet kFullLambdaProbeListTypes{1, 2, 3, 4, 6, 7, 8};

// Petrol injectors switched by the positive line (parameter 177).
inline constexpr HardwareTypeSet kPositiveLineTypes{1, 2, 3, 4, 6, 7, 8};
// From generation 7 on: the camshaft pulses (1333, 1334), the Wankel engine
// (1326), the emergency start and the pressure release (1355, 1356, 1320,
// 1330).
inline constexpr HardwareTypeSet kCamshaftPulseTypes{2, 3, 4, 6, 7, 8};
inline constexpr HardwareTypeSet kWankelEngineTypes{2, 3, 6, 7, 8};
inline constexpr HardwareTypeSet kEmergencyStartAndPressureReleaseTypes{1, 2, 3, 4, 6, 7, 8};

// From generation 11 on, only the boot loader's controller type 1 has the
// gas-only mode (2206).
inline constexpr int kControllerTypeWithGasOnlyMode = 1;
inline bool HasGasOnlyMode(double controllerType)
{
    return std::trunc(controllerType) == kControllerTypeWithGasOnlyMode;
}

struct FirmwareVersion {
    int major;
    int minor;
};
inline bool FirmwareAtLeast(double major, double minor, FirmwareVersion wanted)
{
    const int majorPart = static_cast<int>(std::trunc(major));
    const int minorPart = static_cast<int>(std::trunc(minor));
    return majorPart > wanted.major || (majorPart == wanted.major && minorPart >= wanted.minor);
}

// From these firmware versions on, generation 8 offers the gas injection
// limit with its temperature (2200, 2201), the limit's third value (2202)
// and, with the VLM2 adaptation, the valve switched off while the petrol
// side is quiet (2205; held off without VLM2).
inline constexpr FirmwareVersion kGasInjectionLimitFirmware{8, 6};
inline constexpr FirmwareVersion kGasInjectionLimitThirdValueFirmware{8, 7};
inline constexpr FirmwareVersion kValveOffWhenPetrolQuietFirmware{8, 9};

// Firmware 5.4 and later of generation 5 keeps the adaptation threshold (730)
// to itself.
inline bool KeepsAdaptationThreshold(double firmwareMajor, double firmwareMinor)
{
    return std::trunc(firmwareMajor) == 5 && std::trunc(firmwareMinor) >= 4;
}

} // namespace zefo::hw
