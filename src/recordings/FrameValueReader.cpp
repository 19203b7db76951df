/*
 * Reads one scalar parameter's value from a record's data bytes by packing its raw bytes and bits
 * into a key, then decoding each new key once through the parameter itself. For checks the
 * parameter and the live-data rows, gives every key bit a data-byte source, and hands them to
 * Plan, which turns them into the byte and bit reads KeyOf uses. Decoding writes the key into the
 * parameter, so For saves the key the parameter holds now, and Restore writes it back; the
 * destructor also runs Restore.
 */
#include "FrameValueReader.h"

#include "KontrolerZefo_v2.h"
#include "VirtualZefoScalarParam.h"
#include "WireLayout.h"
#include "Zefo_v2.h"

#include <optional>

namespace zefo::recordings {

namespace {
// Keys up to this many bits are kept in a table, longer ones in a map.
constexpr std::size_t kDenseKeyBits = 16;
// Keys live in std::uint32_t, so wider raw data are refused.
constexpr std::size_t kKeyBits = 32;
} // namespace

FrameValueReader::FrameValueReader(TVirtualZefoScalarParam& parameter) : parameter_(parameter) {}

FrameValueReader::~FrameValueReader() { Restore(); }

std::unique_ptr<FrameValueReader> FrameValueReader::For(const TZefo_v2& definition,
                                                        TVirtualZefoScalarParam& parameter, std::size_t dataSize)
{
    const TKontrolerZefo_v2* controller = definition.GetKontrolerZefo();
    if (parameter.IsLocked() || (controller != nullptr && controller->IsChangedByProcess(
                                                              static_cast<unsigned>(parameter.GetNumber()))))
        return nullptr;
    const auto rawBytes = static_cast<std::size_t>(parameter.GetRawByteCount());
    const auto rawBits = static_cast<std::size_t>(parameter.GetRawBitCount());
    // Example: 2 raw bytes and 3 raw bits give a 19-bit key, with the bytes in bits 0..15 and the
    // raw bits in 16..18.
    const std::size_t keyBits = 8 * rawBytes + rawBits;
    if (keyBits == 0 || keyBits > kKeyBits)
        return nullptr;

    // Each key bit as the last row storing it leaves it, as Store applies them in order.
    std::vector<std::optional<Source>> sources(keyBits);
    using Kind = layout::TDecodeRow::EKind;
    for (const layout::TDecodeRow& row : definition.GetLiveDataDecodeRows()) {
        // A skipped row gives its bits no source; if no other row covers them, For returns null
        // below.
        if (row.offset >= dataSize || layout::Resolve(definition, row.ref) != &parameter)
            continue;
        if (row.kind == Kind::Byte) {
            if (row.index >= rawBytes)
                continue;
            // Data bit `bit` becomes key bit 8 x index + bit, so raw byte 1 fills key bits 8..15.
            for (std::size_t bit = 0; bit < 8; ++bit)
                sources[8 * row.index + bit] = Source{row.offset, static_cast<std::uint8_t>(1u << bit)};
            continue;
        }
        if (row.index >= rawBits)
            continue;
        // A bit is set only by a single-bit mask the data byte holds; Clear always stores 0.
        const bool stored = row.kind == Kind::Bit && TVirtualZefoHardParameter::IsSingleBitMask(row.mask);
        // Plan leaves a zero-mask bit out of the key, so that bit always reads as 0.
        sources[8 * rawBytes + row.index] = Source{row.offset, stored ? row.mask : std::uint8_t{0}};
    }

    std::vector<Source> planned;
    for (const std::optional<Source>& source : sources) {
        if (!source)
            return nullptr;
        planned.push_back(*source);
    }
    std::unique_ptr<FrameValueReader> reader(new FrameValueReader(parameter));
    reader->rawBytes_ = rawBytes;
    reader->Plan(planned);
    // Packed as KeyOf packs it, so Restore can write the present raw data back.
    for (std::size_t i = 0; i < rawBytes; ++i)
        reader->savedKey_ |= static_cast<std::uint32_t>(parameter.GetRawByte(static_cast<unsigned>(i))) << (8 * i);
    for (std::size_t i = 0; i < rawBits; ++i)
        reader->savedKey_ |= static_cast<std::uint32_t>(parameter.GetRawBit(static_cast<unsigned>(i)) != 0)
                             << (8 * rawBytes + i);
    if (keyBits <= kDenseKeyBits) {
        // `known_` marks the slots Learn has filled, since 0.0 can be a real value; 16 bits give
        // 65536 slots.
        reader->dense_.assign(std::size_t{1} << keyBits, 0.0);
        reader->known_.assign(std::size_t{1} << keyBits, 0);
    }
    return reader;
}

void FrameValueReader::Plan(const std::vector<Source>& sources)
{
    keyBits_ = sources.size();
    for (std::size_t first = 0; first < sources.size();) {
        // A whole byte needs a start on a multiple of 8 and bits 0..7 of one data byte in order;
        // KeyOf then shifts that byte left by `first`.
        bool whole = first % 8 == 0 && first + 8 <= sources.size();
        for (std::size_t bit = 0; whole && bit < 8; ++bit)
            whole = sources[first + bit].offset == sources[first].offset && sources[first + bit].mask == (1u << bit);
        if (whole) {
            bytes_.push_back({sources[first].offset, static_cast<std::uint8_t>(first)});
            first += 8;
            continue;
        }
        if (sources[first].mask != 0)
            bits_.push_back({sources[first].offset, sources[first].mask, static_cast<std::uint8_t>(first)});
        ++first;
    }
}

void FrameValueReader::Decode(std::uint32_t key)
{
    touched_ = true;
    for (std::size_t i = 0; i < rawBytes_; ++i)
        parameter_.SetRawByte(static_cast<unsigned>(i), static_cast<std::uint8_t>(key >> (8 * i)));
    for (std::size_t i = 8 * rawBytes_; i < keyBits_; ++i)
        parameter_.SetRawBitValue(static_cast<unsigned>(i - 8 * rawBytes_), static_cast<std::uint8_t>((key >> i) & 1u));
    parameter_.ForceUpdate();
    parameter_.DecodeRawData();
}

double FrameValueReader::Learn(std::uint32_t key)
{
    Decode(key);
    const double value = parameter_.GetValue();
    if (!dense_.empty()) {
        dense_[key] = value;
        known_[key] = 1;
    } else {
        sparse_.emplace(key, value);
    }
    return value;
}

void FrameValueReader::Restore()
{
    // A reader that never decoded leaves the parameter untouched.
    if (!touched_)
        return;
    Decode(savedKey_);
    touched_ = false;
}

} // namespace zefo::recordings
