#pragma once

#include "KontrolerZefo_v2.h"

#include <span>

// The application-side controller of generation 3: the generation-2 rules,
// and the presets of the two injector types generation 3 adds.
class TKontrolerZefo_v3 : public TKontrolerZefo_v2 {
public:
    // Opening and closing time, start of the limitation, limitation duty and
    // heating time of an injector type.
    struct TInjectorPreset {
        double type;
        double values[4];
    };

    void OnInjectorTypeChanged() override;

protected:
    // After a local choice of the injector type: the preset of that type.
    void ApplyInjectorPreset(std::span<const TInjectorPreset> presets);
};
