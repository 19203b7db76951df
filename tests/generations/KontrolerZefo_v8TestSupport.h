/*
 * Test doubles for the generation-8 controller. FeatureMarki lets a test switch the brand's OBD,
 * VLM2, pressure-correction and injector-control-mode answers through public fields. ZefoForTests
 * adds Identify, which stores a reported firmware version and then runs the controller's
 * identification steps.
 */
#pragma once

#include "KontrolerZefo_v4TestSupport.h"
#include "KontrolerZefo_v8.h"
#include "Zefo_v8.h"

namespace gen8test {

// Brand hooks of generation 8 or later whose features the test switches.
template <typename Hooks>
class FeatureMarki : public Hooks {
public:
    // Answers true for any hardware type, so only the four fields below change between tests.
    bool IsHardwareTypeSupported(std::uint8_t) const override { return true; }
    bool HasObdAdapter() const override { return obd; }
    bool HasVlm2() const override { return vlm2; }
    bool HasPressureCorrection() const override { return pressureCorrection; }
    bool HasInjectorControlMode() const override { return injectorControlMode; }

    // All four start false, so a test sees none of these features until it sets the field and
    // calls Identify again.
    bool obd = false;
    bool vlm2 = false;
    bool pressureCorrection = false;
    bool injectorControlMode = false;
};

template <typename Zefo, typename Kontroler, typename Hooks>
class ZefoForTests : public gen4test::ZefoForTests<Zefo, Kontroler, FeatureMarki<Hooks>> {
public:
    using gen4test::ZefoForTests<Zefo, Kontroler, FeatureMarki<Hooks>>::ZefoForTests;

    // The firmware the controller reports, and what follows from it.
    void Identify(double major, double minor)
    {
        this->Param(41).SetValue(major);
        this->Param(42).SetValue(minor);
        // The identification and the version-dependent update run after both version parameters
        // hold their values, so both steps see the new firmware.
        this->kontroler->OnControllerIdentified();
        this->kontroler->UpdateVersionDependentParameters();
    }
};

using Zefo_v8ForTests = ZefoForTests<TZefo_v8, TKontrolerZefo_v8, TKontrolerMarkiZefo_v8>;

} // namespace gen8test
