/*
 * Holds the generation-11 parameter classes. The injection sequence packs eight 3-bit positions
 * into a little-endian 24-bit word: PositionsOf unpacks it and EncodeValues packs it. Its checks
 * use the cylinder-count parameter, which is decoded again on every query so that they follow its
 * latest raw data. The half-sequence enleanment maps an on/off value onto its byte percentage. A
 * reserved slot restores a settings entry only while its active flag, set by
 * TZefo_v11::OnReservedFlagsReply, is on.
 */
#include "Zefo_v11_Parameters.h"

#include "SerializacjaDanych.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <span>

namespace {

constexpr std::size_t kSequenceBytes = TVZPar_SekwencjaWtrysku::kRawBytes;
constexpr std::uint8_t kIdentitySequenceBytes[kSequenceBytes] = {0x88, 0xC6, 0xFA};
constexpr unsigned kBitsPerPosition = 3;
constexpr std::uint32_t kPositionMask = 7;

// The number each position of the three raw bytes carries.
std::vector<double> PositionsOf(std::span<const std::uint8_t, kSequenceBytes> raw)
{
    // Byte 0 supplies the lowest eight bits.
    std::uint32_t word = raw[0] | (std::uint32_t{raw[1]} << 8) | (std::uint32_t{raw[2]} << 16);
    std::vector<double> positions(TVZPar_SekwencjaWtrysku::kPositions);
    for (double& position : positions) {
        // Position 0 takes bits 0 to 2, position 1 bits 3 to 5, and so on.
        position = word & kPositionMask;
        word >>= kBitsPerPosition;
    }
    return positions;
}

// The integer part of a sequence number, held within 0 to 7.
int PositionNumber(double value)
{
    // Negative values and NaN fail the comparison and give 0.
    if (!(value > 0.0))
        return 0;
    // Example: 3.9 gives 3 and 9.6 gives 7.
    return std::min(static_cast<int>(std::trunc(value)), static_cast<int>(kPositionMask));
}

} // namespace

TVZPar_SekwencjaWtrysku::TVZPar_SekwencjaWtrysku(TVirtualZefoTransmissionPacket* packet,
                                                 TVirtualZefoScalarParam* cylinderCount)
    : TVirtualZefoScalarParam(packet), cylinderCount_(cylinderCount)
{
    // Raw bytes and values start out describing the same sequence.
    rawBytes.assign(std::begin(kIdentitySequenceBytes), std::end(kIdentitySequenceBytes));
    values.resize(kPositions);
    for (unsigned i = 0; i < kPositions; ++i)
        values[i] = i;
}

bool TVZPar_SekwencjaWtrysku::IsAcceptable(const std::vector<double>& sequence) const
{
    if (sequence.size() != kPositions)
        return false;
    // NaN fails both comparisons and is refused.
    if (std::any_of(sequence.begin(), sequence.end(), [](double value) { return !(value >= 0.0 && value <= 7.0); }))
        return false;
    // This scans the unsorted input, so only equal neighbours are caught here; for example {0, 1,
    // 1, …} is refused.
    if (std::adjacent_find(sequence.begin(), sequence.end()) != sequence.end())
        return false;
    // A number twice among the cylinders' positions would leave a cylinder
    // without injection; the positions beyond them are encoded as their own
    // numbers whatever they hold.
    const std::vector<int> numbers = CylinderPositionNumbers(sequence);
    // The numbers are sorted, so any repeat is adjacent. Example with four cylinders: {0, 2, 1, 2}
    // sorts to {0, 1, 2, 2} and is refused.
    return std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end();
}

bool TVZPar_SekwencjaWtrysku::LeavesACylinderWithoutInjection(const std::vector<double>& sequence) const
{
    const std::vector<int> numbers = CylinderPositionNumbers(sequence);
    for (std::size_t cylinder = 0; cylinder < numbers.size(); ++cylinder) {
        // The sorted numbers must be exactly 0 to n-1. Example with four cylinders: {3, 1, 0, 2}
        // passes and {0, 1, 2, 5} fails.
        if (numbers[cylinder] != static_cast<int>(cylinder))
            return true;
    }
    return false;
}

std::vector<int> TVZPar_SekwencjaWtrysku::CylinderPositionNumbers(const std::vector<double>& sequence) const
{
    // A count of 0 or less yields no numbers, so every check passes.
    const auto engine = static_cast<std::size_t>(std::clamp(CylinderCount(), 0, static_cast<int>(kPositions)));
    const std::size_t cylinders = std::min(engine, sequence.size());
    std::vector<int> numbers;
    for (std::size_t i = 0; i < cylinders; ++i)
        numbers.push_back(PositionNumber(sequence[i]));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool TVZPar_SekwencjaWtrysku::SetSequence(std::vector<double> sequence)
{
    if (!IsAcceptable(sequence))
        return false;
    values = std::move(sequence);
    // The new values are in place before the edit begins, and they are encoded before the send.
    BeginEdit();
    EncodeValues();
    Send();
    return true;
}

void TVZPar_SekwencjaWtrysku::EncodeRawData()
{
    // Compares against the bytes as they were before encoding.
    const std::vector<std::uint8_t> before = rawBytes;
    TVirtualZefoScalarParam::EncodeRawData();
    if (rawBytes != before)
        SetNewData(true);
}

void TVZPar_SekwencjaWtrysku::ReadFromSettings(TSerializacjaDanych& stream)
{
    std::array<std::uint8_t, kSequenceBytes> raw{};
    // All three bytes are read even when they are then rejected, so the stream stays at the next
    // entry.
    stream.ReadBuffer(raw.data(), static_cast<std::int32_t>(raw.size()));
    if (LeavesACylinderWithoutInjection(PositionsOf(raw)))
        return;
    for (unsigned i = 0; i < raw.size(); ++i)
        SetRawByte(i, raw[i]);
}

void TVZPar_SekwencjaWtrysku::DecodeValues()
{
    // Requires rawBytes to hold at least three bytes.
    values = PositionsOf(std::span<const std::uint8_t, kSequenceBytes>(rawBytes.data(), kSequenceBytes));
}

void TVZPar_SekwencjaWtrysku::EncodeValues()
{
    const int cylinders = CylinderCount();
    for (unsigned i = 0; i < kPositions; ++i) {
        values[i] = PositionNumber(values[i]);
        // Example with four cylinders: {1, 0, 3, 2, 0, 0, 0, 0} becomes {1, 0, 3, 2, 4, 5, 6, 7}.
        if (static_cast<int>(i) > cylinders - 1) {
            values[i] = i;
        } else if (values[i] > cylinders - 1) {
            // A cylinder the engine lacks: the controller never gets it.
            for (unsigned j = 0; j < kPositions; ++j)
                values[j] = j;
            // Every value is already reset, so no position needs further checks.
            break;
        }
    }
    std::uint32_t word = 0;
    // Packing runs from position 7 down so that position 0 ends in the lowest bits. The mask keeps
    // the word at 24 bits.
    for (unsigned i = kPositions; i-- > 0;)
        word = ((word << kBitsPerPosition) & 0xFFFFFF) | (static_cast<std::uint32_t>(values[i]) & kPositionMask);
    for (unsigned b = 0; b < rawBytes.size(); ++b)
        rawBytes[b] = static_cast<std::uint8_t>((word >> (8 * b)) & 0xFF);
}

int TVZPar_SekwencjaWtrysku::CylinderCount() const
{
    // Without a count parameter, all eight positions are treated as cylinders.
    if (!cylinderCount_)
        return static_cast<int>(kPositions);
    cylinderCount_->DecodeRawData();
    return static_cast<int>(std::trunc(cylinderCount_->GetValue()));
}

TVZPar_ZubozeniePrzyPolsekwencji::TVZPar_ZubozeniePrzyPolsekwencji(TVirtualZefoTransmissionPacket* packet)
    : TVZPar_template1ByteWithOffsetParam(packet, 0.0, 50.0, -0.7812, 100.0)
{
}

void TVZPar_ZubozeniePrzyPolsekwencji::SetValueAt(unsigned, double value)
{
    // The index is ignored: element 0 always gets either 0 or 17.
    TVZPar_template1ByteWithOffsetParam::SetValueAt(0, value == 0.0 ? 0.0 : kOnPercent);
}

double TVZPar_ZubozeniePrzyPolsekwencji::GetValueAt(unsigned index) const
{
    // Example: raw 128 gives 0.0064 % and reads 0.0, while raw 127 gives 0.7876 % and reads 1.0.
    return std::abs(TVZPar_template1ByteWithOffsetParam::GetValueAt(index)) <= 0.1 ? 0.0 : 1.0;
}

TVZPar_reserverd1ByteForParam::TVZPar_reserverd1ByteForParam(TVirtualZefoTransmissionPacket* packet)
    : TVZPar_template1ByteParam(packet, 0.0, 255.0, 1.0)
{
}

void TVZPar_reserverd1ByteForParam::ReadFromSettings(TSerializacjaDanych& stream)
{
    // Both bytes are read even when unused, so the stream stays aligned.
    const std::uint8_t present = stream.ReadByte();
    const std::uint8_t value = stream.ReadByte();
    if (present != 0 && active_)
        SetRawByte(0, value);
}

void TVZPar_reserverd1ByteForParam::TakeFromSettings(TSerializacjaDanych& stream)
{
    // Unlike ReadFromSettings, this takes the active flag from the file and always takes the
    // value.
    active_ = stream.ReadByte() != 0;
    SetRawByte(0, stream.ReadByte());
}
