#pragma once

namespace zefo {

// Start-up stamps: with ZEFO_STARTUP_STAMPS set, each call prints
// "stamp <what> <ns>" on standard output, the monotonic clock in nanoseconds,
// so the start-up benchmark can tell where the time to the first window goes.
// Without the variable a call costs one test of a flag.
void StartupStamp(const char* what);

} // namespace zefo
