/*
 * Implements the one-byte code-table parameter and the two-byte weighted parameter. For the table
 * kind, decoding looks up the raw byte. On a miss it fires UnknownCodeEvent, looks again, and only
 * then falls back to the table's default. Sets and re-encodes go the other way, from value to
 * code. The weighted kind decodes by summing each byte times its weight, and encodes by clamping
 * the value and splitting it into a truncated high byte and a truncated low byte taken from the
 * remainder.
 */
#include "VZParCodeTable.h"

#include "RawRounding.h"

#include <algorithm>
#include <cmath>

namespace {

// A byte of the weighted kind: the quotient truncated toward zero and held to
// 0..255, so an out-of-range quotient never wraps into an unrelated setting.
std::uint8_t TruncatedByte(double quotient)
{
    return static_cast<std::uint8_t>(zefo::raw::Saturate(std::trunc(quotient), 0, 255));
}

} // namespace

// --- one-byte code table ---

TVZPar_template1ByteCustomParam::TVZPar_template1ByteCustomParam(TVirtualZefoTransmissionPacket* packet)
    : TVirtualZefoScalarParam(packet)
{
    // Both vectors are sized here because every other method reaches them through at(0), which
    // would throw on an empty vector.
    rawBytes.assign(1, 0);
    values.assign(1, 0.0);
}

bool TVZPar_template1ByteCustomParam::DecodeKnownCode()
{
    const auto value = table_.ValueOf(rawBytes.at(0));
    if (value)
        values.at(0) = *value;
    return value.has_value();
}

void TVZPar_template1ByteCustomParam::DecodeValues()
{
    if (DecodeKnownCode())
        return;
    // A subscriber may have rewritten rawBytes[0], so the lookup runs again before any default is
    // applied.
    UnknownCodeEvent.Fire();
    if (DecodeKnownCode())
        return;
    // With both flags set, the default is first shown and then passed to SetValue, so it is
    // written back through the table.
    if (table_.defaultSet == 1)
        values.at(0) = table_.defaultValue;
    if (table_.writeDefault == 1)
        SetValue(table_.defaultValue);
}

void TVZPar_template1ByteCustomParam::EncodeValues()
{
    std::uint8_t& b0 = rawBytes.at(0);
    // Re-encoding before a settings write must not replace a setting the user
    // never touched.
    if (table_.HasCode(b0) || table_.KeepsUnknownCode())
        return;
    // Here the lookup is LastCodeOf, while SetValueAt uses FirstCodeOf; a value with no code
    // leaves the byte untouched.
    if (const auto code = table_.LastCodeOf(values.at(0), zefo::AnyCode))
        b0 = *code;
}

void TVZPar_template1ByteCustomParam::SetValueAt(unsigned index, double value)
{
    const auto code = table_.FirstCodeOf(value, zefo::AnyCode);
    // A value the table holds no code for returns before values or rawBytes change, so nothing is
    // sent.
    if (!code)
        return;
    values.at(index) = value;
    BeginEdit();
    rawBytes.at(0) = *code;
    Send();
}

void TVZPar_template1ByteCustomParam::GetValueTable(std::vector<std::uint8_t>& codes,
                                                     std::vector<double>& values) const
{
    codes = table_.codes;
    values = table_.values;
}

// --- two weighted bytes ---

TVZPar_template2ByteBCDParam::TVZPar_template2ByteBCDParam() : TVZPar_template2ByteBCDParam(nullptr, 0, 0, 0, 0) {}

TVZPar_template2ByteBCDParam::TVZPar_template2ByteBCDParam(TVirtualZefoTransmissionPacket* packet, double minimum,
                                                           double maximum, double lowWeight, double highWeight)
    : TVirtualZefoScalarParam(packet), lowWeight_(lowWeight), highWeight_(highWeight)
{
    rawBytes.assign(2, 0);
    values.assign(1, 0.0);
    // The base SetLimits is called directly, so construction does not set the new-data flag that
    // this class's SetLimits sets.
    TVirtualZefoScalarParam::SetLimits(minimum, maximum);
}

void TVZPar_template2ByteBCDParam::SetLimits(double minimum, double maximum)
{
    TVirtualZefoScalarParam::SetLimits(minimum, maximum);
    SetNewData(true);
}

void TVZPar_template2ByteBCDParam::CopyConversionFrom(const TVZPar_template2ByteBCDParam& other)
{
    lowWeight_ = other.lowWeight_;
    highWeight_ = other.highWeight_;
    SetLimits(other.GetMinValue(), other.GetMaxValue());
}

double TVZPar_template2ByteBCDParam::ClampValue(double value) const
{
    if (std::isnan(value) || value < GetMinValue())
        return GetMinValue();
    // NaN and values below the minimum give the minimum. The cap is the larger of the two limits,
    // so with reversed limits such as min 10 and max 5 every value ends up as 10.
    return std::min(value, std::max(GetMinValue(), GetMaxValue()));
}

void TVZPar_template2ByteBCDParam::DecodeValues()
{
    // Example: weights 1 and 100 with raw bytes {34, 12} give 12 × 100 + 34 × 1 = 1234.
    values.at(0) = rawBytes.at(1) * highWeight_ + rawBytes.at(0) * lowWeight_;
}

void TVZPar_template2ByteBCDParam::EncodeValues()
{
    double& value = values.at(0);
    value = ClampValue(value);
    // Example: 1234 with weights 1 and 100 gives high = trunc(12.34) = 12 and low = trunc((1234 −
    // 1200) / 1) = 34. The low byte comes from what the truncated high byte leaves.
    const std::uint8_t high = TruncatedByte(value / highWeight_);
    rawBytes.at(1) = high;
    rawBytes.at(0) = TruncatedByte((value - high * highWeight_) / lowWeight_);
}
