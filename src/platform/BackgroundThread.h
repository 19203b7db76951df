#pragma once

namespace zefo {

// Work that runs beside the GUI thread while the program starts, and that
// nothing waits for at once (listing ports, faulting in memory), gives the
// processor to the GUI thread first: on a machine with few cores it would
// otherwise take turns with building the first window. Called at the start
// of such a thread; affects the calling thread only.
void YieldToForeground();

} // namespace zefo
