// A simulated controller on a pseudo-terminal, to try the program without a
// car: zefo-simulator --generation N

#include "ControllerFactory.h"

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

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

// "2", "2|3" or "2|3|4": the generations the simulator knows.
std::string KnownGenerationChoice()
{
    std::string choice;
    for (const int generation : zefo::KnownGenerations())
        choice += (choice.empty() ? "" : "|") + std::to_string(generation);
    return choice;
}

int Usage(const std::string& why)
{
    if (!why.empty())
        std::fprintf(stderr, "zefo-simulator: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: zefo-simulator --generation %s [--seed N]\n"
                 "Serves a simulated controller on a pseudo-terminal until Ctrl-C.\n",
                 KnownGenerationChoice().c_str());
    return 2;
}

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

} // namespace

int main(int argc, char** argv)
{
    std::optional<long> generation;
    long seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage({});
            return 0;
        }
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
        return Usage("unknown argument: " + arg);
    }
    if (!generation)
        return Usage("--generation is required");
    const std::vector<int> known = zefo::KnownGenerations();
    if (std::find(known.begin(), known.end(), *generation) == known.end())
        return Usage("generation " + std::to_string(*generation) + " is not simulated");

    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    try {
        const std::unique_ptr<zefo::SimulatedController> controller =
            zefo::MakeController(static_cast<int>(*generation), static_cast<std::uint32_t>(seed));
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
