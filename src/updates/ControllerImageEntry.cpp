/*
 * Decides in three steps whether an archive entry is some other entry, a broken controller image
 * or a usable one. The tag check alone decides Other. After it, every early return leaves Broken,
 * and only an entry whose date, hardware fields and whole image are present becomes Image.
 */
#include "ControllerImageEntry.h"

#include <cstring>

namespace zefo::updates {

namespace {

constexpr std::size_t kTagField = 31; // length byte and 30 characters
constexpr std::size_t kHeaderSize = 49;
constexpr std::size_t kMajor = 32;
constexpr std::size_t kDay = 34;
constexpr std::size_t kMonth = 35;
constexpr std::size_t kYearHigh = 36;
constexpr std::size_t kHour = 38;
constexpr std::size_t kModel = 41;
constexpr std::size_t kLength = 45;

// The tag's character count without the terminating zero of the string literal; the entry's length
// byte must equal it.
constexpr std::size_t TagLength() { return sizeof kControllerImageTag - 1; }

bool HasImageTag(std::span<const std::uint8_t> bytes)
{
    // An entry of a tag field's length or less carries no tag.
    if (bytes.size() < kTagField || bytes[0] != TagLength())
        return false;
    return std::memcmp(bytes.data() + 1, kControllerImageTag, TagLength()) == 0;
}

bool DateFieldsInRange(const ControllerImageEntry& e)
{
    return e.year > 1990 && e.year < 3000 && e.month >= 1 && e.month <= 12 && e.day >= 1 && e.day <= 31;
}

} // namespace

ParsedEntry ParseControllerImageEntry(std::span<const std::uint8_t> bytes)
{
    ParsedEntry parsed;
    if (!HasImageTag(bytes))
        return parsed;
    parsed.kind = EEntryKind::Broken;
    // The second, at byte 40, is the last date field, so 41 bytes must exist before any of them is
    // read.
    if (bytes.size() < kModel)
        return parsed;
    ControllerImageEntry& e = parsed.entry;
    e.major = bytes[kMajor];
    e.minor = bytes[kMajor + 1];
    e.day = bytes[kDay];
    e.month = bytes[kMonth];
    // High byte first: bytes 7 and 208 give 7 * 256 + 208 = 2000.
    e.year = bytes[kYearHigh] * 256 + bytes[kYearHigh + 1];
    e.hour = bytes[kHour];
    e.minute = bytes[kHour + 1];
    e.second = bytes[kHour + 2];
    if (!DateFieldsInRange(e))
        return parsed;
    parsed.dated = true;
    if (bytes.size() < kHeaderSize)
        return parsed;
    e.model = bytes[kModel];
    e.type = bytes[kModel + 1];
    e.board = bytes[kModel + 2];
    const std::uint32_t length = static_cast<std::uint32_t>(bytes[kLength]) |
                                 static_cast<std::uint32_t>(bytes[kLength + 1]) << 8 |
                                 static_cast<std::uint32_t>(bytes[kLength + 2]) << 16 |
                                 static_cast<std::uint32_t>(bytes[kLength + 3]) << 24;
    // The size is at least 49 here, so the subtraction cannot wrap; a 60-byte entry holds at most
    // 11 image bytes.
    if (length > kMaxImageLength || bytes.size() - kHeaderSize < length)
        return parsed;
    const auto image = bytes.subspan(kHeaderSize, length);
    e.image.assign(image.begin(), image.end());
    parsed.kind = EEntryKind::Image;
    return parsed;
}

} // namespace zefo::updates
