// Time from the start of the program's process to its main window shown.
// Each run starts the built program headless, with a settings and runtime
// folder of its own, and lets it end as soon as the window is up; the program
// prints the moment it showed the window on the same monotonic clock.
// Goal: under 300 ms.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdint>
#include <ctime>

namespace {

std::int64_t MonotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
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
    return environment;
}

void BM_StartToMainWindowShown(benchmark::State& state)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = HeadlessEnvironment(home);
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        const std::int64_t started = MonotonicNs();
        program.start(QStringLiteral(ZEFO_PROGRAM), {});
        if (!program.waitForFinished(30000)) {
            state.SkipWithError("the program did not end");
            break;
        }
        const QByteArray output = program.readAllStandardOutput().trimmed();
        if (!output.startsWith("shown ")) {
            state.SkipWithError("the program did not show its main window");
            break;
        }
        const std::int64_t shown = output.mid(6).toLongLong();
        state.SetIterationTime(static_cast<double>(shown - started) / 1e9);
    }
}
BENCHMARK(BM_StartToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
