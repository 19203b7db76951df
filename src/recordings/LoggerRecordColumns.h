#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

class TAVirtualZefoScalarParam;

namespace zefo::recordings {

// The values replayed parameters of a data-logger recording take record by
// record, kept as columns. A record's values come only from stepping the
// replay through every record before it, which costs far more than comparing
// them; so the records are stepped through once for every parameter asked
// for together, and later searches read the columns.
class LoggerRecordColumns {
public:
    using Step = std::function<void(int record)>;
    using Progress = std::function<void(int record)>;

    // The value `parameter` held after each record was stepped onto; null
    // when it has no column for `records` records.
    const std::vector<double>* Column(const TAVirtualZefoScalarParam* parameter, int records) const;
    // Steps through records 0 .. records - 1 once, in order, when some of
    // `parameters` has no column yet, and keeps each one's value after every
    // step. `step` makes the replay stand on a record; `progress` is told the
    // record reached now and then.
    void Fill(int records, const std::vector<TAVirtualZefoScalarParam*>& parameters, const Step& step,
              const Progress& progress = {});
    // Forgets every column: the replay no longer gives the values they hold.
    void Clear() { columns_.clear(); }

private:
    std::unordered_map<const TAVirtualZefoScalarParam*, std::vector<double>> columns_;
};

} // namespace zefo::recordings
