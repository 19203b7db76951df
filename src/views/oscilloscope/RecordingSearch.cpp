/*
 * Maps the search panel's operator text to a comparison and tests values against a threshold
 * within a fixed tolerance. It splits a sample range into maximal runs of matching samples and
 * works out what a keeper's parameter would hold at each sample of a replayed recording. FindRuns
 * takes its test as a callback, so it can be fed Satisfies over the vector that ReplayedValues
 * returns.
 */
#include "RecordingSearch.h"

#include "ChartSeries.h"
#include "OpiekunWykresu.h"
#include "VirtualZefoInterfaces.h"

#include <cmath>
#include <unordered_map>

namespace zefo {
namespace {
constexpr double kTolerance = 0.00001;
constexpr int kProgressEvery = 4096;
} // namespace

ESearchOperator SearchOperatorOf(const QString& text)
{
    if (text == QLatin1String(">"))
        return ESearchOperator::Greater;
    if (text == QLatin1String("="))
        return ESearchOperator::Equal;
    if (text == QLatin1String("<"))
        return ESearchOperator::Less;
    return ESearchOperator::None;
}

bool Satisfies(double v, ESearchOperator op, double t)
{
    switch (op) {
    case ESearchOperator::Equal: return std::fabs(v - t) <= kTolerance;
    // With t = 1, v = 1.000005 counts as Equal but neither Greater nor Less; Greater needs v above
    // 1.00001.
    case ESearchOperator::Greater: return v > t + kTolerance;
    case ESearchOperator::Less: return v < t - kTolerance;
    case ESearchOperator::None: break;
    }
    return false;
}

std::vector<FoundRun> FindRuns(int count, const std::function<bool(int)>& matches,
                               const std::function<void(int)>& progress)
{
    std::vector<FoundRun> runs;
    bool inRun = false;
    int first = 0;
    for (int i = 0; i < count; ++i) {
        // Progress is reported at samples 0, 4096, 8192 and so on.
        if (progress && i % kProgressEvery == 0)
            progress(i);
        if (matches(i)) {
            if (!inRun)
                first = i;
            inRun = true;
        } else if (inRun) {
            // end is the first sample that fails, and a run still open at count is closed at
            // count. With 8 samples that match at 2..4 and 7, the runs are {2, 5} and {7, 8}.
            runs.push_back({first, i});
            inRun = false;
        }
    }
    if (inRun)
        runs.push_back({first, count});
    return runs;
}

std::vector<double> ReplayedValues(TOpiekunWykresu& keeper, int count)
{
    std::vector<double> values(static_cast<std::size_t>(std::max(count, 0)), 0.0);
    TAVirtualZefoScalarParam* parameter = keeper.Playback ? keeper.PlaybackParam : keeper.Param;
    if (parameter == nullptr)
        return values;
    // Outside playback, every sample gets the parameter's current value.
    if (!keeper.Playback) {
        std::fill(values.begin(), values.end(), parameter->GetValue());
        return values;
    }
    // With the time axis at the samples 0, 1, ... (as a loaded recording has it) the cursor at sample
    // i takes point i of the keeper's own series.
    const ChartSeries* timeAxis = keeper.ReferenceSeries;
    const bool pointPerSample = timeAxis != nullptr && keeper.Series != nullptr && timeAxis->FirstX() == 0.0 &&
                                timeAxis->Count() >= count && keeper.Series->FirstX() == 0.0;
    const int ownPoints = keeper.Series != nullptr ? keeper.Series->Count() : 0;
    std::unordered_map<double, double> taken;
    // Starting at NaN makes sample 0 always differ from it, so sample 0 is always looked up.
    double lastRecorded = std::nan("");
    double lastTaken = 0.0;
    for (int i = 0; i < count; ++i) {
        // In point-per-sample mode, samples past the end of the keeper's own points read 0.
        const double recorded = !pointPerSample ? keeper.GetValueAt(i) : i < ownPoints ? keeper.ValueAtIndex(i) : 0.0;
        if (recorded != lastRecorded) {
            const auto [entry, added] = taken.try_emplace(recorded, 0.0);
            if (added) {
                // The value goes through the parameter's own setter, and the parameter keeps the
                // last value set here when the loop ends.
                parameter->SetValue(recorded);
                entry->second = parameter->GetValue();
            }
            lastRecorded = recorded;
            lastTaken = entry->second;
        }
        values[static_cast<std::size_t>(i)] = lastTaken;
    }
    return values;
}

} // namespace zefo
