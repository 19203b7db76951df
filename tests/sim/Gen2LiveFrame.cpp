/*
 * Builds the 68-byte live-data frame of a simulated generation-2 controller from an engine state
 * and the collected map points, and converts engine speed to and from its two-byte form. Build
 * starts from an all-zero frame, so bytes it never writes (5 and 49) stay zero. Each numeric field
 * is clamped to its range before it is written, so an out-of-range value saturates instead of
 * wrapping.
 */
#include "Gen2LiveFrame.h"

#include "ByteOrder.h"

#include <algorithm>

namespace zefo {

namespace {

// A value above 255 saturates to 255 and a negative one becomes 0, so 300 volts-worth of raw value
// reads 0xFF rather than 0x2C.
std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// Clamps to -128..127 and then converts to the unsigned byte, so -10 is stored as its
// two's-complement byte 0xF6.
std::uint8_t SignedByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, -128, 127)); }

std::uint16_t Word(int value) { return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF)); }

std::uint8_t Flag(bool set, std::uint8_t mask) { return set ? mask : 0; }

} // namespace

std::array<std::uint8_t, 2> Gen2LiveFrame::EncodeEngineSpeed(int rpm)
{
    // The ceiling 25599 keeps the hundreds byte within 255: 30000 rpm encodes as 255 and 99, and
    // any negative speed as 0 and 0.
    const int clamped = std::clamp(rpm, 0, 255 * 100 + 99);
    return {static_cast<std::uint8_t>(clamped / 100), static_cast<std::uint8_t>(clamped % 100)};
}

// The second byte is not limited to 0..99, so decoding is not the inverse of encoding for bytes
// such as 0x0C 0x80.
int Gen2LiveFrame::DecodeEngineSpeed(std::uint8_t first, std::uint8_t second) { return first * 100 + second; }

Bytes Gen2LiveFrame::Build(const EngineState& s, const Gen2MapPoints& maps, std::uint8_t connectionCode)
{
    Bytes frame(kSize, 0);
    frame[kConnectionCode] = connectionCode;
    frame[kEngineFlags] = Flag(s.running, 0x04) | Flag(s.ignition, 0x01);
    // An explicit controllerError wins; when it is unset, bit 0x20 follows whether any general or
    // injector error bit is set.
    frame[kValveFlags] = Flag(s.controllerError.value_or(s.errors != 0 || s.injectorErrors != 0), 0x20) | Flag(s.automatic, 0x02) |
                         Flag(s.valveOpen, 0x01);
    frame[kHeater] = Flag(s.heaterWorking, 0x01);
    frame[kInjectorActivity] = s.injectorActivity;
    for (std::size_t c = 0; c < 8; ++c) {
        // Cylinder c occupies bytes 6+2c and 22+2c; times outside 0..65535 saturate.
        PutLittleEndian(frame, kPetrolTimes + 2 * c, Word(s.petrolTime[c]), 2);
        PutLittleEndian(frame, kGasTimes + 2 * c, Word(s.gasTime[c]), 2);
    }
    const auto speed = EncodeEngineSpeed(s.rpm);
    frame[kEngineSpeed] = speed[0];
    frame[kEngineSpeed + 1] = speed[1];
    PutBigEndian(frame, kGasPressure, Word(s.gasPressure), 2);
    PutBigEndian(frame, kManifoldPressure, Word(s.manifoldPressure), 2);
    frame[kReducerTemperature] = SignedByte(s.reducerTemperature);
    frame[kGasTemperature] = SignedByte(s.gasTemperature);
    // A set error bit is sent as a clear bit: errors 0x0001 gives 0xFE here and 0xFF in the high
    // byte, whose upper nibble is always 1.
    frame[kErrorsLow] = static_cast<std::uint8_t>(~s.errors & 0xFF);
    frame[kErrorsHigh] = static_cast<std::uint8_t>(0xF0 | (~(s.errors >> 8) & 0x0F));
    // The complement is truncated to its low eight bits, so no injector errors send 0xFF.
    frame[kInjectorErrors] = static_cast<std::uint8_t>(~s.injectorErrors);
    frame[kSupplyVoltage] = Byte(s.supplyVoltage);
    frame[kLevelVoltage] = Byte(s.levelVoltage);
    frame[kLevelLed] = Byte(s.levelLed);
    frame[kLambda1] = Byte(s.lambda1);
    frame[kLambda2] = Byte(s.lambda2);
    frame[kMultiplier] = Byte(s.multiplier);
    frame[kMapStart] = maps.start;
    std::copy(maps.petrol.begin(), maps.petrol.end(), frame.begin() + kPetrolMap);
    std::copy(maps.gas.begin(), maps.gas.end(), frame.begin() + kGasMap);
    frame[kMapsReady] = Flag(maps.gasReady, 0x02) | Flag(maps.petrolReady, 0x01);
    return frame;
}

} // namespace zefo
