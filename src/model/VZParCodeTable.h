#pragma once

#include "CodeTable.h"
#include "VirtualZefoEvent.h"
#include "VirtualZefoParamWithString.h"
#include "VirtualZefoScalarParam.h"

#include <cstdint>
#include <vector>

// A one-byte enumeration: the raw byte is a code that the table turns into
// the value.
class TVZPar_template1ByteCustomParam : public TVirtualZefoScalarParam {
public:
    explicit TVZPar_template1ByteCustomParam(TVirtualZefoTransmissionPacket* packet);

    // Only values of the table are written; any other changes nothing and
    // sends nothing.
    void SetValueAt(unsigned index, double value) override;

    virtual void AddValue(std::uint8_t code, double value) { table_.Add(code, value); }
    // The default value is kept even when its entry goes.
    virtual void RemoveValue(double value) { table_.RemoveFirstWithValue(value); }
    virtual void ClearValues() { table_.Clear(); }
    virtual void CopyConversionFrom(const TVZPar_template1ByteCustomParam& other) { table_ = other.table_; }
    virtual void SetWriteDefaultOnUnknown(std::uint8_t flag) { table_.writeDefault = flag; }
    virtual void SetDefaultValue(double value) { table_.SetDefaultValue(value); }
    // No default at all: a code the table lacks keeps the value last shown,
    // and a write-back of the default finds no code and sends nothing.
    void ForgetDefaultValue() { table_.ForgetDefault(); }
    virtual void GetValueTable(std::vector<std::uint8_t>& codes, std::vector<double>& values) const;

    // Fired while decoding a raw code the table does not hold, before the
    // default is taken; a subscriber may replace the raw code with one of the
    // table's, which is then shown instead.
    TVirtualZefoEvent UnknownCodeEvent;

protected:
    void DecodeValues() override;
    void EncodeValues() override;

private:
    // The value of the raw code when the table holds it.
    bool DecodeKnownCode();

    zefo::CodeTable table_;
};

// A value split over two bytes with a weight each: byte 1 x high weight +
// byte 0 x low weight. Encoding truncates, it does not round.
class TVZPar_template2ByteBCDParam : public TVirtualZefoScalarParam {
public:
    TVZPar_template2ByteBCDParam();
    TVZPar_template2ByteBCDParam(TVirtualZefoTransmissionPacket* packet, double minimum, double maximum,
                                 double lowWeight, double highWeight);

    void Increment() override { SetValue(GetValue() + lowWeight_); }
    void Decrement() override { SetValue(GetValue() - lowWeight_); }

    virtual void CopyConversionFrom(const TVZPar_template2ByteBCDParam& other);
    virtual void SetLimits(double minimum, double maximum);

protected:
    void DecodeValues() override;
    void EncodeValues() override;
    double ClampValue(double value) const override;

private:
    double lowWeight_ = 0.0;
    double highWeight_ = 0.0;
};

// The one-byte enumeration with a name for each value. The code table and the
// names are independent lists.
class TVZPar_template1ByteCustomStringParam : public TVirtualZefoParamWithString,
                                              public TVZPar_template1ByteCustomParam {
public:
    TVZPar_template1ByteCustomStringParam(TVirtualZefoTransmissionPacket* packet, TVirtZefoLangTranslator& translator)
        : TVirtualZefoParamWithString(translator), TVZPar_template1ByteCustomParam(packet)
    {
    }
};
