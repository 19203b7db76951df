// A simulated controller on a pseudo-terminal, to try the program without a
// car: zefo-simulator --generation 2

#include "Gen2Controller.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

int Usage(const char* why)
{
    if (why)
        std::fprintf(stderr, "zefo-simulator: %s\n", why);
    std::fprintf(stderr, "usage: zefo-simulator --generation 2 [--seed N]\n"
                         "Serves a simulated controller on a pseudo-terminal until Ctrl-C.\n");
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
            Usage(nullptr);
            return 0;
        }
        if ((arg == "--generation" || arg == "--seed") && i + 1 < argc) {
            const std::optional<long> value = Number(argv[++i]);
            if (!value)
                return Usage(("not a number: " + std::string(argv[i])).c_str());
            if (arg == "--generation")
                generation = value;
            else
                seed = *value;
            continue;
        }
        return Usage(("unknown argument: " + arg).c_str());
    }
    if (!generation)
        return Usage("--generation is required");
    if (*generation != 2) {
        std::fprintf(stderr, "zefo-simulator: generation %ld is not served; only generation 2 is.\n", *generation);
        return 2;
    }

    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    try {
        zefo::Gen2Controller controller(static_cast<std::uint32_t>(seed));
        controller.StartThread();
        std::printf("Port: %s\n", controller.PortName().toLocal8Bit().constData());
        std::printf("Generation-2 controller running; Ctrl-C stops it.\n");
        std::fflush(stdout);

        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        while (!stopRequested) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const auto now = Clock::now();
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - last);
            controller.Advance(static_cast<std::uint32_t>(elapsed.count()));
            last += elapsed;
        }
        controller.StopThread();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zefo-simulator: %s\n", e.what());
        return 1;
    }
    std::printf("Stopped.\n");
    return 0;
}
