#pragma once

#include <QString>

// What the link and the generation-2 parameter kinds need of the generation-2
// application-side controller.
class TAKontrolerZefo_v2 {
public:
    virtual ~TAKontrolerZefo_v2() = default;
    // True from the start of a controller firmware update until it ends.
    virtual bool IsFirmwareUpdateRunning() = 0;
    // The brand's model name for the connected controller's hardware type,
    // "???" for a type without a model. Never fails.
    virtual QString GetModelName() = 0;
};

// What the link and the generation-2 parameter kinds need of the generation-2
// definition (every later generation is one too): its application-side
// controller, which does not exist before the definition is initialised.
// Parameters reach it by casting the owner they are attached to.
class TAZefo_v2 {
public:
    virtual ~TAZefo_v2() = default;
    virtual TAKontrolerZefo_v2* GetKontroler() = 0;
};
