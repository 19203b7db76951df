/*
 * Simulates a petrol engine with a gas installation, and time moves only when Advance is called.
 * Advance splits time into steps of at most kSampleMs. Each Step adds to the running and driving
 * times, moves the reducer temperature toward its target and re-checks the valve, and then the
 * optional sampler sees the speed, the noisy manifold pressure and the valve state. Speed,
 * pressure, injection times and State are worked out on demand from those times, the settings and
 * a seeded hash. So equal seeds and equal call sequences give equal results.
 */
#include "EngineModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zefo {

namespace {

constexpr int kIdleRpm = 800;
constexpr int kHighRpm = 3000;
constexpr std::uint64_t kIdleAfterStartMs = 40000;
constexpr std::uint64_t kCycleMs = 20000;
constexpr int kAtmosphere = 100; // 0.01 bar

// Scrambles a 64-bit value through add, shift-xor and multiply rounds, so that neighbouring inputs
// to Noise give unrelated outputs.
std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Linear in speed and clamped to 30..100: idle at 800 rpm gives 35, 3000 rpm gives 35 + 2200 * 60
// / 4000 = 68, and 0 rpm gives 23, which is clamped up to 30.
int ManifoldPressure(int rpm) { return std::clamp(35 + (rpm - kIdleRpm) * 60 / 4000, 30, kAtmosphere); }

// Interpolates in 64 bits so that (to - from) * t cannot overflow int, and the division truncates:
// Ramp(2500, 5000, 800, 3000) = 800 + 2200 * 2500 / 5000 = 1900.
int Ramp(std::uint64_t t, std::uint64_t length, int from, int to)
{
    return from + static_cast<int>(static_cast<std::int64_t>(to - from) * static_cast<std::int64_t>(t) /
                                   static_cast<std::int64_t>(length));
}

} // namespace

EngineModel::EngineModel(std::uint32_t seed)
    : seed_(seed)
{
    settings_.multipliers.fill(100);
    settings_.corrections.fill(128);
}

void EngineModel::SetSettings(const EngineSettings& settings)
{
    settings_ = settings;
    UpdateValve();
}

void EngineModel::Advance(std::uint32_t ms, const Sampler& sample)
{
    while (ms > 0) {
        // The last step may be shorter: 250 ms runs as 100, 100 and 50.
        const std::uint32_t step = std::min(ms, kSampleMs);
        Step(step);
        ms -= step;
        const int rpm = CurrentRpm();
        // A stopped engine is not sampled, and the valve state the sampler sees is the one after
        // this step's UpdateValve.
        if (sample && rpm > 0)
            sample({rpm, ReportedManifoldPressure(rpm), valveOpen_});
    }
}

void EngineModel::Step(std::uint32_t ms)
{
    nowMs_ += ms;
    // Both counters grow only with ignition on, and drivingMs_ also stands still while idle is
    // held.
    if (ignition_) {
        runningMs_ += ms;
        if (!idleHeld_)
            drivingMs_ += ms;
    }
    // Moves exponentially toward 70 degC (valve open) or 60 degC (closed) while running, or toward
    // ambient when off, with a time constant of 90 s or 600 s. From 20 degC, running with the
    // valve closed, after 90 s it reads 60 - 40 * e^-1, about 45.3.
    const double target = ignition_ ? (valveOpen_ ? 70.0 : 60.0) : ambientTemperature_;
    const double tau = ignition_ ? 90000.0 : 600000.0;
    reducerTemperature_ = target + (reducerTemperature_ - target) * std::exp(-static_cast<double>(ms) / tau);
    // Runs after the temperature update, so a reducer that crosses the threshold can open the
    // valve in the same step.
    UpdateValve();
}

void EngineModel::SetIgnition(bool on)
{
    ignition_ = on;
    // Zeroing both times means the next start waits out the switch delay and the 40 s idle again.
    if (!on) {
        runningMs_ = 0;
        drivingMs_ = 0;
    }
    UpdateValve();
}

void EngineModel::SetRpm(std::optional<int> rpm)
{
    pinnedRpm_ = rpm;
    UpdateValve();
}

void EngineModel::HoldIdle(bool hold)
{
    idleHeld_ = hold;
    // Zeroing drivingMs_ means that, once the hold is released, the engine idles a full 40 s and
    // the cycle starts from its beginning.
    if (hold)
        drivingMs_ = 0;
    UpdateValve();
}

void EngineModel::SetGasRequested(bool gas)
{
    gasRequested_ = gas;
    UpdateValve();
}

void EngineModel::SetInjectorActivity(std::uint8_t bits) { injectorActivity_ = bits; }

void EngineModel::SetReducerTemperature(double degC)
{
    reducerTemperature_ = degC;
    UpdateValve();
}

void EngineModel::SetAmbientTemperature(double degC) { ambientTemperature_ = degC; }

void EngineModel::SetFuelLevel(double fraction) { fuelLevel_ = std::clamp(fraction, 0.0, 1.0); }

void EngineModel::SetError(int index, bool present)
{
    const auto bit = static_cast<std::uint16_t>(1u << index);
    errors_ = static_cast<std::uint16_t>(present ? errors_ | bit : errors_ & ~bit);
}

void EngineModel::SetInjectorError(int cylinder, bool present)
{
    const auto bit = static_cast<std::uint8_t>(1u << (cylinder - 1));
    injectorErrors_ = static_cast<std::uint8_t>(present ? injectorErrors_ | bit : injectorErrors_ & ~bit);
}

void EngineModel::ClearErrors()
{
    errors_ = 0;
    injectorErrors_ = 0;
}

int EngineModel::Noise(std::uint64_t slot, int salt, int spread) const
{
    // Depends only on the seed, the 100 ms slot and the salt, so a value holds for 100 ms and each
    // salt gives its own stream. The modulo maps the hash to -spread..spread: spread 15 gives the
    // 31 values -15..15.
    const std::uint64_t h = Mix(Mix(seed_) ^ Mix(slot * 16 + static_cast<std::uint64_t>(salt)));
    return static_cast<int>(h % static_cast<std::uint64_t>(2 * spread + 1)) - spread;
}

int EngineModel::CurrentRpm() const
{
    // Precedence: ignition off gives 0, then a pinned speed (a negative pin reads 0), then the
    // drive cycle with wobble.
    if (!ignition_)
        return 0;
    if (pinnedRpm_)
        return std::max(0, *pinnedRpm_);
    const int wobble = Noise(nowMs_ / 100, 1, 15);
    if (drivingMs_ < kIdleAfterStartMs)
        return kIdleRpm + wobble;
    // After the first 40 s, each 20 s cycle runs in four 5 s quarters: ramp up, hold 3000, ramp
    // down, idle. At drivingMs_ = 42500, t is 2500, which gives 1900 plus wobble.
    const std::uint64_t quarter = kCycleMs / 4;
    const std::uint64_t t = (drivingMs_ - kIdleAfterStartMs) % kCycleMs;
    if (t < quarter)
        return Ramp(t, quarter, kIdleRpm, kHighRpm) + wobble;
    if (t < 2 * quarter)
        return kHighRpm + wobble;
    if (t < 3 * quarter)
        return Ramp(t - 2 * quarter, quarter, kHighRpm, kIdleRpm) + wobble;
    return kIdleRpm + wobble;
}

int EngineModel::ReportedManifoldPressure(int rpm) const
{
    // The -1..1 noise reaches only the reported pressure; PetrolTime uses the noiseless value, so
    // the two can differ by one step.
    return ManifoldPressure(rpm) + Noise(nowMs_ / 100, 2, 1);
}

// Idle pressure 35 gives 8 + 210 / 10 = 29; pressure 68 gives 8 + 40 = 48.
int EngineModel::PetrolTimeAt(int manifoldPressure) const { return 8 + manifoldPressure * 6 / 10; }

int EngineModel::PetrolTime(int rpm, int cylinder) const
{
    // Cylinders at or above the configured count read 0, and odd indices get one step more: 29 and
    // 30 at idle.
    if (!ignition_ || rpm <= 0 || cylinder >= settings_.cylinders)
        return 0;
    return PetrolTimeAt(ManifoldPressure(rpm)) + cylinder % 2;
}

int EngineModel::TimeAt(int manifoldPressure, bool onGas) const
{
    const int petrol = PetrolTimeAt(manifoldPressure);
    // Uses cylinder 0's correction and ignores the valve and the injector activity, unlike
    // GasTime.
    return onGas ? GasDose(petrol, 0) : petrol;
}

int EngineModel::GasDose(int petrolTime, int cylinder) const
{
    if (petrolTime <= 0)
        return 0;
    // The multiplier is looked up by petrol time capped at 255, and each correction step from 128
    // adds 0.787 %. Petrol 29, multiplier 100 and correction 138 give 29 * 1.0787 = 31.28, rounded
    // to 31, plus injectorOpenTime 15 makes 46.
    const int multiplier = settings_.multipliers[static_cast<std::size_t>(std::min(petrolTime, 255))];
    const double correction = (settings_.corrections[static_cast<std::size_t>(cylinder)] - 128) * 0.787;
    const double gas = petrolTime * multiplier / 100.0 * (1.0 + correction / 100.0);
    return static_cast<int>(std::lround(gas)) + settings_.injectorOpenTime;
}

int EngineModel::GasTime(int petrolTime, int cylinder) const
{
    // Cylinder index i needs bit i of injectorActivity_; a closed valve or an inactive injector
    // gives 0.
    if (!valveOpen_ || (injectorActivity_ & (1u << cylinder)) == 0)
        return 0;
    return GasDose(petrolTime, cylinder);
}

void EngineModel::UpdateValve()
{
    // The valve closes only here. The speed, temperature and delay tests below only gate opening,
    // so a later drop in speed or a cooler reducer leaves it open. A negative switch delay counts
    // as 0.
    if (!ignition_ || !gasRequested_) {
        valveOpen_ = false;
        return;
    }
    if (!valveOpen_ && runningMs_ >= static_cast<std::uint64_t>(std::max(0, settings_.switchDelayMs)) &&
        reducerTemperature_ >= settings_.reducerThreshold && CurrentRpm() >= settings_.switchRpm)
        valveOpen_ = true;
}

EngineState EngineModel::State() const
{
    EngineState s;
    const std::uint64_t slot = nowMs_ / 100;
    s.ignition = ignition_;
    s.running = ignition_ && CurrentRpm() > 0;
    s.valveOpen = valveOpen_;
    s.automatic = gasRequested_;
    // The heater reports working only during the first heatingTimeMs of running; a negative time
    // counts as 0.
    s.heaterWorking = settings_.heaterOn && s.running &&
                      runningMs_ < static_cast<std::uint64_t>(std::max(0, settings_.heatingTimeMs));
    s.injectorActivity = injectorActivity_;
    s.rpm = CurrentRpm();
    // All eight slots are filled: cylinders beyond the configured count get petrol 0, and GasDose
    // then gives gas 0.
    for (int c = 0; c < 8; ++c) {
        s.petrolTime[static_cast<std::size_t>(c)] = PetrolTime(s.rpm, c);
        s.gasTime[static_cast<std::size_t>(c)] = GasTime(s.petrolTime[static_cast<std::size_t>(c)], c);
    }
    s.manifoldPressure = s.running ? ReportedManifoldPressure(s.rpm) : kAtmosphere;
    s.gasPressure = valveOpen_ ? settings_.workingPressure + Noise(slot, 3, 2) : 0;
    s.reducerTemperature = static_cast<int>(std::lround(reducerTemperature_));
    // Gas temperature lies 40 % of the way from ambient to the reducer: ambient 20 and reducer 70
    // give 40.
    s.gasTemperature =
        static_cast<int>(std::lround(ambientTemperature_ + (reducerTemperature_ - ambientTemperature_) * 0.4));
    s.errors = errors_;
    s.injectorErrors = injectorErrors_;
    s.supplyVoltage = s.running ? 212 : 191;
    // A full tank gives 225, and the default 0.6 gives 135. A zero threshold never lights its LED.
    s.levelVoltage = static_cast<int>(std::lround(fuelLevel_ * 225));
    s.levelLed = static_cast<int>(std::count_if(settings_.ledThresholds.begin(), settings_.ledThresholds.end(),
                                                [&](std::uint8_t t) { return t > 0 && t <= s.levelVoltage; }));
    if (s.running) {
        // Each lambda swings 24 +/- 19 over a 1200 ms period, the second one radian ahead, plus
        // -2..2 noise. A stopped engine keeps multiplier 0 and lambdas of 23.
        const double phase = 2.0 * std::numbers::pi * static_cast<double>(nowMs_ % 1200) / 1200.0;
        s.lambda1 = static_cast<int>(std::lround(24 + 19 * std::sin(phase))) + Noise(slot, 4, 2);
        s.lambda2 = static_cast<int>(std::lround(24 + 19 * std::sin(phase + 1.0))) + Noise(slot, 5, 2);
        s.multiplier = settings_.multipliers[static_cast<std::size_t>(std::min(s.petrolTime[0], 255))];
    } else {
        s.lambda1 = s.lambda2 = 23;
    }
    return s;
}

} // namespace zefo
