#pragma once

#include "CodeTable.h"
#include "VirtualZefoParamWithString.h"
#include "VirtualZefoScalarParam.h"

#include <cstdint>

// A group of raw bits read as an unsigned number (element 0 the least
// significant bit): value = offset + step x number.
class TVZPar_templateMultiBitValueParam : public TVirtualZefoScalarParam {
public:
    TVZPar_templateMultiBitValueParam(TVirtualZefoTransmissionPacket* packet, int bitCount, double minimum,
                                      double maximum, double step, double offset);

    virtual void SetLimits(double minimum, double maximum);
    virtual void SetStep(double step);
    virtual void SetOffset(double offset);

protected:
    void DecodeValues() override;
    void EncodeValues() override;
    double ClampValue(double value) const override;

private:
    double offset_;
};

// One raw bit read as 0.0 or 1.0, in the normal or the inverted sense, with an
// optional value it is held at.
class TVZPar_template1BitParam : public TVirtualZefoScalarParam {
public:
    TVZPar_template1BitParam(TVirtualZefoTransmissionPacket* packet, std::uint8_t inverted);

    // Only 0.0 and 1.0 at index 0 are written; anything else is ignored.
    void SetValueAt(unsigned index, double value) override;

    virtual void EnableForcedValue(std::uint8_t flag) { SetForcedValue(flag, 0); }
    virtual void SetForcedValue(std::uint8_t flag, std::int8_t value);
    // Changes the sense of the bit; the raw bit stays and is decoded anew.
    virtual void SetInverted(std::uint8_t flag);

protected:
    void DecodeValues() override;
    void EncodeValues() override;

private:
    std::uint8_t BitFor(double value) const { return value == 1.0 ? onBit_ : offBit_; }

    std::uint8_t inverted_;
    std::uint8_t onBit_;
    std::uint8_t offBit_;
    std::uint8_t forced_ = 0;
    std::int32_t forcedValue_ = 0;
};

// A group of raw bits read as a code (element bitCount - 1 the most
// significant) that the table turns into the value.
class TVZPar_templateMultiBitParam : public TVirtualZefoScalarParam {
public:
    TVZPar_templateMultiBitParam(TVirtualZefoTransmissionPacket* packet, int bitCount);

    // Writes the first code of the value and sends; a value without a code
    // changes nothing but is still sent.
    void SetValueAt(unsigned index, double value) override;

    virtual void SetBitCount(std::uint8_t count);
    virtual void AddValue(std::uint8_t code, double value) { table_.Add(code, value); }
    // Removing the default's entry moves the default to the first remaining value.
    virtual void RemoveValue(double value);
    virtual void ClearValues() { table_.Clear(); }
    // Copies the bit count and the table, not the raw bits.
    virtual void CopyConversionFrom(const TVZPar_templateMultiBitParam& other);
    virtual void SetDefaultValue(double value) { table_.SetDefaultValue(value); }
    virtual void SetWriteDefaultOnUnknown(std::uint8_t flag) { table_.writeDefault = flag; }

protected:
    void DecodeValues() override;
    void EncodeValues() override;

private:
    std::uint8_t CodeOfRawBits() const;
    void WriteCode(std::uint8_t code);
    // A code too wide for the raw bits would land on a different code if
    // written, so such entries are never written.
    bool Fits(std::uint8_t code) const;

    std::int32_t bitCount_;
    zefo::CodeTable table_;
};

// The bit-coded enumeration with a name for each value.
class TVZPar_templateMultiBitStringParam : public TVirtualZefoParamWithString, public TVZPar_templateMultiBitParam {
public:
    TVZPar_templateMultiBitStringParam(TVirtualZefoTransmissionPacket* packet, int bitCount,
                                       TVirtZefoLangTranslator& translator)
        : TVirtualZefoParamWithString(translator), TVZPar_templateMultiBitParam(packet, bitCount)
    {
    }
};
