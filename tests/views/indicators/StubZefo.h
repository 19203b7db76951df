#pragma once

#include "FakeController.h"
#include "ValueUnits.h"
#include "VirtualZefoInterfaces.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

// A scalar parameter of several elements whose change flag the test sets;
// it counts how often a view asked for the flag and logs every write.
class StubParam : public TAVirtualZefoScalarParam {
public:
    explicit StubParam(std::vector<double> values) : values_(std::move(values)) {}

    bool IsChanged() const override
    {
        ++changeQueries;
        return changed;
    }
    bool IsWriteRequested() const override { return false; }
    bool Assign(const TAVirtualZefoParamHandler*) override { return false; }
    double GetValueAt(unsigned index) const override { return values_.at(index); }
    double GetValue() const override { return values_.at(0); }
    void SetValueAt(unsigned index, double value) override
    {
        values_.at(index) = value;
        writes.emplace_back(index, value);
    }
    void SetValue(double value) override { SetValueAt(0, value); }
    int GetValueCount() const override { return static_cast<int>(values_.size()); }
    void Increment() override {}
    void Decrement() override {}
    double GetMaxValue() const override { return 1e9; }
    double GetMinValue() const override { return -1e9; }
    TValueUnits GetUnits() const override
    {
        TValueUnits units;
        units.SetSystem(TValueUnits::Unitless);
        return units;
    }

    // Sets the value and marks it changed, as a decoded reply does.
    void Report(double value, unsigned index = 0)
    {
        values_.at(index) = value;
        changed = true;
    }

    bool changed = false;
    mutable int changeQueries = 0;
    std::vector<std::pair<unsigned, double>> writes;

private:
    std::vector<double> values_;
};

// A controller that serves the test's stub parameters; the rest of the
// interface is the oscilloscope tests' fake controller's.
class StubZefo : public FakeController {
public:
    StubParam& Add(unsigned number, double value = 0.0) { return Add(number, std::vector<double>{value}); }
    StubParam& Add(unsigned number, std::vector<double> values)
    {
        auto& slot = params_[number];
        slot = std::make_unique<StubParam>(std::move(values));
        return *slot;
    }
    StubParam& At(unsigned number) { return *params_.at(number); }
    // Clears every change flag, as the next decoding cycle does.
    void EndCycle()
    {
        for (auto& [number, param] : params_)
            param->changed = false;
    }

    bool portOpen = false;

    bool IsPortOpen() override { return portOpen; }
    // The fake controller's GetParamHandler asks this lookup.
    bool GetScalarParam(unsigned number, TAVirtualZefoScalarParam*& scalar) override
    {
        const auto found = params_.find(number);
        scalar = found == params_.end() ? nullptr : found->second.get();
        return scalar != nullptr;
    }
    bool HasParameter(unsigned number) override { return params_.contains(number); }

private:
    std::map<unsigned, std::unique_ptr<StubParam>> params_;
};
