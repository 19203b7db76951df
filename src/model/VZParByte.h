#pragma once

#include "VirtualZefoScalarParam.h"

#include <cstdint>

namespace zefo {

// The frame shared by the scalar kinds that hold one integer of one, two or
// four bytes (byte 0 least significant) standing for one value. The default
// conversion is value = raw x step + offset, raw = (value - offset) / step
// rounded half up; kinds replace the conversion, not the frame.
class ByteCodedParam : public TVirtualZefoScalarParam {
public:
    // Stores the limits and asks the next cycle for a decode; the present
    // value is brought within them only by the next set or encode.
    void SetLimits(double minimum, double maximum);

    void SetValueAt(unsigned index, double value) override;
    void Increment() override;
    void Decrement() override;

protected:
    struct RawFormat {
        unsigned bytes;
        bool isSigned;
    };

    ByteCodedParam(TVirtualZefoTransmissionPacket* packet, RawFormat format, double minimum, double maximum,
                   double step);

    void DecodeValues() override;
    void EncodeValues() override;
    // The value a set stores: below the minimum (or not a number) gives the
    // minimum, then above the maximum gives the maximum.
    double ClampValue(double value) const override { return ClampToLimits(value); }
    double ClampToLimits(double value) const;

    virtual double ValueOfRaw(std::int64_t raw) const;
    // The rounded raw number of a value; may lie outside what the bytes hold.
    virtual double RawNumberOf(double value) const;
    // Whether an encode first brings the stored value within the limits.
    virtual bool ClampsOnEncode() const { return true; }

    void SetStep(double step);
    void SetOffset(double offset) { offset_ = offset; }
    void CopyConversion(const ByteCodedParam& other);
    double Step() const { return step_; }
    double Offset() const { return offset_; }

    std::int64_t ReadRawNumber() const;
    std::int64_t RawNumberInRange(double value) const;

private:
    // Writes the raw number of the stored value, saturated to the bytes' range.
    void WriteValue();

    RawFormat format_;
    double step_;
    double offset_ = 0.0;
};

} // namespace zefo

// One unsigned byte: value = byte x step.
class TVZPar_template1ByteParam : public zefo::ByteCodedParam {
public:
    TVZPar_template1ByteParam() : TVZPar_template1ByteParam(nullptr, 0.0, 0.0, 0.0) {}
    TVZPar_template1ByteParam(TVirtualZefoTransmissionPacket* packet, double minimum, double maximum, double step)
        : ByteCodedParam(packet, {1, false}, minimum, maximum, step)
    {
    }

    double GetStep() const override { return Step(); }
    // Copies minimum, maximum and step, and asks for a decode with them.
    void CopyConversionFrom(const TVZPar_template1ByteParam& other) { CopyConversion(other); }
    using ByteCodedParam::SetStep;

protected:
    bool ClampsOnEncode() const override { return false; }
};

// Two bytes, unsigned 16-bit little-endian: value = number x step.
class TVZPar_template2ByteParam : public zefo::ByteCodedParam {
public:
    TVZPar_template2ByteParam() : TVZPar_template2ByteParam(nullptr, 0.0, 0.0, 0.0) {}
    TVZPar_template2ByteParam(TVirtualZefoTransmissionPacket* packet, double minimum, double maximum, double step)
        : ByteCodedParam(packet, {2, false}, minimum, maximum, step)
    {
    }

    double GetStep() const override { return Step(); }
    void CopyConversionFrom(const TVZPar_template2ByteParam& other) { CopyConversion(other); }
    int GetRawValue() const override { return static_cast<int>(ReadRawNumber()); }
    using ByteCodedParam::SetStep;
};

// Four bytes, unsigned 32-bit little-endian: value = number x step. Its step
// is fixed at construction; GetStep answers the base's 1.0 although stepping
// uses the own step.
class TVZPar_template4ByteParam : public zefo::ByteCodedParam {
public:
    TVZPar_template4ByteParam() : TVZPar_template4ByteParam(nullptr, 0.0, 0.0, 0.0) {}
    TVZPar_template4ByteParam(TVirtualZefoTransmissionPacket* packet, double minimum, double maximum, double step)
        : ByteCodedParam(packet, {4, false}, minimum, maximum, step)
    {
    }

    void CopyConversionFrom(const TVZPar_template4ByteParam& other) { CopyConversion(other); }
};

// One signed byte (two's complement): value = number x step; the raw number
// is rounded half to even. GetStep answers 1.0 as for the four-byte kind.
class TVZPar_template1ByteZnakParam : public zefo::ByteCodedParam {
public:
    TVZPar_template1ByteZnakParam() : TVZPar_template1ByteZnakParam(nullptr, 0.0, 0.0, 0.0) {}
    TVZPar_template1ByteZnakParam(TVirtualZefoTransmissionPacket* packet, double minimum, double maximum,
                                  double step)
        : ByteCodedParam(packet, {1, true}, minimum, maximum, step)
    {
    }

    void CopyConversionFrom(const TVZPar_template1ByteZnakParam& other) { CopyConversion(other); }

protected:
    double RawNumberOf(double value) const override;
};

// One unsigned byte: value = byte x step + offset; the raw number is rounded
// half to even. A new offset shows with the next decode.
class TVZPar_template1ByteWithOffsetParam : public TVZPar_template1ByteParam {
public:
    TVZPar_template1ByteWithOffsetParam(TVirtualZefoTransmissionPacket* packet, double minimum, double maximum,
                                        double step, double offset);

    using ByteCodedParam::SetOffset;

protected:
    double RawNumberOf(double value) const override;
    bool ClampsOnEncode() const override { return true; }
};

// One unsigned byte with the inverse conversion value = step / byte + offset,
// rounded to a precision. Stepping moves the byte, skipping bytes whose values
// lie closer than the precision to the present one.
class TVZPar_template1ByteFunkcjaOdwroconaParam : public TVZPar_template1ByteParam {
public:
    TVZPar_template1ByteFunkcjaOdwroconaParam(TVirtualZefoTransmissionPacket* packet, double minimum,
                                              double maximum, double step, double offset);

    void Increment() override { StepRaw(-1); }
    void Decrement() override { StepRaw(+1); }
    // -1 moves to larger values (a smaller byte), +1 to smaller ones.
    void StepRaw(int direction);
    using ByteCodedParam::SetOffset;
    void SetPrecision(double precision) { precision_ = precision; }
    double GetPrecision() const { return precision_; }

    // Stands for infinity: the value of byte 0 is step x this + offset.
    static constexpr double ZeroByteFactor = 9999999999999.0;

protected:
    double ValueOfRaw(std::int64_t raw) const override { return RoundToPrecision(UnroundedValueOf(raw)); }
    double RawNumberOf(double value) const override;
    bool ClampsOnEncode() const override { return true; }
    double ClampValue(double value) const override { return RoundToPrecision(ClampToLimits(value)); }

private:
    double UnroundedValueOf(std::int64_t raw) const;
    double RoundToPrecision(double value) const;

    double precision_ = 0.0;
};
