#pragma once

#include "RecordValues.h"

#include <functional>
#include <unordered_map>
#include <vector>

class TAVirtualZefoScalarParam;
class TStrukturaPlikuRejestratora_v1_0;

namespace zefo::recordings {

// The values replayed parameters of a data-logger recording take record by
// record, kept as columns, filled once for every parameter asked for together;
// later searches read the columns. A parameter whose value the record's own
// bytes decide is read straight from each record (FrameValueReader); any
// other one takes its values from stepping the replay through every record,
// which costs far more.
class LoggerRecordColumns {
public:
    using Step = std::function<void(int record)>;
    using Progress = std::function<void(int record)>;

    // The value `parameter` held after each record was stepped onto; null
    // when it has no column for `records` records.
    const RecordValues* Column(const TAVirtualZefoScalarParam* parameter, int records) const;
    // Fills a column for each of `parameters` that has none yet, with the
    // value it holds after each of records 0 .. records - 1 is stepped onto
    // in order from the replay's present state; a record that fails the
    // frame check keeps the values before it. `step` makes the replay stand
    // on a record, for the parameters not read from the records' bytes;
    // `progress` is told the record reached now and then.
    void Fill(TStrukturaPlikuRejestratora_v1_0& recording, int records,
              const std::vector<TAVirtualZefoScalarParam*>& parameters, const Step& step,
              const Progress& progress = {});
    // Forgets every column: the replay no longer gives the values they hold.
    void Clear() { columns_.clear(); }

private:
    // The parameters it read straight from the records; the others are left in `missing`.
    void ReadFromRecords(TStrukturaPlikuRejestratora_v1_0& recording, int records,
                         std::vector<TAVirtualZefoScalarParam*>& missing, const Progress& progress);
    void StepThroughRecords(int records, const std::vector<TAVirtualZefoScalarParam*>& missing, const Step& step,
                            const Progress& progress);

    std::unordered_map<const TAVirtualZefoScalarParam*, RecordValues> columns_;
};

} // namespace zefo::recordings
