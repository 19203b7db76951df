#pragma once

#include "ValueUnits.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoInterfaces.h"

#include <span>
#include <vector>

// The per-cycle change flag and the local write request that feeds it: at the
// start of every cycle the flag becomes "written locally in the cycle before".
struct TCycleFlags {
    std::uint8_t changed = 1;
    std::uint8_t writeRequested = 0;

    void Latch()
    {
        changed = writeRequested == 1 ? 1 : 0;
        writeRequested = 0;
    }
};

// Base of every parameter whose value is one or more numbers. A concrete kind
// sizes its raw data and values, sets its limits, step and units, and supplies
// the conversion in DecodeValues/EncodeValues; the base runs the decode and
// encode frames, the change flags, the edit and the sending.
class TVirtualZefoScalarParam : public TVirtualZefoHardParameter, public virtual TAVirtualZefoScalarParam {
public:
    explicit TVirtualZefoScalarParam(TVirtualZefoTransmissionPacket* packet);

    void LatchChangeFlags() override;
    void AttachToOwner(TAVirtualZefo* owner) override;
    void Send() override;
    void DecodeRawData() override;
    void EncodeRawData() override;
    virtual void SetNextSendLocal() { nextSendLocal_ = 1; }

    double GetValueAt(unsigned index) const override { return values.at(index); }
    double GetValue() const override { return values.at(0); }
    void SetValueAt(unsigned index, double value) override;
    void SetValue(double value) override { SetValueAt(0, value); }
    // Every value to the one given, each as SetValueAt would set it.
    virtual void SetEveryValue(double value);
    // The first given.size() values, each as SetValueAt would set it; more
    // values than the parameter holds raise std::out_of_range.
    virtual void SetValues(std::span<const double> given);
    void Increment() override;
    void Decrement() override;
    double GetMaxValue() const override { return maximum_; }
    double GetMinValue() const override { return minimum_; }
    virtual double GetStep() const { return hasStep_ ? step_ : 1.0; }
    bool Assign(const TAVirtualZefoParamHandler* other) override;
    bool IsChanged() const override { return flags_.changed != 0; }
    virtual void ForceUpdate();
    bool IsWriteRequested() const override { return flags_.writeRequested != 0; }
    int GetValueCount() const override { return static_cast<int>(values.size()); }
    virtual void SetUnitKind(std::uint8_t kind);
    TValueUnits GetUnits() const override { return units; }

protected:
    // Conversions of the concrete kind: raw data -> values, values -> raw data.
    virtual void DecodeValues() {}
    virtual void EncodeValues() {}
    // The value stored by SetValueAt; clamps to the limits when the kind has them.
    virtual double ClampValue(double value) const;

    void SetLimits(double minimum, double maximum);
    void SetStep(double step);
    void SetChanged(bool changed) { flags_.changed = changed ? 1 : 0; }
    // The tail of every decode: change flag set, ChangeEvent fired. For kinds
    // that override DecodeRawData itself.
    void FinishDecode();

    std::vector<double> values;
    TValueUnits units;

private:
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    double step_ = 1.0;
    bool hasLimits_ = false;
    bool hasStep_ = false;
    TCycleFlags flags_;
    std::uint8_t nextSendLocal_ = 0;
};

// Base of the parameters that hold two vectors of values, X and Y.
class TVirtualZefo2DParam : public TVirtualZefoHardParameter, public virtual TAVirtualZefo2DParam {
public:
    explicit TVirtualZefo2DParam(TVirtualZefoTransmissionPacket* packet);

    void LatchChangeFlags() override;
    void AttachToOwner(TAVirtualZefo* owner) override;
    void DecodeRawData() override;
    void EncodeRawData() override {}

    double GetX(unsigned index) const override { return xValues.at(index); }
    void SetX(unsigned index, double value) override { xValues.at(index) = value; }
    double GetY(unsigned index) const override { return yValues.at(index); }
    void SetY(unsigned index, double value) override { yValues.at(index) = value; }
    bool Assign(const TAVirtualZefoParamHandler* other) override;
    bool IsChanged() const override { return flags_.changed != 0; }
    bool IsWriteRequested() const override { return flags_.writeRequested != 0; }
    int GetXCount() const { return static_cast<int>(xValues.size()); }
    int GetYCount() const { return static_cast<int>(yValues.size()); }

protected:
    virtual void DecodeValues() {}
    void SetChanged(bool changed) { flags_.changed = changed ? 1 : 0; }

    std::vector<double> xValues;
    std::vector<double> yValues;

private:
    TCycleFlags flags_; // no operation sets the write request of a 2D parameter
};
