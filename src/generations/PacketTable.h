#pragma once

#include "WireLayout.h"

#include <cstdint>
#include <vector>

class TZefo_v2;

// A generation's packet set as data: one row per request the definition
// sends, with its reply length, time-outs, send limit, pauses, payload and
// reply handler. A generation takes its parent's rows (TZefo_v2::PacketRows)
// and adds, replaces or edits rows; both steps of the packet build read the
// same rows.
namespace zefo {

enum class PacketQueue {
    // The definition's main queue.
    Main,
    // The live-data packet of the second queue (one per definition).
    Second,
    // The main queue's write of the information area, which waits for a
    // window after the live data.
    Instruction,
};

struct PacketRow {
    using Handler = void (TZefo_v2::*)();

    std::vector<std::uint8_t> request;
    // The request bytes the packet sends when they differ from those it is
    // filed under.
    std::vector<std::uint8_t> sentRequest;
    PacketQueue queue = PacketQueue::Main;
    std::int32_t replyLength = 0;
    // The reply is taken at whatever length its header announces.
    bool variableLength = false;
    std::int32_t timeout = 50;
    std::int32_t sendLimit = 4;
    std::uint32_t timeoutPause = 100;
    std::uint32_t answerPause = 20;
    layout::Items payload;
    // The request is filled up with zero bytes to this length.
    std::int32_t paddedLength = 0;
    // Subscribed to the packet's success event; a derived generation's
    // handler is a virtual of TZefo_v2 it overrides.
    Handler handler = nullptr;
};

using PacketRows = std::vector<PacketRow>;

// A reply handler a generation declares itself, as a row's handler.
template <typename Definition>
PacketRow::Handler HandlerOf(void (Definition::*handler)())
{
    return static_cast<PacketRow::Handler>(handler);
}

// A write: acknowledged without data.
PacketRow WritePacket(std::vector<std::uint8_t> request, layout::Items payload = {}, std::int32_t timeout = 50);
// A read: a reply with `replyLength` data bytes for `handler`.
PacketRow ReadPacket(std::vector<std::uint8_t> request, std::int32_t replyLength,
                     PacketRow::Handler handler = nullptr, std::int32_t timeout = 50);

// The main-queue (or instruction) row with these request bytes; throws
// std::logic_error when there is none.
PacketRow& RowOf(PacketRows& rows, const std::vector<std::uint8_t>& request);
// Replaces the row of the same request bytes and queue, or adds it when
// there is none.
void PutRow(PacketRows& rows, PacketRow row);

} // namespace zefo
