/*
 * Simulates the bootloader of this family. It starts in Firmware mode; Enter switches to Waiting,
 * and the first written segment switches to Loading. OnFrame decides whether a request frame
 * identifies, ends the wait or is ignored. Take collects raw bytes into fixed-size segments, and
 * WriteSegment checks each one, stores it in flash and answers with one byte. After the last
 * segment the flash becomes the firmware and the mode returns to Firmware. mutex_ guards every
 * entry point.
 */
#include "Gen2Bootloader.h"

#include <algorithm>

namespace zefo {

namespace {

constexpr std::uint8_t kLead = 0xF0;
constexpr std::uint8_t kInformationCommand = 0x08;
constexpr std::uint8_t kSettingsImageCommand = 0x0C;
constexpr std::uint8_t kErasedFlash = 0xFF;

} // namespace

Gen2Bootloader::Gen2Bootloader(FrameLength frameLength) : frameLength_(std::move(frameLength)) {}

void Gen2Bootloader::Enter()
{
    std::lock_guard lock(mutex_);
    mode_ = Mode::Waiting;
    written_ = 0;
    segment_.clear();
}

bool Gen2Bootloader::IsActive() const
{
    std::lock_guard lock(mutex_);
    return mode_ != Mode::Firmware;
}

bool Gen2Bootloader::IsFirmwareErased() const
{
    std::lock_guard lock(mutex_);
    return mode_ == Mode::Loading;
}

Gen2Bootloader::FrameAction Gen2Bootloader::OnFrame(const Bytes& request)
{
    std::lock_guard lock(mutex_);
    const std::uint8_t command = request.size() > 1 ? request[1] : 0;
    // Identification is the information command in any bootloader mode, and the settings-image
    // command only while loading.
    const bool identification = command == kInformationCommand
        || (mode_ == Mode::Loading && command == kSettingsImageCommand);
    if (mode_ == Mode::Firmware)
        return FrameAction::Leave;
    if (identification) {
        // Identifying restarts loading from segment 0 and discards a partly received segment.
        written_ = 0;
        segment_.clear();
        return FrameAction::Identify;
    }
    // Any other frame while waiting means no loading is coming, so the firmware takes over.
    if (mode_ == Mode::Waiting) {
        mode_ = Mode::Firmware;
        return FrameAction::Leave;
    }
    return FrameAction::Ignore;
}

bool Gen2Bootloader::BeginsRequestFrame(const Bytes& received) const
{
    if (received.empty() || received[0] != kLead)
        return false;
    // A lone lead byte could still start a frame, so it is not yet taken as segment data.
    if (received.size() < 2)
        return true;
    const std::optional<std::size_t> length = frameLength_(received);
    if (!length || *length < 2)
        return false;
    // An incomplete frame is assumed to be one; a complete one counts only if its last byte
    // matches the checksum.
    if (received.size() < *length)
        return true;
    return ControllerSimulator::Checksum(received, *length - 1) == received[*length - 1];
}

std::size_t Gen2Bootloader::Take(const Bytes& received, Bytes& answer)
{
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Firmware || received.empty())
        return 0;
    // A request frame is only told from segment data between segments.
    if (segment_.empty() && BeginsRequestFrame(received))
        return 0;
    // Takes only what completes the current segment, and the caller keeps the rest of the bytes.
    const std::size_t take = std::min(kSegmentSize - segment_.size(), received.size());
    segment_.insert(segment_.end(), received.begin(), received.begin() + static_cast<std::ptrdiff_t>(take));
    if (segment_.size() == kSegmentSize) {
        answer.push_back(WriteSegment());
        segment_.clear();
    }
    return take;
}

std::uint8_t Gen2Bootloader::WriteSegment()
{
    // Every complete segment is counted, rejected ones included.
    ++received_;
    const std::uint8_t sum = ControllerSimulator::Checksum(segment_, kSegmentData);
    // The byte after the data must equal its checksum, and nothing is written once every flash
    // segment is full.
    if (sum != segment_[kSegmentData] || written_ >= flashSegments_)
        return kNotWritten;
    const auto failure = failures_.find(written_);
    // An injected failure rejects that segment index as many times as set, then lets it through.
    if (failure != failures_.end() && failure->second > 0) {
        --failure->second;
        return kNotWritten;
    }
    flash_.resize(flashSegments_ * kSegmentData, kErasedFlash);
    std::copy(segment_.begin(), segment_.begin() + kSegmentData,
              flash_.begin() + static_cast<std::ptrdiff_t>(written_ * kSegmentData));
    ++written_;
    mode_ = Mode::Loading;
    // After the last segment the flash becomes the firmware and the counter resets.
    if (written_ == flashSegments_) {
        firmware_ = flash_;
        ++starts_;
        written_ = 0;
        mode_ = Mode::Firmware;
    }
    return kWritten;
}

void Gen2Bootloader::SetFlashSegments(std::size_t count)
{
    std::lock_guard lock(mutex_);
    flashSegments_ = count;
    // Resets the whole flash to erased 0xFF bytes.
    flash_.assign(count * kSegmentData, kErasedFlash);
}

void Gen2Bootloader::FailSegment(std::size_t index, int times)
{
    std::lock_guard lock(mutex_);
    failures_[index] = times;
}

std::size_t Gen2Bootloader::SegmentsReceived() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

std::size_t Gen2Bootloader::SegmentsWritten() const
{
    std::lock_guard lock(mutex_);
    return written_;
}

Bytes Gen2Bootloader::Firmware() const
{
    std::lock_guard lock(mutex_);
    return firmware_;
}

int Gen2Bootloader::FirmwareStarts() const
{
    std::lock_guard lock(mutex_);
    return starts_;
}

} // namespace zefo
