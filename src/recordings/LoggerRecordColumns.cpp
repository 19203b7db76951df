#include "LoggerRecordColumns.h"

#include "FrameValueReader.h"
#include "StrukturaPlikuRejestratora.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v2.h"

#include <algorithm>
#include <memory>

namespace zefo::recordings {

namespace {
constexpr int kProgressEvery = 4096;
} // namespace

const std::vector<double>* LoggerRecordColumns::Column(const TAVirtualZefoScalarParam* parameter, int records) const
{
    const auto found = columns_.find(parameter);
    if (found == columns_.end() || found->second.size() != static_cast<std::size_t>(std::max(records, 0)))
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
    if (!definition || records > recording.GetRecordCount())
        return;
    struct Read {
        TAVirtualZefoScalarParam* parameter;
        std::unique_ptr<FrameValueReader> reader;
        std::vector<double> column;
        double last;
    };
    std::vector<Read> read;
    std::erase_if(missing, [&](TAVirtualZefoScalarParam* parameter) {
        auto* const scalar = dynamic_cast<TVirtualZefoScalarParam*>(parameter);
        auto reader = scalar != nullptr ? FrameValueReader::For(*definition, *scalar, recording.GetRecordDataSize())
                                        : nullptr;
        if (!reader)
            return false;
        read.push_back({parameter, std::move(reader), {}, parameter->GetValue()});
        read.back().column.reserve(static_cast<std::size_t>(records));
        return true;
    });
    if (read.empty())
        return;
    recording.VisitRecordData(records, [&read, &progress](int first, const std::vector<const std::uint8_t*>& data) {
        if (progress)
            progress(first);
        for (Read& one : read) {
            for (const std::uint8_t* const record : data) {
                if (record != nullptr)
                    one.last = one.reader->Read(record);
                one.column.push_back(one.last);
            }
        }
    });
    for (Read& one : read) {
        one.reader.reset();
        columns_[one.parameter] = std::move(one.column);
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
        step(record);
        for (std::size_t k = 0; k < missing.size(); ++k)
            filled[k].push_back(missing[k]->GetValue());
    }
    for (std::size_t k = 0; k < missing.size(); ++k)
        columns_[missing[k]] = std::move(filled[k]);
}

} // namespace zefo::recordings
