// Time from the start of the program's process to its main window shown,
// against the least Qt Widgets program that shows a main window
// (minimal-qt-window). Each run starts both in turn, headless, the program
// with a settings and runtime folder of its own, and lets each end as soon as
// its window is up; each prints the moment it showed the window on the same
// monotonic clock. After the runs the median of each and the median of the
// ratios pair by pair are printed: the ratio is the figure that holds while
// the machine's speed drifts.
// The runtime folder is in memory where the system has one, as a desktop
// session's is: the program takes its single-instance lock there, and on a
// disk the lock's flush alone would take milliseconds no fitter's start pays.
// With its start-up stamps on, the program also prints when each step of the
// start was done (libraries loaded, the placeholder definition made while a
// helper thread reads the font configuration, the rest of that wait,
// settings, each frame built before the window shows, the first paint; the
// frames and dialogs out of sight are built after that paint): after the
// runs a table gives the median time each step took, from the stamp before
// it.
// Goal: under 100 ms, and at most twice the minimal window's time.
// BM_PlaceholderDefinition times the start's placeholder definition alone
// (the newest generation with every parameter and its tables, in the
// program's default language, set to its defaults), the "placeholder
// prepared" step.

#include "GenerationRegistry.h"
#include "KontrolerZefo_v2.h"
#include "Median.h"
#include "Zefo_v2.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstddef>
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
        for (const std::string& name : order)
            std::printf("  %-28s %8.2f\n", name.c_str(), static_cast<double>(Median(durations.at(name))) / 1e6);
    }
};

Breakdown& StartupBreakdown()
{
    static Breakdown breakdown;
    return breakdown;
}

// The start-to-shown times of the program and of the minimal window, taken in turn.
struct ShownPairs {
    std::vector<double> programMs;
    std::vector<double> minimalMs;

    void Add(double program, double minimal)
    {
        programMs.push_back(program);
        minimalMs.push_back(minimal);
    }

    void Print() const
    {
        if (programMs.empty())
            return;
        std::vector<double> ratios;
        for (std::size_t i = 0; i < programMs.size(); ++i)
            ratios.push_back(programMs[i] / minimalMs[i]);
        std::printf("\nStart to main window shown (median of %zu pairs taken in turn):\n", programMs.size());
        std::printf("  program                  %8.2f ms\n", Median(programMs));
        std::printf("  minimal Qt window        %8.2f ms\n", Median(minimalMs));
        std::printf("  ratio program / minimal  %8.2f\n", Median(ratios));
    }
};

ShownPairs& StartToShown()
{
    static ShownPairs pairs;
    return pairs;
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

// Where the runs' runtime folders go: in memory where the system has such a
// folder.
std::unique_ptr<QTemporaryDir> RuntimeFolders()
{
    const QString memory = QStringLiteral("/dev/shm");
    if (QFileInfo(memory).isDir() && QFileInfo(memory).isWritable()) {
        auto folders = std::make_unique<QTemporaryDir>(memory + QStringLiteral("/bench_startup-XXXXXX"));
        if (folders->isValid())
            return folders;
    }
    return std::make_unique<QTemporaryDir>();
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

// Starts a program that ends once its window shows; the nanoseconds from
// the start to the moment it printed, 0 when it printed none. Fills the
// steps the program stamped.
std::int64_t StartUntilShown(const QString& program, const QProcessEnvironment& environment, Steps& steps,
                             QString& failure)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    const std::int64_t started = MonotonicNs();
    process.start(program, {});
    if (!process.waitForFinished(30000)) {
        failure = program + QStringLiteral(" did not end");
        return 0;
    }
    const std::int64_t shown = ReadStamps(process.readAllStandardOutput(), started, steps);
    if (shown == 0)
        failure = program + QStringLiteral(" did not show its main window");
    return shown == 0 ? 0 : shown - started;
}

void BM_StartToMainWindowShown(benchmark::State& state)
{
    QTemporaryDir home;
    const std::unique_ptr<QTemporaryDir> runtimeFolders = RuntimeFolders();
    QProcessEnvironment environment = HeadlessEnvironment(home);
    int run = 0;
    for (auto _ : state) {
        // Each start as after a run that ended normally: the single-instance
        // lock of the run before, ended the moment its window showed, is not
        // left in the way.
        const QString runtime = runtimeFolders->path() + QStringLiteral("/run-%1").arg(++run);
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        QString failure;
        Steps minimalSteps;
        const std::int64_t minimal = StartUntilShown(QStringLiteral(ZEFO_MINIMAL_WINDOW), environment, minimalSteps, failure);
        Steps steps;
        const std::int64_t program = minimal == 0 ? 0 : StartUntilShown(QStringLiteral(ZEFO_PROGRAM), environment, steps, failure);
        if (program == 0) {
            state.SkipWithError(failure.toStdString().c_str());
            break;
        }
        StartupBreakdown().Add(steps);
        StartToShown().Add(static_cast<double>(program) / 1e6, static_cast<double>(minimal) / 1e6);
        state.SetIterationTime(static_cast<double>(program) / 1e9);
    }
}
BENCHMARK(BM_StartToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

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
    StartToShown().Print();
    StartupBreakdown().Print();
    return 0;
}
