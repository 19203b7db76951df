/*
 * Implements the calibration overlay. Requests and test setters change state under one mutex, and
 * Advance moves simulated time and steps the multiplier toward the target. Over rewrites a copy of
 * the engine's state in a fixed order: the set petrol time, then calibration effects, then
 * pressure overrides, then faults. Because faults come last, they win over everything else.
 */
#include "CalibrationEngine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zefo {

namespace {

constexpr int kOverSpeedRpm = 3000;
constexpr int kFaultGasPressure = 250;
constexpr int kFaultGasTemperature = -10;
constexpr std::uint16_t kInjectorErrorBit = 0x0001;

} // namespace

void CalibrationEngine::Start(int multiplier)
{
    std::lock_guard lock(mutex_);
    calibrating_ = true;
    multiplier_ = multiplier;
    // Resets the step clock so the first 0.01 step comes a full 100 ms after the start.
    sinceStepMs_ = 0;
}

void CalibrationEngine::TakeValues(int multiplier)
{
    std::lock_guard lock(mutex_);
    multiplier_ = multiplier;
}

void CalibrationEngine::Leave()
{
    std::lock_guard lock(mutex_);
    calibrating_ = false;
}

bool CalibrationEngine::IsCalibrating() const
{
    std::lock_guard lock(mutex_);
    return calibrating_;
}

void CalibrationEngine::Advance(std::uint32_t ms, bool gasKey)
{
    std::lock_guard lock(mutex_);
    nowMs_ += ms;
    if (!calibrating_ || !gasKey) {
        // Off gas or outside calibration, partial step time is dropped, so stepping restarts from
        // zero when gas returns.
        sinceStepMs_ = 0;
        return;
    }
    // Each full 100 ms moves the multiplier one unit toward the target and never past it. For
    // example, multiplier 140, target 145 and 250 ms on gas give 142, with 50 ms carried over.
    for (sinceStepMs_ += ms; sinceStepMs_ >= kStepMs; sinceStepMs_ -= kStepMs)
        multiplier_ += (target_ > multiplier_) - (target_ < multiplier_);
}

int CalibrationEngine::Multiplier() const
{
    std::lock_guard lock(mutex_);
    return multiplier_;
}

void CalibrationEngine::SetTargetMultiplier(int multiplier)
{
    std::lock_guard lock(mutex_);
    target_ = multiplier;
}

void CalibrationEngine::SetManifoldPressure(std::optional<int> hundredthsBar)
{
    std::lock_guard lock(mutex_);
    manifoldPressure_ = hundredthsBar;
}

void CalibrationEngine::SetGasPressure(std::optional<int> hundredthsBar)
{
    std::lock_guard lock(mutex_);
    gasPressure_ = hundredthsBar;
}

void CalibrationEngine::SetPetrolTime(std::optional<int> tenthsMs)
{
    std::lock_guard lock(mutex_);
    petrolTime_ = tenthsMs;
}

void CalibrationEngine::SetFault(EngineFault fault, bool present)
{
    std::lock_guard lock(mutex_);
    if (present)
        faults_.insert(fault);
    else
        faults_.erase(fault);
}

void CalibrationEngine::SetFaultyInjectors(std::uint8_t injectors)
{
    std::lock_guard lock(mutex_);
    faultyInjectors_ = injectors;
}

int CalibrationEngine::Noise() const
{
    static constexpr std::array<int, 4> kWander {0, 1, 0, -1};
    // Cycles 0, +1, 0, -1 by 100 ms slot of total time, which advances even outside calibration.
    // For example, nowMs 350 is slot 3, giving -1.
    return kWander[static_cast<std::size_t>(nowMs_ / kStepMs % kWander.size())];
}

int CalibrationEngine::PetrolTime(int onPetrol, bool onGas) const
{
    // The stray is half the relative gap, only on gas. For example, petrol 100, target 145 and
    // multiplier 135 give round(1000/290) = 3, so 103 plus noise. The result is clamped at 0.
    const int stray = onGas && target_ > 0
                          ? static_cast<int>(std::lround(onPetrol * (target_ - multiplier_) / (2.0 * target_)))
                          : 0;
    return std::max(0, onPetrol + stray + Noise());
}

EngineState CalibrationEngine::Over(EngineState state, bool gasKey) const
{
    std::lock_guard lock(mutex_);
    // Only cylinders with a nonzero time take the set petrol time, so idle cylinders stay at 0.
    for (int& time : state.petrolTime)
        if (time > 0 && petrolTime_)
            time = *petrolTime_;
    if (calibrating_) {
        // The valve follows the key at any speed while the engine runs. With the valve open the
        // pressure is at least kReducerPressure; with it closed, 0.
        state.valveOpen = gasKey && state.running;
        state.gasPressure = state.valveOpen ? std::max(state.gasPressure, kReducerPressure) : 0;
        state.multiplier = multiplier_;
        for (int& time : state.petrolTime)
            if (time > 0)
                time = PetrolTime(time, state.valveOpen);
    }
    // Overrides come after calibration, so a set gas pressure replaces the calibration's reducer
    // pressure.
    state.manifoldPressure = manifoldPressure_.value_or(state.manifoldPressure);
    state.gasPressure = gasPressure_.value_or(state.gasPressure);
    if (Has(EngineFault::OverSpeed))
        state.rpm = kOverSpeedRpm;
    if (Has(EngineFault::Stall)) {
        state.running = false;
        state.rpm = 0;
        state.petrolTime.fill(0);
        state.gasTime.fill(0);
    }
    if (Has(EngineFault::GasPressure))
        state.gasPressure = kFaultGasPressure;
    if (Has(EngineFault::GasTemperature))
        state.gasTemperature = kFaultGasTemperature;
    if (Has(EngineFault::InjectorError)) {
        // A faulty injector is the installation's fault, not the controller's.
        state.errors |= kInjectorErrorBit;
        // Adds the test's faulty injector bits to any the engine already reports.
        state.injectorErrors |= faultyInjectors_;
        state.controllerError = false;
    }
    return state;
}

} // namespace zefo
