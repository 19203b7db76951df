// The recording search over long recordings, two conditions (engine speed above a value, gas
// pressure below one), combined with AND and with OR; per_sample gives the cost of one sample:
//  - BM_SearchOscilloscopeFile/<and>: a version-14 oscilloscope file of 1,000,000 samples;
//  - BM_SearchLoggerRecording/<and>: a generation-7 data-logger recording of 1,000,000 records,
//    searched again: the values of the channels compared were taken from the records once, by an
//    earlier search;
//  - BM_SearchLoggerRecordingFirst: the first search of a freshly opened recording, which reads
//    the compared channels' values from every record's bytes once.

#include "FormOscyloskopSearch.h"
#include "FrameOscyloskop.h"
#include "Gen7Controller.h"
#include "GuiOscyloskop.h"
#include "InicjalizatorWersji.h"
#include "LiveRecording.h"
#include "LoggerRecordingImage.h"
#include "OpiekunWykresu.h"
#include "ProgramRecordingServices.h"
#include "Zefo_v2.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include "OffscreenBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

constexpr int kFileSamples = 1000000;
constexpr int kLoggerRecords = 1000000;

// Static, so the generated files stay for every benchmark in the run; the folder is removed when
// the static is destroyed at exit.
QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

QString OscilloscopeFile()
{
    // Built once per run. RPM is 2500 + 1500·sin(i/500), which ranges from 1000 to 4000, and gas
    // pressure is 1.2 + 0.3·cos(i/170), which ranges from 0.9 to 1.5. Both search conditions
    // (above 3000, below 1.0) therefore hold over some stretches. At i = 785, sin is about 1, so
    // RPM is about 4000.
    static const QString path = [] {
        const QString made = Folder().filePath(QStringLiteral("long.osc"));
        TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 recording;
        recording.BeginRecording(made);
        for (int i = 0; i < kFileSamples; ++i) {
            const double wave = std::sin(i / 500.0);
            for (const ChannelRow& row : ChannelTable()) {
                const double value = row.channel == EKanal::RPM       ? 2500.0 + 1500.0 * wave
                                     : row.channel == EKanal::CisnGazu ? 1.2 + 0.3 * std::cos(i / 170.0)
                                                                       : 0.0;
                AppendRaw(RecordingVectorOf(recording, row.channel), value);
            }
            // Adaptacja3D gets a 0 for every record in addition to the channel table rows.
            recording.Adaptacja3D.push_back(0);
            recording.AppendRecord();
        }
        recording.SaveToFile(made);
        // The path is returned whether or not saving succeeded; a failed open shows up later as
        // Replay::opened being false.
        return made;
    }();
    return path;
}

QString LoggerRecordingFile()
{
    static const QString path = [] {
        zefo::Gen7Controller controller;
        const zefo::Bytes image = zefo::LoggerRecordingImage(controller, kLoggerRecords, [&controller](int i) {
            controller.SetRpm(2500 + static_cast<int>(1500.0 * std::sin(i / 500.0)));
        });
        const QByteArray file(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
        const QString made = Folder().filePath(QStringLiteral("long.rej"));
        QFile out(made);
        // If the file cannot be opened, nothing is written and the path is still returned; the
        // search benchmarks then skip.
        if (out.open(QIODevice::WriteOnly))
            out.write(file);
        return made;
    }();
    return path;
}

// A frame replaying a recording, its search form set to two conditions.
struct Replay {
    explicit Replay(const QString& path)
    {
        TGuiOscyloskop& view = frame.Gui();
        zefo::OscilloscopeServices services;
        // The lambda captures this. The recogniser is declared before the frame, so it is
        // constructed first and destroyed last, outliving the frame that holds these services.
        services.createPlaybackZefo = [this] { return std::shared_ptr<TZefo_v2>(recogniser->CreatePlaybackZefo()); };
        services.loggerServices = std::make_shared<zefo::ProgramRecordingServices>(recogniser);
        view.SetServices(std::move(services));
        // No live controller is attached; the view works only from the opened file.
        view.SetVirtualZefo(nullptr);
        opened = view.OpenFile(path);
        TFormOscyloskopSearch& form = frame.SearchForm();
        // Comes before the two Condition calls, which reach rows 0 and 1 through Conditions.at; at
        // throws std::out_of_range if a row does not exist.
        form.ButtonAddClick();
        Condition(0, EKanal::RPM, ">", 3000.0);
        Condition(1, EKanal::CisnGazu, "<", 1.0);
    }

    void Condition(std::size_t row, EKanal channel, const char* op, double value)
    {
        TWarunekSzukania& condition = *frame.SearchForm().Conditions.at(row);
        const TOpiekunWykresu* keeper = &frame.Gui().Keeper(channel);
        // Selects the combo index whose mapped keeper is the channel's keeper. If none matches,
        // the combo keeps its current index.
        for (std::size_t k = 0; k < condition.ChannelMap.size(); ++k)
            if (frame.Gui().Keepers.at(static_cast<std::size_t>(condition.ChannelMap[k])) == keeper)
                condition.ComboBoxChannel->setCurrentIndex(static_cast<int>(k));
        condition.SelectChannel(frame.Gui());
        condition.ComboBoxOperator->setCurrentText(QString::fromLatin1(op));
        // QDoubleSpinBox clamps a value to its range, and its default maximum is 99.99. The range
        // is therefore widened first, so 3000 is not cut to 99.99.
        condition.SpinEditValue->setRange(-1e9, 1e9);
        condition.SpinEditValue->setValue(value);
    }

    void Search(bool matchAll)
    {
        // Both buttons are set explicitly, so the mode never depends on what the previous search
        // left.
        frame.SearchForm().RadioButtonAND->setChecked(matchAll);
        frame.SearchForm().RadioButtonOR->setChecked(!matchAll);
        frame.SearchForm().ButtonSearchClick();
    }

    std::shared_ptr<TInicjalizatorWersji> recogniser = std::make_shared<TInicjalizatorWersji>();
    TFrameOscyloskop frame;
    bool opened = false;
};

void Report(benchmark::State& state, Replay& replay, int samples)
{
    // Reports the result count of the last search run.
    state.counters["results"] = replay.frame.SearchForm().GetResultCount();
    // The rate counter multiplies the sample count by the iterations and divides by the time, and
    // kInvert turns that into seconds per sample. For example, 1,000,000 samples in 50 ms gives 50
    // ns per sample.
    state.counters["per_sample"] =
        benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}

// One replay per recording, searched once before the timing, kept for every later search.
void RunSearch(benchmark::State& state, const QString& path, int samples)
{
    // Keyed by path, so the and=1 and and=0 runs of one benchmark share one replay. It is built
    // and searched once with AND, untimed, so the timed searches reuse what that first search
    // prepared.
    static std::map<QString, std::unique_ptr<Replay>> replays;
    auto& replay = replays[path];
    if (!replay) {
        replay = std::make_unique<Replay>(path);
        if (replay->opened)
            replay->Search(true);
    }
    // A replay that failed to open stays in the map, so every later run for that path skips too.
    if (!replay->opened) {
        state.SkipWithError("the recording did not open");
        return;
    }
    for (auto _ : state)
        replay->Search(state.range(0) != 0);
    Report(state, *replay, samples);
}

void BM_SearchOscilloscopeFile(benchmark::State& state) { RunSearch(state, OscilloscopeFile(), kFileSamples); }
BENCHMARK(BM_SearchOscilloscopeFile)->ArgName("and")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SearchLoggerRecording(benchmark::State& state) { RunSearch(state, LoggerRecordingFile(), kLoggerRecords); }
BENCHMARK(BM_SearchLoggerRecording)->ArgName("and")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SearchLoggerRecordingFirst(benchmark::State& state)
{
    std::unique_ptr<Replay> replay;
    for (auto _ : state) {
        state.PauseTiming();
        // Reset before the new Replay is built, so two replays of the million-record recording
        // never exist at once.
        replay.reset();
        replay = std::make_unique<Replay>(LoggerRecordingFile());
        state.ResumeTiming();
        if (!replay->opened) {
            state.SkipWithError("the recording did not open");
            return;
        }
        replay->Search(true);
    }
    // Reports the replay from the last iteration.
    Report(state, *replay, kLoggerRecords);
}
BENCHMARK(BM_SearchLoggerRecordingFirst)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
