/*
 * Prints timestamped start-up markers, but only when the environment variable is set.
 */
#include "StartupStamps.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace zefo {

namespace {

bool StampsWanted()
{
    // Read once, on the first call; setting the variable afterwards has no effect.
    static const bool wanted = std::getenv("ZEFO_STARTUP_STAMPS") != nullptr;
    return wanted;
}

long long MonotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // For example, 3 s and 250 ns give 3000000250 ns.
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

void StartupStamp(const char* what)
{
    if (!StampsWanted())
        return;
    std::printf("stamp %s %lld\n", what, MonotonicNs());
    std::fflush(stdout);
}

} // namespace zefo
