#include "StartupWarmUp.h"

#include "BackgroundThread.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <utility>

#include <unistd.h>

namespace zefo {

namespace {

// Below malloc's threshold for mapping a block on its own: the blocks come
// from the heap the program's own allocations come from.
constexpr std::size_t kHeapBlockSize = 120 * 1024;
// About what the main window takes from the heap until it is shown: 4 MB.
constexpr std::size_t kHeapBlocks = 34;

void TouchEveryPage(void* block, std::size_t size)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    auto* bytes = static_cast<volatile unsigned char*>(block);
    for (std::size_t offset = 0; offset < size; offset += page)
        bytes[offset] = 0;
}

} // namespace

void StartupWarmUp::FreeDeleter::operator()(void* block) const
{
    std::free(block);
}

void StartupWarmUp::AwaitFontConfiguration()
{
    if (fonts_.joinable())
        fonts_.join();
}

StartupWarmUp::StartupWarmUp()
{
    fonts_ = std::jthread([] { FcInit(); });

    heapBlocks_.reserve(kHeapBlocks);
    while (heapBlocks_.size() < kHeapBlocks) {
        HeapBlock block(std::malloc(kHeapBlockSize));
        if (!block)
            break;
        heapBlocks_.push_back(std::move(block));
    }
    fence_.reset(std::malloc(1));
    // Given back lowest first, where the main thread's allocations go first;
    // free() returns each block to the heap it came from.
    heap_ = std::jthread([this] {
        zefo::YieldToForeground();
        for (HeapBlock& block : heapBlocks_) {
            TouchEveryPage(block.get(), kHeapBlockSize);
            block.reset();
        }
    });
}

} // namespace zefo
