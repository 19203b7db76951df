/*
 * Runs the shared cycle of numeric parameters while derived kinds supply the raw conversions. A
 * local write runs SetValueAt, then the clamp, BeginEdit, EncodeValues and Send. Send sets the
 * write request, which LatchChangeFlags turns into the change flag at the next cycle. Received
 * data runs DecodeRawData, then DecodeValues and FinishDecode, which sets the change flag and
 * fires ChangeEvent. The 2D kind keeps its own flags, only decodes, and sends nothing.
 */
#include "VirtualZefoScalarParam.h"

#include <algorithm>

TVirtualZefoScalarParam::TVirtualZefoScalarParam(TVirtualZefoTransmissionPacket* packet)
    : TVirtualZefoHardParameter(packet)
{
    units.SetSystem(TValueUnits::Unitless);
}

void TVirtualZefoScalarParam::LatchChangeFlags()
{
    flags_.Latch();
}

void TVirtualZefoScalarParam::AttachToOwner(TAVirtualZefo* owner)
{
    TVirtualZefoHardParameter::AttachToOwner(owner);
    // A newly attached parameter reports itself as changed, so the first cycle after attaching
    // picks it up.
    flags_.changed = 1;
}

void TVirtualZefoScalarParam::Send()
{
    flags_.writeRequested = 1;
    // SetNextSendLocal is one-shot: the next Send commits the edit locally instead of
    // transmitting, and later sends go out again; ValueSetEvent fires in both cases.
    if (nextSendLocal_ == 1) {
        nextSendLocal_ = 0;
        CommitEdit();
    } else {
        TVirtualZefoHardParameter::Send();
    }
    ValueSetEvent.Fire();
}

void TVirtualZefoScalarParam::DecodeRawData()
{
    if (!TakeNewData())
        return;
    DecodeValues();
    FinishDecode();
}

void TVirtualZefoScalarParam::FinishDecode()
{
    flags_.changed = 1;
    ChangeEvent.Fire();
}

void TVirtualZefoScalarParam::EncodeRawData()
{
    // The must-encode flag is cleared before EncodeValues runs.
    if (!MustEncode())
        return;
    SetMustEncode(false);
    EncodeValues();
}

double TVirtualZefoScalarParam::ClampValue(double value) const
{
    // std::clamp needs low <= high, so an inverted range collapses to the minimum: limits 10..5
    // store 10 for any value, while limits 0..100 turn 150 into 100.
    return hasLimits_ ? std::clamp(value, minimum_, std::max(minimum_, maximum_)) : value;
}

void TVirtualZefoScalarParam::SetValueAt(unsigned index, double value)
{
    // at() throws std::out_of_range for a bad index before anything is stored, encoded or sent.
    double& stored = values.at(index);
    stored = ClampValue(value);
    BeginEdit();
    // Encoding comes after the store so the raw data that Send transmits carries the clamped
    // value.
    EncodeValues();
    Send();
}

void TVirtualZefoScalarParam::SetEveryValue(double value)
{
    for (int i = 0; i < GetValueCount(); ++i)
        SetValueAt(static_cast<unsigned>(i), value);
}

void TVirtualZefoScalarParam::SetValues(std::span<const double> given)
{
    for (std::size_t i = 0; i < given.size(); ++i)
        SetValueAt(static_cast<unsigned>(i), given[i]);
}

void TVirtualZefoScalarParam::Increment()
{
    // Without a step nothing happens; with step 0.5 a value of 5 becomes 5.5, which is then
    // clamped.
    if (hasStep_)
        SetValue(GetValue() + step_);
}

void TVirtualZefoScalarParam::Decrement()
{
    if (hasStep_)
        SetValue(GetValue() - step_);
}

bool TVirtualZefoScalarParam::Assign(const TAVirtualZefoParamHandler* other)
{
    const auto* scalar = dynamic_cast<const TAVirtualZefoScalarParam*>(other);
    // A non-scalar source or a different count returns false with nothing changed; otherwise each
    // value is set, clamped and sent one at a time.
    if (!scalar || scalar->GetValueCount() != GetValueCount())
        return false;
    for (int i = 0; i < GetValueCount(); ++i)
        SetValueAt(static_cast<unsigned>(i), scalar->GetValueAt(static_cast<unsigned>(i)));
    return true;
}

void TVirtualZefoScalarParam::ForceUpdate()
{
    SetNewData(true);
    flags_.changed = 1;
}

void TVirtualZefoScalarParam::SetUnitKind(std::uint8_t kind)
{
    units.SetSystem(TValueUnits::Metric);
    // Any other kind switches the system to metric but leaves the unit pair as it was.
    if (kind == 0)
        units.SetUnits(TValueUnits::Celsius, TValueUnits::Fahrenheit);
    else if (kind == 1)
        units.SetUnits(TValueUnits::Bar, TValueUnits::Psi);
}

void TVirtualZefoScalarParam::SetLimits(double minimum, double maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    hasLimits_ = true;
}

void TVirtualZefoScalarParam::SetStep(double step)
{
    step_ = step;
    hasStep_ = true;
}

TVirtualZefo2DParam::TVirtualZefo2DParam(TVirtualZefoTransmissionPacket* packet) : TVirtualZefoHardParameter(packet) {}

void TVirtualZefo2DParam::LatchChangeFlags()
{
    flags_.Latch();
}

void TVirtualZefo2DParam::AttachToOwner(TAVirtualZefo* owner)
{
    TVirtualZefoHardParameter::AttachToOwner(owner);
    flags_.changed = 1;
}

void TVirtualZefo2DParam::DecodeRawData()
{
    if (!TakeNewData())
        return;
    DecodeValues();
    flags_.changed = 1;
    ChangeEvent.Fire();
}

bool TVirtualZefo2DParam::Assign(const TAVirtualZefoParamHandler* other)
{
    const auto* source = dynamic_cast<const TVirtualZefo2DParam*>(other);
    // Both the X and the Y counts must match; the copy writes only the stored vectors, with no
    // encoding or sending.
    if (!source || source->GetXCount() != GetXCount() || source->GetYCount() != GetYCount())
        return false;
    for (int i = 0; i < GetXCount(); ++i)
        SetX(static_cast<unsigned>(i), source->GetX(static_cast<unsigned>(i)));
    for (int i = 0; i < GetYCount(); ++i)
        SetY(static_cast<unsigned>(i), source->GetY(static_cast<unsigned>(i)));
    return true;
}
