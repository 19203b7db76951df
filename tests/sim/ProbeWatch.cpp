/*
 * Tracks an identification probe across its writes. FrameAtFront tells a reader how many received
 * bytes form a probe frame; the reader takes that frame off the line and calls Took, which moves
 * last_ and writes_ on so that Next knows what may come after. An ordinary request goes through
 * TookOther and ends the probe.
 */
#include "ProbeWatch.h"

#include <algorithm>

namespace zefo {

namespace {

using ProbeBytes = ProbeWatch::Bytes;
using ProbeBlock = std::vector<ProbeBytes>;

// Block 0 holds two frames and block 1 holds one; a Place indexes this table by block, then by
// frame.
const std::vector<ProbeBlock>& Probes()
{
    static const std::vector<ProbeBlock> probes = {
        {{0xF0, 0x0C, 0x00, 0xFC}, {0xAA, 0x0C, 0x00, 0xB6}},
        {{0xAC, 0x00, 0x00, 0x04, 0x00, 0x00, 0xAB, 0x5B}},
    };
    return probes;
}

// The block's bytes from its frame `from` on, as one write puts them.
ProbeBytes BlockBytes(const ProbeBlock& block, std::size_t from)
{
    ProbeBytes bytes;
    for (std::size_t i = from; i < block.size(); ++i)
        bytes.insert(bytes.end(), block[i].begin(), block[i].end());
    return bytes;
}

enum class FrontMatch { None, Partial, Whole };

// Whether `received` begins with `pattern` (Whole) or is a beginning of it
// that lacks bytes still to come (Partial).
FrontMatch CompareFront(const ProbeBytes& received, const ProbeBytes& pattern)
{
    // Only the bytes both hold are compared. Received F0 0C against a pattern starting F0 0C 00 FC
    // gives Partial, and an empty received gives Partial against any pattern.
    const std::size_t common = std::min(received.size(), pattern.size());
    if (!std::equal(pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(common), received.begin()))
        return FrontMatch::None;
    return common == pattern.size() ? FrontMatch::Whole : FrontMatch::Partial;
}

} // namespace

std::optional<ProbeWatch::Place> ProbeWatch::Next() const
{
    if (!last_)
        return std::nullopt;
    // The block starts again after its last frame until it has been written three times: after
    // frame 1 of block 0, writes_ 2 gives {0, 0}, and writes_ 3 ends the probe.
    if (last_->frame + 1 < Probes()[last_->block].size())
        return Place {last_->block, last_->frame + 1};
    if (writes_ < kWrites)
        return Place {last_->block, 0};
    return std::nullopt;
}

std::optional<std::size_t> ProbeWatch::FrameAtFront(const Bytes& received, const Takes& takes) const
{
    // The rest of a block comes in the write that began it.
    if (const std::optional<Place> next = Next(); next && next->frame > 0) {
        const ProbeBytes& frame = Probes()[next->block][next->frame];
        switch (CompareFront(received, frame)) {
        case FrontMatch::Whole:
            return frame.size();
        case FrontMatch::Partial:
            // A later frame that has arrived only in part is waited for. Bytes that differ from it
            // are tried as the start of a block.
            return std::nullopt;
        case FrontMatch::None:
            break;
        }
    }
    for (const ProbeBlock& block : Probes()) {
        const ProbeBytes& first = block.front();
        // The whole block is compared, so a first frame is held back until the rest of its write
        // has come or has turned out to differ.
        switch (CompareFront(received, BlockBytes(block, 0))) {
        case FrontMatch::Whole:
            return first.size();
        case FrontMatch::Partial:
            // Received F0 0C 00 FC AA, with takes(0xF0, 0x0C) true, gives 4 at once.
            if (received.size() >= first.size() && takes(first[0], first[1]))
                return first.size();
            return std::nullopt;
        case FrontMatch::None:
            break;
        }
    }
    // This is also reached for a first frame whose following bytes differ from the rest of its
    // block.
    return 0;
}

void ProbeWatch::Took(const Bytes& frame)
{
    const std::optional<Place> next = Next();
    if (next && next->frame > 0 && Probes()[next->block][next->frame] == frame) {
        last_ = next;
        return;
    }
    for (std::size_t block = 0; block < Probes().size(); ++block) {
        if (Probes()[block].front() != frame)
            continue;
        // A repeat only follows its whole block; anything else begins anew.
        const bool repeat = next && next->block == block && next->frame == 0;
        // After frames 0 and 1 of block 0, Next is {0, 0}, so F0 0C 00 FC counts as write 2. After
        // frame 0 alone, Next is {0, 1}, so it counts as write 1.
        writes_ = repeat ? writes_ + 1 : 1;
        last_ = Place {block, 0};
        return;
    }
    TookOther();
}

void ProbeWatch::TookOther()
{
    last_.reset();
    writes_ = 0;
}

bool ProbeWatch::Continues() const { return last_ && (last_->frame > 0 || writes_ > 1); }

bool ProbeWatch::MayFollowUnanswered(const Bytes& received) const
{
    const std::optional<Place> next = Next();
    // Any beginning of the expected frame counts, even no bytes at all.
    return next && CompareFront(received, Probes()[next->block][next->frame]) != FrontMatch::None;
}

} // namespace zefo
