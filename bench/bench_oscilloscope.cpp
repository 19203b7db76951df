// The oscilloscope chart over long recordings: 49 channels of 1,000,000 samples.
//  - BM_BuildSummaries: building the min/max summaries of all channels once on load;
//  - BM_Envelopes/<zoom>: the min/max per pixel column of all channels, 1600 columns wide, at full
//    zoom-out (1000 per mille of the samples shown), 10 %, 1 % and a 200-sample window (0);
//  - peak_rss: the process's peak resident memory; summary_bytes: what the summaries add.

#include "ChartSeries.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kChannels = 49;
constexpr std::size_t kSamples = 1000000;
constexpr int kColumns = 1600;

double PeakRssBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

std::vector<zefo::ChartSeries>& Channels()
{
    static std::vector<zefo::ChartSeries> channels = [] {
        std::vector<zefo::ChartSeries> made(kChannels);
        for (int channel = 0; channel < kChannels; ++channel) {
            std::vector<double> values(kSamples);
            std::vector<std::uint8_t> gaps(kSamples, 0);
            for (std::size_t i = 0; i < kSamples; ++i) {
                values[i] = 2.5 + 2.0 * std::sin(static_cast<double>(i * (channel + 1)) / 997.0);
                gaps[i] = channel % 7 == 0 && (i / 500) % 4 == 0 ? 1 : 0;
            }
            made[channel].Assign(std::move(values), std::move(gaps));
        }
        return made;
    }();
    return channels;
}

void BM_BuildSummaries(benchmark::State& state)
{
    std::vector<zefo::ChartSeries>& channels = Channels();
    std::size_t summaryBytes = 0;
    for (auto _ : state) {
        summaryBytes = 0;
        for (zefo::ChartSeries& channel : channels) {
            channel.BuildSummary();
            summaryBytes += channel.Summary()->MemoryBytes();
        }
    }
    state.counters["summary_bytes"] = static_cast<double>(summaryBytes);
    state.counters["peak_rss"] = PeakRssBytes();
}
BENCHMARK(BM_BuildSummaries)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Envelopes(benchmark::State& state)
{
    const std::vector<zefo::ChartSeries>& channels = Channels();
    const double shown = state.range(0) == 0 ? 200.0 : static_cast<double>(kSamples) * state.range(0) / 1000.0;
    const double from = (static_cast<double>(kSamples) - shown) / 2.0;
    for (auto _ : state)
        for (const zefo::ChartSeries& channel : channels)
            benchmark::DoNotOptimize(channel.Envelope(from, from + shown, kColumns));
    state.counters["peak_rss"] = PeakRssBytes();
}
BENCHMARK(BM_Envelopes)->Arg(1000)->Arg(100)->Arg(10)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
