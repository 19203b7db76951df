/*
 * Builds and edits the rows of a generation's packet table. WritePacket fills only the request
 * bytes, payload and time-out, leaving every other field at its default; ReadPacket builds on it
 * and adds a reply length and a handler. Rows are told apart by their request bytes and by whether
 * they sit in the second queue. So one request can have a second-queue row and, separately, one
 * main-or-instruction row. RowOf finds the latter; PutRow replaces or appends.
 */
#include "PacketTable.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zefo {

namespace {

// Main and Instruction count as the same slot, because only the Second queue is compared; a row of
// either replaces the other when the request bytes match.
bool SameSlot(const PacketRow& row, const std::vector<std::uint8_t>& request, bool second)
{
    return row.request == request && (row.queue == PacketQueue::Second) == second;
}

} // namespace

PacketRow WritePacket(std::vector<std::uint8_t> request, layout::Items payload, std::int32_t timeout)
{
    PacketRow row;
    row.request = std::move(request);
    row.payload = std::move(payload);
    row.timeout = timeout;
    return row;
}

PacketRow ReadPacket(std::vector<std::uint8_t> request, std::int32_t replyLength, PacketRow::Handler handler,
                     std::int32_t timeout)
{
    // A read starts as a write with an empty payload, then gains the reply length and handler.
    PacketRow row = WritePacket(std::move(request), {}, timeout);
    row.replyLength = replyLength;
    row.handler = handler;
    return row;
}

PacketRow& RowOf(PacketRows& rows, const std::vector<std::uint8_t>& request)
{
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const PacketRow& row) { return SameSlot(row, request, false); });
    if (found == rows.end())
        throw std::logic_error("packet table: no row for the asked request bytes");
    return *found;
}

// Appends at the end when no slot matches, so the order of existing rows never changes.
void PutRow(PacketRows& rows, PacketRow row)
{
    const bool second = row.queue == PacketQueue::Second;
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const PacketRow& existing) { return SameSlot(existing, row.request, second); });
    if (found == rows.end())
        rows.push_back(std::move(row));
    else
        *found = std::move(row);
}

} // namespace zefo
