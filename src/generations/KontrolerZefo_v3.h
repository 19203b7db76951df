#pragma once

#include "KontrolerZefo_v2.h"

// The application-side controller of generation 3: the generation-2 rules,
// and the presets of the two injector types generation 3 adds.
class TKontrolerZefo_v3 : public TKontrolerZefo_v2 {
public:
    void OnInjectorTypeChanged() override;
};
