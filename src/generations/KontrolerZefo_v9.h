#pragma once

#include "KontrolerZefo_v8.h"

class TZefo_v9;

// The application-side controller of generation 9: generation 8's rules,
// the injector-type list trimmed to the highest code the controller knows,
// the characteristics of codes 40 to 63, the presets of types 31 to 34 and
// an unknown type of a settings file shown as type 27.
class TKontrolerZefo_v9 : public TKontrolerZefo_v8 {
public:
    // Then the list trimmed again to the code held.
    void OnFirmwareInfoChanged() override;
    // Then the highest code read; the list is trimmed before this returns,
    // unless the read has not ended within its own time-outs.
    void OnControllerIdentified() override;
    void OnInjectorTypeChanged() override;
    void ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                             const TInfoOFirmware& fileFirmware) override;
    void SetDefaults() override;
    bool IsInjectorCurveAvailable(int index) const override;
    // Types above the highest code are taken off the list for good; 0 keeps it.
    virtual void OnMaxInjectorIndexChanged();
};
