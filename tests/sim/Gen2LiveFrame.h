#pragma once

#include "ControllerSimulator.h"
#include "EngineModel.h"
#include "Gen2CollectedMaps.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zefo {

// The 68 data bytes a generation-2 controller sends for a live-data request.
// Injection times are little-endian; engine speed and the two pressures go
// high byte first. Error bits are inverted: a clear bit reports the error.
struct Gen2LiveFrame {
    static constexpr std::size_t kSize = 68;
    static constexpr std::size_t kConnectionCode = 0;
    static constexpr std::size_t kEngineFlags = 1;  // 0x04 running, 0x01 ignition
    static constexpr std::size_t kValveFlags = 2;   // 0x20 controller error, 0x02 automatic, 0x01 open
    static constexpr std::size_t kHeater = 3;       // 0x01 heater working
    static constexpr std::size_t kInjectorActivity = 4;
    static constexpr std::size_t kPetrolTimes = 6;  // 8 x 2 bytes
    static constexpr std::size_t kGasTimes = 22;    // 8 x 2 bytes
    static constexpr std::size_t kEngineSpeed = 38;
    static constexpr std::size_t kGasPressure = 40;
    static constexpr std::size_t kManifoldPressure = 42;
    static constexpr std::size_t kReducerTemperature = 44;
    static constexpr std::size_t kGasTemperature = 45;
    static constexpr std::size_t kErrorsLow = 46;   // errors 0..7 (1500..1507)
    static constexpr std::size_t kErrorsHigh = 47;  // errors 8..11 in bits 3..0
    static constexpr std::size_t kInjectorErrors = 48;
    static constexpr std::size_t kSupplyVoltage = 50;
    static constexpr std::size_t kLevelVoltage = 51;
    static constexpr std::size_t kLevelLed = 52;
    static constexpr std::size_t kLambda1 = 53;
    static constexpr std::size_t kLambda2 = 54;
    static constexpr std::size_t kMultiplier = 55;
    static constexpr std::size_t kMapStart = 56;    // first point of both maps
    static constexpr std::size_t kPetrolMap = 57;   // 5 values
    static constexpr std::size_t kGasMap = 62;      // 5 values
    static constexpr std::size_t kMapsReady = 67;   // 0x02 gas, 0x01 petrol

    // Engine speed travels as two bytes, hundreds first, then the rest
    // (0 to 99): 3280 rpm is 0x20 0x50, and data bytes 0x0C 0x80 read
    // 12 x 100 + 128 = 1328. This is how the engine-speed parameter weighs
    // its two raw bytes; the first byte is its raw byte 1.
    static std::array<std::uint8_t, 2> EncodeEngineSpeed(int rpm);
    static int DecodeEngineSpeed(std::uint8_t first, std::uint8_t second);

    static Bytes Build(const EngineState& state, const Gen2MapPoints& maps, std::uint8_t connectionCode);
};

} // namespace zefo
