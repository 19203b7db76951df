#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace zefo {

// What the controller's settings tell the engine model.
struct EngineSettings {
    int cylinders = 4;
    int switchRpm = 1800;          // rpm at which the valve may open
    int reducerThreshold = 35;     // degC the reducer must reach first
    int switchDelayMs = 30000;     // engine running at least this long first
    int workingPressure = 100;     // 0.01 bar
    int injectorOpenTime = 15;     // 0.1 ms added to every gas time
    std::array<std::uint8_t, 256> multipliers {}; // 0.01, by petrol time in 0.1 ms
    std::array<std::uint8_t, 8> corrections {};   // 128 = none, 0.787 % a step
    std::array<std::uint8_t, 4> ledThresholds {}; // 0.02 V
    bool heaterOn = false;
    int heatingTimeMs = 0;
};

// Where the engine runs at one moment, as a controller learning its maps
// samples it: engine speed and manifold pressure as the live data report
// them, and whether it runs on gas.
struct WorkingPoint {
    int rpm = 0;
    int manifoldPressure = 0; // 0.01 bar
    bool onGas = false;
};

// One moment of the engine, in the units the controller reports.
struct EngineState {
    bool ignition = false;
    bool running = false;
    bool valveOpen = false;
    bool automatic = false;   // the gas/petrol key asks for gas
    bool heaterWorking = false;
    std::uint8_t injectorActivity = 0; // bit i: gas injector i+1
    int rpm = 0;
    std::array<int, 8> petrolTime {}; // 0.1 ms
    std::array<int, 8> gasTime {};    // 0.1 ms
    int gasPressure = 0;              // 0.01 bar
    int manifoldPressure = 0;         // 0.01 bar
    int reducerTemperature = 0;       // degC
    int gasTemperature = 0;           // degC
    std::uint16_t errors = 0;         // bit i: error 1500 + i present (i = 0..11)
    std::uint8_t injectorErrors = 0;  // bit i: injector i+1 faulty
    std::optional<bool> controllerError; // nullopt: raised by any error
    int supplyVoltage = 0;            // 0.065 V
    int levelVoltage = 0;             // 0.02 V
    int levelLed = 0;                 // 0..4 LEDs lit
    int lambda1 = 0;                  // 0.0196 V
    int lambda2 = 0;
    int multiplier = 0;               // 0.01
};

// A small petrol engine with a sequential gas installation. Time moves only
// through Advance, so two models with the same seed, settings and calls give
// the same states. Left to itself the engine idles for 40 s after start and
// then cycles between idle (about 800 rpm) and 3000 rpm; HoldIdle keeps it
// at idle, and once let go it idles 40 s again before it drives on; SetRpm
// pins the speed over both. The valve opens once the key asks for gas, the
// engine has run for the switch delay, the reducer is warm and the speed
// reaches the threshold; it stays open until the engine stops or the key
// asks for petrol.
class EngineModel {
public:
    explicit EngineModel(std::uint32_t seed = 1);

    void SetSettings(const EngineSettings& settings);
    const EngineSettings& Settings() const { return settings_; }

    static constexpr std::uint32_t kSampleMs = 100;
    using Sampler = std::function<void(const WorkingPoint&)>;
    // Moves time on in steps of at most kSampleMs; after each step on a
    // running engine `sample` (when given) sees where it runs.
    void Advance(std::uint32_t ms, const Sampler& sample = {});
    std::uint64_t NowMs() const { return nowMs_; }

    void SetIgnition(bool on);               // on also starts the engine
    void SetRpm(std::optional<int> rpm);     // nullopt: follow the drive cycle
    void HoldIdle(bool hold);
    void SetGasRequested(bool gas);          // the gas/petrol key
    void SetInjectorActivity(std::uint8_t bits);
    void SetReducerTemperature(double degC);
    void SetAmbientTemperature(double degC);
    void SetFuelLevel(double fraction);      // 0..1
    void SetError(int index, bool present);  // index 0..11 = 1500..1511
    void SetInjectorError(int cylinder, bool present); // 1..8
    void ClearErrors();

    EngineState State() const;

    // The injection time (0.1 ms) the first cylinder gets at a manifold
    // pressure (0.01 bar): on petrol the time the engine needs there, on gas
    // the time the installation gives for it, whether or not the valve is
    // open now.
    int TimeAt(int manifoldPressure, bool onGas) const;

private:
    void Step(std::uint32_t ms);
    int CurrentRpm() const;
    int ReportedManifoldPressure(int rpm) const;
    int PetrolTimeAt(int manifoldPressure) const;
    int PetrolTime(int rpm, int cylinder) const;
    int GasDose(int petrolTime, int cylinder) const;
    int GasTime(int petrolTime, int cylinder) const;
    int Noise(std::uint64_t slot, int salt, int spread) const;
    void UpdateValve();

    std::uint32_t seed_;
    EngineSettings settings_;
    std::uint64_t nowMs_ = 0;
    std::uint64_t runningMs_ = 0;
    std::uint64_t drivingMs_ = 0; // into the drive cycle, its first idle included
    bool ignition_ = true;
    bool gasRequested_ = true;
    bool valveOpen_ = false;
    bool idleHeld_ = false;
    std::optional<int> pinnedRpm_;
    std::uint8_t injectorActivity_ = 0xFF;
    double reducerTemperature_ = 20.0;
    double ambientTemperature_ = 20.0;
    double fuelLevel_ = 0.6;
    std::uint16_t errors_ = 0;
    std::uint8_t injectorErrors_ = 0;
};

} // namespace zefo
