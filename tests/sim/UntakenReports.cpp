/*
 * Keeps one process-wide sink behind a mutex, writing to the standard error until a test sets
 * another.
 */
#include "UntakenReports.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace zefo {

namespace {

void WriteToStandardError(const std::vector<std::string>& reports)
{
    for (const std::string& report : reports)
        std::fprintf(stderr, "simulator report: %s\n", report.c_str());
}

std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

UntakenReportsSink& Sink()
{
    static UntakenReportsSink sink = WriteToStandardError;
    return sink;
}

} // namespace

void SetUntakenReportsSink(UntakenReportsSink sink)
{
    std::lock_guard lock(SinkMutex());
    // An empty sink brings back the standard-error writer, so Sink() never holds an empty
    // function.
    Sink() = sink ? std::move(sink) : UntakenReportsSink(WriteToStandardError);
}

void HandOverUntakenReports(const std::vector<std::string>& reports)
{
    if (reports.empty())
        return;
    // The sink is copied under the lock and called outside it, so a sink that calls
    // SetUntakenReportsSink itself does not deadlock.
    UntakenReportsSink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = Sink();
    }
    sink(reports);
}

} // namespace zefo
