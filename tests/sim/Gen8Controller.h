#pragma once

#include "Gen7Controller.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace zefo {

// A generation-8 controller: generation 7 on the generation-8 tables
// (1567-byte image) with the open-loop correction map (read by 0xF0 0x6F
// 0x00, written by 0x78), the bitmaps of the injector characteristics it
// holds (0x76 0x00), the option flags (0x7A 0x00, the bits of the image's
// last byte), 0x79 0x01 (one byte) and the gas injection-time limit 0x7B,
// whose payload follows the firmware version in its image: none before 8.6,
// 2200 and 2201 on 8.6, and 2202 too from 8.7 on. Its live frames carry the
// memory-in-sync flag, and in blocks 2, 6, 10, ... the adaptation assistant's
// switch in place of the maps' flags.
class Gen8Controller : public Gen7Controller {
public:
    static constexpr std::size_t kOpenLoopCells = 96;

    explicit Gen8Controller(std::uint32_t seed = 1);
    explicit Gen8Controller(ControllerSimulator& simulator, std::uint32_t seed = 1);
    ~Gen8Controller() override;

    // The open-loop correction map as the controller learned it: 96 raw
    // cells, 128 (no correction) each at the start.
    Bytes OpenLoopCorrectionMap() const;
    void SetOpenLoopCorrectionMap(Bytes cells);
    // The reply of 0xF0 0x76 0x00: one bit per injector-type code.
    void SetAvailableCurves(Bytes bitmaps);
    // The running firmware, as the image reports it and 0x7B's length follows.
    void SetFirmware(std::uint8_t major, std::uint8_t minor);

protected:
    // A later generation: its tables and the length of its bitmap reply.
    Gen8Controller(const ControllerTables& tables, ControllerSimulator* simulator, std::uint32_t seed,
                   std::size_t curveBytes);

    Bytes BuildLiveFrame() const override;

private:
    void RegisterGeneration8();
    // Bytes of 0x7B's payload for the firmware in the image.
    std::size_t GasInjectionLimitBytes(const Bytes& head) const;

    Bytes openLoopMap_;
    Bytes availableCurves_;
    // Major x 100 + minor; read while framing, outside the lock.
    std::atomic<int> firmware_ {0};
};

} // namespace zefo
