#pragma once

#include "Gen9Controller.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zefo {

// Where a generation-11 live-data frame differs from generation 8's: the
// error bytes 46 to 49 are gone (the rest moves four bytes up), byte 1 bit 6
// asks the program to read the errors, and bytes 76, 77 carry the petrol
// time of the Mazda-type signal (0.1 ms, low byte first), which on a running
// engine follows cylinder 1's unless a test pins it.
struct Gen11LiveFrame {
    static constexpr std::size_t kSize = 78;
    static constexpr std::size_t kErrorSyncByte = 1;
    static constexpr std::uint8_t kErrorSyncMask = 0x40;
    static constexpr std::size_t kDroppedFrom = 46;
    static constexpr std::size_t kDropped = 4;
    static constexpr std::size_t kMazdaPetrolTime = 76;
};

// What a generation-11 controller keeps of the moment an error was stored,
// as raw values in the encodings of its live data.
struct Gen11FreezeFrame {
    std::uint8_t errorCode = 0;
    std::array<std::uint16_t, 8> petrolTimes {};
    std::array<std::uint16_t, 8> gasTimes {};
    int rpm = 0;
    std::uint16_t gasPressure = 0;
    std::uint16_t manifoldPressure = 0;
    std::uint8_t reducerTemperature = 0;
    std::uint8_t gasTemperature = 0;
    std::uint8_t supplyVoltage = 0;
    std::uint32_t petrolSeconds = 0;
    std::uint32_t gasSeconds = 0;
};

// A generation-11 controller: generation 9 (10 adds nothing on the wire) on the generation-11 tables
// (1534-byte image, or 1533 for the variant on board 2) with the 78-byte
// live frame, the reserved flags (0xF0 0x80 0x00, one byte), the errors and
// freeze frame (0x82 0x00, 96 bytes) and the lambda-emulation map
// (0xB5 0x00, 156 bytes, written by 0xB4).
// The errors reply carries the engine's current errors, the gas and the
// petrol injector flags (a clear bit reports the error), the stored error
// list and the freeze frame; a read of it ends the controller's request for
// one. By default the list holds one error (4, pressure below the minimum)
// with a freeze frame at 2500 rpm.
class Gen11Controller : public Gen9Controller {
public:
    static constexpr std::size_t kErrorsReplySize = 96;
    static constexpr std::size_t kLambdaMapSize = 156;

    explicit Gen11Controller(std::uint32_t seed = 1, bool variant = false);
    Gen11Controller(ControllerSimulator& simulator, std::uint32_t seed = 1, bool variant = false);
    ~Gen11Controller() override;

    // Bit 6 of live byte 1: the program should read the error list.
    void RequestErrorSync(bool raised);
    void SetPetrolInjectorError(int cylinder, bool present); // 1..8
    void SetStoredErrors(const Bytes& records) override;
    // Nothing: the freeze frame is reported not valid.
    void SetFreezeFrame(std::optional<Gen11FreezeFrame> frame);
    void SetReservedFlags(std::uint8_t flags);
    // The petrol time the Mazda-type signal reports (0.1 ms); nullopt: the
    // first cylinder's.
    void SetMazdaPetrolTime(std::optional<int> tenthsOfMs);
    int ErrorReads() const;

protected:
    Bytes BuildLiveFrame() const override;
    void OnErrorsCleared() override;

private:
    Gen11Controller(ControllerSimulator* simulator, std::uint32_t seed, bool variant);

    void RegisterGeneration11();
    Bytes BuildErrorsReply() const;

    bool errorSync_ = false;
    std::uint8_t petrolInjectorErrors_ = 0; // bit i: cylinder i + 1
    Bytes storedErrors_;
    std::optional<Gen11FreezeFrame> freezeFrame_;
    std::uint8_t reservedFlags_ = 0x01;
    std::optional<int> mazdaPetrolTime_;
    int errorReads_ = 0;
};

// The variant on board 2, for a fixture that makes its controller itself.
class Gen11VariantController : public Gen11Controller {
public:
    Gen11VariantController() : Gen11Controller(1, true) {}
};

} // namespace zefo
