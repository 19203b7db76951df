#pragma once

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <span>

namespace zefo::logger {

// The tag that marks an archive entry as a data-logger firmware image.
inline constexpr char kLoggerImageTag[] = "QMRejestratorFirmwareObraz";
// Where the firmware data begin; the image handed to the logger is the whole
// entry, header included.
inline constexpr std::size_t kLoggerImageDataOffset = 41;

// One logger image entry:
//   0      not interpreted
//   1..30  tag, cut at its first zero byte
//   31     format number (0 or 1)
//   32     version byte (major = v / 10, minor = v % 10), 33 build
//   34, 35 day, month; 36, 37 year, high byte first; 38..40 hour, minute, second
//   41..   firmware data
struct LoggerImageEntry {
    int major = 0;
    int minor = 0;
    int build = 0;
    // None when the stored date or time is none.
    std::optional<QDateTime> date;
};

enum class ELoggerEntryKind {
    // Another entry (another tag, or a format this program does not read).
    Other,
    // An empty entry, or a logger image that ends inside its header (before
    // the format byte, or before offset 41 in a format this program reads):
    // the archive is not read further.
    Broken,
    Image,
};

struct ParsedLoggerEntry {
    ELoggerEntryKind kind = ELoggerEntryKind::Other;
    LoggerImageEntry entry;
};

ParsedLoggerEntry ParseLoggerImageEntry(std::span<const std::uint8_t> bytes);

} // namespace zefo::logger
