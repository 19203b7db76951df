#pragma once

#include "VZParByte.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zefo {

// A one-byte kind in which some raw codes mean "function switched off". While
// disabled the parameter shows its disable code instead of a value and drops
// value edits; it remembers the last value shown or set, so switching the
// function on again writes that value back.
template <class Base>
class DisableCodeParam : public Base {
public:
    using Base::Base;

    // The code written on disabling; also read as disabled.
    void SetDisableCode(std::uint8_t code)
    {
        disableCode_ = code;
        disableCodes_.push_back(code);
    }
    // One more code read as disabled; the first of the list is the one written.
    void AddDisableCode(std::uint8_t code)
    {
        disableCodes_.push_back(code);
        disableCode_ = disableCodes_.front();
    }
    bool IsParamEnabled() const { return paramEnabled_ != 0; }

    void SetParamEnabled(std::uint8_t flag)
    {
        const std::uint8_t enabled = flag ? 1 : 0;
        if (enabled == paramEnabled_)
            return;
        paramEnabled_ = enabled;
        if (enabled) {
            SetValue(enabledValue_);
            return;
        }
        this->BeginEdit();
        this->rawBytes.at(0) = disableCode_;
        TVirtualZefoScalarParam::Send();
    }

    void DecodeRawData() override
    {
        if (this->HasNewData())
            paramEnabled_ = IsDisableCode(this->GetRawByte(0)) ? 0 : 1;
        Base::DecodeRawData();
    }
    void EncodeRawData() override
    {
        if (paramEnabled_) {
            Base::EncodeRawData();
        } else if (this->MustEncode()) {
            this->SetMustEncode(false);
            this->rawBytes.at(0) = disableCode_;
        }
    }

    double GetValueAt(unsigned index) const override
    {
        if (!paramEnabled_)
            return disableCode_;
        Remember();
        return Base::GetValueAt(index);
    }
    double GetValue() const override
    {
        if (!paramEnabled_)
            return disableCode_;
        Remember();
        return TVirtualZefoScalarParam::GetValue();
    }
    void SetValueAt(unsigned index, double value) override
    {
        if (!paramEnabled_)
            return;
        Base::SetValueAt(index, value);
        Remember();
    }
    void SetValue(double value) override
    {
        if (!paramEnabled_)
            return;
        SetValueAt(0, value);
        Remember();
    }
    void Increment() override
    {
        if (!paramEnabled_)
            return;
        Base::Increment();
        Remember();
    }
    void Decrement() override
    {
        if (!paramEnabled_)
            return;
        Base::Decrement();
        Remember();
    }

protected:
    // Takes the present value as the one to restore on enabling, where the
    // kind deems it a value and not the disable code.
    virtual void Remember() const = 0;
    double PresentValue() const { return TVirtualZefoScalarParam::GetValue(); }
    std::uint8_t DisableCode() const { return disableCode_; }

    mutable double enabledValue_ = 0.0;

private:
    bool IsDisableCode(std::uint8_t raw) const
    {
        return std::find(disableCodes_.begin(), disableCodes_.end(), raw) != disableCodes_.end();
    }

    std::uint8_t paramEnabled_ = 1;
    std::uint8_t disableCode_ = 0;
    std::vector<std::uint8_t> disableCodes_;
};

} // namespace zefo

// One byte with step and offset, and disable codes.
class TVZPar_template1OffsetByteWithDisable : public zefo::DisableCodeParam<TVZPar_template1ByteWithOffsetParam> {
public:
    TVZPar_template1OffsetByteWithDisable(TVirtualZefoTransmissionPacket* packet, double minimum, double maximum,
                                          double step, double offset)
        : DisableCodeParam(packet, minimum, maximum, step, offset)
    {
    }

    void SetEnabledValue(double value) { enabledValue_ = value; }

protected:
    // A value within a tenth of a step of the code number is not remembered.
    void Remember() const override;
};

// One signed byte with step, and disable codes.
class TVZPar_template1ByteZnakWithDisable : public zefo::DisableCodeParam<TVZPar_template1ByteZnakParam> {
public:
    TVZPar_template1ByteZnakWithDisable(TVirtualZefoTransmissionPacket* packet, double minimum, double maximum,
                                        double step)
        : DisableCodeParam(packet, minimum, maximum, step)
    {
    }

protected:
    void Remember() const override { enabledValue_ = PresentValue(); }
};
