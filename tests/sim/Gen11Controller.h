#pragma once

#include "Gen9Controller.h"

#include <cstddef>
#include <cstdint>

namespace zefo {

// Where a generation-11 live-data frame differs from generation 8's: the
// error bytes 46 to 49 are gone (the rest moves four bytes up), byte 1 bit 6
// asks the program to read the errors, and bytes 76, 77 carry the petrol
// time of the Mazda-type signal.
struct Gen11LiveFrame {
    static constexpr std::size_t kSize = 78;
    static constexpr std::size_t kErrorSyncByte = 1;
    static constexpr std::uint8_t kErrorSyncMask = 0x40;
    static constexpr std::size_t kDroppedFrom = 46;
    static constexpr std::size_t kDropped = 4;
    static constexpr std::size_t kMazdaPetrolTime = 76;
};

// A generation-11 controller: generation 9 (10 adds nothing on the wire) on the generation-11 tables
// (1534-byte image, or 1533 for the variant on board 2) with the 78-byte
// live frame, the reserved flags (0xF0 0x80 0x00, one byte), the errors and
// freeze frame (0x82 0x00, 96 bytes) and the lambda-emulation map
// (0xB5 0x00, 156 bytes, written by 0xB4).
class Gen11Controller : public Gen9Controller {
public:
    static constexpr std::size_t kErrorsReplySize = 96;
    static constexpr std::size_t kLambdaMapSize = 156;

    explicit Gen11Controller(std::uint32_t seed = 1, bool variant = false);
    Gen11Controller(ControllerSimulator& simulator, std::uint32_t seed = 1, bool variant = false);
    ~Gen11Controller() override;

    // Bit 6 of live byte 1: the program should read the error list.
    void RequestErrorSync(bool raised);
    void SetErrorsReply(Bytes reply);
    void SetReservedFlags(std::uint8_t flags);
    void SetMazdaPetrolTime(std::uint16_t raw);
    int ErrorReads() const;

protected:
    Bytes BuildLiveFrame() const override;

private:
    void RegisterGeneration11();

    bool errorSync_ = false;
    Bytes errorsReply_;
    std::uint8_t reservedFlags_ = 0x01;
    std::uint16_t mazdaPetrolTime_ = 0;
    int errorReads_ = 0;
};

} // namespace zefo
