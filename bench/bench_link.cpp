// The port engine at real time over a pseudo-terminal:
//  - Turnaround: from the controller's reply to the next request it receives,
//    when the client starts its next exchange as soon as the last one ends
//    (answer pause 0). This is the time the engine adds per exchange.
//  - EngineCpu: CPU time the engine costs an open port per second of wall
//    time, idle (awaiting_reply:0) and while a reply is awaited (1 ms ticks).

#include "CommPortRS232.h"
#include "ControllerSimulator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;
using zefo::Bytes;

const Bytes kLiveRequest = {0xF0, 0x01, 0x01, 0xF2};
const Bytes kLiveHeader = {0xF0, 0x00, 0x49, 0x01};

double CpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void ServeEvents() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

// Opens `port` on the simulator and makes it a socket for the live-data
// exchange; when the port does not open, the benchmark is skipped and there
// is no socket.
std::shared_ptr<TVirtualZefoCommPortSocket> OpenLiveSocket(TCommPort_RS232& port,
    const zefo::ControllerSimulator& sim, std::uint32_t baud, benchmark::State& state)
{
    port.SetPortName(sim.PortName());
    port.SetBaud(baud);
    if (!port.Open()) {
        state.SkipWithError(port.GetLastError().toStdString().c_str());
        return nullptr;
    }
    auto socket = port.CreateSocket();
    socket->SetRequest(kLiveRequest);
    socket->SetAnswerLength(73);
    socket->SetAnswerHeader(kLiveHeader);
    return socket;
}

void Turnaround(benchmark::State& state)
{
    zefo::ControllerSimulator sim;
    std::mutex mutex;
    std::vector<SteadyClock::time_point> arrivals;
    sim.On(0xF0, 0x01, 3, [&](const Bytes&) {
        std::lock_guard lock(mutex);
        arrivals.push_back(SteadyClock::now());
        return std::optional<Bytes>(Bytes(68, 0x5A));
    });
    sim.StartThread();

    TCommPort_RS232 port;
    const auto socket = OpenLiveSocket(port, sim, 57600, state);
    if (!socket)
        return;
    socket->SetAnswerPause(0);

    std::size_t failures = 0;
    for (auto _ : state) {
        socket->Start();
        while (socket->IsBusy())
            ServeEvents();
        failures += socket->IsFailed() ? 1 : 0;
    }
    sim.StopThread();

    // Reply written at arrival n (the simulator answers at once); the next
    // request arrived at n + 1.
    std::vector<double> gaps;
    for (std::size_t i = 1; i < arrivals.size(); ++i)
        gaps.push_back(std::chrono::duration<double, std::milli>(arrivals[i] - arrivals[i - 1]).count());
    std::sort(gaps.begin(), gaps.end());
    if (!gaps.empty()) {
        double sum = 0;
        for (const double gap : gaps)
            sum += gap;
        state.counters["gap_mean_ms"] = sum / static_cast<double>(gaps.size());
        state.counters["gap_p50_ms"] = gaps[gaps.size() / 2];
        state.counters["gap_p99_ms"] = gaps[gaps.size() * 99 / 100];
        state.counters["gap_max_ms"] = gaps.back();
    }
    state.counters["failed"] = static_cast<double>(failures);
}
BENCHMARK(Turnaround)->Iterations(2000)->Unit(benchmark::kMillisecond);

// Seconds of engine time per second of wall time; state.range(0) = 1 keeps
// a socket waiting for a reply that never comes, so the timer ticks all along.
void EngineCpu(benchmark::State& state)
{
    zefo::ControllerSimulator sim;
    TCommPort_RS232 port;
    const auto socket = OpenLiveSocket(port, sim, 9600, state);
    if (!socket)
        return;
    socket->SetExtraAnswerTime(60000);
    if (state.range(0) == 1)
        socket->Start();
    for (auto _ : state) {
        const double cpuStart = CpuSeconds();
        const auto wallStart = SteadyClock::now();
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        const double wall = std::chrono::duration<double>(SteadyClock::now() - wallStart).count();
        state.counters["cpu_percent_of_core"] = 100.0 * (CpuSeconds() - cpuStart) / wall;
    }
}
BENCHMARK(EngineCpu)->ArgName("awaiting_reply")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
