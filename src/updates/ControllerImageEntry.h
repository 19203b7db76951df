#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zefo::updates {

// The tag that marks an archive entry as a controller firmware image.
inline constexpr char kControllerImageTag[] = "QMWtryskFirmwareObraz";
// Longest image an entry may carry.
inline constexpr std::uint32_t kMaxImageLength = 1000000;

// One controller firmware image entry as it is laid out:
//   0      tag length, then 30 bytes of tag characters filled with zeros
//   31     reserved
//   32, 33 major and minor firmware version
//   34, 35 day, month; 36, 37 year, high byte first
//   38..40 hour, minute, second
//   41..43 controller model, type and board version
//   44     reserved
//   45     image length L, 4 bytes little-endian
//   49     L image bytes (anything after them is ignored)
struct ControllerImageEntry {
    int major = 0;
    int minor = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int model = 0;
    int type = 0;
    int board = 0;
    std::vector<std::uint8_t> image;
};

enum class EEntryKind {
    // Another kind of entry (no tag, or another tag): skipped.
    Other,
    // A controller image whose date fields are out of range, whose length is
    // above kMaxImageLength, or which ends inside its fields or its image:
    // the whole archive is abandoned.
    Broken,
    Image,
};

struct ParsedEntry {
    EEntryKind kind = EEntryKind::Other;
    // Filled for Image; for Broken, the fields read before the entry broke.
    ControllerImageEntry entry;
    // The date and time fields were read and lie within their ranges, so the
    // reader converts them, even when the entry breaks after them.
    bool dated = false;
};

// Reads the fields in file order and judges each group as it comes, so a
// broken entry is told as broken whatever controller it was made for.
ParsedEntry ParseControllerImageEntry(std::span<const std::uint8_t> bytes);

} // namespace zefo::updates
