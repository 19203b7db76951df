#include "LoggerRecordColumns.h"

#include "VirtualZefoInterfaces.h"

#include <algorithm>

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

void LoggerRecordColumns::Fill(int records, const std::vector<TAVirtualZefoScalarParam*>& parameters,
                               const Step& step, const Progress& progress)
{
    std::vector<TAVirtualZefoScalarParam*> missing;
    for (TAVirtualZefoScalarParam* parameter : parameters)
        if (parameter != nullptr && Column(parameter, records) == nullptr
            && std::find(missing.begin(), missing.end(), parameter) == missing.end())
            missing.push_back(parameter);
    if (missing.empty() || records <= 0)
        return;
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
