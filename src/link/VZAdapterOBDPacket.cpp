#include "VZAdapterOBDPacket.h"

namespace {

// The controller relays the request and waits this share of our own reply
// allowance for the adapter, so its answer still reaches us in time.
constexpr std::int64_t kAdapterWaitNumerator = 4;
constexpr std::int64_t kAdapterWaitDenominator = 5;

// Data bytes the reply carries besides the adapter's data: the ignored byte
// and the sub-command echo.
constexpr std::int32_t kReplyEchoBytes = 2;
constexpr std::size_t kEchoOffset = 5;
constexpr std::size_t kDataOffset = 6;
constexpr std::uint8_t kEchoBit = 0x80;

// Adapter error answers: one data byte carrying one of these.
constexpr std::size_t kErrorReplyLength = 8;
constexpr std::uint8_t kAdapterError = 0x81;
constexpr std::uint8_t kAdapterRefusal = 0x83;

void PutLittleEndian16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int64_t value)
{
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

} // namespace

TVZAdapterOBDPacket::TVZAdapterOBDPacket(TVirtualZefoTransmissionQueue* queue, unsigned priority)
    : TVZTransmissionCombinedPacket_v2(queue, priority)
{
    InitDefaults();
}

TVZAdapterOBDPacket::TVZAdapterOBDPacket() : TVZAdapterOBDPacket(nullptr) {}

void TVZAdapterOBDPacket::InitDefaults()
{
    startByte = 0xF0;
    SetReplyLength(0);
    command = 0;
    SetReplyTimeout(1000);
    secondCommand = 1;
    subCommand = 0;
    headerFlag_ = false;
}

void TVZAdapterOBDPacket::SetReplyLength(std::int32_t length)
{
    TVZTransmissionCombinedPacket_v2::SetReplyLength(length + kReplyEchoBytes);
}

std::int32_t TVZAdapterOBDPacket::GetReplyLength() const
{
    return TVZTransmissionCombinedPacket_v2::GetReplyLength() - kReplyEchoBytes;
}

std::int32_t TVZAdapterOBDPacket::GetByteCount() const
{
    return TVZTransmissionCombinedPacket_v2::GetByteCount() + HeaderLength;
}

void TVZAdapterOBDPacket::BuildHeader(std::vector<std::uint8_t>& header) const
{
    header.assign(HeaderLength, 0);
    header[0] = startByte;
    header[1] = 0x52;
    // Counted from the command byte to the end of the payload.
    PutLittleEndian16(header, 2, GetByteCount() - 4);
    header[4] = command;
    header[5] = secondCommand;
    PutLittleEndian16(header, 6,
                      std::int64_t{GetReplyTimeout()} * kAdapterWaitNumerator / kAdapterWaitDenominator);
    header[8] = headerFlag_ ? 1 : 0;
    header[9] = subCommand;
}

void TVZAdapterOBDPacket::BuildPayload(std::vector<std::uint8_t>& out) const
{
    std::vector<std::uint8_t> header;
    BuildHeader(header);
    out.insert(out.begin(), header.begin(), header.end());
    // The base sizes its part by GetByteCount, which counts the header too:
    // keep only the payload map's own bytes.
    const std::size_t end = out.size() + static_cast<std::size_t>(TVZTransmissionCombinedPacket_v2::GetByteCount());
    TVZTransmissionCombinedPacket_v2::BuildPayload(out);
    out.resize(end);
}

bool TVZAdapterOBDPacket::IsReplyValid(std::vector<std::uint8_t> reply)
{
    if (!TVZTransmissionCombinedPacket_v2::IsReplyValid(reply))
        return false;
    return reply.size() <= kEchoOffset + 1 || reply[kEchoOffset] == (subCommand | kEchoBit);
}

std::vector<std::uint8_t> TVZAdapterOBDPacket::GetReplyData() const
{
    const std::vector<std::uint8_t> reply = GetReply();
    if (reply.size() <= kDataOffset + 1)
        return {};
    return std::vector<std::uint8_t>(reply.begin() + kDataOffset, reply.end() - 1);
}

bool TVZAdapterOBDPacket::WasSuccessful()
{
    const std::vector<std::uint8_t> reply = GetReply();
    if (reply.size() == kErrorReplyLength &&
        (reply[kDataOffset] == kAdapterError || reply[kDataOffset] == kAdapterRefusal))
        return false;
    return TVZTransmissionCombinedPacket_v2::WasSuccessful();
}

void TVZAdapterOBDPacket::Send()
{
    if (prePacket_)
        prePacket_->Send();
    TVZTransmissionCombinedPacket_v2::Send();
    if (postPacket_)
        postPacket_->Send();
}
