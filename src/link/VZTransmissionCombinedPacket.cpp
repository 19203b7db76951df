/*
 * Packs a request payload from a list of entries, each a fixed byte or bit or a raw byte or bit of
 * a hard parameter, and hands the packet to its transmission queue. The Add and Assign calls
 * append entries and keep a running byte count, and Assign calls also record each distinct
 * parameter. Transmit has the parameter entries encode their raw data, and BuildPayload then reads
 * those raw values into bytes. The outcome events set the flag that WasSuccessful returns.
 */
#include "VZTransmissionCombinedPacket.h"

#include "VirtualZefoHardParameter.h"
#include "VirtualZefoTransmissionQueue.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Reads one raw byte or bit as a check that the index exists; any failure
// becomes the diagnostic of the operation that bound it.
template <typename Read>
void CheckReadable(Read read, const char* text)
{
    // Only whether the read throws matters; whatever it throws is replaced by one
    // std::runtime_error carrying the caller's text.
    try {
        read();
    } catch (...) {
        throw std::runtime_error(text);
    }
}

} // namespace

TVZTransmissionCombinedPacket::TVZTransmissionCombinedPacket(TVirtualZefoTransmissionQueue* queue, unsigned priority)
    : priority_(priority), queue_(queue)
{
    // Subscribed first, so every later subscriber that asks WasSuccessful
    // already sees the outcome being reported.
    FailureEvent.Add(this, &TVZTransmissionCombinedPacket::OnFailed);
    SuccessEvent.Add(this, &TVZTransmissionCombinedPacket::OnSucceeded);
}

// Enqueue returns false when it takes the packet. IsLocked is read first because a locked queue
// fires the packet's own outcome event inside Enqueue. A lock counted as success returns false, so
// that case comes back as Accepted.
TVZTransmissionCombinedPacket::EEnqueueResult TVZTransmissionCombinedPacket::EnqueueAt(unsigned priority)
{
    if (!queue_)
        return EEnqueueResult::Refused;
    const bool queueReports = queue_->IsLocked();
    if (!queue_->Enqueue(this, priority))
        return EEnqueueResult::Accepted;
    return queueReports ? EEnqueueResult::RefusedAndReported : EEnqueueResult::Refused;
}

void TVZTransmissionCombinedPacket::Send()
{
    if (EnqueueAt(priority_) == EEnqueueResult::Refused)
        FailureEvent.Fire();
}

// The socket is unused here. A parameter that several entries point to is encoded once per entry.
void TVZTransmissionCombinedPacket::Transmit(TVirtualZefoCommPortSocket*)
{
    for (const TEntry& entry : entries_) {
        if (entry.kind == ParameterByte || entry.kind == ParameterBit)
            entry.parameter->EncodeRawData();
    }
}

// A byte after bits closes the partial byte first: after three bits, AddByte raises the count by
// two.
void TVZTransmissionCombinedPacket::CountByte()
{
    if (bitCount_ > 0) {
        ++byteCount_;
        bitCount_ = 0;
    }
    ++byteCount_;
}

void TVZTransmissionCombinedPacket::CountBit()
{
    // Fewer than eight bits stay in bitCount_, which GetByteCount rounds up to one more byte.
    if (++bitCount_ == 8) {
        ++byteCount_;
        bitCount_ = 0;
    }
}

void TVZTransmissionCombinedPacket::ListParameter(TVirtualZefoHardParameter* parameter)
{
    if (std::find(parameters_.begin(), parameters_.end(), parameter) == parameters_.end())
        parameters_.push_back(parameter);
}

void TVZTransmissionCombinedPacket::AddByte(std::uint8_t value)
{
    entries_.push_back({nullptr, 0, ConstantByte, value});
    CountByte();
}

void TVZTransmissionCombinedPacket::AddBit(std::uint8_t value)
{
    // Any value but 1 becomes 0, so AddBit(2) adds a clear bit.
    entries_.push_back({nullptr, 0, ConstantBit, std::uint8_t(value == 1 ? 1 : 0)});
    CountBit();
}

void TVZTransmissionCombinedPacket::AssignByte(TVirtualZefoHardParameter* parameter, int index)
{
    // A null parameter adds nothing and raises no error.
    if (!parameter)
        return;
    entries_.push_back({parameter, index, ParameterByte, 0});
    CheckReadable([&] { parameter->GetRawByte(static_cast<unsigned>(index)); },
                  "Error! TVZTransmissionCombinedPacket@AssignByte()");
    CountByte();
    ListParameter(parameter);
}

void TVZTransmissionCombinedPacket::AssignAllBytes(TVirtualZefoHardParameter* parameter)
{
    if (!parameter)
        return;
    const int count = parameter->GetRawByteCount();
    // A map or an image adds hundreds of entries at once: room for them in
    // one step rather than by doubling, yet still doubling over many calls.
    const std::size_t needed = entries_.size() + static_cast<std::size_t>(std::max(count, 0));
    // Example: with 10 entries, capacity 16 and 300 bytes to add, 310 are needed, which is more
    // than the doubled 32, so 310 are reserved. A negative count adds nothing.
    if (needed > entries_.capacity())
        entries_.reserve(std::max(needed, 2 * entries_.capacity()));
    for (int index = 0; index < count; ++index) {
        entries_.push_back({parameter, index, ParameterByte, 0});
        CheckReadable([&] { parameter->GetRawByte(static_cast<unsigned>(index)); },
                      "Error! TVZTransmissionCombinedPacket@AssignAllBytes()");
        CountByte();
    }
    ListParameter(parameter);
}

void TVZTransmissionCombinedPacket::AssignByteAt(int position, TVirtualZefoHardParameter* parameter, int index)
{
    if (!parameter)
        return;
    // Only an existing entry can be repointed; its kind and the byte counts stay as they were.
    if (position < 0 || static_cast<std::size_t>(position) >= entries_.size())
        throw std::out_of_range("vector");
    TEntry& entry = entries_[static_cast<std::size_t>(position)];
    entry.parameter = parameter;
    entry.index = index;
    CheckReadable([&] { parameter->GetRawByte(static_cast<unsigned>(index)); },
                  "Error! TVZTransmissionCombinedPacket@AssignByte()");
    ListParameter(parameter);
}

void TVZTransmissionCombinedPacket::AssignBit(TVirtualZefoHardParameter* parameter, int index)
{
    if (!parameter)
        return;
    entries_.push_back({parameter, index, ParameterBit, 0});
    CheckReadable([&] { parameter->GetRawBit(static_cast<unsigned>(index)); },
                  "Error! TVZTransmissionCombinedPacket@AssignBit()");
    CountBit();
    ListParameter(parameter);
}

void TVZTransmissionCombinedPacket::Finish() { entries_.push_back({nullptr, 0, EndOfMap, 0}); }

void TVZTransmissionCombinedPacket::RemoveLast()
{
    if (!entries_.empty())
        entries_.pop_back();
}

// The counts reset with the entries, so GetByteCount returns 0 afterwards.
void TVZTransmissionCombinedPacket::ClearPayload()
{
    entries_.clear();
    parameters_.clear();
    byteCount_ = 0;
    bitCount_ = 0;
}

void TVZTransmissionCombinedPacket::BuildPayload(std::vector<std::uint8_t>& out) const
{
    // Appends after whatever `out` already holds; the GetByteCount bytes are added zero-filled
    // first.
    std::size_t position = out.size();
    out.resize(position + static_cast<std::size_t>(GetByteCount()), 0);
    unsigned accumulator = 0;
    int bits = 0;
    for (const TEntry& entry : entries_) {
        switch (entry.kind) {
        case ConstantByte:
            accumulator = entry.constant;
            bits = 8;
            break;
        case ConstantBit:
            // Bits enter from the right, so the first of eight ends as the top bit:
            // 1,0,1,1,0,0,0,1 packs to 0xB1.
            accumulator = (accumulator << 1) | entry.constant;
            ++bits;
            break;
        case ParameterByte:
            accumulator = entry.parameter->GetRawByte(static_cast<unsigned>(entry.index));
            bits = 8;
            break;
        case ParameterBit: {
            // Only an element of exactly 1 is a set bit, as the parameters read it.
            const bool set = entry.parameter->GetRawBit(static_cast<unsigned>(entry.index)) == 1;
            accumulator = (accumulator << 1) | (set ? 1u : 0u);
            ++bits;
            break;
        }
        default:
            break;
        }
        if (bits == 8) {
            // Never past the bytes reserved above, whatever the map holds.
            if (position < out.size())
                out[position] = static_cast<std::uint8_t>(accumulator);
            ++position;
            accumulator = 0;
            bits = 0;
        }
    }
}
