// A simulated controller on a pseudo-terminal, to try the program without a
// car: zefo-simulator --generation N [--obd] [--engine-stopped]
// or a simulated data logger in a folder: zefo-simulator --logger FOLDER

#include "ControllerFactory.h"
#include "LoggerSampleRecordings.h"
#include "LoggerSimulator.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Written only by the signal handler and polled by both run loops every 50 ms; as a volatile
// sig_atomic_t, the handler's write is seen by the loop's next check.
volatile std::sig_atomic_t stopRequested = 0;

// Only raises the flag, so Ctrl-C ends the loop after its sleep and StopThread still runs.
void RequestStop(int) { stopRequested = 1; }

// "2", "2|3" or "2|3|4": the generations the simulator knows.
std::string KnownGenerationChoice()
{
    std::string choice;
    // The separator goes in only once the string is non-empty: generations 2, 3, 4 build "2", then
    // "2|3", then "2|3|4".
    for (const int generation : zefo::KnownGenerations())
        choice += (choice.empty() ? "" : "|") + std::to_string(generation);
    return choice;
}

// Writes the reason, if any, and the usage text to stderr, and returns 2 so callers can return it
// as the exit status; --help calls it too but exits with 0.
int Usage(const std::string& why)
{
    if (!why.empty())
        std::fprintf(stderr, "zefo-simulator: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: zefo-simulator --generation %s [--obd] [--engine-stopped] [--seed N]\n"
                 "       zefo-simulator --logger FOLDER\n"
                 "Serves a simulated controller on a pseudo-terminal, or a data logger's drive\n"
                 "and volume in FOLDER, with recordings of two days, until Ctrl-C.\n"
                 "The controller is a four-cylinder Nolar Velmor (VLM2 adaptation from generation 7);\n"
                 "--obd makes it the model with the OBD adapter behind it (OBD adaptation, no model\n"
                 "name), --engine-stopped keeps its engine standing so its firmware can be updated.\n",
                 KnownGenerationChoice().c_str());
    return 2;
}

// A value is accepted only when stol consumes the whole text: "12" gives 12, "12x" stops after two
// of three characters and gives nullopt, and "x" or an out-of-range number throw, which is caught
// and also gives nullopt.
std::optional<long> Number(const std::string& text)
{
    try {
        std::size_t used = 0;
        const long value = std::stol(text, &used);
        if (used == text.size())
            return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// A reset or updated logger comes back after this long, as a real one restarts.
constexpr auto kLoggerRestart = std::chrono::seconds(3);

int RunLogger(const std::string& folder)
{
    zefo::LoggerSimulator logger(folder);
    zefo::LayOutSampleRecordings(logger);
    logger.StartThread();
    std::printf("Logger drive: %s\nLogger volume: %s\n", logger.Root().c_str(), logger.DevicePath().c_str());
    std::printf("Recordings (the data-logger tab's folder button): %s\n", logger.DataFolder().c_str());
    std::printf("Data logger running; Ctrl-C stops it.\n");
    std::fflush(stdout);
    // A default time_point means the logger is present or has not yet been seen missing.
    auto absentSince = std::chrono::steady_clock::time_point{};
    while (!stopRequested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (const std::string& report : logger.TakeReports())
            std::printf("%s\n", report.c_str());
        // Any poll that finds the logger present clears the timer, so only an unbroken absence
        // counts towards a restart.
        if (logger.IsPresent()) {
            absentSince = {};
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        // The first poll that finds it missing starts the timer.
        if (absentSince == std::chrono::steady_clock::time_point{})
            absentSince = now;
        // With 50 ms polls, a logger that vanishes at time t is given back at the first poll at or
        // after t plus three seconds.
        if (now - absentSince >= kLoggerRestart) {
            logger.Return();
            std::printf("Logger back after its restart.\n");
        }
        // Reached only on polls that find the logger missing, because present polls continue
        // before this point.
        std::fflush(stdout);
    }
    logger.StopThread();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<long> generation;
    std::string loggerFolder;
    long seed = 1;
    zefo::ControllerOptions options;
    options.hardware = zefo::SimulatedHardware::Velmor;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage({});
            return 0;
        }
        // A value option given as the last argument fails this check and is reported as an unknown
        // argument; a repeated option keeps its last value.
        if ((arg == "--generation" || arg == "--seed") && i + 1 < argc) {
            const std::optional<long> value = Number(argv[++i]);
            if (!value)
                return Usage("not a number: " + std::string(argv[i]));
            if (arg == "--generation")
                generation = value;
            else
                seed = *value;
            continue;
        }
        if (arg == "--obd") {
            options.hardware = zefo::SimulatedHardware::ObdAdapter;
            continue;
        }
        if (arg == "--engine-stopped") {
            options.engineStopped = true;
            continue;
        }
        if (arg == "--logger" && i + 1 < argc) {
            loggerFolder = argv[++i];
            continue;
        }
        return Usage("unknown argument: " + arg);
    }
    if (!loggerFolder.empty() && generation)
        return Usage("--logger and --generation exclude each other");
    if (!generation && loggerFolder.empty())
        return Usage("--generation or --logger is required");
    const std::vector<int> known = zefo::KnownGenerations();
    // The generation is checked against the simulated ones before it is narrowed to int when the
    // controller is made.
    if (generation && std::find(known.begin(), known.end(), *generation) == known.end())
        return Usage("generation " + std::to_string(*generation) + " is not simulated");

    // Handlers are installed only after parsing, so Ctrl-C and SIGTERM set the flag instead of
    // ending the process, and the simulator thread is stopped in order.
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    try {
        if (!loggerFolder.empty())
            return RunLogger(loggerFolder);
        const std::unique_ptr<zefo::SimulatedController> controller =
            zefo::MakeController(static_cast<int>(*generation), static_cast<std::uint32_t>(seed), options);
        controller->StartThread();
        std::printf("Port: %s\n", controller->PortName().toLocal8Bit().constData());
        std::printf("Generation-%ld controller running; Ctrl-C stops it.\n", *generation);
        std::fflush(stdout);

        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        while (!stopRequested) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const auto now = Clock::now();
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - last);
            controller->Advance(static_cast<std::uint32_t>(elapsed.count()));
            // Adding the truncated elapsed time rather than setting last to now keeps the
            // sub-millisecond remainder: after 50.7 ms the controller advances 50 and the 0.7
            // counts towards the next step.
            last += elapsed;
        }
        controller->StopThread();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zefo-simulator: %s\n", e.what());
        return 1;
    }
    std::printf("Stopped.\n");
    return 0;
}
