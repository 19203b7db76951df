/*
 * Provides the shared byte-coded frame and its variants. A decode reads the bytes little-endian
 * into a raw number, sign-extended when the format is signed, and ValueOfRaw turns that number
 * into values[0]. A set or encode clamps the value, turns it back with RawNumberOf, saturates it
 * to the bytes' range and writes it. The variants change only RawNumberOf, ValueOfRaw, the
 * clamping and, for the inverse kind, the stepping.
 */
#include "VZParByte.h"

#include "RawRounding.h"

#include <cmath>
#include <stdexcept>

namespace zefo {

ByteCodedParam::ByteCodedParam(TVirtualZefoTransmissionPacket* packet, RawFormat format, double minimum,
                               double maximum, double step)
    : TVirtualZefoScalarParam(packet), format_(format), step_(step)
{
    rawBytes.assign(format.bytes, 0);
    values.assign(1, 0.0);
    TVirtualZefoScalarParam::SetLimits(minimum, maximum);
}

void ByteCodedParam::SetLimits(double minimum, double maximum)
{
    TVirtualZefoScalarParam::SetLimits(minimum, maximum);
    SetNewData(true);
}

void ByteCodedParam::SetStep(double step)
{
    step_ = step;
    SetNewData(true);
}

void ByteCodedParam::CopyConversion(const ByteCodedParam& other)
{
    TVirtualZefoScalarParam::SetLimits(other.GetMinValue(), other.GetMaxValue());
    step_ = other.step_;
    SetNewData(true);
}

double ByteCodedParam::ClampToLimits(double value) const
{
    // The negated test also sends NaN to the minimum.
    if (!(value >= GetMinValue()))
        value = GetMinValue();
    if (value > GetMaxValue())
        value = GetMaxValue();
    return value;
}

void ByteCodedParam::SetValueAt(unsigned index, double value)
{
    // The index is checked before clamping, so a bad index throws without touching the stored
    // value.
    if (index >= values.size())
        throw std::out_of_range("vector");
    values[index] = ClampValue(value);
    BeginEdit();
    WriteValue();
    Send();
}

void ByteCodedParam::Increment() { SetValue(GetValue() + step_); }

void ByteCodedParam::Decrement() { SetValue(GetValue() - step_); }

void ByteCodedParam::DecodeValues() { values.at(0) = ValueOfRaw(ReadRawNumber()); }

void ByteCodedParam::EncodeValues()
{
    if (ClampsOnEncode())
        values.at(0) = ClampToLimits(values.at(0));
    WriteValue();
}

double ByteCodedParam::ValueOfRaw(std::int64_t raw) const { return static_cast<double>(raw) * step_ + offset_; }

double ByteCodedParam::RawNumberOf(double value) const { return raw::RoundHalfUp((value - offset_) / step_); }

std::int64_t ByteCodedParam::ReadRawNumber() const
{
    std::uint64_t number = 0;
    // Example: bytes 0x34, 0x12 read as 0x1234, that is 4660.
    for (unsigned i = format_.bytes; i-- > 0;)
        number = (number << 8) | rawBytes.at(i);
    const auto raw = static_cast<std::int64_t>(number);
    const std::int64_t span = std::int64_t{1} << (8 * format_.bytes);
    // Example: one signed byte holding 200 is at least 128, so it reads as 200 - 256 = -56.
    return format_.isSigned && raw >= span / 2 ? raw - span : raw;
}

std::int64_t ByteCodedParam::RawNumberInRange(double value) const
{
    const std::int64_t span = std::int64_t{1} << (8 * format_.bytes);
    const std::int64_t lowest = format_.isSigned ? -span / 2 : 0;
    // Example: one unsigned byte holds 0..255 and one signed byte holds -128..127, so a raw number
    // of 300 writes 255 or 127 respectively.
    return raw::Saturate(RawNumberOf(value), lowest, lowest + span - 1);
}

void ByteCodedParam::WriteValue()
{
    auto number = static_cast<std::uint64_t>(RawNumberInRange(values.at(0)));
    for (unsigned i = 0; i < format_.bytes; ++i, number >>= 8)
        rawBytes.at(i) = static_cast<std::uint8_t>(number & 0xFF);
}

} // namespace zefo

double TVZPar_template1ByteZnakParam::RawNumberOf(double value) const
{
    // Rounds half to even and leaves out the offset.
    return zefo::raw::RoundHalfEven(value / Step());
}

TVZPar_template1ByteWithOffsetParam::TVZPar_template1ByteWithOffsetParam(TVirtualZefoTransmissionPacket* packet,
                                                                         double minimum, double maximum,
                                                                         double step, double offset)
    : TVZPar_template1ByteParam(packet, minimum, maximum, step)
{
    SetOffset(offset);
}

double TVZPar_template1ByteWithOffsetParam::RawNumberOf(double value) const
{
    return zefo::raw::RoundHalfEven((value - Offset()) / Step());
}

TVZPar_template1ByteFunkcjaOdwroconaParam::TVZPar_template1ByteFunkcjaOdwroconaParam(
    TVirtualZefoTransmissionPacket* packet, double minimum, double maximum, double step, double offset)
    : TVZPar_template1ByteParam(packet, minimum, maximum, step)
{
    SetOffset(offset);
}

double TVZPar_template1ByteFunkcjaOdwroconaParam::UnroundedValueOf(std::int64_t raw) const
{
    // Byte 0 would divide by zero, so it uses ZeroByteFactor instead.
    if (raw == 0)
        return Step() * ZeroByteFactor + Offset();
    return (1.0 / static_cast<double>(raw)) * Step() + Offset();
}

double TVZPar_template1ByteFunkcjaOdwroconaParam::RoundToPrecision(double value) const
{
    // Without a positive precision there is no decimal to round to.
    if (!(precision_ > 0.0))
        return value;
    // The unit is the power of ten nearest the precision. Example: precision 0.05 gives log10
    // -1.30, rounded to -1, so the unit is 0.1; then 2.345 becomes trunc(23.95) x 0.1 = 2.3.
    const double unit = std::pow(10.0, zefo::raw::RoundHalfEven(std::log10(precision_)));
    return std::trunc(value / unit + 0.5) * unit;
}

double TVZPar_template1ByteFunkcjaOdwroconaParam::RawNumberOf(double value) const
{
    // A zero value is taken as the minimum before inverting.
    if (value == 0.0)
        value = GetMinValue();
    // A value equal to the offset lies beyond byte 255 (its byte would be
    // infinite): the quotient is infinite and saturates to 255.
    return zefo::raw::TruncHalfUp(Step() / (value - Offset()));
}

void TVZPar_template1ByteFunkcjaOdwroconaParam::StepRaw(int requested)
{
    // Any other direction would never reach the end of the byte range.
    const int direction = requested < 0 ? -1 : 1;
    const double current = GetValue();
    const std::int64_t end = direction < 0 ? 0 : 255;
    std::int64_t r = RawNumberInRange(current);
    // Starts one byte past the present one, unless it is already at the end of the range.
    if (r != end)
        r += direction;

    bool haveEarlier = false;
    double earlier = 0.0;
    double candidate = 0.0;
    for (;;) {
        candidate = UnroundedValueOf(r);
        if (r == end)
            break;
        r += direction;
        // Stops at the first byte whose value is at least a precision away from the present one;
        // closer bytes are remembered as the earlier candidate.
        if (std::fabs(candidate - current) >= precision_ + 1e-8)
            break;
        earlier = candidate;
        haveEarlier = true;
    }

    double chosen = candidate;
    // Example: step 100, offset 0, precision 1, and value 10 at byte 10, then Decrement. Byte 11
    // gives 9.09, which is closer than 1, and byte 12 gives 8.33, which ends the loop. 8.33 is not
    // closer than 9.09, and 9.09 is not a full precision away, so 8.33 is set.
    if (haveEarlier && !(std::fabs(candidate - current) < std::fabs(earlier - current)))
        chosen = std::fabs(earlier - current) > precision_ - 1e-8 ? earlier : candidate;
    SetValue(chosen);
}
