#pragma once

// What the link needs of the generation-2 application-side controller.
class TAKontrolerZefo_v2 {
public:
    virtual ~TAKontrolerZefo_v2() = default;
    // True from the start of a controller firmware update until it ends.
    virtual bool IsFirmwareUpdateRunning() = 0;
};

// What the link needs of the generation-2 definition: its application-side
// controller, which does not exist before the definition is initialised.
class TAZefo_v2 {
public:
    virtual ~TAZefo_v2() = default;
    virtual TAKontrolerZefo_v2* GetKontroler() = 0;
};
