/*
 * Provides three raw-bit parameter kinds: a bit group read as a scaled unsigned number, a single
 * bit that may be inverted and can be held at a value, and a bit group read as a code through a
 * code table. Each kind turns its raw bits into values[0] in DecodeValues and turns the value back
 * into bits in EncodeValues. Setters that change the conversion call SetNewData, so the next cycle
 * decodes again.
 */
#include "VZParBits.h"

#include "RawRounding.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The number a group of `bits` bits holds for a value: rounded half to even
// and held to what the bits can carry. Dropping the bits above the group
// would turn a value past the top into a small one (128 in 7 bits -> 0).
std::uint32_t SaturatedNumber(double units, std::size_t bits)
{
    // The shift is capped at 32 bits. Example: 7 bits give a top of 127, so 200.6 rounds to 201
    // and saturates to 127.
    const std::int64_t top = (std::int64_t{1} << std::min<std::size_t>(bits, 32)) - 1;
    return static_cast<std::uint32_t>(zefo::raw::Saturate(zefo::raw::RoundHalfEven(units), 0, top));
}

} // namespace

// --- multi-bit number ---

TVZPar_templateMultiBitValueParam::TVZPar_templateMultiBitValueParam(TVirtualZefoTransmissionPacket* packet,
                                                                     int bitCount, double minimum, double maximum,
                                                                     double step, double offset)
    : TVirtualZefoScalarParam(packet), offset_(offset)
{
    // A negative bit count gives no bits, and DecodeValues and EncodeValues then throw
    // std::out_of_range.
    rawBits.assign(static_cast<std::size_t>(std::max(bitCount, 0)), 0);
    values.assign(1, 0.0);
    TVirtualZefoScalarParam::SetLimits(minimum, maximum);
    TVirtualZefoScalarParam::SetStep(step);
}

void TVZPar_templateMultiBitValueParam::SetLimits(double minimum, double maximum)
{
    TVirtualZefoScalarParam::SetLimits(minimum, maximum);
    SetNewData(true);
}

void TVZPar_templateMultiBitValueParam::SetStep(double step)
{
    TVirtualZefoScalarParam::SetStep(step);
    SetNewData(true);
}

void TVZPar_templateMultiBitValueParam::SetOffset(double offset)
{
    offset_ = offset;
    SetNewData(true);
}

double TVZPar_templateMultiBitValueParam::ClampValue(double value) const
{
    if (std::isnan(value) || value < GetMinValue())
        return GetMinValue();
    return std::min(value, std::max(GetMinValue(), GetMaxValue()));
}

void TVZPar_templateMultiBitValueParam::DecodeValues()
{
    if (rawBits.empty())
        throw std::out_of_range("vector");
    std::uint32_t n = 0;
    // Bits past the 32nd are ignored. Example: bits 1,0,1 give 5, so step 0.5 and offset 10 decode
    // to 12.5.
    for (std::size_t i = 0; i < rawBits.size() && i < 32; ++i)
        if (rawBits[i] == 1)
            n |= std::uint32_t{1} << i;
    values.at(0) = offset_ + GetStep() * n;
}

void TVZPar_templateMultiBitValueParam::EncodeValues()
{
    if (rawBits.empty())
        throw std::out_of_range("vector");
    // Example going back: 12.5 with step 0.5 and offset 10 gives 5.0, which is written as bits
    // 1,0,1.
    const std::uint32_t n = SaturatedNumber((values.at(0) - offset_) / GetStep(), rawBits.size());
    for (std::size_t i = 0; i < rawBits.size(); ++i)
        rawBits[i] = i < 32 ? (n >> i) & 1 : 0;
}

// --- one bit ---

TVZPar_template1BitParam::TVZPar_template1BitParam(TVirtualZefoTransmissionPacket* packet, std::uint8_t inverted)
    : TVirtualZefoScalarParam(packet), inverted_(inverted), onBit_(inverted == 0 ? 1 : 0), offBit_(1 - onBit_)
{
    // The raw bit starts at the off bit, so a fresh parameter decodes as 0.0 in either sense. When
    // inverted is set, the on bit is 0.
    rawBits.assign(1, offBit_);
    values.assign(1, 0.0);
}

void TVZPar_template1BitParam::SetForcedValue(std::uint8_t flag, std::int8_t value)
{
    forced_ = flag;
    forcedValue_ = value;
}

void TVZPar_template1BitParam::SetInverted(std::uint8_t flag)
{
    inverted_ = flag;
    onBit_ = inverted_ == 0 ? 1 : 0;
    offBit_ = 1 - onBit_;
    SetNewData(true);
}

void TVZPar_template1BitParam::DecodeValues() { values.at(0) = rawBits.at(0) == onBit_ ? 1.0 : 0.0; }

void TVZPar_template1BitParam::SetValueAt(unsigned index, double value)
{
    if (index != 0 || (value != 0.0 && value != 1.0))
        return;
    values.at(0) = value;
    BeginEdit();
    // A held value replaces the requested one after the edit begins, so the bit written is the
    // held value's bit.
    if (forced_ == 1)
        values.at(0) = forcedValue_;
    rawBits.at(0) = BitFor(values.at(0));
    Send();
}

void TVZPar_template1BitParam::EncodeValues()
{
    // A held value is imposed again on every transmission that carries the bit.
    if (forced_ == 1 && values.at(0) != forcedValue_) {
        // Only a stored value that differs from the held one triggers the set and the extra send.
        SetValue(forcedValue_);
        Send();
    }
    rawBits.at(0) = BitFor(values.at(0));
}

// --- multi-bit code table ---

TVZPar_templateMultiBitParam::TVZPar_templateMultiBitParam(TVirtualZefoTransmissionPacket* packet, int bitCount)
    : TVirtualZefoScalarParam(packet), bitCount_(std::max(bitCount, 0))
{
    rawBits.assign(static_cast<std::size_t>(bitCount_), 0);
    values.assign(1, 0.0);
}

void TVZPar_templateMultiBitParam::SetBitCount(std::uint8_t count)
{
    bitCount_ = count;
    rawBits.resize(count, 0);
}

void TVZPar_templateMultiBitParam::RemoveValue(double value)
{
    // The default moves only when the removal reports success and the removed value was the
    // default. If the table is left empty, the default stays.
    if (table_.RemoveFirstWithValue(value) && value == table_.defaultValue && !table_.values.empty())
        table_.defaultValue = table_.values.front();
}

void TVZPar_templateMultiBitParam::CopyConversionFrom(const TVZPar_templateMultiBitParam& other)
{
    bitCount_ = other.bitCount_;
    table_ = other.table_;
}

std::uint8_t TVZPar_templateMultiBitParam::CodeOfRawBits() const
{
    // Never past the raw bits, whatever bit count a copied conversion brought.
    const std::size_t n = std::min(static_cast<std::size_t>(bitCount_), rawBits.size());
    unsigned code = 0;
    // Walks from the most significant bit down. Example: bits 1,0,1,1 (element 0 first) give code
    // 13.
    for (std::size_t i = n; i-- > 0;)
        code = code * 2 + (rawBits[i] == 1 ? 1 : 0);
    return static_cast<std::uint8_t>(code);
}

bool TVZPar_templateMultiBitParam::Fits(std::uint8_t code) const
{
    // Eight or more raw bits hold any byte code. Example: with 3 bits, code 9 shifted right by 3
    // is 1, so it does not fit.
    return rawBits.size() >= 8 || (code >> rawBits.size()) == 0;
}

void TVZPar_templateMultiBitParam::WriteCode(std::uint8_t code)
{
    for (std::size_t i = 0; i < rawBits.size(); ++i)
        rawBits[i] = i < 8 ? (code >> i) & 1 : 0;
}

void TVZPar_templateMultiBitParam::DecodeValues()
{
    values.at(0) = 0.0;
    // A code with no table entry decodes as the table default, and the default is written back
    // only when writeDefault is 1.
    if (const auto value = table_.ValueOf(CodeOfRawBits())) {
        values.at(0) = *value;
        return;
    }
    values.at(0) = table_.defaultValue;
    if (table_.writeDefault == 1)
        SetValue(table_.defaultValue);
}

void TVZPar_templateMultiBitParam::EncodeValues()
{
    if (table_.HasCode(CodeOfRawBits()) || table_.KeepsUnknownCode())
        return;
    // Encoding picks the last fitting code of the value, while SetValueAt picks the first. When no
    // code fits, the raw bits stay as they are.
    if (const auto code = table_.LastCodeOf(values.at(0), [this](std::uint8_t c) { return Fits(c); }))
        WriteCode(*code);
}

void TVZPar_templateMultiBitParam::SetValueAt(unsigned index, double value)
{
    if (index != 0)
        return;
    if (const auto code = table_.FirstCodeOf(value, [this](std::uint8_t c) { return Fits(c); })) {
        values.at(0) = value;
        BeginEdit();
        WriteCode(*code);
    }
    Send();
}
