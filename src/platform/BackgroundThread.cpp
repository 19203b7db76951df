#include "BackgroundThread.h"

#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

namespace zefo {

namespace {

// The weakest claim on a processor a thread can make without special rights.
constexpr int kBackgroundNice = 19;

} // namespace

void YieldToForeground()
{
    // On Linux a nice value is a thread's own. Raising it needs no rights;
    // where it fails the thread only runs as it did.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
}

} // namespace zefo
