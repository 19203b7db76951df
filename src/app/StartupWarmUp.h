#pragma once

#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace zefo {

// Work of the start that does not need the main thread, begun on helper
// threads the moment the program starts, while the application object and the
// controllers are made:
// - the font configuration is read, which the first control that measures
//   text needs. The main thread waits for it before it builds the windows: a
//   main thread that reached the fonts first would read the whole
//   configuration once more itself rather than wait;
// - the heap pages the windows are then built in are touched for the first
//   time, at the lowest priority, in the gaps the main thread leaves. A first
//   touch costs a page fault, and on a virtual machine a fault costs about as
//   much as building a small widget; the main thread finds the pages present.
// Nothing the program does depends on it having run: it only moves work.
class StartupWarmUp {
public:
    StartupWarmUp();

    // Returns once the font configuration is read.
    void AwaitFontConfiguration();

    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

private:
    struct FreeDeleter {
        void operator()(void* block) const;
    };
    using HeapBlock = std::unique_ptr<void, FreeDeleter>;

    // Blocks taken from the main thread's heap; the helper touches each one
    // and gives it back, so the heap holds it free and already faulted in.
    std::vector<HeapBlock> heapBlocks_;
    // Allocated after the blocks: keeps them from merging into the top of
    // the heap, which malloc would give back to the system at once.
    HeapBlock fence_;
    // Last: joined before the blocks they work on go.
    std::jthread fonts_;
    std::jthread heap_;
};

} // namespace zefo
