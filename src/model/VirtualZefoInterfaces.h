/*
 * Declares the abstract controller interface and the parameter and command interfaces it hands out
 * by number, along with the slot states that the registry and GetParamInfo share. Scalar and 2D
 * parameters derive virtually from the common handler, so an object implementing both holds one
 * handler base and one copy of its events.
 */
#pragma once

#include "ValueUnits.h"
#include "VirtualZefoEvent.h"

#include <QString>

#include <cstdint>
#include <vector>

// The abstract views of a controller and of its parameters through which
// controls, views and procedures reach every generation.

class TAVirtualZefoParamHandler;
class TAVirtualZefoScalarParam;
class TAVirtualZefoCommandHandler;
class TAVirtualZefo2DParam;
class TAVirtualZefoParamWithString;

// State of a registry slot.
enum class EParamBucketInfo : std::uint8_t { Free = 0, Registered = 1, Removed = 3 };

class TAVirtualZefo {
public:
    virtual ~TAVirtualZefo() = default;

    virtual bool Connect() = 0;
    virtual bool IsPortOpen() = 0;
    virtual bool Disconnect() = 0;
    virtual bool PollTransmission() = 0;
    virtual void Refresh() = 0;
    virtual void Process() = 0;
    // The lookups share one shape: a parameter number goes in, a bool comes back, and the
    // interface is taken through the reference argument.
    virtual bool GetParamHandler(unsigned number, TAVirtualZefoParamHandler*& handler) = 0;
    virtual bool GetScalarParam(unsigned number, TAVirtualZefoScalarParam*& scalar) = 0;
    virtual bool GetCommandHandler(unsigned number, TAVirtualZefoCommandHandler*& command) = 0;
    virtual bool Get2DParam(unsigned number, TAVirtualZefo2DParam*& param2D) = 0;
    virtual bool GetParamWithString(unsigned number, TAVirtualZefoParamWithString*& withString) = 0;
    virtual bool HasParameter(unsigned number) = 0;
    // Carries the same fields as the registry's GetEntry, with the handler interface in place of
    // the registry object.
    virtual bool GetParamInfo(unsigned number, TAVirtualZefoParamHandler*& handler, EParamBucketInfo& state,
                              QString& name, bool& used) = 0;
};

class TAVirtualZefoParamHandler {
public:
    // The events are members of the interface itself, so every implementation inherits them;
    // TVirtualZefoEvent cannot be copied, which makes every class deriving from this one
    // non-copyable too.
    TVirtualZefoEvent ChangeEvent;
    TVirtualZefoEvent ValueSetEvent;

    virtual ~TAVirtualZefoParamHandler() = default;
    virtual bool IsChanged() const = 0;
    virtual bool IsWriteRequested() const = 0;
    virtual bool Assign(const TAVirtualZefoParamHandler* other) = 0;
};

class TAVirtualZefoScalarParam : public virtual TAVirtualZefoParamHandler {
public:
    virtual double GetValueAt(unsigned index) const = 0;
    virtual double GetValue() const = 0;
    virtual void SetValueAt(unsigned index, double value) = 0;
    virtual void SetValue(double value) = 0;
    virtual int GetValueCount() const = 0;
    virtual void Increment() = 0;
    virtual void Decrement() = 0;
    virtual double GetMaxValue() const = 0;
    virtual double GetMinValue() const = 0;
    // Returned by value, so a caller gets its own descriptor and may set a value on it without
    // touching the parameter.
    virtual TValueUnits GetUnits() const = 0;
};

class TAVirtualZefo2DParam : public virtual TAVirtualZefoParamHandler {
public:
    virtual double GetX(unsigned index) const = 0;
    virtual void SetX(unsigned index, double value) = 0;
    virtual double GetY(unsigned index) const = 0;
    virtual void SetY(unsigned index, double value) = 0;
};

class TAVirtualZefoParamWithString {
public:
    virtual ~TAVirtualZefoParamWithString() = default;
    virtual void GetValueNames(std::vector<double>& values, std::vector<QString>& names) const = 0;
    virtual QString GetValueName(double value) const = 0;
    virtual QString GetCurrentValueName() const = 0;
};

class TAVirtualZefoCommandHandler {
public:
    // Completion and failure come through separate events, so a caller waiting for either outcome
    // subscribes to both.
    TVirtualZefoEvent DoneEvent;
    TVirtualZefoEvent FailedEvent;

    virtual ~TAVirtualZefoCommandHandler() = default;
    virtual void Execute() = 0;
    virtual bool IsExecuting() const = 0;
};
