#pragma once

#include "KontrolerZefo_v9.h"

// The application-side controller of generation 10: generation 9's rules,
// the LED presets of gas-level sensor kinds 14 to 18, the presets of injector
// types 12 and 35 to 43, the name of the emergency-start error by controller
// type, the sensor kind 18 offered by hardware and board, and the firmware
// version for the views.
class TKontrolerZefo_v10 : public TKontrolerZefo_v9 {
public:
    void OnGasLevelSensorKindChanged() override;
    void UpdateVersionDependentParameters() override;
    void OnInjectorTypeChanged() override;

    int GetFirmwareMajorVersion() const { return FirmwareMajor(); }
    int GetFirmwareMinorVersion() const { return FirmwareMinor(); }

private:
    void NameEmergencyStart(TZefo_v2& definition) const;
    void OfferSensorKind18(TZefo_v2& definition) const;
};
