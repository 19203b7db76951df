#pragma once

#include "ControllerSimulator.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace zefo {

// The boot loader of the simulated generation-2 controller.
//
// The controller enters it on the boot-loader information request
// (0xF0 0x08 0x08). It then takes the new firmware as raw segments, written
// one after another from the start of its flash: 272 image bytes and a
// checksum byte (their sum modulo 256), each answered by one byte, 0x00 when
// the segment was written, 0x01 when it was not (bad checksum, no room left
// in the flash, or a write failure a test asked for). A segment carries no
// address: the n-th segment written since the last identification goes to
// flash bytes 272 x n onwards. Once the flash is full the new firmware
// starts and the controller answers as usual again.
//
// While the old firmware is still whole (no segment written yet), any other
// request makes the controller leave the boot loader and serve it. Once a
// segment has been written the old firmware is gone: the boot loader answers
// the identification requests (0xF0 0x08 0x08, and the settings-image
// requests 0xF0 0x0C 0x00 and 0x01 by which the recogniser and the upload
// look for it) with its information frame, command byte 0x08, and ignores
// every other request. Each identification starts the image anew at segment 0.
//
// Every member is safe to call from any thread.
class Gen2Bootloader {
public:
    static constexpr std::size_t kSegmentData = 272;
    static constexpr std::size_t kSegmentSize = kSegmentData + 1;
    static constexpr std::uint8_t kWritten = 0x00;
    static constexpr std::uint8_t kNotWritten = 0x01;
    static constexpr std::size_t kDefaultFlashSegments = 4;

    // How the controller treats a request frame while in the boot loader.
    enum class FrameAction {
        Leave,    // leave the boot loader; the firmware answers the request
        Identify, // answer with the information frame (command byte 0x08)
        Ignore,   // no answer
    };

    // Total length of the request frame that `head` begins (checksum
    // included); nullopt when `head` begins none the controller knows or
    // more bytes are needed to tell.
    using FrameLength = std::function<std::optional<std::size_t>(const Bytes& head)>;

    explicit Gen2Bootloader(FrameLength frameLength);

    // The firmware hands over to the boot loader; nothing is erased yet.
    void Enter();
    bool IsActive() const;
    // True once a segment has overwritten the old firmware.
    bool IsFirmwareErased() const;
    FrameAction OnFrame(const Bytes& request);

    // Raw bytes from the line (the simulator's raw receiver): how many it
    // takes from the front, and the answer bytes to send for them.
    std::size_t Take(const Bytes& received, Bytes& answer);

    // The flash takes this many segments (default kDefaultFlashSegments);
    // an image of exactly that size completes it.
    void SetFlashSegments(std::size_t count);
    // The next `times` writes of segment `index` fail.
    void FailSegment(std::size_t index, int times);

    // Segments taken from the line, written or not, since construction.
    std::size_t SegmentsReceived() const;
    // Segments written since the last identification.
    std::size_t SegmentsWritten() const;
    // The firmware last started from a full flash; empty before.
    Bytes Firmware() const;
    int FirmwareStarts() const;

private:
    enum class Mode { Firmware, Waiting, Loading };

    bool BeginsRequestFrame(const Bytes& received) const;
    std::uint8_t WriteSegment();

    mutable std::mutex mutex_;
    FrameLength frameLength_;
    Mode mode_ = Mode::Firmware;
    std::size_t flashSegments_ = kDefaultFlashSegments;
    Bytes flash_;
    Bytes segment_;
    std::size_t written_ = 0;
    std::size_t received_ = 0;
    std::map<std::size_t, int> failures_;
    Bytes firmware_;
    int starts_ = 0;
};

} // namespace zefo
