/*
 * Describes wire payloads as lists of items that name parameter bytes and bits, and turns those
 * lists into decode rows that tie a payload offset to a parameter's raw byte or to a masked bit.
 * Store then applies received data through such rows. The item helpers build single items and
 * whole lists. RowsOfPayload walks a list with a running offset, while Bytes1, Bits, BitsOf and
 * Run append rows by hand. SettingsImageLayout turns its section sizes into offsets. Store
 * resolves each row to a parameter or to a work-time counter and skips the rows it cannot apply.
 */
#include "WireLayout.h"

#include "VZParByte.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v2.h"

namespace zefo::layout {

std::size_t PayloadSize(const Items& items)
{
    std::size_t size = 0;
    for (const TPayloadItem& item : items)
        size += item.Size();
    return size;
}

TPayloadItem All(TRef ref, int count) { return {TPayloadItem::EKind::AllBytes, ref, count, {}}; }

TPayloadItem All(unsigned number, int count) { return All(Par(number), count); }

TPayloadItem Byte(unsigned number, int index) { return {TPayloadItem::EKind::Byte, Par(number), index, {}}; }

TPayloadItem Flags(std::array<unsigned, 8> fromBit7)
{
    // A Bits item takes one payload byte; array slot 0 is payload bit 7 (mask 0x80), and slot 7 is
    // payload bit 0.
    TPayloadItem item{TPayloadItem::EKind::Bits, {}, 1, {}};
    for (std::size_t i = 0; i < 8; ++i)
        item.bits[i] = TBitRef{Par(fromBit7[i]), 0};
    return item;
}

// The parameter's bit 0 goes to payload bit 0, and the other seven slots get number 0.
TPayloadItem LowBit(unsigned number) { return Flags({0, 0, 0, 0, 0, 0, 0, number}); }

TPayloadItem RawBits(unsigned number)
{
    TPayloadItem item{TPayloadItem::EKind::Bits, {}, 1, {}};
    // Slot i refers to raw bit 7 - i, so the byte passes through whole: slot 0, with mask 0x80, is
    // raw bit 7.
    for (int i = 0; i < 8; ++i)
        item.bits[static_cast<std::size_t>(i)] = TBitRef{Par(number), 7 - i};
    return item;
}

Items Each(std::initializer_list<unsigned> numbers)
{
    Items items;
    for (const unsigned number : numbers)
        items.push_back(All(number));
    return items;
}

Items Range(unsigned first, unsigned last)
{
    Items items;
    for (unsigned number = first; number <= last; ++number)
        items.push_back(All(number));
    return items;
}

// A two-byte value is sent high byte first, as raw byte 1 followed by raw byte 0.
Items HighFirst(unsigned number) { return {Byte(number, 1), Byte(number, 0)}; }

Items Join(std::initializer_list<Items> parts)
{
    Items joined;
    for (const Items& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

DecodeRows RowsOfPayload(const Items& items, std::size_t first)
{
    using EKind = TDecodeRow::EKind;
    DecodeRows rows;
    // The offset starts at first, and each item moves it on by its Size even when the item adds no
    // rows.
    std::size_t offset = first;
    for (const TPayloadItem& item : items) {
        switch (item.kind) {
        case TPayloadItem::EKind::AllBytes:
            for (int i = 0; i < item.count; ++i)
                rows.push_back({static_cast<std::uint16_t>(offset + static_cast<std::size_t>(i)), item.ref,
                                EKind::Byte, static_cast<std::uint16_t>(i), 0});
            break;
        case TPayloadItem::EKind::Byte:
            // A Byte item keeps its raw byte index in count.
            rows.push_back({static_cast<std::uint16_t>(offset), item.ref, EKind::Byte,
                            static_cast<std::uint16_t>(item.count), 0});
            break;
        case TPayloadItem::EKind::Bits:
            for (std::size_t i = 0; i < 8; ++i) {
                const TBitRef& bit = item.bits[i];
                // A constant bit adds no row but still takes its place in the byte.
                if (!bit.IsConstant())
                    rows.push_back({static_cast<std::uint16_t>(offset), bit.ref, EKind::Bit,
                                    static_cast<std::uint16_t>(bit.index), static_cast<std::uint8_t>(0x80 >> i)});
            }
            break;
        }
        offset += item.Size();
    }
    return rows;
}

TDecodeRow ByteRow(std::size_t offset, unsigned number, int index)
{
    return {static_cast<std::uint16_t>(offset), Par(number), TDecodeRow::EKind::Byte, static_cast<std::uint16_t>(index),
            0};
}

TDecodeRow BitRow(std::size_t offset, unsigned number, std::uint8_t mask)
{
    return {static_cast<std::uint16_t>(offset), Par(number), TDecodeRow::EKind::Bit, 0, mask};
}

void Bytes1(DecodeRows& rows, std::size_t offset, std::initializer_list<unsigned> numbers)
{
    for (const unsigned number : numbers)
        rows.push_back(ByteRow(offset++, number));
}

void Bits(DecodeRows& rows, std::size_t offset, std::array<unsigned, 8> fromBit7)
{
    for (std::size_t i = 0; i < 8; ++i) {
        if (fromBit7[i] != 0)
            rows.push_back(BitRow(offset, fromBit7[i], static_cast<std::uint8_t>(0x80 >> i)));
    }
}

void BitsOf(DecodeRows& rows, std::size_t offset, unsigned number)
{
    // Bits are counted from 7 down to 0, and each row gets mask 1 << bit and raw index bit; bit 5,
    // for example, gets mask 0x20 and index 5.
    for (int bit = 8; bit-- > 0;) {
        TDecodeRow row = BitRow(offset, number, static_cast<std::uint8_t>(1u << bit));
        row.index = static_cast<std::uint16_t>(bit);
        rows.push_back(row);
    }
}

void Run(DecodeRows& rows, std::size_t offset, unsigned number, int count, int firstIndex)
{
    for (int i = 0; i < count; ++i)
        rows.push_back(ByteRow(offset + static_cast<std::size_t>(i), number, firstIndex + i));
}

void Append(DecodeRows& rows, const DecodeRows& more) { rows.insert(rows.end(), more.begin(), more.end()); }

std::array<std::int32_t, kSectionCount> SettingsImageLayout::Offsets() const
{
    // Each section's offset is the sum of the sizes before it, so sizes 10, 20 and 5 give offsets
    // 0, 10 and 30.
    std::array<std::int32_t, kSectionCount> offsets{};
    std::int32_t offset = 0;
    for (std::size_t i = 0; i < kSectionCount; ++i) {
        offsets[i] = offset;
        offset += sectionSizes[i];
    }
    return offsets;
}

std::int32_t SettingsImageLayout::Offset(ESection section) const
{
    // The whole offsets array is computed again on each call.
    return Offsets()[static_cast<std::size_t>(section)];
}

std::int32_t SettingsImageLayout::Size() const
{
    std::int32_t size = 0;
    for (const std::int32_t section : sectionSizes)
        size += section;
    return size;
}

TVirtualZefoHardParameter* Resolve(const TZefo_v2& zefo, TRef ref)
{
    // A counter reference at or beyond kWorkTimeCounters resolves to null and its row is skipped.
    if (ref.counter)
        return ref.number < TZefo_v2::kWorkTimeCounters ? zefo.GetWorkTimeCounter(ref.number) : nullptr;
    return zefo.FindParameter<TVirtualZefoHardParameter>(ref.number);
}

void Store(const TZefo_v2& zefo, const DecodeRows& rows, const std::vector<std::uint8_t>& data)
{
    for (const TDecodeRow& row : rows) {
        // Rows beyond the received data, or naming nothing that resolves, are skipped, so a short
        // reply stores only the bytes it holds.
        TVirtualZefoHardParameter* const target = row.offset < data.size() ? Resolve(zefo, row.ref) : nullptr;
        if (!target)
            continue;
        const std::uint8_t byte = data[row.offset];
        switch (row.kind) {
        case TDecodeRow::EKind::Byte:
            // A raw index outside the parameter's byte or bit count is ignored rather than
            // written.
            if (row.index < target->GetRawByteCount())
                target->SetRawByte(row.index, byte);
            break;
        case TDecodeRow::EKind::Bit:
            if (row.index < target->GetRawBitCount())
                target->SetRawBit(row.index, byte, row.mask);
            break;
        case TDecodeRow::EKind::Clear:
            // A Clear row ignores the data byte and passes 0 with mask 1 for its raw bit.
            if (row.index < target->GetRawBitCount())
                target->SetRawBit(row.index, 0, 1);
            break;
        }
    }
}

} // namespace zefo::layout
