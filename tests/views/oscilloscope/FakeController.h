/*
 * These fakes stand in for a controller in view tests. FakeController owns the scalar parameters a
 * test adds by number and hands them out through GetScalarParam and GetParamHandler, while every
 * other kind of lookup reports nothing. FakeScalarParam keeps one value and appends each value
 * written through SetValue or SetValueAt to writes; Set lets the test change the value without
 * recording it. ScopedImperialUnits switches the program's displayed unit system for one scope.
 */
#pragma once

#include "ValueUnits.h"
#include "VirtualZefoInterfaces.h"

#include <map>
#include <memory>
#include <vector>

// A scalar parameter that remembers every value written into it.
class FakeScalarParam : public TAVirtualZefoScalarParam {
public:
    // The value defaults to 0 with no units. Each fake holds a single value, so GetValueCount is 1
    // and every index reads that same value.
    explicit FakeScalarParam(double value = 0.0, TValueUnits units = Unitless()) : value_(value), units_(units) {}

    static TValueUnits Unitless()
    {
        TValueUnits units;
        units.SetSystem(TValueUnits::Unitless);
        return units;
    }
    // Builds units in the metric system with the given metric and imperial unit codes.
    static TValueUnits Metric(std::uint8_t metric, std::uint8_t imperial)
    {
        TValueUnits units;
        units.SetUnits(metric, imperial);
        units.SetSystem(TValueUnits::Metric);
        return units;
    }

    bool IsChanged() const override { return false; }
    bool IsWriteRequested() const override { return false; }
    bool Assign(const TAVirtualZefoParamHandler*) override { return false; }
    double GetValueAt(unsigned) const override { return value_; }
    double GetValue() const override { return value_; }
    // The index is ignored and the write goes through SetValue, so it is recorded as well.
    void SetValueAt(unsigned, double value) override { SetValue(value); }
    void SetValue(double value) override
    {
        value_ = value;
        writes.push_back(value);
    }
    int GetValueCount() const override { return 1; }
    void Increment() override {}
    void Decrement() override {}
    double GetMaxValue() const override { return 0.0; }
    double GetMinValue() const override { return 0.0; }
    TValueUnits GetUnits() const override { return units_; }

    // Changes the value without touching writes, so writes lists only what the code under test
    // wrote.
    void Set(double value) { value_ = value; }

    std::vector<double> writes;

private:
    double value_;
    TValueUnits units_;
};

// A controller that knows only the scalar parameters a test gives it.
class FakeController : public TAVirtualZefo {
public:
    // Replaces any parameter already held under that number. The returned reference lives until
    // the same number is added again or the controller is destroyed.
    FakeScalarParam& Add(unsigned number, double value = 0.0, TValueUnits units = FakeScalarParam::Unitless())
    {
        auto& slot = params_[number];
        slot = std::make_unique<FakeScalarParam>(value, units);
        return *slot;
    }

    bool Connect() override { return false; }
    bool IsPortOpen() override { return false; }
    bool Disconnect() override { return false; }
    bool PollTransmission() override { return false; }
    void Refresh() override {}
    void Process() override {}
    // Only scalar parameters exist here, so the handler lookup is the scalar lookup, and handler
    // is null whenever false is returned.
    bool GetParamHandler(unsigned number, TAVirtualZefoParamHandler*& handler) override
    {
        TAVirtualZefoScalarParam* scalar = nullptr;
        const bool found = GetScalarParam(number, scalar);
        handler = scalar;
        return found;
    }
    bool GetScalarParam(unsigned number, TAVirtualZefoScalarParam*& scalar) override
    {
        const auto found = params_.find(number);
        // An unknown number gives null and false rather than creating an entry.
        scalar = found == params_.end() ? nullptr : found->second.get();
        return scalar != nullptr;
    }
    bool GetCommandHandler(unsigned, TAVirtualZefoCommandHandler*& command) override
    {
        command = nullptr;
        return false;
    }
    bool Get2DParam(unsigned, TAVirtualZefo2DParam*& param2D) override
    {
        param2D = nullptr;
        return false;
    }
    bool GetParamWithString(unsigned, TAVirtualZefoParamWithString*& withString) override
    {
        withString = nullptr;
        return false;
    }
    bool HasParameter(unsigned number) override { return params_.contains(number); }
    // Reports every number, added or not, as free and unused, with a null handler and false.
    bool GetParamInfo(unsigned, TAVirtualZefoParamHandler*& handler, EParamBucketInfo& state, QString&,
                      bool& used) override
    {
        handler = nullptr;
        state = EParamBucketInfo::Free;
        used = false;
        return false;
    }

private:
    std::map<unsigned, std::unique_ptr<FakeScalarParam>> params_;
};

// The program shows imperial units while this lives, unless given false, and
// metric units again from its end.
class ScopedImperialUnits {
public:
    // With false nothing changes now, yet the destructor still switches to metric.
    explicit ScopedImperialUnits(bool imperial = true)
    {
        if (imperial)
            TValueUnits::SetGuiUnitSystemImperial();
    }
    // Restores metric whatever system was in use before.
    ~ScopedImperialUnits() { TValueUnits::SetGuiUnitSystemMetric(); }
    // Copies are deleted so exactly one destructor sets metric per scope.
    ScopedImperialUnits(const ScopedImperialUnits&) = delete;
    ScopedImperialUnits& operator=(const ScopedImperialUnits&) = delete;
};
