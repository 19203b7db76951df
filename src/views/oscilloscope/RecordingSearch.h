#pragma once

#include <QString>

#include <functional>
#include <vector>

class TOpiekunWykresu;

namespace zefo {

enum class ESearchOperator { Greater, Equal, Less, None };

// The operator of its list text (">", "=", "<"); any other text is None, which nothing satisfies.
ESearchOperator SearchOperatorOf(const QString& text);
// v against t with a tolerance of 0.00001: within it only "=" holds.
bool Satisfies(double v, ESearchOperator op, double t);

// One run of matching samples: first and the sample after the last.
struct FoundRun {
    int first = 0;
    int end = 0;

    bool operator==(const FoundRun&) const = default;
};

// The maximal runs of samples 0 .. count - 1 for which `matches` holds; `progress` is told the
// sample reached now and then.
std::vector<FoundRun> FindRuns(int count, const std::function<bool(int)>& matches,
                               const std::function<void(int)>& progress = {});

// What a keeper's replayed parameter holds after the cursor stepped onto each sample of a loaded
// recording: the recorded value taken through the parameter itself (its limits and step), so the
// search sees exactly what stepping sample by sample would give. Each distinct recorded value is
// taken through the parameter once.
std::vector<double> ReplayedValues(TOpiekunWykresu& keeper, int count);

} // namespace zefo
