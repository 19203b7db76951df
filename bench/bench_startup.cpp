// Time from the start of the program's process to its main window shown.
// Each run starts the built program headless, with a settings and runtime
// folder of its own, and lets it end as soon as the window is up; the program
// prints the moment it showed the window on the same monotonic clock.
// With its start-up stamps on, the program also prints when each step of the
// start was done (libraries loaded, settings, the placeholder definition,
// each frame built before the window shows, the first paint; the frames and
// dialogs out of sight are built after that paint): after the runs a table
// gives the median time each step took, from the stamp before it.
// Goal: under 100 ms.
// BM_PlaceholderDefinition times the start's placeholder definition alone
// (the newest generation with every parameter and its tables, in the
// program's default language, set to its defaults), the "definition" step.

#include "GenerationRegistry.h"
#include "KontrolerZefo_v2.h"
#include "Zefo_v2.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::int64_t MonotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// One start's steps in the order the program stamped them, each with the
// nanoseconds it took since the stamp before (the first since the start).
using Steps = std::vector<std::pair<std::string, std::int64_t>>;

struct Breakdown {
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::int64_t>> durations;

    void Add(const Steps& steps)
    {
        for (const auto& [name, ns] : steps) {
            if (durations.find(name) == durations.end())
                order.push_back(name);
            durations[name].push_back(ns);
        }
    }

    void Print() const
    {
        if (order.empty())
            return;
        std::printf("\nStart-up breakdown (median ms of each step, since the step before):\n");
        for (const std::string& name : order) {
            std::vector<std::int64_t> values = durations.at(name);
            std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
            std::printf("  %-28s %8.2f\n", name.c_str(), static_cast<double>(values[values.size() / 2]) / 1e6);
        }
    }
};

Breakdown& StartupBreakdown()
{
    static Breakdown breakdown;
    return breakdown;
}

// Reads "stamp <what> <ns>" and "shown <ns>" lines; returns the moment shown
// (0 when missing) and fills the steps.
std::int64_t ReadStamps(const QByteArray& output, std::int64_t started, Steps& steps)
{
    std::int64_t shown = 0;
    std::int64_t previous = started;
    for (const QByteArray& line : output.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        const qsizetype lastSpace = trimmed.lastIndexOf(' ');
        if (lastSpace < 0)
            continue;
        const std::int64_t at = trimmed.mid(lastSpace + 1).toLongLong();
        std::string name;
        if (trimmed.startsWith("shown ")) {
            shown = at;
            name = "shown";
        } else if (trimmed.startsWith("stamp ")) {
            name = trimmed.mid(6, lastSpace - 6).toStdString();
        } else {
            continue;
        }
        steps.emplace_back(name, at - previous);
        previous = at;
    }
    return shown;
}

QProcessEnvironment HeadlessEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString root = home.path();
    QDir(root).mkpath(QStringLiteral("run"));
    QFile::setPermissions(root + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("HOME"), root);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ZEFO_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    environment.insert(QStringLiteral("ZEFO_STARTUP_STAMPS"), QStringLiteral("1"));
    return environment;
}

void BM_StartToMainWindowShown(benchmark::State& state)
{
    QTemporaryDir home;
    QProcessEnvironment environment = HeadlessEnvironment(home);
    int run = 0;
    for (auto _ : state) {
        // Each start as after a run that ended normally: the single-instance
        // lock of the run before, ended the moment its window showed, is not
        // left in the way.
        state.PauseTiming();
        const QString runtime = home.path() + QStringLiteral("/run-%1").arg(++run);
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        state.ResumeTiming();
        QProcess program;
        program.setProcessEnvironment(environment);
        const std::int64_t started = MonotonicNs();
        program.start(QStringLiteral(ZEFO_PROGRAM), {});
        if (!program.waitForFinished(30000)) {
            state.SkipWithError("the program did not end");
            break;
        }
        Steps steps;
        const std::int64_t shown = ReadStamps(program.readAllStandardOutput(), started, steps);
        if (shown == 0) {
            state.SkipWithError("the program did not show its main window");
            break;
        }
        StartupBreakdown().Add(steps);
        state.SetIterationTime(static_cast<double>(shown - started) / 1e9);
    }
}
BENCHMARK(BM_StartToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlaceholderDefinition(benchmark::State& state)
{
    const zefo::GenerationRegistry& generations = zefo::GenerationRegistry::BuiltIn();
    const zefo::DefinitionArguments arguments{nullptr, QStringLiteral(ZEFO_LANGUAGE_FILE), false};
    for (auto _ : state) {
        std::unique_ptr<TZefo_v2> definition = generations.Construct(generations.Newest(), arguments);
        definition->Setup(nullptr);
        definition->GetKontrolerZefo()->SetDefaults();
        benchmark::DoNotOptimize(definition.get());
    }
}
BENCHMARK(BM_PlaceholderDefinition)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StartupBreakdown().Print();
    return 0;
}
