/*
 * Builds one column of values per replayed parameter, with one entry per record, and keeps the
 * columns in `columns_`. Fill keeps only non-null, unrepeated parameters that have no fitting
 * column. ReadFromRecords takes the ones a FrameValueReader accepts out of that list, and
 * StepThroughRecords fills the rest by stepping the replay. Readers are released before stepping,
 * so the parameters they decoded are back in their earlier state by then.
 */
#include "LoggerRecordColumns.h"

#include "FrameValueReader.h"
#include "StrukturaPlikuRejestratora.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v2.h"

#include <algorithm>
#include <memory>

namespace zefo::recordings {

namespace {
// Stepping reports progress at records 0, 4096, 8192 and so on.
constexpr int kProgressEvery = 4096;
} // namespace

const RecordValues* LoggerRecordColumns::Column(const TAVirtualZefoScalarParam* parameter, int records) const
{
    const auto found = columns_.find(parameter);
    // A column of another length counts as missing; a negative count is taken as 0.
    if (found == columns_.end() || found->second.Size() != static_cast<std::size_t>(std::max(records, 0)))
        return nullptr;
    return &found->second;
}

void LoggerRecordColumns::Fill(TStrukturaPlikuRejestratora_v1_0& recording, int records,
                               const std::vector<TAVirtualZefoScalarParam*>& parameters, const Step& step,
                               const Progress& progress)
{
    std::vector<TAVirtualZefoScalarParam*> missing;
    for (TAVirtualZefoScalarParam* parameter : parameters)
        if (parameter != nullptr && Column(parameter, records) == nullptr
            && std::find(missing.begin(), missing.end(), parameter) == missing.end())
            missing.push_back(parameter);
    // With no records nothing is filled, so Column still returns null for these parameters.
    if (missing.empty() || records <= 0)
        return;
    ReadFromRecords(recording, records, missing, progress);
    if (!missing.empty())
        StepThroughRecords(records, missing, step, progress);
}

void LoggerRecordColumns::ReadFromRecords(TStrukturaPlikuRejestratora_v1_0& recording, int records,
                                          std::vector<TAVirtualZefoScalarParam*>& missing, const Progress& progress)
{
    const std::shared_ptr<TZefo_v2> definition = recording.GetDefinition();
    // Asking for more records than the recording holds leaves every parameter to stepping.
    if (!definition || records > recording.GetRecordCount())
        return;
    // A parameter read from the records: its raw data record by record where they are small,
    // else its values.
    struct Read {
        TAVirtualZefoScalarParam* parameter;
        std::unique_ptr<FrameValueReader> reader;
        std::vector<std::uint16_t> rawData;
        std::vector<double> values;
        // Records before the first that passes the frame check keep this value.
        double before;
        std::size_t leading = 0;
    };
    std::vector<Read> read;
    std::erase_if(missing, [&](TAVirtualZefoScalarParam* parameter) {
        auto* const scalar = dynamic_cast<TVirtualZefoScalarParam*>(parameter);
        // Only parameters of the scalar type can have a reader; the others stay in `missing`.
        auto reader = scalar != nullptr ? FrameValueReader::For(*definition, *scalar, recording.GetRecordDataSize())
                                        : nullptr;
        if (!reader)
            return false;
        const bool small = reader->HasSmallRawData();
        // `before` is the value the parameter holds now, since no reader has decoded yet.
        read.push_back({parameter, std::move(reader), {}, {}, parameter->GetValue()});
        if (small)
            read.back().rawData.reserve(static_cast<std::size_t>(records));
        else
            read.back().values.reserve(static_cast<std::size_t>(records));
        return true;
    });
    if (read.empty())
        return;
    recording.VisitRecordData(records, [&read, &progress](int first, const std::vector<const std::uint8_t*>& data) {
        if (progress)
            progress(first);
        for (Read& one : read) {
            if (one.reader->HasSmallRawData()) {
                for (const std::uint8_t* const record : data) {
                    if (record != nullptr) {
                        one.rawData.push_back(one.reader->ReadRawData(record));
                    } else if (one.rawData.size() == one.leading) {
                        one.rawData.push_back(0);
                        ++one.leading;
                    } else {
                        one.rawData.push_back(one.rawData.back());
                    }
                }
                continue;
            }
            // A failed record repeats the last value, or `before` when no value has come yet.
            for (const std::uint8_t* const record : data)
                one.values.push_back(record != nullptr ? one.reader->Read(record)
                                     : one.values.empty() ? one.before
                                                          : one.values.back());
        }
    });
    for (Read& one : read) {
        columns_[one.parameter] = one.reader->HasSmallRawData()
                                      ? RecordValues(one.reader->TakeDecoded(), std::move(one.rawData), one.leading,
                                                     one.before)
                                      : RecordValues(std::move(one.values));
        one.reader.reset();
    }
}

void LoggerRecordColumns::StepThroughRecords(int records, const std::vector<TAVirtualZefoScalarParam*>& missing,
                                             const Step& step, const Progress& progress)
{
    std::vector<std::vector<double>> filled(missing.size());
    for (std::vector<double>& column : filled)
        column.reserve(static_cast<std::size_t>(records));
    for (int record = 0; record < records; ++record) {
        if (progress && record % kProgressEvery == 0)
            progress(record);
        // One step serves every missing parameter, and each one's value is sampled right after it.
        step(record);
        for (std::size_t k = 0; k < missing.size(); ++k)
            filled[k].push_back(missing[k]->GetValue());
    }
    for (std::size_t k = 0; k < missing.size(); ++k)
        columns_[missing[k]] = RecordValues(std::move(filled[k]));
}

} // namespace zefo::recordings
