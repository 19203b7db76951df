#pragma once

#include "EngineModel.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>

namespace zefo {

// Faults a test injects into the engine; each is reported until cleared.
enum class EngineFault {
    OverSpeed,      // the engine races at 3000 rpm
    Stall,          // the engine stops, the ignition stays on
    GasPressure,    // the reducer gives 2.50 bar
    GasTemperature, // the gas is at -10 degC
    InjectorError,  // the faulty injectors (SetFaultyInjectors) are reported
};

// The controller's calibration mode as its engine shows it, laid over the
// engine's own state. The start request begins it, the values request hands
// it the starting multiplier, the end and abort requests leave it.
//
// While calibrating:
// - the gas valve follows the gas key at any engine speed;
// - on gas, the current multiplier moves by 0.01 every 100 ms towards what
//   the engine needs (the target). Until it is there the engine's own
//   controller makes up for the wrong gas dose: the petrol time of every
//   cylinder strays from its value on petrol by half the relative gap;
// - the petrol times wander by one step (0.1 ms) around their value.
// Pressures and a petrol time set by a test and injected faults are
// reported at all times. Every member is safe to call from any thread.
class CalibrationEngine {
public:
    static constexpr int kDefaultTarget = 145;     // multiplier, 0.01
    static constexpr int kReducerPressure = 110;   // 0.01 bar on gas
    static constexpr int kStepMs = 100;

    // The start request; the controller starts from the multiplier it holds.
    void Start(int multiplier);
    // The values request: the multiplier to start the fit from.
    void TakeValues(int multiplier);
    // The end or abort request.
    void Leave();
    bool IsCalibrating() const;

    // Time on the engine; `gasKey` is the controller's gas key (1310).
    void Advance(std::uint32_t ms, bool gasKey);
    // The current multiplier and the one the engine needs, both 0.01.
    int Multiplier() const;
    void SetTargetMultiplier(int multiplier);

    // Reported instead of the engine's own values; nullopt: the engine's.
    void SetManifoldPressure(std::optional<int> hundredthsBar);
    void SetGasPressure(std::optional<int> hundredthsBar);
    // The petrol time of every cylinder on petrol, 0.1 ms.
    void SetPetrolTime(std::optional<int> tenthsMs);

    void SetFault(EngineFault fault, bool present);
    // Bit i: injector i + 1, reported with EngineFault::InjectorError.
    void SetFaultyInjectors(std::uint8_t injectors);

    // The engine's state as the controller reports it.
    EngineState Over(EngineState state, bool gasKey) const;

private:
    bool Has(EngineFault fault) const { return faults_.count(fault) != 0; }
    int Noise() const;
    int PetrolTime(int onPetrol, bool onGas) const;

    mutable std::mutex mutex_;
    bool calibrating_ = false;
    int multiplier_ = 0;
    int target_ = kDefaultTarget;
    std::uint64_t nowMs_ = 0;
    std::uint32_t sinceStepMs_ = 0;
    std::optional<int> manifoldPressure_;
    std::optional<int> gasPressure_;
    std::optional<int> petrolTime_;
    std::set<EngineFault> faults_;
    std::uint8_t faultyInjectors_ = 0;
};

} // namespace zefo
