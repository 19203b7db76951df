#pragma once

#include "Gen2Controller.h"
#include "ObdAdapter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zefo {

// Where a generation-4 live-data frame keeps its OBD values, after the 68
// bytes of generation 2.
struct Gen4LiveFrame {
    static constexpr std::size_t kSize = 81;
    static constexpr std::size_t kEngineLoad = 68;
    // 0x20 adapter update required, 0x10 connecting, 0x08 connection
    // impossible, 0x02 new frame, 0x01 OBD active.
    static constexpr std::size_t kObdFlags = 69;
    static constexpr std::size_t kFaultCodes = 70;      // 0x80 lamp on, bits 6..0 the count
    static constexpr std::size_t kObdTrims = 71;        // short, long bank 1; short, long bank 2
    static constexpr std::size_t kObdEngineSpeed = 75;  // little-endian, quarter rpm
    static constexpr std::size_t kControllerTrims = 77; // short, long bank 1; short, long bank 2
};

// What the controller has gathered from the car's OBD and its own trims.
// Trims are raw bytes, 128 = 0 %, 0.78 % a step.
struct ObdLiveData {
    std::uint8_t engineLoad = 30;
    std::uint8_t flags = 0x03; // active, new frame
    bool lamp = false;
    std::uint8_t faultCodes = 2;
    std::array<std::uint8_t, 4> obdTrims {131, 126, 128, 129};
    std::optional<int> engineSpeed; // rpm; nullopt: the engine's own
    std::array<std::uint8_t, 4> controllerTrims {130, 127, 128, 128};
};

// A generation-4 controller: the generation-3 device with the 1346-byte
// settings image, the 81-byte live data with OBD values, the settings writes
// 0xF0 0x46 to 0x51 and 0x53, the adaptation clear 0xF0 0x4F 0xFF (resets
// its own trims to 0 %) and an OBD adapter behind 0xF0 0x52 (Gen4Tables,
// ObdAdapter).
class Gen4Controller : public Gen2Controller {
public:
    static constexpr std::uint8_t kClearAdaptation = 0x4F;

    // On a pseudo-terminal of its own.
    explicit Gen4Controller(std::uint32_t seed = 1);
    // On the given simulator, which must outlive this object.
    explicit Gen4Controller(ControllerSimulator& simulator, std::uint32_t seed = 1);
    ~Gen4Controller() override;

    ObdAdapter& Adapter() { return adapter_; }
    ObdLiveData Obd() const;
    void SetObd(const ObdLiveData& obd);
    int AdaptationClears() const;

protected:
    // A controller of a later generation (see Gen2Controller).
    Gen4Controller(const ControllerTables& tables, ControllerSimulator* simulator, std::uint32_t seed);

    Bytes BuildLiveFrame() const override;

private:
    void RegisterObd();
    std::optional<Bytes> ClearAdaptation(const Bytes& request);

    ObdAdapter adapter_ {[this](const std::string& what) { Simulator().Report(what); }};
    ObdLiveData obd_;
    int adaptationClears_ = 0;
};

} // namespace zefo
