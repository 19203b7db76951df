/*
 * Reads one archive entry's header into a version and a date, and classes the entry as a logger
 * image, another entry or a broken one by how far its bytes reach and what its tag and format byte
 * hold.
 */
#include "LoggerImageEntry.h"

#include "ImageDate.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace zefo::logger {

namespace {

constexpr std::size_t kTagOffset = 1;
constexpr std::size_t kTagField = 30;
constexpr std::size_t kFormatOffset = 31;
constexpr std::uint8_t kLastFormat = 1;

} // namespace

ParsedLoggerEntry ParseLoggerImageEntry(std::span<const std::uint8_t> bytes)
{
    ParsedLoggerEntry parsed;
    if (bytes.empty()) {
        parsed.kind = ELoggerEntryKind::Broken;
        return parsed;
    }
    // The tag field is at most 30 bytes from offset 1, fewer when the entry is shorter; a one-byte
    // entry gives an empty field, so its tag fails the comparison and the entry counts as Other.
    const std::span<const std::uint8_t> field = bytes.subspan(kTagOffset, std::min(kTagField, bytes.size() - kTagOffset));
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    const std::string_view tag(reinterpret_cast<const char*>(field.data()), static_cast<std::size_t>(end - field.begin()));
    if (tag != kLoggerImageTag)
        return parsed;
    // The format byte decides whether the rest is read at all; a logger image
    // must then hold its header whole.
    if (bytes.size() <= kFormatOffset) {
        parsed.kind = ELoggerEntryKind::Broken;
        return parsed;
    }
    // A format above 1 leaves the kind Other with the entry unfilled.
    if (bytes[kFormatOffset] > kLastFormat)
        return parsed;
    if (bytes.size() < kLoggerImageDataOffset) {
        parsed.kind = ELoggerEntryKind::Broken;
        return parsed;
    }

    LoggerImageEntry& entry = parsed.entry;
    // A version byte of 23 gives major 2 and minor 3.
    entry.major = bytes[32] / 10;
    entry.minor = bytes[32] % 10;
    entry.build = bytes[33];
    entry.date = zefo::updates::ImageDate(bytes[36] << 8 | bytes[37], bytes[35], bytes[34], bytes[38], bytes[39], bytes[40]);
    parsed.kind = ELoggerEntryKind::Image;
    return parsed;
}

} // namespace zefo::logger
