// The oscilloscope chart over long recordings: 49 channels of 1,000,000 samples, 1600 pixels wide.
//  - BM_BuildSummaries: building the min/max summaries of all channels once on load;
//  - BM_Envelopes/<zoom>: the min/max per pixel column of all channels alone;
//  - BM_Replot/<zoom>: one whole chart refresh (envelopes or points handed to the chart, then drawn);
//    zoom is in per mille of the samples shown: 1000 full zoom-out, 100 = 10 %, 10 = 1 %, 0 a 200-sample window;
//  - BM_LiveStep: one live step of 49 channels over a 201-sample window, drawn;
//  - peak_rss: the process's peak resident memory; summary_bytes: what the summaries add.

#include "ChartSeries.h"
#include "OscilloscopeChart.h"

#include <QApplication>

#include "OffscreenBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// 49 channels of 1,000,000 samples are drawn into 1600 pixel columns, so a full zoom-out folds
// about 625 samples into each column.
constexpr int kChannels = 49;
constexpr std::size_t kSamples = 1000000;
constexpr int kWidth = 1600;
constexpr int kLiveWindow = 201;

double PeakRssBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, hence the factor 1024.
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void FillChannel(zefo::ChartSeries& series, int channel)
{
    std::vector<double> values(kSamples);
    std::vector<std::uint8_t> gaps(kSamples, 0);
    for (std::size_t i = 0; i < kSamples; ++i) {
        // The wave stays between 0.5 and 4.5, and its frequency grows with channel + 1. The
        // product is taken in size_t, so it cannot overflow.
        values[i] = 2.5 + 2.0 * std::sin(static_cast<double>(i * static_cast<std::size_t>(channel + 1)) / 997.0);
        // Channels 0, 7, …, 42 are gaps in the first 500 of every 2000 samples. For example, i =
        // 2000 gives 2000/500 = 4, and 4 % 4 = 0, so it is a gap; i = 1999 gives 3 and is not.
        gaps[i] = channel % 7 == 0 && (i / 500) % 4 == 0 ? 1 : 0;
    }
    series.Assign(std::move(values), std::move(gaps));
}

zefo::OscilloscopeChart& RecordingChart()
{
    // Built on the first call and never deleted. Every benchmark using it shares this one chart,
    // so the axis range BM_Replot sets stays for later runs.
    static zefo::OscilloscopeChart* chart = [] {
        auto* made = new zefo::OscilloscopeChart;
        made->resize(kWidth, 600);
        made->show();
        for (int channel = 0; channel < kChannels; ++channel)
            FillChannel(made->AddChannel(QString::number(channel), {}, true, channel % 7 == 0), channel);
        return made;
    }();
    return *chart;
}

std::pair<double, double> ShownRange(std::int64_t perMille)
{
    // The window is centred. For 100 per mille, 100,000 samples are shown, from 450,000 to
    // 550,000; 0 gives 200 samples, from 499,900 to 500,100.
    const double shown = perMille == 0 ? 200.0 : static_cast<double>(kSamples) * static_cast<double>(perMille) / 1000.0;
    const double from = (static_cast<double>(kSamples) - shown) / 2.0;
    return {from, from + shown};
}

void BM_BuildSummaries(benchmark::State& state)
{
    zefo::OscilloscopeChart& chart = RecordingChart();
    std::size_t summaryBytes = 0;
    for (auto _ : state) {
        // Reset every iteration, so the counter holds the sum from the last build only.
        summaryBytes = 0;
        for (int channel = 0; channel < chart.ChannelCount(); ++channel) {
            chart.Channel(channel).BuildSummary();
            summaryBytes += chart.Channel(channel).Summary()->MemoryBytes();
        }
    }
    state.counters["summary_bytes"] = static_cast<double>(summaryBytes);
    state.counters["peak_rss"] = PeakRssBytes();
}
BENCHMARK(BM_BuildSummaries)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Envelopes(benchmark::State& state)
{
    zefo::OscilloscopeChart& chart = RecordingChart();
    const auto [from, to] = ShownRange(state.range(0));
    for (auto _ : state)
        for (int channel = 0; channel < chart.ChannelCount(); ++channel)
            benchmark::DoNotOptimize(chart.Channel(channel).Envelope(from, to, kWidth));
    state.counters["peak_rss"] = PeakRssBytes();
}
BENCHMARK(BM_Envelopes)->Arg(1000)->Arg(100)->Arg(10)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Replot(benchmark::State& state)
{
    zefo::OscilloscopeChart& chart = RecordingChart();
    const auto [from, to] = ShownRange(state.range(0));
    // Set once, before timing, so every Refresh draws the same range.
    chart.xAxis->setRange(from, to);
    for (auto _ : state)
        chart.Refresh();
    state.counters["peak_rss"] = PeakRssBytes();
}
BENCHMARK(BM_Replot)->Arg(1000)->Arg(100)->Arg(10)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_LiveStep(benchmark::State& state)
{
    // A chart of its own, separate from the shared recording chart.
    zefo::OscilloscopeChart chart;
    chart.resize(kWidth, 600);
    chart.show();
    for (int channel = 0; channel < kChannels; ++channel) {
        zefo::ChartSeries& series = chart.AddChannel(QString::number(channel), {}, true, false);
        for (int x = 0; x < kLiveWindow; ++x)
            series.AddXY(x, std::sin(x / 10.0) + 2.5);
    }
    for (auto _ : state) {
        // The 49 edits are made with AutoRepaint false, and the single Refresh comes after it is
        // set back to true.
        chart.AutoRepaint = false;
        for (int channel = 0; channel < kChannels; ++channel) {
            zefo::ChartSeries& series = chart.Channel(channel);
            series.ShiftValuesLeft();
            series.DeleteLast();
            // The new point goes at x = 200, the last x of the 201-sample window filled above.
            series.AddXY(kLiveWindow - 1, 2.5);
        }
        chart.AutoRepaint = true;
        chart.Refresh();
    }
}
BENCHMARK(BM_LiveStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
