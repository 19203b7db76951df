/*
 * Connects a chart series with a controller's scalar parameter in both directions. Live, AddPoint
 * reads the parameter (the replayed one during playback), converts it to the shown units and
 * applies Scale and Offset; a recording is loaded in bulk through the same conversion. Reading
 * back runs the other way: IndexAt finds the nearest reference point, and ValueAtIndex undoes
 * Offset and Scale and converts to the parameter's unit. ApplyCursorValue writes that value into
 * the replayed parameter, so BeginPlayback must come first. EndPlayback zeroes the replayed
 * parameter and drops it, and the OBD keeper adds a validity parameter that turns points into
 * gaps.
 */
#include "OpiekunWykresu.h"

#include "ChartSeries.h"
#include "VirtualZefoInterfaces.h"
#include "VirtualZefoScalarParam.h"

#include <cmath>

namespace {
// Distance given to a neighbour that does not exist, so that the other one is always nearer.
constexpr double kNoNeighbour = 999999.0;
// Sample positions advance by one, so the scan starts this many positions before the sought one.
constexpr double kScanLead = 100.0;
} // namespace

// Yields null for a missing controller, for a negative number, or for a number the controller does
// not know, so callers only test the result.
TAVirtualZefoScalarParam* TOpiekunWykresu::LookUpScalar(TAVirtualZefo* controller, int number)
{
    TAVirtualZefoScalarParam* scalar = nullptr;
    if (controller == nullptr || number < 0 || !controller->GetScalarParam(static_cast<unsigned>(number), scalar))
        return nullptr;
    return scalar;
}

void TOpiekunWykresu::SetVirtualZefo(std::shared_ptr<TAVirtualZefo> controller)
{
    VirtualZefo = std::move(controller);
    // With no parameter number, Param and Units keep what they held before. A failed look-up
    // clears Param but leaves the old Units.
    if (ParamNumber <= 0)
        return;
    Param = LookUpScalar(VirtualZefo.get(), ParamNumber);
    if (Param != nullptr)
        Units = Param->GetUnits();
}

void TOpiekunWykresu::SetVisible(bool visible)
{
    Visible = visible;
    if (Series != nullptr)
        Series->SetActive(visible);
}

void TOpiekunWykresu::BeginPlayback(std::shared_ptr<TAVirtualZefo> controller)
{
    Playback = true;
    PlaybackVirtualZefo = std::move(controller);
    if (ParamNumber > 0)
        PlaybackParam = LookUpScalar(PlaybackVirtualZefo.get(), ParamNumber);
}

void TOpiekunWykresu::EndPlayback()
{
    Playback = false;
    // Zeroes the replayed parameter before letting go of it, so it is not left at the last cursor
    // value.
    if (PlaybackParam != nullptr)
        PlaybackParam->SetValue(0.0);
    PlaybackParam = nullptr;
    PlaybackVirtualZefo.reset();
}

void TOpiekunWykresu::ApplyCursorValue(double x)
{
    // Does nothing outside playback or when the replayed controller has no such parameter.
    if (Playback && PlaybackParam != nullptr)
        PlaybackParam->SetValue(GetValueAt(x));
}

int TOpiekunWykresu::SeriesIndexAt(double x) const
{
    const int index = IndexAt(x);
    // The index comes from the reference series, so it is checked against this keeper's own series
    // as well.
    if (Series == nullptr || index < 0 || index >= Series->Count())
        return -1;
    return index;
}

double TOpiekunWykresu::GetValueAt(double x)
{
    const int index = SeriesIndexAt(x);
    return index < 0 ? 0.0 : ValueAtIndex(index);
}

double TOpiekunWykresu::ValueAtIndex(int index) const
{
    // Undoes DrawnValue and then the unit conversion: with Scale 0.1 and Offset 0, a drawn 2.5 is
    // a shown 25, which ParameterValue turns into the parameter's unit.
    return ParameterValue((Series->YValue(index) - Offset) / Scale);
}

double TOpiekunWykresu::ShownValue(double value)
{
    return Units.GetSystem() == TValueUnits::None ? value : Units.convertToGuiUserValue(value);
}

double TOpiekunWykresu::ParameterValue(double shown) const
{
    return Units.GetSystem() == TValueUnits::None ? shown : Units.convertFromGuiUserValue(shown);
}

double TOpiekunWykresu::GetRawValue()
{
    // During playback only the replayed parameter counts, even when a live one exists; with
    // neither, the value is 0.
    const TAVirtualZefoScalarParam* source = Playback ? PlaybackParam : Param;
    return source != nullptr ? source->GetValue() : 0.0;
}

double TOpiekunWykresu::GetChartValue()
{
    double value = GetRawValue();
    // Without any parameter the 0 is not converted and is drawn at Offset.
    if (Param != nullptr || PlaybackParam != nullptr)
        value = Units.convertToGuiUserValue(value);
    return DrawnValue(value);
}

const TVirtualZefoScalarParam* TOpiekunWykresu::ParamWithLimits() const
{
    // Param is typed as the abstract parameter; the cast succeeds only for the kind that carries
    // limits and a step.
    if (const auto* param = dynamic_cast<const TVirtualZefoScalarParam*>(Param))
        return param;
    return dynamic_cast<const TVirtualZefoScalarParam*>(PlaybackParam);
}

double TOpiekunWykresu::GetMinValue()
{
    const TVirtualZefoScalarParam* param = ParamWithLimits();
    // Without such a parameter the limits fall back to 0..1 with a step of 1.
    return param != nullptr ? param->GetMinValue() : 0.0;
}

double TOpiekunWykresu::GetMaxValue()
{
    const TVirtualZefoScalarParam* param = ParamWithLimits();
    return param != nullptr ? param->GetMaxValue() : 1.0;
}

double TOpiekunWykresu::GetStep()
{
    const TVirtualZefoScalarParam* param = ParamWithLimits();
    return param != nullptr ? param->GetStep() : 1.0;
}

template <typename Value> void TOpiekunWykresu::LoadAll(const std::vector<Value>& values)
{
    std::vector<double> drawn;
    drawn.reserve(values.size());
    for (const Value value : values)
        drawn.push_back(DrawnValue(ShownValue(static_cast<double>(value))));
    // Every gap flag is 0, since a recording loaded this way carries no validity.
    Series->Assign(std::move(drawn), std::vector<std::uint8_t>(values.size(), 0));
}

void TOpiekunWykresu::LoadValues(const std::vector<double>& values) { LoadAll(values); }

void TOpiekunWykresu::LoadByteValues(const std::vector<std::uint8_t>& values) { LoadAll(values); }

// The sample index becomes the point's x.
void TOpiekunWykresu::AddPoint(int sampleIndex) { Series->AddXY(sampleIndex, GetChartValue()); }

int TOpiekunWykresu::IndexAt(double x) const
{
    // Returns -1 when the reference series is empty and for any x before its first or after its
    // last position.
    if (ReferenceSeries == nullptr || ReferenceSeries->Count() == 0)
        return -1;
    const int count = ReferenceSeries->Count();
    if (ReferenceSeries->XValue(0) > x || ReferenceSeries->XValue(count - 1) < x)
        return -1;
    // Assumes X(i) is about X(0) + i, so the scan starts 100 positions early and walks to the
    // first point past x. For example, with X = 0, 1, 2, … and x = 2.4, it starts at 0 and stops
    // at right = 3.
    int right = static_cast<int>(std::max(0.0, x - ReferenceSeries->XValue(0) - kScanLead));
    while (right < count && ReferenceSeries->XValue(right) <= x)
        ++right;
    const double leftDistance = right - 1 >= 0 ? std::fabs(x - ReferenceSeries->XValue(right - 1)) : kNoNeighbour;
    const double rightDistance = right < count ? std::fabs(x - ReferenceSeries->XValue(right)) : kNoNeighbour;
    // For x = 2.4 the left distance 0.4 wins and 2 is returned; at x = 2.5 both distances are 0.5
    // and 3 wins. When x equals the last position, right equals count and the left point is taken.
    return leftDistance < rightDistance ? right - 1 : right;
}

void TOpiekunWykresuOBD::SetVirtualZefo(std::shared_ptr<TAVirtualZefo> controller)
{
    TOpiekunWykresu::SetVirtualZefo(std::move(controller));
    // Reads the member because the argument was moved into the base. Unlike the value parameter,
    // the validity look-up runs for any number; a failed look-up leaves a null, and every live
    // point then becomes a gap.
    ValidityParam = LookUpScalar(VirtualZefo.get(), ValidityParamNumber);
}

void TOpiekunWykresuOBD::BeginPlayback(std::shared_ptr<TAVirtualZefo> controller)
{
    TOpiekunWykresu::BeginPlayback(std::move(controller));
    // Runs after the base has stored the replayed controller, which this look-up needs.
    PlaybackValidityParam = LookUpScalar(PlaybackVirtualZefo.get(), ValidityParamNumber);
}

void TOpiekunWykresuOBD::EndPlayback()
{
    TOpiekunWykresu::EndPlayback();
    PlaybackValidityParam = nullptr;
}

double TOpiekunWykresuOBD::ValueAtIndex(int index) const
{
    // A gap point reads 0 instead of its stored placeholder.
    return Series->IsNull(index) ? 0.0 : TOpiekunWykresu::ValueAtIndex(index);
}

void TOpiekunWykresuOBD::AddPoint(int sampleIndex)
{
    // The validity of the controller the value comes from: during a replay the live controller's
    // says nothing about the recording, also once a binding has handed the keeper the live one again.
    const TAVirtualZefoScalarParam* validity = Playback ? PlaybackValidityParam : ValidityParam;
    // A missing validity parameter, or any reading other than exactly 1.0, appends a gap at this
    // sample index.
    if (validity == nullptr || validity->GetValue() != 1.0) {
        Series->AddNullXY(sampleIndex);
        return;
    }
    TOpiekunWykresu::AddPoint(sampleIndex);
}

template <typename Value>
void TOpiekunWykresuOBD::LoadAllWithValidity(const std::vector<Value>& values, const std::vector<std::uint8_t>& valid)
{
    // valid may be longer than values; the extra entries are ignored.
    if (valid.size() < values.size())
        throw std::out_of_range("TOpiekunWykresuOBD: validity vector shorter than the values");
    std::vector<double> drawn;
    std::vector<std::uint8_t> gaps;
    drawn.reserve(values.size());
    gaps.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Only an exact 1 counts as valid; an invalid sample is stored as 0.0 with gap flag 1.
        const bool isValid = valid[i] == 1;
        drawn.push_back(isValid ? DrawnValue(ShownValue(static_cast<double>(values[i]))) : 0.0);
        gaps.push_back(isValid ? 0 : 1);
    }
    Series->Assign(std::move(drawn), std::move(gaps));
}

void TOpiekunWykresuOBD::LoadValuesWithValidity(const std::vector<double>& values,
                                                const std::vector<std::uint8_t>& valid)
{
    LoadAllWithValidity(values, valid);
}

void TOpiekunWykresuOBD::LoadByteValuesWithValidity(const std::vector<std::uint8_t>& values,
                                                    const std::vector<std::uint8_t>& valid)
{
    LoadAllWithValidity(values, valid);
}
