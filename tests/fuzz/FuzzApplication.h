#pragma once

// The program's definitions, recordings and loggers own timers: without an
// application object they never start, and whatever polls them never runs.
// Every target that builds any of them calls MakeApplication from
// LLVMFuzzerInitialize.

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void MakeApplication(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
}

// Stops a target that would build a definition before MakeApplication: it
// would run, but never reach the code behind the timers.
inline void RequireApplication()
{
    if (QCoreApplication::instance())
        return;
    std::fputs("fuzz target: no application object; call fuzz::MakeApplication from LLVMFuzzerInitialize\n", stderr);
    std::abort();
}

} // namespace fuzz
