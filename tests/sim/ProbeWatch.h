#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zefo {

// Follows the identification probes on a line. Before it knows what is at
// the far end of a port, the program writes a probe to whatever listens: a
// block of request frames, each addressed to devices of one kind, written
// three times, 50 ms apart, before it listens for any answer. A device
// answers the frame addressed to it and lets the others pass; no write of a
// probe waits for the answer to the one before.
//
// The probes:
//   at 9600 Bd   F0 0C 00 FC  AA 0C 00 B6   this family's settings-image
//                                            request, then the other family's
//   at 57600 Bd  AC 00 00 04 00 00 AB 5B    the high-speed devices' request
class ProbeWatch {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Whether the device at the far end takes a frame of this lead and command.
    using Takes = std::function<bool(std::uint8_t lead, std::uint8_t command)>;

    static constexpr int kWrites = 3;

    // How the received bytes begin: the length of the probe frame at their
    // front, 0 when they begin none, nullopt while the rest of a probe's
    // block has still to come (a block is one write of the program). A probe
    // frame the device takes is taken at once, even when the rest of its
    // block is still to come, since the same frame is also an ordinary
    // request of its own.
    std::optional<std::size_t> FrameAtFront(const Bytes& received, const Takes& takes) const;
    // The probe frame FrameAtFront found has been taken off the line.
    void Took(const Bytes& frame);
    // An ordinary request has been taken: a probe under way is over.
    void TookOther();

    // Whether the frame taken last continues a probe: a later frame of its
    // block or a repeated block. Nothing the program waits for can come
    // between it and the frame before.
    bool Continues() const;
    // Whether the received bytes may follow the frame taken last without its
    // answer in between: the rest of the probe, as far as they go.
    bool MayFollowUnanswered(const Bytes& received) const;

private:
    struct Place {
        std::size_t block;
        std::size_t frame;
    };
    // The frame a probe under way goes on with; nullopt when none is.
    std::optional<Place> Next() const;

    // The probe under way: its block, the frame of it taken last and the
    // writes of the block so far.
    std::optional<Place> last_;
    int writes_ = 0;
};

} // namespace zefo
